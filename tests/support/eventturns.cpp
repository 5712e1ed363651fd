/*
 * Drives the Qt event loop one waiting turn at a time. The wake timer started in the constructor
 * ends any turn that no other event ends.
 */
#include "tests/support/eventturns.h"

#include <QCoreApplication>
#include <QEventLoop>

EventTurns::EventTurns(int turns) : left_(turns)
{
    wake_.start(kWakeMs);
}

bool EventTurns::Next()
{
    if (left_ <= 0)
        return false;
    --left_;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

bool EventTurns::Until(const std::function<bool()>& done)
{
    // `done` is checked before each turn, so a condition that already holds uses no turns.
    while (!done()) {
        if (!Next())
            return false;
    }
    return true;
}
