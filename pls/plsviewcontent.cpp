/*
 * Turns a PLSRecord into the texts the PLS file view shows. ViewFor picks the frame, the Line
 * tables give each caption its value label, and Values4096 or Values512 give the texts for those
 * labels in label order. ChannelRows builds the channel grid from Header, ChannelLabel and the
 * channel lists. Every member is static, and the tables are built once, on first use.
 */
#include "pls/plsviewcontent.h"

#include "link/boardtable.h"
#include "platform/plaintext.h"

#include <algorithm>

namespace {

// Values512 tests these bits of CfgEnables to choose between the record's fields and fixed texts.
constexpr int kBWCompBit = 1;
constexpr int kSpdWinBit = 2;
constexpr int kLabelFrom512 = 13;   // characters before the label of a 512-family header line
constexpr int kLabelFrom4096 = 16;

QString YesNo(bool set)
{
    return set ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace

PLSViewContent::View PLSViewContent::ViewFor(const QString& extension, int boardType)
{
    // The comparison ignores case, so "chl" also opens the channel grid; the board code only
    // splits PCF files between the two families.
    if (extension.compare(QStringLiteral("CHL"), Qt::CaseInsensitive) == 0)
        return View::Channels;
    if (extension.compare(QStringLiteral("PCF"), Qt::CaseInsensitive) == 0)
        return boardType == k4096Code ? View::Configuration4096 : View::Configuration512;
    return View::None;
}

const QList<PLSViewContent::Line>& PLSViewContent::Lines4096()
{
    // Labels run 0, 1, 2, then -1 for the heading, then 3 to 10 for CH00 to CH07, which is the
    // order Values4096 follows.
    static const QList<Line> lines = [] {
        QList<Line> list = {{QStringLiteral("Number of PLS Channels:"), 0},
                            {QStringLiteral("Scale Factor:"), 1},
                            {QStringLiteral("PLS Program:"), 2},
                            {QStringLiteral("Speed Compensation (advance):"), -1}};
        for (int k = 0; k < PLSRecord::kSpeedComps; ++k)
            list.append({QStringLiteral("CH0%1 (msec):").arg(k), 3 + k});
        return list;
    }();
    return lines;
}

const QList<PLSViewContent::Line>& PLSViewContent::Lines512()
{
    static const QList<Line> lines = {
        {QStringLiteral("Number of PLS Channels:"), 11},
        {QStringLiteral("Scale Factor:"), 12},
        {QStringLiteral("Remote Display Strobe Preset (2.5msec TB):"), 13},
        {QStringLiteral("CH00 Brake Wear Compnesation Enabled (y/n):"), 14},
        {QStringLiteral("Desired Stop Locaton:"), 15},
        {QStringLiteral("Allowed Stopping Error:"), 16},
        {QStringLiteral("CH00 Timing Signal Width:"), 17},
        {QStringLiteral("Compensation Enable Window:"), 18},
        {QStringLiteral("CH17 Speed Window Enabled (y/n):"), 19},
        {QStringLiteral("Low Speed Threshold:"), 20},
        {QStringLiteral("High Speed Threshold:"), 21},
    };
    return lines;
}

QStringList PLSViewContent::Values4096(const PLSRecord& r)
{
    // Eleven texts for labels 0 to 10; the heading has no label, so no value stands for it.
    QStringList values = {QString::number(r.NumChannels), QString::number(r.ScaleFactor), QString::number(r.PLSProgram)};
    for (qint16 comp : r.SpeedComp)
        values << QString::number(comp);
    return values;
}

QStringList PLSViewContent::Values512(const PLSRecord& r)
{
    // A clear bit replaces its section's values with fixed texts. For example, CfgEnables 2 gives
    // "No", "000", "+-0", "1" and "000-000", then "Yes" and the two thresholds with " RPM".
    const bool brakeWear = (r.CfgEnables & kBWCompBit) != 0;
    const bool speedWindow = (r.CfgEnables & kSpdWinBit) != 0;
    return {
        QString::number(r.NumChannels),
        QString::number(r.ScaleFactor),
        QString::number(r.StrobePreset),
        YesNo(brakeWear),
        brakeWear ? QString::number(r.StopLocation) : QStringLiteral("000"),
        brakeWear ? QStringLiteral("+-") + QString::number(r.StopError) : QStringLiteral("+-0"),
        brakeWear ? QString::number(r.SignalWidth) : QStringLiteral("1"),
        brakeWear ? QString::number(r.CompWinOn) + QLatin1Char('-') + QString::number(r.CompWinOff) : QStringLiteral("000-000"),
        YesNo(speedWindow),
        speedWindow ? QString::number(r.LowSpeedThreshold) + QStringLiteral(" RPM") : QStringLiteral("0000 RPM"),
        speedWindow ? QString::number(r.HighSpeedThreshold) + QStringLiteral(" RPM") : QStringLiteral("0000 RPM"),
    };
}

const PLSViewContent::Row& PLSViewContent::Header()
{
    static const Row header = {QStringLiteral("CHANNEL NUMBER:"), QStringLiteral("ON POS"), QStringLiteral("Off POS")};
    return header;
}

QString PLSViewContent::ChannelLabel(const QString& chanLine, int boardType)
{
    // Drops the 13- or 16-character prefix and passes the rest through PlainText::WithoutControls;
    // a line no longer than the prefix gives an empty string.
    return PlainText::WithoutControls(chanLine.mid(boardType == k4096Code ? kLabelFrom4096 : kLabelFrom512));
}

QList<PLSViewContent::Row> PLSViewContent::ChannelRows(const PLSRecord& record, int boardType, int visibleRows)
{
    const QString empty = QStringLiteral("****");
    QList<Row> rows = {Header()};
    // The count is clamped to 1 to 64, so a count of 0 still lists channel 0, and no count can
    // index past Channel or ChanLine.
    const int channels = std::clamp<int>(record.NumChannels, 1, PLSRecord::kChannels);
    for (int n = 0; n < channels; ++n) {
        Row first;
        first[0] = QStringLiteral(" CH") + QString::number(BoardTable::Dec2Octal(n)) + QStringLiteral(" - ")
            + ChannelLabel(record.ChanLine[static_cast<std::size_t>(n)], boardType);
        const auto& list = record.Channel[static_cast<std::size_t>(n)];
        // An absent or empty list shows as the single (0, 0) pair, so each listed channel has at
        // least one "****" row.
        const PLSRecord::SetpointList pairs = list && !list->isEmpty() ? *list : PLSRecord::EmptyChannel();
        for (qsizetype k = 0; k < pairs.size(); ++k) {
            Row row = k == 0 ? first : Row{};
            const PLSRecord::Setpoint pair = pairs[k];
            const bool none = pair[PLSRecord::kOn] == pair[PLSRecord::kOff];
            row[1] = none ? empty : QString::number(pair[PLSRecord::kOn]);
            row[2] = none ? empty : QString::number(pair[PLSRecord::kOff]);
            rows.append(row);
        }
        rows.append(Row{});
    }
    // This loop only pads, and a longer listing is kept whole. Example: NumChannels 2, channel 0
    // with three pairs and channel 1 absent give 1 + 4 + 2 = 7 rows, and visibleRows 24 adds 17
    // blank rows.
    while (rows.size() < visibleRows)
        rows.append(Row{});
    return rows;
}
