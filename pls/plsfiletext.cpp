/*
 * Converts between a PLS record and the fixed-position text of the configuration line and the
 * channel file. LayoutFields gives each layout's ordered fields and widths, which ReadPcfLine
 * reads at their running 1-based positions and PcfLine writes back. Fit refuses any value that
 * would not keep its width. The channel-file writers build on each other: ChlText joins
 * ChlOpening, a ChlHeaderLine for each slot and ChlSetpointLines for each channel in use, and a
 * nullopt from any part makes the whole text nullopt.
 */
#include "pls/plsfiletext.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/numerictext.h"

#include <utility>

namespace {

// The configuration line: each field's width, in order, then the fill and the end.
constexpr int kFill4096 = 16;
// A header line carries its channel number as two octal digits right after the mark.
constexpr int kChannelDigits = 2;
const QString kHeaderText512 = QStringLiteral("1:00:00:00");
const QString kHeaderText4096 = QStringLiteral("1:000:000:000");
const QChar kHeaderMark = QLatin1Char(':');
const QChar kSetpointMark = QLatin1Char('|');

// The configuration fields of a layout with their widths, in line order.
template <typename Record>
auto LayoutFields(Record& r, PLSFileText::Layout layout)
{
    using Field = std::pair<decltype(&r.NumChannels), int>;
    QList<Field> fields;
    if (layout == PLSFileText::Layout::k512) {
        // The 512 widths add up to 32 characters, which the end mark follows directly.
        fields = {{&r.NumChannels, 2},       {&r.ScaleFactor, 3},       {&r.CfgEnables, 1},
                  {&r.StrobePreset, 3},      {&r.StopLocation, 3},      {&r.StopError, 3},
                  {&r.SignalWidth, 3},       {&r.CompWinOn, 3},         {&r.CompWinOff, 3},
                  {&r.LowSpeedThreshold, 4}, {&r.HighSpeedThreshold, 4}};
    } else {
        fields = {{&r.NumChannels, 2}, {&r.ScaleFactor, 4}, {&r.PLSProgram, 1}};
        for (auto& speedComp : r.SpeedComp)
            fields.append({&speedComp, 3});
    }
    return fields;
}

// ZeroPad never cuts a number; a value that would shift the fields after it is refused here.
std::optional<QString> Fit(qint16 value, int width)
{
    const QString text = Utilities::ZeroPad(value, static_cast<qint16>(width));
    // For example, 360 in a width of 3 fits. Four thousand in a width of 3 gives four characters
    // and is refused, as is any negative value.
    if (value < 0 || text.size() > width)
        return std::nullopt;
    return text;
}

std::optional<qint16> NumberAt(const QString& line, int position, int width)
{
    // Positions are 1-based, hence position - 1. A width of -1 makes mid take the rest of the
    // line.
    return NumericText::WholeNumber16(line.mid(position - 1, width));
}

}  // namespace

const QString PLSFileText::kLineBreak = QStringLiteral("\r\n");
const QString PLSFileText::kEnd = QStringLiteral("%");

bool PLSFileText::Is512Code(int boardCode)
{
    switch (boardCode) {
    case 55:
    case 62:
    case 63:
    case 64:
    case 67:
        return true;
    default:
        return false;
    }
}

PLSFileText::Layout PLSFileText::UploadLayout(int boardCode)
{
    return Is512Code(boardCode) ? Layout::k512 : Layout::k4096;
}

int PLSFileText::SetpointWidth(int boardCode)
{
    if (Is512Code(boardCode))
        return 3;
    // Codes 68 and 69 write 4-digit setpoints; any other code outside the 512 family writes none.
    return boardCode == 68 || boardCode == 69 ? 4 : 0;
}

std::optional<PLSError> PLSFileText::ReadPcfLine(const QString& line, Layout layout, PLSRecord& record)
{
    // The position starts at 1 and moves on by each field's width. A failing field stops the read
    // with the earlier fields already stored.
    int position = 1;
    for (const auto& [field, width] : LayoutFields(record, layout)) {
        const std::optional<qint16> value = NumberAt(line, position, width);
        if (!value)
            return PLSError::Overflow();
        *field = *value;
        position += width;
    }
    return std::nullopt;
}

std::optional<QString> PLSFileText::PcfLine(const PLSRecord& record, Layout layout)
{
    QString line;
    for (const auto& [field, width] : LayoutFields(record, layout)) {
        const std::optional<QString> text = Fit(*field, width);
        if (!text)
            return std::nullopt;
        line += *text;
    }
    // Only the 4096 layout pads with 16 zeros before the end mark.
    if (layout == Layout::k4096)
        line += QString(kFill4096, QLatin1Char('0'));
    return line + kEnd;
}

