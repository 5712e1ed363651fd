/*
 * The production Clock; its timer starts in the constructor, so NowMs counts from construction.
 */
#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>

class SteadyClock : public Clock {
public:
    SteadyClock();
    qint64 NowMs() const override;
    QTime TimeOfDay() const override;
    QDate Today() const override;
    void Pause(int ms) override;

private:
    QElapsedTimer timer_;
};
