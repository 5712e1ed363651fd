#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFileDevice;

// The outcome of a file operation, with the file layer's number and text when it failed.
struct FileResult {
    bool ok = true;
    int errorNumber = 0;
    QString description;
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

    static FileResult WriteBytes(const QString& path, const QByteArray& bytes);
    static FileResult WriteLines(const QString& path, const QStringList& lines);

    // The file layer's number and text of what went wrong with `file`.
    static FileResult Failure(const QFileDevice& file);
};
