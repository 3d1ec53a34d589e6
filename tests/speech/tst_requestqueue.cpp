// The character server's request queues, driven by a fake performer: nothing
// takes time, the test says when an action has finished.
#include "speech/RequestQueue.h"
#include "support/TestMain.h"

#include <QObject>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

using namespace ql;

namespace {

// Action codes that only the fake performer gives meaning to: startRequest finishes kInstant at
// once, and any other action stays running until the test calls finish.
constexpr int kSlow = 0;    // runs until the test finishes it
constexpr int kInstant = 1; // ends inside startRequest

// One requestCompleted report. operator== lets QCOMPARE check a whole vector of reports, ids and
// statuses together, in call order.
struct Completion {
    long id;
    RequestStatus status;
    bool operator==(const Completion& o) const { return id == o.id && status == o.status; }
};

// Records each callback in the order the queue makes it, so tests can assert exact sequences.
// queue must be set before the first submit, because startRequest and cancelRequest call back into
// it.
struct FakePerformer : RequestPerformer {
    RequestQueue* queue = nullptr;
    std::vector<long> started, cancelled;
    std::vector<Completion> completed;
    // Optional hook run after each completion is recorded; a test uses it to submit new work from
    // inside the queue's own completion callback.
    std::function<void(const QueuedRequest&)> onCompleted;

    void startRequest(const QueuedRequest& r) override
    {
        started.push_back(r.id);
        // The finish happens re-entrantly, before submit returns, so the queue must accept a
        // finish from inside its own startRequest call.
        if (r.action == kInstant)
            queue->finish(r.id);
    }
    void cancelRequest(const QueuedRequest& r) override
    {
        cancelled.push_back(r.id);
        // The tests expect exactly one Interrupted report for a cancelled request, so this Done
        // report, made while the queue is cancelling, must not produce a second completion.
        queue->finish(r.id); // a stopped action reports at once: must be ignored
    }
    void requestCompleted(const QueuedRequest& r, RequestStatus status) override
    {
        completed.push_back({r.id, status});
        if (onCompleted)
            onCompleted(r);
    }
    // Drops the statuses, for tests that only check the order of completions.
    std::vector<long> completedIds() const
    {
        std::vector<long> ids;
        for (const Completion& c : completed)
            ids.push_back(c.id);
        return ids;
    }
};

// A queue with characters 100 and 200 registered. perf.queue is set in the body, after q has been
// built from perf.
struct Fixture {
    FakePerformer perf;
    // q is initialised from perf, so perf has to be declared first; members are built in
    // declaration order.
    RequestQueue q{perf};
    Fixture()
    {
        perf.queue = &q;
        q.addCharacter(100);
        q.addCharacter(200);
    }
};

using Ids = std::vector<long>;

} // namespace

class TestRequestQueue : public QObject {
    Q_OBJECT
private slots:
    // Submit, wait and interrupt all draw from one counter shared by every character, and nextId()
    // is the id the next request will get, here d + 1.
    void idsGrowAcrossCharacters()
    {
        Fixture f;
        const long a = f.q.submit(100, kSlow);
        const long b = f.q.submit(200, kSlow);
        const long c = f.q.wait(100, b);
        const long d = f.q.interrupt(200, a);
        QVERIFY(a > 0);
        QVERIFY(b > a);
        QVERIFY(c > b);
        QVERIFY(d > c);
        QCOMPARE(f.q.nextId(), d + 1);
    }

    // Character 300 was never added, so both calls return 0 and nothing reaches the performer; 0
    // is the "no request" id.
    void unknownCharacterGetsNoRequest()
    {
        Fixture f;
        QCOMPARE(f.q.submit(300, kSlow), 0L);
        QCOMPARE(f.q.wait(300, 1), 0L);
        QVERIFY(f.perf.started.empty());
    }

