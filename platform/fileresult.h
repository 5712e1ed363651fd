#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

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
