/*
 * Keeps the trend grid: row 0 holds the headers and new samples go in at row 1, so the newest is
 * on top and the oldest drops off past kMaxRows. AddTrendSample stamps each value with the seconds
 * since the first sample after Clear, ValueTexts and GraphValues read values back for the graph,
 * and Cells and LoadRow serve saving and loading.
 */
#include "monitor/trendsamples.h"

#include "monitor/modgraph.h"
#include "platform/clock.h"
#include "platform/gridmodel.h"

#include <cmath>

namespace {

const QString kHeaders[TrendSamples::kColumns] = {QStringLiteral("#"), QStringLiteral("(sec)"), QStringLiteral("Data:")};
const QString kNewRowNumber = QStringLiteral(" ");

}  // namespace

TrendSamples::TrendSamples(GridModel& grid, const Clock& clock) : grid_(grid), clock_(clock)
{
}

void TrendSamples::Clear(int gridWidthTwips)
{
    grid_.SetCols(kColumns);
    grid_.SetRows(kClearedRows);
    grid_.Clear();
    grid_.SetFormatString(QStringLiteral("<|<|^"));
    for (int c = 0; c < kColumns; ++c)
        grid_.SetTextMatrix(0, c, kHeaders[c]);
    SetWidths(gridWidthTwips);
    ShowNewest();
    NumberVisibleRows();
    // The next sample restarts the elapsed time at 0.
    mClockStarted = false;
}

void TrendSamples::SetWidths(int gridWidthTwips)
{
    // The number column has a fixed width; the rest, divided by kDataWidthDivisor and rounded,
    // goes to each other column, never below zero.
    const int data = static_cast<int>(std::lrint((gridWidthTwips - kNumberWidth) / kDataWidthDivisor));
    grid_.SetColWidth(0, kNumberWidth);
    grid_.SetColWidth(kTimeColumn, qMax(0, data));
    grid_.SetColWidth(kValueColumn, qMax(0, data));
}

void TrendSamples::AddTrendSample(const QString& Value)
{
    const qint64 now = clock_.NowMs();
    if (!mClockStarted) {
        mClockStarted = true;
        startMs_ = now;
    }
    ++mSampleCount;
    // The counter wraps to 0 after kMaxCount.
    if (mSampleCount > kMaxCount)
        mSampleCount = 0;

    grid_.AddItem(1);
    grid_.SetTextMatrix(1, 0, kNewRowNumber);
    grid_.SetTextMatrix(1, kTimeColumn, ElapsedText(now - startMs_));
    grid_.SetTextMatrix(1, kValueColumn, Value);
    if (grid_.Rows() > kMaxRows)
        grid_.RemoveItem(grid_.Rows() - 1);
    NumberVisibleRows();
}

QString TrendSamples::CounterText(const QLocale& locale) const
{
    return CountText(mSampleCount, locale);
}

QString TrendSamples::CountText(qint64 count, const QLocale& locale)
{
    QLocale grouped = locale;
    // Group separators are forced on: 12345 in an English locale gives "12,345".
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(count);
}

void TrendSamples::LoadRow(int r, const QString& seconds, const QString& value)
{
    if (r == grid_.Rows()) {
        grid_.AddItem();
        grid_.SetTextMatrix(r, 0, kNewRowNumber);
    }
    grid_.SetTextMatrix(r, kTimeColumn, seconds);
    grid_.SetTextMatrix(r, kValueColumn, value);
    // The counter follows the last row loaded; loading rows 1 to n in order leaves it at n.
    mSampleCount = r;
}

void TrendSamples::NumberVisibleRows()
{
    // Only rows from the top row down while visible are renumbered; rows out of view keep their
    // text.
    for (int r = grid_.TopRow(); r < grid_.Rows() && grid_.RowIsVisible(r); ++r)
        grid_.SetTextMatrix(r, 0, QString::number(r));
}

void TrendSamples::ShowNewest()
{
    grid_.SetCurrent(1, 0);
    grid_.SetTopRow(1);
}

QStringList TrendSamples::ValueTexts(int limit) const
{
    // Row 0 is never included: with five rows and limit 2, rows 1 and 2 are returned.
    const int last = limit < 0 ? grid_.Rows() - 1 : qMin(grid_.Rows() - 1, limit);
    QStringList texts;
    texts.reserve(qMax(0, last));
    for (int r = 1; r <= last; ++r)
        texts << grid_.TextMatrix(r, kValueColumn);
    return texts;
}

QList<qint32> TrendSamples::GraphValues(int samples)
{
    const QList<qint32> values = modGraph::GraphValues(ValueTexts(qBound(0, samples, GridModel::kAllRows) + 1), samples);
    if (!values.isEmpty())
        grid_.SetCurrent(static_cast<int>(values.size()), kValueColumn);
    return values;
}

QList<QStringList> TrendSamples::Cells() const
{
    QList<QStringList> cells;
    cells.reserve(grid_.Rows());
    for (int r = 0; r < grid_.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid_.Cols(); ++c)
            row << grid_.TextMatrix(r, c);
        cells << row;
    }
    return cells;
}

QString TrendSamples::ElapsedText(qint64 ms)
{
    ms = qMax<qint64>(0, ms);
    qint64 hundredths = ms / 10;
    const qint64 rest = ms % 10;
    // Milliseconds to hundredths, a tie going to the even one: 1235 ms and 1245 ms both give 124.
    if (rest > 5 || (rest == 5 && hundredths % 2 != 0))
        ++hundredths;
    QString text = QString::number(hundredths / 100);
    const qint64 fraction = hundredths % 100;
    // Trailing zeros of the fraction go: 2500 ms gives "2.5", and 3000 ms gives "3" with no dot.
    if (fraction != 0) {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}
