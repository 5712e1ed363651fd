#include "platform/mounteddrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace {

// The volume mounted on `root` now; an invalid one when nothing is mounted there.
QStorageInfo MountedOn(const QString& root)
{
    const QString wanted = QDir::cleanPath(root);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && QDir::cleanPath(volume.rootPath()) == wanted)
            return volume;
    }
    return QStorageInfo();
}

// The kernel's removable flag of a block device, found on the device or, for a partition, on
// the disk that holds it.
bool RemovableDevice(const QString& device)
{
    const QString name = QFileInfo(device).fileName();
    if (name.isEmpty())
        return false;
    QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    for (int level = 0; level < 2 && !block.isEmpty(); ++level, block = QFileInfo(block).path()) {
        QFile flag(block + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

}  // namespace

Drives::Kind MountedDrives::KindOf(const QString& root) const
{
    const QStorageInfo volume = MountedOn(root);
    if (!volume.isValid())
        return Kind::Fixed;
    const QByteArray type = volume.fileSystemType();
    const QString device = QString::fromLocal8Bit(volume.device());
    if (type == "iso9660" || type == "udf" || QFileInfo(device).fileName().startsWith(QLatin1String("sr")))
        return Kind::CdRom;
    return RemovableDevice(device) ? Kind::Removable : Kind::Fixed;
}

qint64 MountedDrives::FreeBytes(const QString& root) const
{
    QStorageInfo volume = MountedOn(root);
    if (!volume.isValid())
        return 0;
    volume.refresh();
    return qMax<qint64>(0, volume.bytesAvailable());
}
