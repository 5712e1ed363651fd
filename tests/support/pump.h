#pragma once

#include <QTest>

#include <functional>

// Runs the event loop until `done` holds; a guard against a hang, not a measure of speed.
inline bool Pump(const std::function<bool()>& done)
{
    for (int i = 0; i < 20000 && !done(); ++i)
        QTest::qWait(5);
    return done();
}
