// Where an assistant stands.
//
// The nearest free place is found among few candidates: the figure's (or its
// balloon's) edges put against an edge of a control, of the other assistant, of
// the screen or of the window, or left where the preferred place has it. The
// free area is bounded by such edges, so its point nearest to the preferred
// place is one of these.
#include "speech/Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

namespace ql {

namespace {

// How far down from the top of its box a figure's head starts, as a share of
// the figure.
constexpr double kHeadShare = 0.93;

int64_t overlapArea(const Box& a, const Box& b)
{
    const int w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const int h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? int64_t(w) * h : 0;
}

int64_t squared(int64_t v)
{
    return v * v;
}

// One part of a footprint relative to the figure's top-left.
struct Part {
    int dx, dy, width, height;
};

void addEdges(std::vector<int>& xs, std::vector<int>& ys, const Part& p, const Box& o)
{
    xs.push_back(o.x - p.width - p.dx); // the part just left of `o`
    xs.push_back(o.right() - p.dx);     // just right of it
    ys.push_back(o.y - p.height - p.dy);
    ys.push_back(o.bottom() - p.dy);
}

void addInnerEdges(std::vector<int>& xs, std::vector<int>& ys, const Part& p, const Box& o)
{
    xs.push_back(o.x - p.dx); // the part against the inside of `o`
    xs.push_back(o.right() - p.width - p.dx);
    ys.push_back(o.y - p.dy);
    ys.push_back(o.bottom() - p.height - p.dy);
}

void sortUnique(std::vector<int>& v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

bool Box::intersects(const Box& o) const
{
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
}

bool Box::contains(const Box& o) const
{
    return !o.empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
}

BalloonPlace placeBalloon(const Box& figure, Extent balloon, BalloonSide preferred, const Box& screen)
{
    const int last = figure.y + figure.height - 1; // the figure's bottom row
    const int centre = int((int64_t(figure.x) * 2 + figure.width - 1) / 2);
    const int headTop = last - int(std::min(figure.width, figure.height) * kFigureFill * kHeadShare);

    int x = centre - balloon.width / 2;
    if (!screen.empty() && balloon.width <= screen.width)
        x = std::clamp(x, screen.x, screen.right() - balloon.width);
    const int aboveY = headTop - kBalloonTail - balloon.height;
    const int belowY = last + 1 + kBalloonTail;
    const bool aboveFits = screen.empty() || aboveY >= screen.y;
    const bool belowFits = screen.empty() || belowY + balloon.height <= screen.bottom();

    BalloonSide side = preferred;
    if (preferred == BalloonSide::Above && !aboveFits && belowFits)
        side = BalloonSide::Below;
    else if (preferred == BalloonSide::Below && !belowFits && aboveFits)
        side = BalloonSide::Above;

    BalloonPlace place;
    place.side = side;
    if (side == BalloonSide::Above) {
        place.box = {x, aboveY, balloon.width, balloon.height};
        place.tip = {centre, headTop + 2};
    } else {
        place.box = {x, belowY, balloon.width, balloon.height};
        place.tip = {centre, last - 4};
    }
    return place;
}

Footprint footprintAt(const StandingQuery& q, Spot at)
{
    Footprint f;
    f.figure = {at.x, at.y, q.character.width, q.character.height};
    if (!q.balloon.empty())
        f.balloon = placeBalloon(f.figure, q.balloon, q.side, q.screen).box;
    return f;
}

Spot placeAssistant(const StandingQuery& q)
{
    std::vector<Box> obstacles;
    obstacles.reserve(q.controls.size() + q.others.size());
    for (const Box& b : q.controls)
        if (!b.empty())
            obstacles.push_back(b.grownBy(q.margin));
    size_t othersCount = 0;
    for (const Box& b : q.others)
        if (!b.empty()) {
            obstacles.push_back(b.grownBy(q.margin));
            ++othersCount;
        }

    const auto inside = [&](const Footprint& f) {
        if (q.screen.empty())
            return true;
        return q.screen.contains(f.figure) && (f.balloon.empty() || q.screen.contains(f.balloon));
    };
    const auto coveredOf = [&](const Footprint& f, size_t count) {
        int64_t area = 0;
        for (size_t i = 0; i < count; ++i)
            area += overlapArea(f.figure, obstacles[i]) + overlapArea(f.balloon, obstacles[i]);
        return area;
    };
    const auto covered = [&](const Footprint& f) { return coveredOf(f, obstacles.size()); };

    {
        // The controls come first among the obstacles.
        const size_t count = q.otherAsLaidOut ? obstacles.size() - othersCount : obstacles.size();
        const Footprint f = footprintAt(q, q.preferred);
        if (inside(f) && coveredOf(f, count) == 0)
            return q.preferred;
    }

    // The parts of the footprint as they stand relative to the figure.
    std::vector<Part> parts{{0, 0, q.character.width, q.character.height}};
    if (!q.balloon.empty()) {
        const Box figure{0, 0, q.character.width, q.character.height};
        for (BalloonSide side : {BalloonSide::Above, BalloonSide::Below}) {
            const Box b = placeBalloon(figure, q.balloon, side, Box{}).box;
            parts.push_back({b.x, b.y, b.width, b.height});
        }
    }

    std::vector<int> xs{q.preferred.x};
    std::vector<int> ys{q.preferred.y};
    for (const Part& p : parts) {
        for (const Box& o : obstacles)
            addEdges(xs, ys, p, o);
        if (!q.window.empty())
            addEdges(xs, ys, p, q.window); // beside the window
        if (!q.screen.empty())
            addInnerEdges(xs, ys, p, q.screen);
    }
    sortUnique(xs);
    sortUnique(ys);

    struct Candidate {
        int64_t distance;
        int x, y;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(xs.size() * ys.size());
    for (int x : xs)
        for (int y : ys)
            candidates.push_back({squared(int64_t(x) - q.preferred.x) + squared(int64_t(y) - q.preferred.y), x, y});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.distance, a.y, a.x) < std::tie(b.distance, b.y, b.x);
    });

