#pragma once

#include "platform/drives.h"

#include <QHash>

#include <vector>

// Drives that a test lays out, each ready or not; records every readiness check.
// Checking a drive the test did not add fails the test.
class ScriptedDrives : public Drives {
public:
    void Add(const QString& root, const QString& displayName, bool ready = true);
    void SetReady(const QString& root, bool ready) { ready_[root] = ready; }

    QList<Drive> List() const override { return drives_; }
    bool IsReady(const QString& root) const override;
    // The longest added root that `path` lies under; empty when none.
    QString DriveOf(const QString& path) const override;

    const std::vector<QString>& Checked() const { return checked_; }

private:
    QList<Drive> drives_;
    QHash<QString, bool> ready_;
    mutable std::vector<QString> checked_;
};
