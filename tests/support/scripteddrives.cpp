/*
 * Add lists a drive and its readiness. IsReady records every check and fails the test for a root
 * that was never added. DriveOf picks the longest added root that contains the path.
 */
#include "tests/support/scripteddrives.h"

#include <gtest/gtest.h>

void ScriptedDrives::Add(const QString& root, const QString& displayName, bool ready)
{
    drives_.push_back({root, displayName});
    ready_[root] = ready;
}

bool ScriptedDrives::IsReady(const QString& root) const
{
    // The check is recorded before the look-up, so an unknown root still appears in Checked.
    checked_.push_back(root);
    const auto found = ready_.constFind(root);
    if (found == ready_.constEnd()) {
        ADD_FAILURE() << "readiness of a drive the test did not add: " << root.toStdString();
        return false;
    }
    return found.value();
}

QString ScriptedDrives::DriveOf(const QString& path) const
{
    QString best;
    for (const Drive& drive : drives_) {
        const QString& root = drive.root;
        // A root matches only at a separator: "/mnt/ab" is not under "/mnt/a", but "/mnt/a/x" is.
        // A root that already ends in '/' needs no separator check.
        const bool under = path == root
                           || (path.startsWith(root)
                               && (root.endsWith(QLatin1Char('/')) || path.at(root.size()) == QLatin1Char('/')));
        // The comparison is strictly greater, so of two roots with the same length, the first one
        // added wins.
        if (under && root.size() > best.size())
            best = root;
    }
    return best;
}