    void firstInFirstOutPerCharacter()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long a2 = f.q.submit(100, kSlow);
        const long b1 = f.q.submit(200, kSlow);
        // each character runs its first request; the second waits its turn
        QCOMPARE(f.perf.started, (Ids{a1, b1}));
        // running() is the id at the head of the character's queue; pendingCount() counts the
        // requests behind it, here only a2.
        QCOMPARE(f.q.running(100), a1);
        QCOMPARE(f.q.pendingCount(100), 1);
        // finish with no status reports Done; the same call reports a1 and starts a2.
        f.q.finish(a1);
        QCOMPARE(f.perf.started, (Ids{a1, b1, a2}));
        QCOMPARE(f.perf.completedIds(), (Ids{a1}));
        QCOMPARE(f.perf.completed[0].status, RequestStatus::Done);
        // An explicit status reaches requestCompleted unchanged. Once 100's queue is empty,
        // running() returns 0.
        f.q.finish(a2, RequestStatus::Failed);
        QCOMPARE(f.perf.completed.back(), (Completion{a2, RequestStatus::Failed}));
        QCOMPARE(f.q.running(100), 0L);
        // Finishes on character 100 leave character 200's request running.
        QVERIFY(!f.q.isComplete(b1));
    }

    // finish acts only on a running id: a pending id, an unknown id and a second finish of the
    // same id all produce no report.
    void finishOfOtherIdsIsIgnored()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long a2 = f.q.submit(100, kSlow);
        f.q.finish(a2); // pending, not running
        f.q.finish(999);
        QVERIFY(f.perf.completed.empty());
        f.q.finish(a1);
        f.q.finish(a1); // twice
        QCOMPARE(f.perf.completedIds(), (Ids{a1}));
    }

    // Each instant action completes inside its own submit, so the queue runs on by itself until
    // a3, which stays running.
    void instantActionsRunThrough()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kInstant);
        const long a2 = f.q.submit(100, kInstant);
        const long a3 = f.q.submit(100, kSlow);
        QCOMPARE(f.perf.completedIds(), (Ids{a1, a2}));
        QCOMPARE(f.q.running(100), a3);
    }

    // A wait is a request in the waiting character's own queue. While it is at the head, a1 behind
    // it is held back, and the wait completes under its own id w right after b1.
    void waitAcrossCharacters()
    {
        Fixture f;
        const long b1 = f.q.submit(200, kSlow); // the other one speaks
        const long w = f.q.wait(100, b1);
        const long a1 = f.q.submit(100, kSlow);
        QCOMPARE(f.q.waitingFor(100), b1);
        QCOMPARE(f.perf.started, (Ids{b1})); // a1 holds back
        f.q.finish(b1);
        QCOMPARE(f.perf.completedIds(), (Ids{b1, w}));
        QCOMPARE(f.perf.started, (Ids{b1, a1}));
        QCOMPARE(f.q.waitingFor(100), 0L);
    }

    // Four cases where the awaited id is not pending anywhere. Row 3 uses nextId() + 5, an id no
    // request holds yet.
    void waitOnFinishedOrUnknownIdPassesAtOnce_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("already finished") << 0;
        QTest::newRow("never made (zero)") << 1;
        QTest::newRow("never made (negative)") << 2;
        QTest::newRow("newer than the wait") << 3;
    }
    void waitOnFinishedOrUnknownIdPassesAtOnce()
    {
        QFETCH(int, which);
        Fixture f;
        // b1 is instant, so it has already completed before the wait is made.
        const long b1 = f.q.submit(200, kInstant);
        long awaited = b1;
        if (which == 1)
            awaited = 0;
        else if (which == 2)
            awaited = -1;
        else if (which == 3)
            awaited = f.q.nextId() + 5;
        // In every row the wait completes as soon as it is made, so a1 starts straight away.
        const long w = f.q.wait(100, awaited);
        const long a1 = f.q.submit(100, kSlow);
        QCOMPARE(f.perf.completedIds(), (Ids{b1, w}));
        QCOMPARE(f.q.running(100), a1);
    }

    // A character may wait on its own running request. The wait sits behind a1, so it completes as
    // a1 finishes, and a2 then starts.
    void waitOnOwnLastRequest()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long w = f.q.wait(100, a1);
        const long a2 = f.q.submit(100, kSlow);
        f.q.finish(a1);
        QCOMPARE(f.perf.completedIds(), (Ids{a1, w}));
        QCOMPARE(f.q.running(100), a2);
    }

    void chainedWaitsBothWays()
    {
        // 0 waits for 1, then 1 waits for 0's last request (the tours do this)
        Fixture f;
        const long b1 = f.q.submit(200, kSlow);
        const long wa = f.q.wait(100, b1);
        const long a1 = f.q.submit(100, kSlow);
        const long wb = f.q.wait(200, a1);
        const long b2 = f.q.submit(200, kSlow);
        // Finishing b1 releases wa, which starts a1. b2 stays held because 200's wait wb now
        // points at the running a1.
        f.q.finish(b1);
        QCOMPARE(f.perf.completedIds(), (Ids{b1, wa}));
        QCOMPARE(f.q.running(100), a1);
        QCOMPARE(f.q.waitingFor(200), a1);
        // Finishing a1 completes wb, in that order, and 200's queue moves on to b2.
        f.q.finish(a1);
        QCOMPARE(f.perf.completedIds(), (Ids{b1, wa, a1, wb}));
        QCOMPARE(f.q.running(200), b2);
    }

    // Only the running a1 goes to cancelRequest; a2 and a3 never start and are reported
    // Interrupted in queue order. The fake's finish inside cancelRequest must not add a Done.
    void stopAllReportsEveryRequestInterrupted()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long a2 = f.q.submit(100, kSlow);
        const long a3 = f.q.submit(100, kSlow);
        const long b1 = f.q.submit(200, kSlow);
        f.q.stopAll(100);
        QCOMPARE(f.perf.cancelled, (Ids{a1}));
        QCOMPARE(f.perf.completed, (std::vector<Completion>{{a1, RequestStatus::Interrupted},
                                                            {a2, RequestStatus::Interrupted},
                                                            {a3, RequestStatus::Interrupted}}));
        QCOMPARE(f.q.running(100), 0L);
        QCOMPARE(f.q.pendingCount(100), 0);
        QCOMPARE(f.q.running(200), b1); // the other character goes on
        // the queue takes new requests afterwards
        const long a4 = f.q.submit(100, kSlow);
        QCOMPARE(f.q.running(100), a4);
    }

    // w in 200's queue waits on a2, which is only pending. Dropping a2 releases w just as a normal
    // finish would, and b1 then starts.
    void stopAllReleasesWaitsOnDroppedRequests()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long a2 = f.q.submit(100, kSlow);
        const long w = f.q.wait(200, a2);
        const long b1 = f.q.submit(200, kSlow);
        QCOMPARE(f.q.waitingFor(200), a2);
        f.q.stopAll(100);
        QCOMPARE(f.perf.completedIds(), (Ids{a1, a2, w}));
        QCOMPARE(f.q.running(200), b1);
    }

    // The head of 100's queue is a wait, so stopAll cancels nothing in the performer. It reports w
    // and a1 as Interrupted and leaves b1, the awaited request, running.
    void stopAllOfAWaitingCharacter()
    {
        Fixture f;
        const long b1 = f.q.submit(200, kSlow);
        const long w = f.q.wait(100, b1);
        const long a1 = f.q.submit(100, kSlow);
        f.q.stopAll(100);
        QVERIFY(f.perf.cancelled.empty()); // a Wait is not the performer's
        QCOMPARE(f.perf.completed, (std::vector<Completion>{{w, RequestStatus::Interrupted},
                                                            {a1, RequestStatus::Interrupted}}));
        QVERIFY(!f.q.isComplete(b1));
    }

    void interruptEndsOneRequest_data()
    {
        QTest::addColumn<bool>("targetRunning");
        QTest::newRow("running") << true;
        QTest::newRow("pending") << false;
    }
    // interrupt(100, target) reports the target Interrupted, then its own request Done. Only a
    // running target goes through cancelRequest; a pending one is taken out of 200's queue without
    // a call.
    void interruptEndsOneRequest()
    {
        QFETCH(bool, targetRunning);
        Fixture f;
        const long b1 = f.q.submit(200, kSlow);
        const long b2 = f.q.submit(200, kSlow);
        const long b3 = f.q.submit(200, kSlow);
        const long target = targetRunning ? b1 : b2;
        const long i = f.q.interrupt(100, target);
        QCOMPARE(f.perf.completed, (std::vector<Completion>{{target, RequestStatus::Interrupted},
                                                            {i, RequestStatus::Done}}));
        QCOMPARE(f.perf.cancelled, targetRunning ? Ids{b1} : Ids{});
        if (targetRunning) {
            QCOMPARE(f.q.running(200), b2);
            QCOMPARE(f.q.pendingCount(200), 1);
        } else {
            QCOMPARE(f.q.running(200), b1);
            // The dropped b2 is skipped: finishing b1 starts b3.
            f.q.finish(b1);
            QCOMPARE(f.q.running(200), b3); // b2 was dropped
        }
    }

    // An interrupt waits its turn in the caller's queue, behind a1, so b1 is still running until
    // a1 finishes; the three reports then come in one go.
    void interruptIsQueuedBehindTheCallersRequests()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long b1 = f.q.submit(200, kSlow);
        const long i = f.q.interrupt(100, b1);
        QVERIFY(!f.q.isComplete(b1));
        f.q.finish(a1);
        QCOMPARE(f.perf.completed, (std::vector<Completion>{{a1, RequestStatus::Done},
                                                            {b1, RequestStatus::Interrupted},
                                                            {i, RequestStatus::Done}}));
    }

    // The target is already finished: the interrupt only completes itself as Done, with no cancel,
    // and b2 keeps running.
    void interruptOfAFinishedRequestDoesNothing()
    {
        Fixture f;
        const long b1 = f.q.submit(200, kInstant);
        const long b2 = f.q.submit(200, kSlow);
        const long i = f.q.interrupt(100, b1);
        QCOMPARE(f.perf.completedIds(), (Ids{b1, i}));
        QCOMPARE(f.q.running(200), b2);
    }

    // Removing a character completes both its running and pending requests and releases a wait on
    // one of them in another queue. The character is then unknown, so submit returns 0.
    void removeCharacterCompletesItsRequests()
    {
        Fixture f;
        const long a1 = f.q.submit(100, kSlow);
        const long a2 = f.q.submit(100, kSlow);
        const long w = f.q.wait(200, a2);
        f.q.removeCharacter(100);
        QVERIFY(!f.q.hasCharacter(100));
        QCOMPARE(f.perf.completedIds(), (Ids{a1, a2, w}));
        QCOMPARE(f.q.submit(100, kSlow), 0L);
    }

    void requestsQueuedFromCompletionCallbacks()
    {
        // the performer reacts to a completion by queueing more work
        Fixture f;
        long follow = 0;
        // The follow == 0 guard makes the hook submit only once, on the first completion of a
        // character-100 request.
        f.perf.onCompleted = [&](const QueuedRequest& r) {
            if (follow == 0 && r.character == 100)
                follow = f.q.submit(200, kSlow);
        };
        const long b1 = f.q.submit(200, kSlow);
        const long a1 = f.q.submit(100, kInstant);
        // a1 is instant, so the hook ran inside submit(100, ...) and follow got a newer id. It
        // queues behind b1 like any other request.
        QVERIFY(follow > a1);
        QCOMPARE(f.q.running(200), b1);
        QCOMPARE(f.q.pendingCount(200), 1);
        f.q.finish(b1);
        QCOMPARE(f.q.running(200), follow);
    }

    void completionOrderAfterOneFinish()
    {
        // One finish lets two waiting characters go on: completions come in a
        // fixed order, the finished request first, then the queues in id order.
        Fixture f;
        f.q.addCharacter(300);
        const long b1 = f.q.submit(200, kSlow);
        const long w3 = f.q.wait(300, b1);
        const long w1 = f.q.wait(100, b1);
        const long a1 = f.q.submit(100, kInstant);
        const long c1 = f.q.submit(300, kInstant);
        f.q.finish(b1);
        // Traced: b1 first. Then character 100's queue, w1 and the instant a1 it releases. Then
        // character 300's w3 and c1, even though w3 was made before w1.
        QCOMPARE(f.perf.completedIds(), (Ids{b1, w1, a1, w3, c1}));
    }

    // A performer that keeps the action and payload of the last started request; cancel and
    // completion do nothing.
    void payloadReachesThePerformer()
    {
        struct Capture : RequestPerformer {
            int action = -1;
            int value = 0;
            void startRequest(const QueuedRequest& r) override
            {
                action = r.action;
                // The third argument of submit arrives as r.payload. std::any_cast<int> throws
                // std::bad_any_cast if the stored type is not int.
                value = std::any_cast<int>(r.payload);
            }
            void cancelRequest(const QueuedRequest&) override {}
            void requestCompleted(const QueuedRequest&, RequestStatus) override {}
        } perf;
        // Capture never calls back into the queue, so it needs no queue pointer.
        RequestQueue q(perf);
        q.addCharacter(1);
        q.submit(1, 7, 42);
        QCOMPARE(perf.action, 7);
        QCOMPARE(perf.value, 42);
    }
};

QL_CORE_TEST_MAIN(TestRequestQueue)
#include "tst_requestqueue.moc"
