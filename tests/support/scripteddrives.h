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
    // A drive has room for anything and is fixed until the test says otherwise.
    void SetKind(const QString& root, Kind kind) { kind_[root] = kind; }
    void SetFree(const QString& root, qint64 bytes) { free_[root] = bytes; }

    QList<Drive> List() const override { return drives_; }
    bool IsReady(const QString& root) const override;
    // The longest added root that `path` lies under; empty when none.
    QString DriveOf(const QString& path) const override;
    Kind KindOf(const QString& root) const override { return kind_.value(root, Kind::Fixed); }
    qint64 FreeBytes(const QString& root) const override { return free_.value(root, kPlenty); }

    const std::vector<QString>& Checked() const { return checked_; }

private:
    static constexpr qint64 kPlenty = qint64(1) << 40;

    QList<Drive> drives_;
    QHash<QString, Kind> kind_;
    QHash<QString, qint64> free_;
    QHash<QString, bool> ready_;
    mutable std::vector<QString> checked_;
};
