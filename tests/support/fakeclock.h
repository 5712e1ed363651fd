#pragma once

#include "platform/clock.h"

#include <QDateTime>

#include <functional>
#include <utility>

// Time that moves only when a test (or the scripted port) moves it. The wall clock (date and time
// of day) moves with it from the moment a test sets it.
class FakeClock : public Clock {
public:
    qint64 NowMs() const override
    {
        if (onRead_)
            onRead_();
        return now_;
    }
    QTime TimeOfDay() const override { return Wall().time(); }
    QDate Today() const override { return Wall().date(); }
    void Pause(int ms) override { now_ += ms; }
    void Advance(qint64 ms) { now_ += ms; }
    // Runs at every reading of the time, before the time is read: a test acts when the code
    // looks at the clock (and may move it on).
    void OnRead(std::function<void()> hook) { onRead_ = std::move(hook); }
    void SetDateTime(const QDateTime& t)
    {
        wall_ = t;
        wallSetAt_ = now_;
    }
    void SetTimeOfDay(QTime t) { SetDateTime(QDateTime(Today(), t, Qt::UTC)); }
    void SetDate(QDate d) { SetDateTime(QDateTime(d, TimeOfDay(), Qt::UTC)); }

private:
    QDateTime Wall() const { return wall_.addMSecs(now_ - wallSetAt_); }

    qint64 now_ = 1000000;
    qint64 wallSetAt_ = now_;
    QDateTime wall_{QDate(2000, 1, 1), QTime(0, 0), Qt::UTC};  // no daylight-saving jumps
    std::function<void()> onRead_;
};
