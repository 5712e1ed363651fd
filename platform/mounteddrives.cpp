#include "platform/mounteddrives.h"

#include <QDir>
#include <QStorageInfo>

QList<Drive> MountedDrives::List() const
{
    QList<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.name();
        drives.push_back({root, name.isEmpty() || name == root ? root : root + QStringLiteral(" [") + name + QLatin1Char(']')});
    }
    return drives;
}

bool MountedDrives::IsReady(const QString& root) const
{
    // Looked up among the volumes mounted now: a folder whose volume went away is not a drive.
    const QString wanted = QDir::cleanPath(root);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && QDir::cleanPath(volume.rootPath()) == wanted)
            return volume.isReady();
    }
    return false;
}

QString MountedDrives::DriveOf(const QString& path) const
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QString();
}
