#pragma once

#include <QDate>
#include <QTime>
#include <QtGlobal>

// Time for the link's time-outs (monotonic, never jumps) and the date and time of day for what
// the user sees.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 NowMs() const = 0;
    virtual QTime TimeOfDay() const = 0;
    virtual QDate Today() const = 0;
    // Waits without yielding to the message queue, for the link's fixed pauses.
    virtual void Pause(int ms) = 0;
};
