/*
 * Writes Intel hex files from raw bytes by running objcopy, which the constructor looks up once on
 * the PATH. Make reads `binPath` as plain binary, moves its .data section to `address`, and
 * reports a failure as text instead of a bool.
 */
#include "tests/support/codefilemaker.h"

#include <QProcess>
#include <QStandardPaths>

CodeFileMaker::CodeFileMaker() : objcopy_(QStandardPaths::findExecutable(QStringLiteral("objcopy"))) {}

QString CodeFileMaker::Make(const QString& binPath, const QString& hexPath, int address) const
{
    if (!Available())
        return QStringLiteral("objcopy not installed");
    QProcess objcopy;
    // The address is written as hex digits after 0x: 4096 gives .data=0x1000.
    objcopy.start(objcopy_, {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"),
                             QStringLiteral("ihex"), QStringLiteral("--change-section-address"),
                             QStringLiteral(".data=0x%1").arg(address, 0, 16), binPath, hexPath});
    // Waits at most 30 seconds.
    if (!objcopy.waitForFinished(30000))
        return QStringLiteral("objcopy did not finish");
    if (objcopy.exitStatus() != QProcess::NormalExit || objcopy.exitCode() != 0)
        return QString::fromLocal8Bit(objcopy.readAllStandardError());
    return {};
}
