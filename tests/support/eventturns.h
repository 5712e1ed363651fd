#pragma once

#include <QTimer>

#include <functional>

// Turns of the event loop, counted. Each turn waits for the next event; a wake-up every few
// milliseconds ends a turn that no event ends, so that waiting for work that never comes fails
// the test after the last turn instead of hanging it until the test runner's limit.
class EventTurns {
public:
    // At least five seconds of waiting. A timer's event ends a turn however busy the machine, and
    // a wait for a timer of a few frames takes a few turns, so the limit is reached only by work
    // that never comes.
    static constexpr int kTurns = 1000;
    static constexpr int kWakeMs = 5;

    explicit EventTurns(int turns = kTurns);

    // Takes one more turn; false, taking none, when all are used.
    bool Next();
    // Turns until `done` holds or the turns are used; says whether it holds.
    bool Until(const std::function<bool()>& done);

private:
    QTimer wake_;
    int left_;
};
