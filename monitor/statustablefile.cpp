/*
 * Reads and writes the status table's .tbl files: a first item naming the board, then one address
 * per item. Read checks the file, splits it into lines and items, and fills Contents only when the
 * bytes were read and are not empty. Write puts the board code on the first line and each address
 * on its own line.
 */
#include "monitor/statustablefile.h"

#include "link/boardtable.h"
#include "monitor/statustablelayout.h"
#include "platform/fieldreader.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"

#include <QFileInfo>

#include <limits>

namespace {

constexpr int kHeaderRows = 2;
constexpr int kMinRows = 3;  // the marker row at least
constexpr int kShortestPath = 5;
const QString kExtension = QStringLiteral(".tbl");

}  // namespace

qint16 StatusTableFile::BoardCodeOf(const QString& item)
{
    const double number = NumericText::LeadingNumber(item);
    // The number is clamped into int range before rounding, so a huge leading number cannot
    // overflow. A code outside qint16 or missing from the monitor board list gives kNoBoard.
    const int code = StatusTableLayout::RoundHalfEven(
        qBound<double>(std::numeric_limits<int>::min(), number, std::numeric_limits<int>::max()));
    if (code < std::numeric_limits<qint16>::min() || code > std::numeric_limits<qint16>::max())
        return BoardTable::kNoBoard;
    for (const BoardTable::MonitorBoard& board : BoardTable::MonitorBoards()) {
        if (board.code == code)
            return static_cast<qint16>(code);
    }
    return BoardTable::kNoBoard;
}

StatusTableFile::Result StatusTableFile::Read(const QString& path, Contents* contents)
{
    Result result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = Status::Missing;
        return result;
    }
    QByteArray bytes;
    result.file = TextFile::ReadBytes(path, &bytes);
    if (!result.file.ok) {
        result.file = result.file.On(path);
        result.status = Status::ReadError;
        return result;
    }
    if (bytes.isEmpty()) {
        result.status = Status::Empty;
        return result;
    }

    Contents read;
    read.gStatusVars << QString();
    int n = 0;
    bool first = true;
    const QStringList lines = TextFile::SplitLines(bytes);
    for (const QString& line : lines) {
        for (const QString& item : FieldReader::Items(line)) {
            // Only the file's very first item, on whichever line it stands, is the board code.
            if (first) {
                read.boardCode = BoardCodeOf(item);
                first = false;
                continue;
            }
            read.gStatusVars[n] = PlainText::WithoutControls(item);
            // The list always holds one empty entry past n. At kMaxItems the item is kept at that
            // index and reading stops. Three addresses give n 3 and four entries, the last of them
            // empty.
            if (n == kMaxItems) {
                read.limitReached = true;
                break;
            }
            ++n;
            read.gStatusVars << QString();
        }
        if (read.limitReached)
            break;
    }
    // Rows count the two header rows and never drop below three, so an empty list still has its
    // marker row: three addresses give 5.
    read.rows = qMax(n + kHeaderRows, kMinRows);
    *contents = read;
    return result;
}

QString StatusTableFile::WithExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + kExtension : path;
}

QString StatusTableFile::TitleOf(const QString& path)
{
    const QFileInfo info(path);
    return info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
}

QString StatusTableFile::SaveAsStart(const QString& tablePath, bool untitled)
{
    if (tablePath.size() < kShortestPath)
        return {};
    if (!untitled)
        return tablePath;
    const QString folder = QFileInfo(tablePath).path();
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + QLatin1Char('*') + kExtension;
}

FileResult StatusTableFile::Write(const QString& path, int boardCode, const QStringList& addresses)
{
    QStringList lines;
    lines << QStringLiteral(" %1 ").arg(boardCode);
    lines << addresses;
    const FileResult written = TextFile::WriteLines(path, lines);
    return written.ok ? written : written.OnWritten(path);
}
