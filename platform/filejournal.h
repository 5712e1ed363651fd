#pragma once

#include "platform/fileresult.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <vector>

// One file of a set being replaced: its new content waits under a hidden name beside the target,
// and the old file is kept under another until the whole set is in place.
struct ReplacedFile {
    QByteArray target;
    QByteArray fresh;       // the new content, written and checked
    QByteArray old;         // the old file, kept while the set is swapped in
    bool hadOld = false;    // the target was there when the set was journalled
    bool oldMoved = false;  // the old file stepped aside (no hard links) instead of being linked
    bool swapped = false;
};

// The journal of a set replace or move: written whole and synced before the first file of the
// set changes, and removed after the last, so that a step cut short can be finished or undone.
// "R target new old" for a file replaced (old "-" when there was none), "D target" for one that
// goes once the set is in place, "M from to" for a move. Paths are percent-encoded, one entry a
// line.
class FileJournal {
public:
    QByteArray path;  // where the journal is; empty: none was written
    std::vector<ReplacedFile> replaced;
    QList<QByteArray> removed;
    QList<QPair<QByteArray, QByteArray>> moves;

    QByteArray Bytes() const;
    // False: not a whole journal of this form.
    static bool Parse(const QByteArray& bytes, FileJournal* journal);

    // Written beside `first` under a hidden name, whole or not at all. False with errno set.
    bool Write(const QByteArray& first);
    void Remove() const;

    // Every file holds its new content: the old copies and the files that were to go are removed.
    // Those of `removed` that cannot go are listed in `stayed`.
    void Finish(QList<FileLeft>* stayed) const;

    // What is where after a put-back that did not go through.
    QString MixedText() const;
    QString MovesText() const;
};
