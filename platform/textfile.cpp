#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileResult TextFile::Failure(const QFileDevice& file)
{
    FileResult result;
    result.ok = false;
    result.errorNumber = static_cast<int>(file.error());
    if (result.errorNumber == 0)
        result.errorNumber = static_cast<int>(QFileDevice::UnspecifiedError);
    result.description = file.errorString();
    return result;
}

FileResult TextFile::ReadBytes(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file);
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure(file);
    return {};
}

FileResult TextFile::ReadHead(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file);
    *bytes = file.read(qMax<qint64>(0, maxBytes));
    if (file.error() != QFileDevice::NoError)
        return Failure(file);
    return {};
}

QStringList TextFile::SplitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << QString::fromLatin1(bytes.constData() + start, i - start);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << QString::fromLatin1(bytes.constData() + start, n - start);
    return lines;
}

FileResult TextFile::ReadLines(const QString& path, QStringList* lines)
{
    QByteArray bytes;
    const FileResult result = ReadBytes(path, &bytes);
    if (result.ok)
        *lines = SplitLines(bytes);
    return result;
}

FileResult TextFile::WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Some folders (read-only parents of writable files) refuse the temporary file; writing
    // in place is then the only way, and is what the user would expect.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(file);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Failure(file);
    }
    if (!file.commit())
        return Failure(file);
    return {};
}

FileResult TextFile::WriteLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toLatin1();
        bytes += "\r\n";
    }
    return WriteBytes(path, bytes);
}
