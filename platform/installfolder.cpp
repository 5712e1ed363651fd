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

QString InstallFolder::Resolve(const QString& base, const QString& relative)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]+"));
    const QStringList names = relative.split(separators, Qt::SkipEmptyParts);
    QString path = QDir::cleanPath(base);
    bool onDisk = QFileInfo(path).isDir();
    for (const QString& name : names) {
        QString found = name;
        if (onDisk) {
            const QDir dir(path);
            if (!dir.exists(name)) {
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& entry : entries) {
                    if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                        found = entry;
                        break;
                    }
                }
            }
        }
        path += QLatin1Char('/') + found;
        onDisk = onDisk && QFileInfo(path).isDir();
    }
    return path;
}

QString InstallFolder::DeviceForPort(int portNumber) const
{
    const QFileInfo link(Path(QStringLiteral("support/COM%1").arg(portNumber)));
    if (link.isSymLink())
        return link.symLinkTarget();
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}
