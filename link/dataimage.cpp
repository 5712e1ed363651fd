/*
 * Holds one line of two-character byte fields and moves data between that line and plain
 * hexadecimal. Read keeps only the first field of the first line, and ReadPairs reports a missing,
 * unreadable or zero-byte file apart. Field and Byte read single fields by index, and Line and
 * Write build a new line from plain hexadecimal pairs made by Pair.
 */
#include "link/dataimage.h"

#include "link/boardtable.h"
#include "platform/fieldreader.h"
#include "platform/numerictext.h"

#include <QFileInfo>

namespace {

// Field k starts at character k * 2 of the line.
constexpr int kPairChars = 2;

// The digits 0 to 15 as MarkHex writes them; -1 for any other character.
int MarkHexDigit(QChar c)
{
    // The characters '0' through '?' run in order, so subtracting '0' gives 0 for '0' and 15 for
    // '?'.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '?')
        return u - '0';
    return -1;
}

}  // namespace

DataImage::DataImage(QString markHexLine) : markHex_(std::move(markHexLine))
{
}

FileResult DataImage::Read(const QString& path, DataImage* image)
{
    QByteArray bytes;
    const FileResult result = TextFile::ReadBytes(path, &bytes);
    *image = DataImage();
    if (result.ok)
        *image = DataImage(FieldReader(TextFile::SplitLines(bytes).value(0)).Next());
    return result;
}

DataImage::Result DataImage::ReadPairs(const QString& path, QStringList* pairs)
{
    pairs->clear();
    Result result;
    const QFileInfo info(path);
    // Checked before reading, so a missing file is not reported as a read error.
    if (!info.exists()) {
        result.status = Status::Missing;
        return result;
    }
    DataImage image;
    result.file = Read(path, &image);
    if (!result.file.ok) {
        result.status = Status::ReadError;
        return result;
    }
    // Tested only after a successful read, so a zero-byte file gives Empty and no pairs.
    if (info.size() == 0) {
        result.status = Status::Empty;
        return result;
    }
    for (qsizetype k = 0; k < image.FieldCount(); ++k)
        pairs->append(image.Field(k));
    return result;
}

int DataImage::FirstAddress(int boardCode)
{
    return BoardTable::DataWindowOf(boardCode).first;
}

QString DataImage::Field(qsizetype k) const
{
    if (k < 0 || k >= FieldCount())
        return {};
    // For example, k = 3 takes characters 6 and 7; an odd last field gives one character.
    return BoardTable::MarkHex2HEX(markHex_.mid(k * kPairChars, kPairChars));
}

std::optional<int> DataImage::Byte(qsizetype k) const
{
    // Both characters must exist: in a 5-character line k = 2 would need character 5, so this
    // gives nullopt while Field(2) still returns one character.
    if (k < 0 || k * kPairChars + 1 >= markHex_.size())
        return std::nullopt;
    const int high = MarkHexDigit(markHex_[k * kPairChars]);
    const int low = MarkHexDigit(markHex_[k * kPairChars + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    // For example, digits 1 and 15 give 31.
    return high * 16 + low;
}

QString DataImage::Pair(int byte)
{
    // The mask keeps the value within 0 to 255, so two digits always suffice; 256 becomes "00".
    return NumericText::Hex(byte & 0xFF, kPairChars);
}

QByteArray DataImage::Line(const QStringList& hexFields)
{
    // The fields are joined with no separator, so each pair lands at its own field position.
    return BoardTable::HEX2MarkHEX(hexFields.join(QString())).toLatin1() + "\r\n";
}

FileResult DataImage::Write(const QString& path, const QStringList& hexFields)
{
    return TextFile::WriteBytes(path, Line(hexFields));
}
