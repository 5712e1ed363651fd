#pragma once

#include "platform/fileresult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the repair of a set replace or move that was cut short (the process killed, the power
// gone) did.
struct SetRepair {
    enum class Outcome {
        Finished,  // every file holds its new content or name
        Undone,    // every file holds its old content or name again
        Failed,    // neither could be done: `failure`, whose `mixed` says what is where
    };
    Outcome outcome = Outcome::Finished;
    // A move: each file's old and new path. A replace: `moves` is empty, `files` lists the files
    // replaced and `removed` those that were to go once the set was in place.
    QList<FileMove> moves;
    QStringList files;
    QStringList removed;
    FileResult failure;
};

// Takes up the replaces and moves of FileSet that were cut short.
class FileRepair {
public:
    // Finishes (or, where that cannot be done, undoes) every replace or move in `folder` that was
    // cut short and touched a file whose name passes `concerns`, and removes the hidden files such
    // steps left there for those names. A replace is finished when every new file was written
    // whole; a move when every file still has one of its two names.
    static QList<SetRepair> RepairInterrupted(const QString& folder,
                                              const std::function<bool(const QString& fileName)>& concerns);
};
