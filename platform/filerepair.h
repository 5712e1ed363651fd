#pragma once

#include "platform/filejournal.h"
#include "platform/fileresult.h"

#include <QList>
#include <QString>
#include <QStringList>

class FileScope;

// What the repair of a set replace or move that was cut short (the process killed, the power
// gone) did.
struct SetRepair {
    enum class Outcome {
        Finished,  // every file holds its new content or name
        Undone,    // every file holds its old content or name again
        Failed,    // neither could be done: `failure`, whose `mixed` says what is where
        Unusable,  // the journal cannot be used: nothing was changed
    };
    Outcome outcome = Outcome::Finished;
    // A move: each file's old and new path. A replace: `moves` is empty, `files` lists the files
    // replaced and `removed` those that were to go once the set was in place and went.
    QList<FileMove> moves;
    QStringList files;
    QStringList removed;
    FileResult failure;
    // Unusable: the journal's path, why, and the hidden files of its set that stay.
    QString journal;
    FileJournal::Use why = FileJournal::Use::Usable;
    QStringList hidden;
    // Files that could not be removed afterwards (old copies, new files that waited, files that
    // were to go, the journal), each with the system's error.
    QList<FileLeft> stayed;
};

// Takes up the replaces and moves of FileSet that were cut short, and removes the hidden files
// they leave once no journal needs them.
class FileRepair {
public:
    // Finishes, or undoes, every replace and move of the set `set` whose journal is in the scope's
    // folder, and every move of another set to this one. A replace goes forward once its journal
    // is written, unless it was marked to go back or one of its new files is lost; a move goes
    // forward while every file has one of its two names. A journal that cannot be used changes
    // nothing. When no journal of the set is left, the hidden files of the set's steps go; those
    // that stay are listed in `leftovers`.
    static QList<SetRepair> RepairInterrupted(const FileScope& scope, const QString& set,
                                              QList<FileLeft>* leftovers = nullptr);

    // The hidden new files and old copies that single writes of the file `final` left beside it,
    // removed when no journal is in that folder (one might need them).
    static void RemoveLeftoversOf(const QByteArray& final, QList<FileLeft>* stayed = nullptr);

    // Why the journal of an Unusable repair cannot be used.
    static QString Why(const SetRepair& repair);
};