std::optional<PLSError> PLSFileText::ReadHeaderChannel(const QString& field, int* channel)
{
    // The two characters after the mark are read as a number and passed through Octal2Dec.
    const std::optional<qint16> octal = NumberAt(field, 2, kChannelDigits);
    if (!octal)
        return PLSError::Overflow();
    *channel = BoardTable::Octal2Dec(*octal);
    return std::nullopt;
}

std::optional<PLSError> PLSFileText::ReadSetpoint(const QString& field, Layout layout, PLSRecord::Setpoint* pair)
{
    const int width = PositionWidth(layout);
    // ON starts at position 2 in the layout's width. In the 4096 layout, "|01002000" gives ON 100
    // and OFF 2000.
    const std::optional<qint16> on = NumberAt(field, 2, width);
    // The 512 layout takes the rest of the line as the OFF position.
    const std::optional<qint16> off = NumberAt(field, 2 + width, layout == Layout::k512 ? -1 : width);
    if (!on || !off)
        return PLSError::Overflow();
    (*pair)[PLSRecord::kOn] = *on;
    (*pair)[PLSRecord::kOff] = *off;
    return std::nullopt;
}

std::optional<QString> PLSFileText::ChlOpening(const PLSRecord& record, Layout layout)
{
    const int width = PositionWidth(layout);
    const std::optional<QString> scale = Fit(record.ScaleFactor, width);
    const std::optional<QString> offset = Fit(record.Offset, width);
    if (!scale || !offset)
        return std::nullopt;
    // In the 512 layout, a scale factor of 360 and an offset of 0 give ":360", a line break,
    // ":000" and a line break.
    return kHeaderMark + *scale + kLineBreak + kHeaderMark + *offset + kLineBreak;
}

QString PLSFileText::ChlHeaderLine(int slot, const QString& oldChanLine, Layout layout)
{
    const QString& fixed = layout == Layout::k512 ? kHeaderText512 : kHeaderText4096;
    // The head is the mark, two digits and the fixed text: 13 characters for the 512 layout and 16
    // for the 4096 layout.
    const QString head = kHeaderMark + Utilities::ZeroPad(static_cast<qint16>(BoardTable::Dec2Octal(slot)), kChannelDigits) + fixed;
    // The label is whatever the old line holds past the head's length, cut or padded with spaces
    // to exactly kLabelWidth. An empty old line gives a label of spaces only.
    return head + oldChanLine.mid(head.size()).leftJustified(kLabelWidth, QLatin1Char(' '), true);
}

std::optional<QString> PLSFileText::ChlSetpointLines(const PLSRecord::SetpointList& pairs, int width)
{
    QString lines;
    if (width <= 0)
        return lines;
    for (const PLSRecord::Setpoint& pair : pairs) {
        // A pair with ON equal to OFF holds no window and writes no line.
        if (pair[PLSRecord::kOn] == pair[PLSRecord::kOff])
            continue;
        const std::optional<QString> on = Fit(pair[PLSRecord::kOn], width);
        const std::optional<QString> off = Fit(pair[PLSRecord::kOff], width);
        if (!on || !off)
            return std::nullopt;
        lines += kSetpointMark + *on + *off + kLineBreak;
    }
    return lines;
}

std::optional<QString> PLSFileText::ChlText(const PLSRecord& record, int boardCode)
{
    const Layout layout = UploadLayout(boardCode);
    std::optional<QString> text = ChlOpening(record, layout);
    // Each slot of the layout gets a header, including slots at or above NumChannels. The loop
    // stops as soon as text has become nullopt.
    for (int slot = 0; text && slot < Slots(layout); ++slot) {
        *text += ChlHeaderLine(slot, record.ChanLine[static_cast<std::size_t>(slot)], layout) + kLineBreak;
        const auto& channel = record.Channel[static_cast<std::size_t>(slot)];
        if (slot >= record.NumChannels || !channel)
            continue;
        // The width comes from the board code, not the layout, so a code with SetpointWidth 0
        // writes headers without setpoint lines.
        const std::optional<QString> lines = ChlSetpointLines(*channel, SetpointWidth(boardCode));
        if (!lines)
            return std::nullopt;
        *text += *lines;
    }
    if (text)
        *text += kEnd;
    return text;
}

QString PLSFileText::ChannelName(int channel)
{
    // The channel number is written in octal, as in the file headers.
    return QStringLiteral("CH") + QString::number(BoardTable::Dec2Octal(channel));
}
