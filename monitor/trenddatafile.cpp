/*
 * Writes and reads the trend grid as a text file: Bytes builds the lines from the grid's cells,
 * Write stores them and names the file on failure, and Read loads the bytes and hands them to
 * Parse, which rebuilds the address, board index and rows. A parse stops at the first missing or
 * bad item but keeps what it had read.
 */
#include "monitor/trenddatafile.h"

#include "link/boardtable.h"
#include "platform/fieldreader.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"

#include <optional>

namespace {

const QString kSeparator = QStringLiteral(", ");

QString Cell(const QStringList& row, int col)
{
    // Short rows give empty cells instead of going out of range.
    return col < row.size() ? row[col] : QString();
}

}  // namespace

QByteArray TrendDataFile::Bytes(const QString& address, int boardIndex, const QList<QStringList>& gridRows)
{
    QStringList lines;
    lines.reserve(gridRows.size() + 2);
    // The address as typed may hold a comma, which would shift every field after it.
    lines << FieldReader::AsField(address);
    // The board index is written between single blanks.
    lines << QLatin1Char(' ') + QString::number(boardIndex) + QLatin1Char(' ');
    for (const QStringList& row : gridRows)
        lines << Cell(row, 1) + kSeparator + Cell(row, 2);
    return TextFile::LinesBytes(lines);
}

FileResult TrendDataFile::Write(const QString& path, const QString& address, int boardIndex,
                                const QList<QStringList>& gridRows)
{
    const FileResult written = TextFile::WriteBytes(path, Bytes(address, boardIndex, gridRows));
    return written.ok ? written : written.OnWritten(path);
}

TrendDataFile::Contents TrendDataFile::Read(const QString& path)
{
    QByteArray bytes;
    const FileResult read = TextFile::ReadBytes(path, &bytes);
    if (!read.ok) {
        Contents failed;
        failed.status = Status::Failed;
        failed.error = read.On(path);
        return failed;
    }
    Contents contents = Parse(bytes);
    if (contents.status == Status::Failed)
        contents.error = contents.error.On(path);
    return contents;
}

TrendDataFile::Contents TrendDataFile::Parse(const QByteArray& bytes)
{
    Contents contents;
    contents.opened = true;
    // An empty file is no failure: Empty, with opened set and nothing else read.
    if (bytes.isEmpty()) {
        contents.status = Status::Empty;
        return contents;
    }
    // Every item of every line, in order: a line of one field gives one item, so that a short line
    // leaves the last row without its value.
    QStringList items;
    for (const QString& line : TextFile::SplitLines(bytes))
        items << FieldReader::Items(line);
    qsizetype next = 0;
    auto take = [&]() -> std::optional<QString> {
        if (next >= items.size())
            return std::nullopt;
        return PlainText::WithoutControls(items[next++]);
    };
    auto fail = [&](int number, const QString& text) {
        contents.status = Status::Failed;
        contents.error = {false, number, text};
        return contents;
    };

    const std::optional<QString> address = take();
    const std::optional<QString> index = take();
    if (!address || !index)
        return fail(kInputPastEnd, kInputPastEndText);
    // The index must be a whole number that fits in 16 bits, otherwise the read fails with
    // Overflow.
    const std::optional<qint16> boardIndex = NumericText::WholeNumber16(*index);
    if (!boardIndex)
        return fail(kOverflow, kOverflowText);
    // The header row's two items are read and dropped.
    if (!take() || !take())
        return fail(kInputPastEnd, kInputPastEndText);
    contents.address = *address;
    contents.boardIndex = *boardIndex;
    contents.headRead = true;

    // Items are taken in pairs; an odd one left at the end fails with Input past end, and rows
    // already appended stay in the result: items "0", "12", "1.5" give one row and then fail.
    while (next < items.size()) {
        const std::optional<QString> seconds = take();
        const std::optional<QString> value = take();
        if (!seconds || !value)
            return fail(kInputPastEnd, kInputPastEndText);
        contents.rows.append({*seconds, *value});
    }
    return contents;
}

FileResult TrendDataFile::CheckBoardIndex(int index)
{
    // Accepts -1 up to the monitor list's size minus one.
    if (index >= -1 && index < BoardTable::MonitorBoards().size())
        return {};
    return {false, kInvalidProperty, kInvalidPropertyText};
}
