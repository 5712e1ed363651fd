/*
 * Turns a value read for one table row into the texts of its decimal, hexadecimal and two binary
 * columns. Show writes them into columns 2 to 5.
 */
#include "monitor/statusvalue.h"

#include "link/rscomm.h"
#include "link/utilities.h"
#include "platform/gridmodel.h"
#include "platform/numerictext.h"

namespace {

const QString kNotAvailable = QStringLiteral("N/A");

}  // namespace

StatusValue::Columns StatusValue::Format(QChar width, bool bit, qint64 value, qint64 bits)
{
    Columns c;
    c.decimal = QString::number(value);
    c.hex = NumericText::Hex(value);
    // Byte split: bits 4660 (0x1234) gives a low byte of 52 (0x34) and a high byte of 18 (0x12).
    const auto low = static_cast<qint32>(bits % 256);
    const auto high = static_cast<qint32>((bits / 256) % 256);
    switch (width.unicode()) {
    case 'B':
    case 'I':
    case 'X':
    // The high text stays empty for these widths, so Show clears column 4.
    case 'Y': c.low = bit ? c.decimal : Utilities::ToBinaryString(low, 0); break;
    case 'F': c.low = c.decimal; break;
    default:
        c.high = Utilities::ToBinaryString(high, 0);
        c.low = Utilities::ToBinaryString(low, 0);
        break;
    }
    return c;
}

StatusValue::Columns StatusValue::Widest()
{
    // 'D' takes the default branch, so all four texts are filled from the largest value.
    return Format(QChar('D'), false, RSComm::kLargestDoubleWord, RSComm::kLargestDoubleWord);
}

StatusValue::Columns StatusValue::NotAvailable()
{
    return {kNotAvailable, kNotAvailable, kNotAvailable, kNotAvailable};
}

void StatusValue::Show(GridModel& grid, int row, const Columns& columns)
{
    grid.SetTextMatrix(row, kDecimalCol, columns.decimal);
    grid.SetTextMatrix(row, kHexCol, columns.hex);
    grid.SetTextMatrix(row, kHighCol, columns.high);
    grid.SetTextMatrix(row, kLowCol, columns.low);
}
