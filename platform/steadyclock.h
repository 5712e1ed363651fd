#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>

class SteadyClock : public Clock {
public:
    SteadyClock();
    qint64 NowMs() const override;
    QTime TimeOfDay() const override;

private:
    QElapsedTimer timer_;
};
