#include "platform/framepacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kDefaultFrameRate = 60;
// Paced work runs at most every other frame of the screen: 30 times a second at 60 Hz is smooth
// for a live trend, at half the drawing.
constexpr int kFramesPerRun = 2;

}  // namespace

// The frames of the screen, taken kFramesPerRun at a time: slots of that time on one clock, and
// the pacers due at the next.
class FrameClock : public QObject {
public:
    static FrameClock& Instance()
    {
        if (!clock_)
            clock_ = new FrameClock;
        return *clock_;
    }
    static FrameClock* Existing() { return clock_; }

    void Add(FramePacer* pacer)
    {
        due_.push_back(pacer);
        Arm();
    }

    void Remove(FramePacer* pacer)
    {
        std::erase(due_, pacer);
        std::erase(running_, pacer);
    }

private:
    // Parented to the application, so that it goes with it.
    FrameClock() : QObject(QCoreApplication::instance())
    {
        epoch_.start();
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &FrameClock::Tick);
    }

    static int FrameMs()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : kDefaultFrameRate;
        return std::max(1, static_cast<int>(std::lround(kFramesPerRun * 1000 / rate)));
    }

    void Arm()
    {
        if (timer_.isActive() || due_.empty())
            return;
        const qint64 frame = FrameMs();
        const qint64 now = epoch_.elapsed();
        timer_.start(static_cast<int>((now / frame + 1) * frame - now));
    }

    void Tick()
    {
        // Pacers asked for again by this frame's work wait for the next one.
        running_ = std::exchange(due_, {});
        while (!running_.empty()) {
            FramePacer* pacer = running_.front();
            running_.erase(running_.begin());
            pacer->Run();
        }
        Arm();
    }

    static inline QPointer<FrameClock> clock_;
    QElapsedTimer epoch_;
    QTimer timer_;
    std::vector<FramePacer*> due_;
    std::vector<FramePacer*> running_;
};

FramePacer::FramePacer(std::function<void()> work) : work_(std::move(work)) {}

FramePacer::~FramePacer()
{
    if (FrameClock* clock = FrameClock::Existing())
        clock->Remove(this);
}

void FramePacer::Request()
{
    if (due_)
        return;
    due_ = true;
    FrameClock::Instance().Add(this);
}

void FramePacer::Flush()
{
    if (!due_)
        return;
    FrameClock::Instance().Remove(this);
    Run();
}

void FramePacer::Run()
{
    due_ = false;
    work_();
}
