/*
 * NowMs counts milliseconds since construction on a monotonic timer, TimeOfDay and Today read the
 * wall clock, and Pause sleeps the calling thread.
 */
#include "platform/steadyclock.h"

#include <QThread>

SteadyClock::SteadyClock()
{
    timer_.start();
}

qint64 SteadyClock::NowMs() const
{
    return timer_.elapsed();
}

QTime SteadyClock::TimeOfDay() const
{
    return QTime::currentTime();
}

QDate SteadyClock::Today() const
{
    return QDate::currentDate();
}

void SteadyClock::Pause(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
