#pragma once

#include "platform/fileresult.h"

#include <QList>
#include <QString>
#include <QStringList>

// A set of files replaced or moved together, every one or none, and journalled so that a step
// cut short by a kill or a power loss is finished or undone by FileRepair.
class FileSet {
public:
    // One file replaced whole: its new content is written, flushed and checked beside it, then
    // renamed onto it; a failure leaves the old file. A link is followed. The hidden files that an
    // earlier write of it left (cut short) go first.
    static FileResult Replace(const QString& path, const QByteArray& bytes);

    // Replaces every file whole, or none: each new file is written, flushed and checked beside its
    // target, then all are swapped in; when one cannot be swapped in, those already swapped get
    // their old files back. A link is followed: the file it names is replaced. An existing file
    // that may not be written is not replaced.
    // `failedPath`, when given, receives the path of the file that failed; `oldKept` of a failure
    // tells whether a file stood there before and still stands there as it was. The files of `removed`
    // go once every file is in place; one that cannot go stays and is named in `stayed`, and the
    // replace has still succeeded. A set of more than one file keeps a journal beside its first
    // file (as given, not where a link leads) from the moment every new file is whole until it is
    // in place. When the old files cannot all be put back after a failure, the result's `mixed`
    // says what is where, and the journal stays for the repair. A journal that cannot be written
    // fails the replace, naming it.
    static FileResult ReplaceAll(const QList<FileContent>& files, QString* failedPath = nullptr,
                                 const QStringList& removed = {}, QList<FileLeft>* stayed = nullptr);

    // Moves every file to its new name, or none: a name that is taken is never replaced, and when
    // one file cannot be moved those already moved go back. A failure names the file that failed;
    // when a file cannot go back, its `mixed` says which file has which name. Journalled as
    // ReplaceAll.
    static FileResult MoveAll(const QList<FileMove>& moves);
};
