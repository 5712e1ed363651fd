/*
 * File helpers over paths relative to the temporary install root. A failure gives an empty or
 * false result rather than an error.
 */
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TempInstall::Write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = PathOf(relative);
    // Parent folders are made first, so Write("support/RSPort.cfg", ...) works in a fresh install.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // When the file cannot be opened, nothing is written and nothing is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray TempInstall::Read(const QString& relative) const
{
    QFile file(PathOf(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempInstall::Exists(const QString& relative) const
{
    return QFileInfo::exists(PathOf(relative));
}

QStringList TempInstall::Names(const QString& relative) const
{
    // The list includes hidden and system entries, but not . and .., and is sorted by name. A
    // missing folder gives an empty list.
    return QDir(PathOf(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
}
