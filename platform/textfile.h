#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDevice;

// The outcome of a file operation, with the system's error number (errno) and text when it failed.
struct FileResult {
    FileResult() = default;
    FileResult(bool succeeded, int number, QString text)
        : ok(succeeded), errorNumber(number), description(std::move(text))
    {
    }

    bool ok = true;
    int errorNumber = 0;
    QString description;
    // A failed write left the file that stood at its path before exactly as it was (a file that
    // did not exist before was not kept).
    bool oldKept = false;
    // Set when a set of files could not be put back after a failure: which files are new, which
    // old, and where the old copies wait. Empty: every file is as it was before the call.
    QString mixed;

    // The same failure, naming the file it came from.
    FileResult On(const QString& path) const
    {
        FileResult named = *this;
        named.description += QStringLiteral(": ") + path;
        return named;
    }

    // A failed write, naming its file and, when it is so, telling that the old file was kept.
    FileResult OnWritten(const QString& path) const
    {
        FileResult named = On(path);
        if (oldKept)
            named.description += QStringLiteral("\r\n\r\nThe old file was kept.");
        return named;
    }
};

// One file of a set that is replaced together, and what it is to hold.
struct FileContent {
    QString path;
    QByteArray bytes;
};

// One file moved to another name in its folder.
struct FileMove {
    QString from;
    QString to;
};

// A file that was to go but stayed, and why.
struct FileLeft {
    QString path;
    FileResult why;
};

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

// Text files are bytes (Latin-1). Lines are read accepting CR LF, LF or CR and written with CR LF;
// a file that is written replaces the old one only when complete.
class TextFile {
public:
    static FileResult ReadBytes(const QString& path, QByteArray* bytes);
    // At most the first `maxBytes` bytes, for files of which only the beginning counts.
    static FileResult ReadHead(const QString& path, qint64 maxBytes, QByteArray* bytes);
    static FileResult ReadLines(const QString& path, QStringList* lines);
    static QStringList SplitLines(const QByteArray& bytes);

    // The file holds the bytes afterwards, or is left as it was; a failure carries the system's
    // error number and text.
    static FileResult WriteBytes(const QString& path, const QByteArray& bytes);
    static FileResult WriteLines(const QString& path, const QStringList& lines);
    // The bytes WriteLines writes: each line in Latin-1 followed by CR LF.
    static QByteArray LinesBytes(const QStringList& lines);

    // Replaces every file whole, or none: each new file is written, flushed and checked beside its
    // target, then all are swapped in; when one cannot be swapped in, those already swapped get
    // their old files back. A link is followed: the file it names is replaced. An existing file
    // that may not be written is not replaced.
    // `failedPath`, when given, receives the path of the file that failed; `oldKept` of a failure
    // tells whether a file stood there before and still stands there as it was. The files of `removed`
    // go once every file is in place; one that cannot go stays and is named in `stayed`, and the
    // replace has still succeeded. A set of more than one file keeps a journal beside its first
    // file while it is swapped in, so that RepairInterrupted can finish or undo a replace that was
    // cut short. When the old files cannot all be put back after a failure, the result's `mixed`
    // says what is where, and the journal stays for the repair.
    static FileResult ReplaceAll(const QList<FileContent>& files, QString* failedPath = nullptr,
                                 const QStringList& removed = {}, QList<FileLeft>* stayed = nullptr);

    // Moves every file to its new name, or none: a name that is taken is never replaced, and when
    // one file cannot be moved those already moved go back. A failure names the file that failed;
    // when a file cannot go back, its `mixed` says which file has which name. Journalled as
    // ReplaceAll.
    static FileResult MoveAll(const QList<FileMove>& moves);

    // Finishes (or, where that cannot be done, undoes) every replace or move in `folder` that was
    // cut short and touched a file whose name passes `concerns`, and removes the hidden files such
    // steps left there for those names. A replace is finished when every new file was written
    // whole; a move when every file still has one of its two names.
    static QList<SetRepair> RepairInterrupted(const QString& folder,
                                              const std::function<bool(const QString& fileName)>& concerns);

    // Runs before each call that creates, renames or removes a file during ReplaceAll, MoveAll and
    // RepairInterrupted, with the path the call makes or removes, for tests: it may stop the
    // process there, as a kill would, or return an error number with which the call then fails as
    // if the system had refused it (0: the call is made). Empty: nothing runs.
    static void SetFileCallHook(std::function<int(const QString& path)> hook);

    // The failure's text, followed by what is where when the files could not all be put back.
    static QString Described(const FileResult& failure);

    // The system's number (errno) and text of what went wrong with `file`.
    static FileResult Failure(const QFileDevice& file);
    // The system's error number (errno) and its text.
    static FileResult SystemFailure(int number);
};
