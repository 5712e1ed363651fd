#pragma once

#include <QString>
#include <QStringList>

// Starts another program and does not wait for it. The arguments go to it as they are, never through a shell.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // False when the program could not be started (missing, not executable).
    virtual bool Start(const QString& program, const QStringList& arguments) = 0;
};
