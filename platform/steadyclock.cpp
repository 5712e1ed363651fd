#include "platform/steadyclock.h"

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
