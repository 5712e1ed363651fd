#pragma once

#include <QList>
#include <QString>

// One mounted volume standing for a drive of the drive lists.
struct Drive {
    QString root;         // the folder the volume is mounted on, e.g. "/" or "/media/usb"
    QString displayName;  // what the drive list shows
};

// The machine's mounted volumes, which stand for its drives.
class Drives {
public:
    virtual ~Drives() = default;
    virtual QList<Drive> List() const = 0;
    // Whether the volume mounted on `root` can be read now; false when nothing is mounted there.
    virtual bool IsReady(const QString& root) const = 0;
    // The root of the volume that holds the existing file or folder `path`; empty when it does not exist.
    virtual QString DriveOf(const QString& path) const = 0;
};
