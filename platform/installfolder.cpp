/*
 * Turns paths below the install root into paths whose existing names carry their spelling on disk.
 * Resolve splits the relative path at either slash and walks it name by name, listing each folder
 * for a match while the path so far is an existing folder. Once a name is not a folder, the rest
 * are appended as given.
 */
#include "platform/installfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

InstallFolder::InstallFolder(QString root) : root_(QDir::cleanPath(root))
{
}

QString InstallFolder::Path(const QString& relative) const
{
    return Resolve(root_, relative);
}

QString InstallFolder::SpellingOnDisk(const QString& folder, const QString& name)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    const QString* first = nullptr;
    for (const QString& entry : entries) {
        // The least name in code order is kept, whatever order the listing comes in.
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (!first || entry < *first))
            first = &entry;
    }
    return first ? *first : name;
}

QString InstallFolder::Resolve(const QString& base, const QString& relative)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]+"));
    const QStringList names = relative.split(separators, Qt::SkipEmptyParts);
    QString path = QDir::cleanPath(base);
    bool onDisk = QFileInfo(path).isDir();
    for (const QString& name : names) {
        path += QLatin1Char('/') + (onDisk ? SpellingOnDisk(path, name) : name);
        onDisk = onDisk && QFileInfo(path).isDir();
    }
    return path;
}

QString InstallFolder::DeviceForPort(int portNumber) const
{
    const QFileInfo link(Path(QStringLiteral("support/COM%1").arg(portNumber)));
    if (link.isSymLink())
        return link.symLinkTarget();
    // Port 1 maps to /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}
