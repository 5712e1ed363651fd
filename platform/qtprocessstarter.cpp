/*
 * Starts the program detached through QProcess and reports whether it started.
 */
#include "platform/qtprocessstarter.h"

#include <QProcess>

bool QtProcessStarter::Start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}
