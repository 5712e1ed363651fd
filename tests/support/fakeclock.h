#pragma once

#include "platform/clock.h"

// Time that moves only when a test (or the scripted port) moves it.
class FakeClock : public Clock {
public:
    qint64 NowMs() const override { return now_; }
    QTime TimeOfDay() const override { return timeOfDay_.addMSecs(static_cast<int>(now_ % 86400000)); }
    void Pause(int ms) override { now_ += ms; }
    void Advance(qint64 ms) { now_ += ms; }
    void SetTimeOfDay(QTime t) { timeOfDay_ = t; }

private:
    qint64 now_ = 1000000;
    QTime timeOfDay_ = QTime(0, 0);
};
