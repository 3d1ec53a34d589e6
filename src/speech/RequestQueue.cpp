/*
 * Keeps one first-in, first-out list of requests per character in an id-ordered map and starts
 * them through the performer. add() appends a request and calls advance(). advance() walks the
 * characters in ascending id and, while a character is idle, takes its front request: Actions
 * start, Interrupts and satisfied Waits complete at once, and other Waits run until their target
 * completes. complete() removes the id from owner_, whose absence is what isComplete() tests, then
 * tells the performer. While advance() runs, callbacks cannot re-enter it; they only set again_,
 * and the pass repeats.
 */
#include "speech/RequestQueue.h"

#include <utility>

namespace ql {

// Only a reference is kept, so the performer must outlive the queue.
RequestQueue::RequestQueue(RequestPerformer& performer) : performer_(performer) {}

// Runs `f` with the queues held still; they advance once afterwards. Nested
// calls (from the performer's callbacks) only ask for another round.
template <class F>
void RequestQueue::held(F&& f)
{
    // advancing_ is set while `f` runs, so requests queued from completion callbacks only flag
    // again_ instead of starting mid-change. Called from outside advance(), one advance() follows;
    // called from inside one, the pass already running just repeats.
    const bool outer = advancing_;
    advancing_ = true;
    f();
    advancing_ = outer;
    if (outer)
        again_ = true;
    else
        advance();
}

void RequestQueue::addCharacter(long character)
{
    // try_emplace leaves an existing character's queue as it is, so adding a character twice
    // changes nothing.
    characters_.try_emplace(character);
}

bool RequestQueue::hasCharacter(long character) const
{
    return characters_.count(character) != 0;
}

void RequestQueue::removeCharacter(long character)
{
    auto it = characters_.find(character);
    if (it == characters_.end())
        return;
    // Moved out and erased before any callback runs, so callbacks already find the character gone:
    // submit() for it returns 0, and advance() skips it.
    Character c = std::move(it->second);
    characters_.erase(it);
    held([&] {
        if (c.active) {
            c.active = false;
            if (c.running.kind == RequestKind::Action)
                performer_.cancelRequest(c.running);
            complete(c.running, RequestStatus::Interrupted);
        }
        for (const QueuedRequest& r : c.pending)
            complete(r, RequestStatus::Interrupted);
    });
}

long RequestQueue::submit(long character, int action, std::any payload)
{
    return add(character, RequestKind::Action, action, 0, std::move(payload));
}

long RequestQueue::wait(long character, long awaited)
{
    return add(character, RequestKind::Wait, 0, awaited, {});
}

long RequestQueue::interrupt(long character, long target)
{
    return add(character, RequestKind::Interrupt, 0, target, {});
}

long RequestQueue::add(long character, RequestKind kind, int action, long target, std::any payload)
{
    auto it = characters_.find(character);
    if (it == characters_.end())
        return 0;
    QueuedRequest r;
    r.id = nextId_++;
    r.character = character;
    r.kind = kind;
    r.action = action;
    r.target = target;
    r.payload = std::move(payload);
    const long id = r.id;
    owner_[id] = character;
    it->second.pending.push_back(std::move(r));
    advance();
    return id;
}

void RequestQueue::finish(long id, RequestStatus status)
{
    const auto o = owner_.find(id);
    if (o == owner_.end())
        return;
    auto it = characters_.find(o->second);
    if (it == characters_.end())
        return;
    Character& c = it->second;
    // Only the character's running Action counts. A cancelled or interrupted id has already left
    // owner_, and a running Wait cannot be ended this way.
    if (!c.active || c.running.id != id || c.running.kind != RequestKind::Action)
        return;
    held([&] {
        QueuedRequest r = std::move(c.running);
        c.active = false;
        complete(r, status);
    });
}

void RequestQueue::stopAll(long character)
{
    auto it = characters_.find(character);
    if (it == characters_.end())
        return;
    held([&] {
        Character& c = it->second;
        // Pending requests are swapped out first, so requests queued from the callbacks below go
        // to a fresh queue and survive the stop.
        std::deque<QueuedRequest> dropped;
        dropped.swap(c.pending);
        if (c.active) {
            QueuedRequest r = std::move(c.running);
            c.active = false;
            if (r.kind == RequestKind::Action)
                performer_.cancelRequest(r);
            complete(r, RequestStatus::Interrupted);
        }
        for (const QueuedRequest& r : dropped)
            complete(r, RequestStatus::Interrupted);
    });
}

bool RequestQueue::isComplete(long id) const
{
    // Completion means absence from owner_, so ids never issued, such as 0 or ids at or past
    // nextId_, also count as complete.
    return owner_.find(id) == owner_.end();
}

long RequestQueue::running(long character) const
{
    const auto it = characters_.find(character);
    return it != characters_.end() && it->second.active ? it->second.running.id : 0;
}

int RequestQueue::pendingCount(long character) const
{
    const auto it = characters_.find(character);
    return it != characters_.end() ? static_cast<int>(it->second.pending.size()) : 0;
}

long RequestQueue::waitingFor(long character) const
{
    const auto it = characters_.find(character);
    if (it == characters_.end() || !it->second.active || it->second.running.kind != RequestKind::Wait)
        return 0;
    return it->second.running.target;
}

void RequestQueue::complete(const QueuedRequest& r, RequestStatus status)
{
    // Erased before the callback, so isComplete(r.id) is already true inside requestCompleted().
    owner_.erase(r.id);
    again_ = true; // a Wait may be satisfied now
    performer_.requestCompleted(r, status);
}

void RequestQueue::interruptTarget(long target)
{
    const auto o = owner_.find(target);
    if (o == owner_.end())
        return;
    auto it = characters_.find(o->second);
    if (it == characters_.end())
        return;
    Character& c = it->second;
    if (c.active && c.running.id == target) {
        QueuedRequest r = std::move(c.running);
        c.active = false;
        if (r.kind == RequestKind::Action)
            performer_.cancelRequest(r);
        complete(r, RequestStatus::Interrupted);
        return;
    }
    for (auto p = c.pending.begin(); p != c.pending.end(); ++p) {
        if (p->id == target) {
            QueuedRequest r = std::move(*p);
            c.pending.erase(p);
            complete(r, RequestStatus::Interrupted);
            return;
        }
    }
}

void RequestQueue::advance()
{
    if (advancing_) {
        again_ = true;
        return;
    }
    advancing_ = true;
    do {
        again_ = false;
        // Ids are copied first because callbacks may add or erase characters, which would disturb
        // iteration over the map itself.
        std::vector<long> ids;
        ids.reserve(characters_.size());
        for (const auto& entry : characters_)
            ids.push_back(entry.first);
        for (const long cid : ids) {
            for (;;) {
                // Looked up afresh each time: the performer's callbacks may
                // remove characters.
                auto it = characters_.find(cid);
                if (it == characters_.end())
                    break;
                Character& c = it->second;
                if (c.active) {
                    // A running Wait is checked on each pass. Once its target completes, it
                    // finishes as Done and the character moves on to its next request.
                    if (c.running.kind == RequestKind::Wait && isComplete(c.running.target)) {
                        QueuedRequest r = std::move(c.running);
                        c.active = false;
                        complete(r, RequestStatus::Done);
                        continue;
                    }
                    break;
                }
                if (c.pending.empty())
                    break;
                QueuedRequest r = std::move(c.pending.front());
                c.pending.pop_front();
                switch (r.kind) {
                case RequestKind::Wait:
                    // A Wait for itself or for a newer request completes at once. For example,
                    // Wait 7 on request 9 is Done immediately, so no chain of waits can close into
                    // a circle.
                    if (r.target <= 0 || r.target >= r.id || isComplete(r.target)) {
                        complete(r, RequestStatus::Done);
                    } else {
                        c.running = std::move(r);
                        c.active = true;
                    }
                    break;
                case RequestKind::Interrupt:
                    interruptTarget(r.target);
                    complete(r, RequestStatus::Done);
                    break;
                case RequestKind::Action:
                    // Copied rather than moved: startRequest() gets the local `r`, which stays
                    // valid even if a finish() from inside it moves c.running out.
                    c.running = r;
                    c.active = true;
                    performer_.startRequest(r);
                    break;
                }
            }
        }
    } while (again_);
    advancing_ = false;
}

} // namespace ql
