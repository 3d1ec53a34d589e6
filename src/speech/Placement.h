#pragma once
// Where an assistant stands: plain screen geometry, no windows. The characters
// stand where the program asks unless that would cover a control the user needs;
// then they step to the nearest place that covers none, with their balloon
// inside the screen.
#include <vector>

namespace ql {

// A rectangle of screen pixels: x and y are the first column and row inside it,
// right() and bottom() the first ones past it.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    // They share at least one pixel.
    bool intersects(const Box& o) const;
    // `o` lies wholly inside (an empty `o` never does).
    bool contains(const Box& o) const;
    Box grownBy(int d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Spot {
    int x = 0;
    int y = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
};

struct Extent {
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// How much of its box a figure fills; the rest is room for raised arms, hops and
// props.
inline constexpr double kFigureFill = 0.84;
// The balloon's tail, between the balloon and the figure's head or feet.
inline constexpr int kBalloonTail = 16;

enum class BalloonSide { Above, Below };

struct BalloonPlace {
    Box box;           // the balloon itself
    BalloonSide side = BalloonSide::Above;
    Spot tip;          // where its tail points
};

// The balloon of a figure standing in `figure`: centred over it, shifted
// sideways to stay on the screen, on the `preferred` side unless that side
// leaves the screen and the other one does not. An empty `screen` keeps it
// where it is.
BalloonPlace placeBalloon(const Box& figure, Extent balloon, BalloonSide preferred, const Box& screen);

// What the placement needs to know.
struct StandingQuery {
    Spot preferred;            // the figure's top-left where the program wants it
    Extent character;          // the figure's size
    Extent balloon;            // room kept for its balloon; empty: none
    BalloonSide side = BalloonSide::Above;
    Box screen;                // the part of the screen windows may use
    Box window;                // the active window's frame; empty: none
    std::vector<Box> controls; // the active window's enabled controls
    std::vector<Box> others;   // what the other assistant takes
    // The other assistant stands where the program wants it: the two may stand
    // there side by side as they are laid out, so only a new place keeps clear
    // of it.
    bool otherAsLaidOut = false;
    int margin = 0;            // room kept free around controls and others
};

// What an assistant takes at `at`: its figure and its balloon (an empty box
// when no balloon is kept).
struct Footprint {
    Box figure;
    Box balloon;
};
Footprint footprintAt(const StandingQuery& q, Spot at);

// The figure's top-left: the preferred place when the figure and its balloon
// are inside the screen there and cover no control nor the other assistant
// (unless that one stands as laid out); otherwise the nearest place that is.
// A figure wanted on the window (its middle inside the window's frame) stays
// on it where there is room, and goes beside it where there is none. With no
// free place anywhere, it takes the place inside the screen that covers the
// least.
Spot placeAssistant(const StandingQuery& q);

} // namespace ql
