/*
 * Start records each program and its arguments, then returns the next scripted result. When the
 * script has run out, it fails the test and reports that nothing started.
 */
#include "tests/support/scriptedprocessstarter.h"

#include <gtest/gtest.h>

bool ScriptedProcessStarter::Start(const QString& program, const QStringList& arguments)
{
    calls_.push_back({program, arguments});
    if (results_.empty()) {
        ADD_FAILURE() << "unexpected program start: " << program.toStdString() << " "
                      << arguments.join(QLatin1Char(' ')).toStdString();
        return false;
    }
    const bool started = results_.front();
    results_.pop_front();
    return started;
}
