#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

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

    // What copying onto a full volume offers: a removable disk or a CD can be changed.
    enum class Kind { Fixed, Removable, CdRom };
    virtual Kind KindOf(const QString& root) const = 0;
    // Bytes the user may still write on the volume mounted on `root`; 0 when it is not mounted.
    virtual qint64 FreeBytes(const QString& root) const = 0;
};
