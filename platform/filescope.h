#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The files that the journals of one folder may name, as the caller knows them. A journal names
// files by their names relative to its own folder, and it is acted on only when every name it
// holds is one its scope knows; which files those are, and where they are, comes from here,
// never from the journal.
class FileScope {
public:
    // Sets of plain names in `folder`: `setOf` gives the set a name belongs to (a program: its
    // base name), empty for a name of none; `renames` tells whether `to` may be the new name of
    // `from` when a set is moved to another.
    FileScope(QString folder, std::function<QString(const QString& name)> setOf,
              std::function<bool(const QString& from, const QString& to)> renames);
    // Exactly these files, as one set that is never moved; its journals are in the folder of the
    // first.
    static FileScope Files(const QStringList& paths);

    const QString& Folder() const { return folder_; }
    // The set a name belongs to; empty for a name no journal of this folder may use, and for the
    // hidden names of any step.
    QString SetOf(const QString& name) const;
    // The path the caller knows for a name of a set.
    QString PathOf(const QString& name) const;
    // The names of the set's files there are.
    QStringList Names(const QString& set) const;
    bool Renames(const QString& from, const QString& to) const;

    // How a journal in `folder` names the file at `path`: its name when it is in that folder, else
    // its path relative to it.
    static QString NameIn(const QString& folder, const QString& path);
    // The absolute path with "." and ".." taken out as text, links left as they are.
    static QString Clean(const QString& path);

private:
    QString folder_;
    std::function<QString(const QString&)> setOf_;
    std::function<QString(const QString&)> pathOf_;
    std::function<bool(const QString&, const QString&)> renames_;
    QStringList known_;  // a scope of fixed files: their names
};
