#include "platform/pollingloop.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

PollingLoop::PollingLoop(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PollingLoop::RunStep);
}

PollingLoop::~PollingLoop()
{
    if (destroyed_)
        *destroyed_ = true;
    if (nest_)
        nest_->Remove(this, false);
}

void PollingLoop::SetWindow(QWidget* window)
{
    window_ = window;
}

bool PollingLoop::Reading() const
{
    return running_ && (!nest_ || nest_->ReadingLoop() == this);
}

void PollingLoop::Start()
{
    if (Reading())
        return;
    // Held by a later loop: this activation makes it the reading one again, with a first pass.
    if (running_)
        resumePending_ = true;
    running_ = true;
    if (nest_)
        nest_->Raise(this);
    Arm();
}

void PollingLoop::Stop()
{
    running_ = false;
    resumePending_ = false;
    timer_.stop();
    if (nest_)
        nest_->Remove(this, true);
}

void PollingLoop::Resume()
{
    if (!running_)
        return;
    resumePending_ = true;
    Arm();
}

void PollingLoop::ActivateWindow()
{
    if (!window_)
        return;
    // Later, so that the window that closed has finished closing (its frame gives up the
    // activation on the way) and a window that goes (its loop stopped on the way out) is gone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!window_ || !Reading() || !window_->isVisible())
                return;
            for (QWidget* w = window_; w; w = w->parentWidget()) {
                auto* sub = qobject_cast<QMdiSubWindow*>(w);
                if (sub && sub->mdiArea()) {
                    sub->mdiArea()->setActiveSubWindow(sub);
                    return;
                }
            }
            // A window of its own: not over a modal window that is open meanwhile.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == window_->window())
                window_->activateWindow();
        },
        Qt::QueuedConnection);
}

void PollingLoop::Arm()
{
    // A step still in progress (a box of the link open in it) arms the timer when it returns.
    if (!running_ || inStep_)
        return;
    if (Reading())
        timer_.start(0);
    else if (heldStep_)
        timer_.start(kWaitMs);
    else
        timer_.stop();  // woken when it reads again
}

void PollingLoop::RunStep()
{
    if (!running_ || inStep_)
        return;
    const bool reading = Reading();
    if (!reading && !heldStep_)
        return;
    Next next = Next::Wait;
    if (reading && mayRead_ && !mayRead_()) {
        ++skipped_;
    } else {
        bool destroyed = false;
        destroyed_ = &destroyed;
        inStep_ = true;
        if (!reading) {
            heldStep_();
        } else {
            if (resumePending_) {
                resumePending_ = false;
                if (resume_)
                    resume_();
            }
            if (step_ && running_) {
                ++steps_;
                next = step_();
            }
        }
        if (destroyed)
            return;
        destroyed_ = nullptr;
        inStep_ = false;
    }
    if (!running_)
        return;
    if (Reading())
        timer_.start(next == Next::Now ? 0 : kWaitMs);
    else
        Arm();
}

PollingNest::~PollingNest()
{
    for (PollingLoop* loop : loops_)
        loop->nest_ = nullptr;
}

void PollingNest::Raise(PollingLoop* loop)
{
    PollingLoop* before = loops_.isEmpty() ? nullptr : loops_.last();
    loops_.removeAll(loop);
    loops_.append(loop);
    if (before && before != loop)
        before->Arm();
}

void PollingNest::Remove(PollingLoop* loop, bool handBack)
{
    const bool wasReading = ReadingLoop() == loop;
    loops_.removeAll(loop);
    if (wasReading && !loops_.isEmpty()) {
        PollingLoop* before = loops_.last();
        before->Resume();
        if (handBack)
            before->ActivateWindow();
    }
}
