#pragma once

#include <QMap>
#include <QString>

// Everything below a folder, for comparing a whole tree before and after: each entry's path
// relative to the folder, with "file: " and its content, "link: " and where it leads (never
// followed), or "folder".
class FolderTree {
public:
    static QMap<QString, QString> Of(const QString& folder);
    // A copy of the tree as `cp -a` makes it: links copied as links.
    static bool Copy(const QString& from, const QString& to);
};
