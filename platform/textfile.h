#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFileDevice;

// The outcome of a file operation, with the file layer's number and text when it failed.
struct FileResult {
    bool ok = true;
    int errorNumber = 0;
    QString description;
    // A failed write left the file that stood at its path before exactly as it was (a file that
    // did not exist before was not kept).
    bool oldKept = false;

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
    // tells whether a file stood there before and still stands there as it was.
    static FileResult ReplaceAll(const QList<FileContent>& files, QString* failedPath = nullptr);

    // Moves every file to its new name, or none: a name that is taken is never replaced, and when
    // one file cannot be moved those already moved go back. A failure names the file that failed.
    static FileResult MoveAll(const QList<FileMove>& moves);

    // The file layer's number and text of what went wrong with `file`.
    static FileResult Failure(const QFileDevice& file);
    // The system's error number (errno) and its text.
    static FileResult SystemFailure(int number);
};
