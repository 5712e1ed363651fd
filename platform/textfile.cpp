#include "platform/textfile.h"

#include "platform/fileset.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

constexpr int kHighestErrorNumber = 256;

}  // namespace

QString TextFile::Described(const FileResult& failure)
{
    return failure.mixed.isEmpty() ? failure.description
                                   : failure.description + QStringLiteral("\r\n\r\n") + failure.mixed;
}

FileResult TextFile::Failure(const QFileDevice& file)
{
    // The file layer keeps the system's text but not its number: the number is the one whose
    // text it is (errno itself while it still holds it).
    const int current = errno;
    const QString text = file.errorString();
    if (current != 0 && qt_error_string(current) == text)
        return SystemFailure(current);
    for (int number = 1; number < kHighestErrorNumber; ++number) {
        if (qt_error_string(number) == text)
            return SystemFailure(number);
    }
    // Texts of the file layer's own: a folder opened as a file, or no text at all.
    const auto* named = qobject_cast<const QFile*>(&file);
    if (named && QFileInfo(named->fileName()).isDir())
        return SystemFailure(EISDIR);
    FileResult result = SystemFailure(EIO);
    if (!text.isEmpty())
        result.description = text;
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
    // Never written in place: a failure half-way through would leave neither the old content nor
    // the new. A folder that refuses the new file beside the old one is reported as it is.
    return FileSet::ReplaceAll({FileContent{path, bytes}});
}

FileResult TextFile::ReplaceAll(const QList<FileContent>& files, QString* failedPath, const QStringList& removed,
                                QList<FileLeft>* stayed)
{
    return FileSet::ReplaceAll(files, failedPath, removed, stayed);
}

FileResult TextFile::SystemFailure(int number)
{
    FileResult result;
    result.ok = false;
    result.errorNumber = number;
    result.description = qt_error_string(number);
    return result;
}

QByteArray TextFile::LinesBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

FileResult TextFile::WriteLines(const QString& path, const QStringList& lines)
{
    return WriteBytes(path, LinesBytes(lines));
}
