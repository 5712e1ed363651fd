/*
 * Drives backed by the volumes mounted now, as Qt's storage info reports them.
 */
#pragma once

#include "platform/drives.h"

class MountedDrives : public Drives {
public:
    QList<Drive> List() const override;
    bool IsReady(const QString& root) const override;
    QString DriveOf(const QString& path) const override;
    Kind KindOf(const QString& root) const override;
    qint64 FreeBytes(const QString& root) const override;
};
