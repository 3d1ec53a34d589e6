#pragma once
// The request queues of the character server. Every character has its own queue;
// its requests run one after the other. Request ids grow and are shared by all
// characters, so an id also tells the order in which requests were made.
//
// The queue performs nothing itself and keeps no time: it tells a performer to
// start a request and is told when the request has finished. The performer also
// hears of every completed request, in the order in which they completed:
//   - a finished request completes when finish() is called for it;
//   - Wait and Interrupt requests complete when they are done (see below);
//   - stopAll() completes the running request first, then the pending ones in
//     queue order, all as Interrupted; removeCharacter() does the same.
// After a completion the queues advance at once: a character whose request has
// completed starts its next one, characters in ascending id order.
//
// Wait(awaited): occupies the character's queue until request `awaited` (of any
// character) has completed. It completes at once when `awaited` has already
// completed, was never made, or is not older than the Wait itself (a request can
// only wait for an earlier one, so waits can never wait for each other in a
// circle).
// Interrupt(target): when it comes to run, the target request (of any
// character) ends as Interrupted, wherever it is: running, or still pending.
// Then the Interrupt itself completes.
//
// The performer may call finish() from inside startRequest() (an action that
// ends at once) and may queue new requests from inside any of its callbacks.
#include <any>
#include <cstddef>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

namespace ql {

enum class RequestStatus { Done, Failed, Interrupted };

enum class RequestKind {
    Action,    // performed by the performer
    Wait,      // waits for another request
    Interrupt, // interrupts another request
};

struct QueuedRequest {
    long id = 0;
    long character = 0;
    RequestKind kind = RequestKind::Action;
    int action = 0;     // performer-defined action code
    long target = 0;    // Wait / Interrupt: the other request
    std::any payload;   // performer-defined arguments
};

class RequestPerformer {
public:
    virtual ~RequestPerformer() = default;
    // Start an action request; call RequestQueue::finish(r.id, ...) once it ends.
    virtual void startRequest(const QueuedRequest& r) = 0;
    // Stop a running action at once. The queue has already counted it complete;
    // a later finish() for it is ignored.
    virtual void cancelRequest(const QueuedRequest& r) = 0;
    // A request of any kind has completed.
    virtual void requestCompleted(const QueuedRequest& r, RequestStatus status) = 0;
};

class RequestQueue {
public:
    explicit RequestQueue(RequestPerformer& performer);
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    void addCharacter(long character);
    // Ends the running request and drops the pending ones (each Interrupted),
    // then forgets the character.
    void removeCharacter(long character);
    bool hasCharacter(long character) const;

    // Queue requests; each returns the new request id, 0 for an unknown character.
    long submit(long character, int action, std::any payload = {});
    long wait(long character, long awaited);
    long interrupt(long character, long target);

    // The performer ends the running action `id`. Ignored for any other id.
    void finish(long id, RequestStatus status = RequestStatus::Done);
    // Ends the character's running request and drops its pending ones.
    void stopAll(long character);

    // The id the next request will get.
    long nextId() const { return nextId_; }
    // True once a request has completed (also for ids never made, as Wait sees them).
    bool isComplete(long id) const;
    // Requests made and not yet completed, of all characters.
    std::size_t incompleteCount() const { return owner_.size(); }
    // The running request of a character, 0 when it is idle.
    long running(long character) const;
    // Pending requests of a character, not counting the running one.
    int pendingCount(long character) const;
    // The request a running Wait of this character waits for, 0 when none.
    long waitingFor(long character) const;

private:
    struct Character {
        std::deque<QueuedRequest> pending;
        bool active = false;        // running holds a started request
        QueuedRequest running;
    };

    long add(long character, RequestKind kind, int action, long target, std::any payload);
    void complete(const QueuedRequest& r, RequestStatus status);
    void endRunning(Character& c, RequestStatus status, bool cancel);
    void interruptTarget(long target);
    void advance();
    template <class F>
    void held(F&& f);
    bool tryStart(long id, Character& c);

    RequestPerformer& performer_;
    std::map<long, Character> characters_;   // ordered: queues advance in id order
    std::unordered_map<long, long> owner_;   // incomplete request -> character
    long nextId_ = 1;
    bool advancing_ = false;
    bool again_ = false;
};

} // namespace ql
