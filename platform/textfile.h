#pragma once

#include "platform/fileresult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFileDevice;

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

    // FileSet::ReplaceAll, for the callers that name it here.
    static FileResult ReplaceAll(const QList<FileContent>& files, QString* failedPath = nullptr,
                                 const QStringList& removed = {}, QList<FileLeft>* stayed = nullptr);

    // The failure's text, followed by what is where when the files could not all be put back.
    static QString Described(const FileResult& failure);

    // The system's number (errno) and text of what went wrong with `file`.
    static FileResult Failure(const QFileDevice& file);
    // The system's error number (errno) and its text.
    static FileResult SystemFailure(int number);
};