    // The nearest free place; when the program wants the figure on the window,
    // the nearest one on it, if there is one.
    const auto onWindow = [&](Spot at) {
        const int cx = at.x + q.character.width / 2, cy = at.y + q.character.height / 2;
        return cx >= q.window.x && cx < q.window.right() && cy >= q.window.y && cy < q.window.bottom();
    };
    const bool wantedOnWindow = !q.window.empty() && onWindow(q.preferred);
    for (int round = wantedOnWindow ? 0 : 1; round < 2; ++round)
        for (const Candidate& c : candidates) {
            if (round == 0 && !onWindow({c.x, c.y}))
                continue;
            const Footprint f = footprintAt(q, {c.x, c.y});
            if (inside(f) && covered(f) == 0)
                return {c.x, c.y};
        }

    // None: the place inside the screen that covers the least, the nearer the
    // better.
    int64_t least = std::numeric_limits<int64_t>::max();
    Spot best = q.preferred;
    bool found = false;
    for (const Candidate& c : candidates) {
        const Footprint f = footprintAt(q, {c.x, c.y});
        if (!inside(f))
            continue;
        const int64_t area = covered(f);
        if (area < least) {
            least = area;
            best = {c.x, c.y};
            found = true;
        }
    }
    if (found)
        return best;
    // Not even the figure fits: keep its top-left on the screen.
    if (!q.screen.empty()) {
        best.x = std::clamp(best.x, q.screen.x, std::max(q.screen.x, q.screen.right() - q.character.width));
        best.y = std::clamp(best.y, q.screen.y, std::max(q.screen.y, q.screen.bottom() - q.character.height));
    }
    return best;
}

} // namespace ql
