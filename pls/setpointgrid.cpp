/*
 * Builds and reads the setpoint grid's content. Fill rebuilds rows_ and rowChan_ side by side, one
 * entry in each per row, with row 0 the header on channel 0, so that RowChan and Select can map
 * any grid row back to a channel. Cell and ClipText read rows_ and give empty text outside it.
 * Select also matches the row's ON text against the record's list for that channel, through
 * ListOf.
 */
#include "pls/setpointgrid.h"

#include "link/boardtable.h"
#include "pls/timingnumber.h"

#include <algorithm>
#include <cmath>

namespace {

const PLSRecord::SetpointList& ListOf(const PLSRecord& record, int channel)
{
    // The list is a function-local static, so the returned reference stays valid. A channel out of
    // range, or one without pairs, reads as the single (0, 0) pair.
    static const PLSRecord::SetpointList kEmpty = PLSRecord::EmptyChannel();
    if (channel < 0 || channel >= PLSRecord::kChannels)
        return kEmpty;
    const auto& list = record.Channel[static_cast<std::size_t>(channel)];
    return list && !list->isEmpty() ? *list : kEmpty;
}

}  // namespace

const SetpointGrid::Row& SetpointGrid::Header()
{
    static const Row header = {QStringLiteral("Chan #"), QStringLiteral("ON POS"), QStringLiteral("Off POS")};
    return header;
}

int SetpointGrid::FitRows(double gridHeight, double rowHeight)
{
    // This test also rejects a row height of 0, a negative one and NaN.
    if (!(rowHeight > 0))
        return 0;
    // Example: grid 3250 and row 260 give 12.5 - 1 = 11.5, which rounds to 12. A grid lower than
    // one row gives a negative count, which is raised to 0.
    const double rows = gridHeight / rowHeight - 1.0;
    return std::max(0, static_cast<int>(std::nearbyint(rows)));  // the default rounding: halves to even
}

void SetpointGrid::Fill(const PLSRecord& record, int fitRows)
{
    rows_ = {Header()};
    rowChan_ = {0};
    int nextRowChan = 0;  // the channel noted for the row after the listing
    const int channels = std::clamp<int>(record.NumChannels, 0, PLSRecord::kChannels);
    for (int ch = 0; ch < channels; ++ch) {
        nextRowChan = ch;
        const auto& list = record.Channel[static_cast<std::size_t>(ch)];
        // Listing stops at the first absent list. nextRowChan keeps that channel, so the first
        // padding row selects it; after a full listing, every padding row maps to channel 0.
        if (!list)
            break;
        for (qsizetype k = 0; k < list->size(); ++k) {
            const PLSRecord::Setpoint pair = (*list)[k];
            Row row;
            // The first row names the channel, and later rows number the pair, e.g. "1:" and "2:"
            // for a channel's second and third pairs.
            row[kChanColumn] = k == 0 ? QStringLiteral("CH") + QString::number(BoardTable::Dec2Octal(ch))
                                      : QString::number(k) + QLatin1Char(':');
            if (pair[PLSRecord::kOn] == pair[PLSRecord::kOff]) {
                row[kOnColumn] = EmptyPairText();
                row[kOffColumn] = EmptyPairText();
            } else {
                row[kOnColumn] = QString::number(pair[PLSRecord::kOn]);
                row[kOffColumn] = QString::number(pair[PLSRecord::kOff]);
            }
            rows_.append(row);
            rowChan_.append(ch);
        }
        // Each channel's blank separator row still maps to that channel.
        rows_.append(Row{});
        rowChan_.append(ch);
        nextRowChan = 0;
    }
    bool first = true;
    while (rows_.size() < fitRows) {
        rows_.append(Row{});
        rowChan_.append(first ? nextRowChan : 0);
        first = false;
    }
}

QString SetpointGrid::Cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= kColumns)
        return {};
    return rows_[row][static_cast<std::size_t>(column)];
}

int SetpointGrid::RowChan(int row) const
{
    return row >= 0 && row < rowChan_.size() ? rowChan_[row] : 0;
}

SetpointGrid::Choice SetpointGrid::Select(int row, const PLSRecord& record) const
{
    Choice choice;
    choice.channel = RowChan(row);
    const PLSRecord::SetpointList& list = ListOf(record, choice.channel);
    // ListOf never gives an empty list, so this default, the channel's last pair, is at least 0.
    choice.pair = static_cast<int>(list.size()) - 1;
    const QString on = Cell(row, kOnColumn);
    if (!TimingNumber::IsNumber(on))
        return choice;
    const std::optional<qint16> position = TimingNumber::Value(on);
    // When several pairs share the ON position, the first one wins; with no match, the last pair
    // stays chosen.
    for (qsizetype k = 0; position && k < list.size(); ++k) {
        if (list[k][PLSRecord::kOn] == *position) {
            choice.pair = static_cast<int>(k);
            break;
        }
    }
    return choice;
}

QString SetpointGrid::ClipText(int row1, int col1, int row2, int col2) const
{
    QStringList lines;
    // Cells outside the grid come out empty, so the text keeps the selection's shape. Corners (2,
    // 2) and (1, 1) give rows 1 and 2, columns 1 and 2.
    for (int row = std::min(row1, row2); row <= std::max(row1, row2); ++row) {
        QStringList cells;
        for (int column = std::min(col1, col2); column <= std::max(col1, col2); ++column)
            cells << Cell(row, column);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}
