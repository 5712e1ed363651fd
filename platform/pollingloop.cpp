#include "platform/pollingloop.h"

PollingLoop::PollingLoop(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PollingLoop::RunStep);
}

PollingLoop::~PollingLoop()
{
    if (destroyed_)
        *destroyed_ = true;
}

void PollingLoop::Start()
{
    if (running_)
        return;
    running_ = true;
    // A step still in progress (a box of the link open in it) arms the timer when it returns.
    if (!inStep_)
        timer_.start(0);
}

void PollingLoop::Stop()
{
    running_ = false;
    timer_.stop();
}

void PollingLoop::RunStep()
{
    if (!running_ || inStep_)
        return;
    Next next = Next::Wait;
    if (mayRead_ && !mayRead_()) {
        ++skipped_;
    } else if (step_) {
        bool destroyed = false;
        destroyed_ = &destroyed;
        inStep_ = true;
        ++steps_;
        next = step_();
        if (destroyed)
            return;
        destroyed_ = nullptr;
        inStep_ = false;
    }
    if (running_)
        timer_.start(next == Next::Now ? 0 : kWaitMs);
}
