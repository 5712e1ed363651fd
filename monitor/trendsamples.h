#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Clock;
class GridModel;

// The trending window's sample grid and its counter: the newest sample is always row 1, with the
// seconds since the trend's first sample and the value as read; at most 256 samples are kept.
// Column 0 is numbered only where the view shows it.
class TrendSamples {
public:
    static constexpr int kColumns = 3;
    static constexpr int kTimeColumn = 1;
    static constexpr int kValueColumn = 2;
    static constexpr int kClearedRows = 12;  // the header row and 11 empty rows
    static constexpr int kMaxRows = 257;     // the header row and 256 samples
    static constexpr qint64 kMaxCount = 999999999;
    static constexpr int kNumberWidth = 500;  // twips
    static constexpr double kDataWidthDivisor = 2.183;

    TrendSamples(GridModel& grid, const Clock& clock);

    // The cleared grid: header, 11 empty rows, the cursor on the newest row; the next sample
    // starts the elapsed time at 0.
    void Clear(int gridWidthTwips);
    // Columns 1 and 2 share the grid's width less column 0 and room for the scroll bar.
    void SetWidths(int gridWidthTwips);

    void AddTrendSample(const QString& Value);

    qint64 SampleCount() const { return mSampleCount; }
    void SetSampleCount(qint64 count) { mSampleCount = count; }
    void ResetCounter() { mSampleCount = 0; }
    // The counter as its label shows it: no decimals, the locale's digit grouping.
    QString CounterText(const QLocale& locale = QLocale()) const;
    static QString CountText(qint64 count, const QLocale& locale = QLocale());

    // Row `r` of a trend file being read (1 for the first data line): appended when the grid has
    // no row r yet; the counter follows.
    void LoadRow(int r, const QString& seconds, const QString& value);

    // Column 0 of the rows the view shows gets the row number.
    void NumberVisibleRows();
    // The cursor back on the newest sample, scrolled to it.
    void ShowNewest();

    // The value column from row 1 down; at most `limit` rows unless it is negative.
    QStringList ValueTexts(int limit = -1) const;
    // The values of a graph `samples` samples back, as the graph reads them; the cursor moves to
    // the value column and down through those rows.
    QList<qint32> GraphValues(int samples);
    // Every cell, row 0 first.
    QList<QStringList> Cells() const;

    // Seconds to hundredths (halves to even) in the shortest form: "0", "2.5", "12.34".
    static QString ElapsedText(qint64 ms);

private:
    GridModel& grid_;
    const Clock& clock_;
    qint64 mSampleCount = 0;
    bool mClockStarted = false;
    qint64 startMs_ = 0;  // on the monotonic clock, so midnight and clock changes do not move it
};
