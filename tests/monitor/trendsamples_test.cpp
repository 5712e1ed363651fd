// The trend's sample grid: insertion at the top, the row limit, the counter and the elapsed times.
#include "monitor/trendsamples.h"
#include "platform/gridmodel.h"
#include "tests/support/fakeclock.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Every test starts from a grid cleared to width 3600. Samples are numbered 1, 2, 3 in order, so a
// row's value tells which sample it holds.
class TrendSamplesTest : public ::testing::Test {
protected:
    TrendSamplesTest() { samples.Clear(3600); }

    void Add(int n)
    {
        // The running total carries over between calls, so Add(c.samples - added) tops the grid up
        // to a given total.
        for (int i = 0; i < n; ++i)
            samples.AddTrendSample(QString::number(++added));
    }

    GridModel grid;
    FakeClock clock;
    TrendSamples samples{grid, clock};
    int added = 0;
};

// Clear rebuilds the header row and 11 empty numbered rows, 12 in all, and puts the cursor on row
// 1. It leaves the sample counter alone.
TEST_F(TrendSamplesTest, ClearedGridHasTheHeaderAndElevenEmptyRows)
{
    Add(3);
    samples.Clear(3600);
    EXPECT_EQ(grid.Rows(), 12);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("#"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("(sec)"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Data:"));
    EXPECT_EQ(grid.ColAlignment(0), GridModel::Align::Left);
    EXPECT_EQ(grid.ColAlignment(1), GridModel::Align::Left);
    EXPECT_EQ(grid.ColAlignment(2), GridModel::Align::Centre);
    EXPECT_EQ(grid.ColWidth(0), 500);
    EXPECT_EQ(grid.ColWidth(1), 1420);  // (3600 - 500) / 2.183
    EXPECT_EQ(grid.ColWidth(2), 1420);
    for (int r = 1; r < 12; ++r) {
        EXPECT_EQ(grid.TextMatrix(r, 0), QString::number(r));
        EXPECT_TRUE(grid.TextMatrix(r, 1).isEmpty());
        EXPECT_TRUE(grid.TextMatrix(r, 2).isEmpty());
    }
    EXPECT_EQ(grid.Row(), 1);
    // The counter goes on until it is reset.
    EXPECT_EQ(samples.SampleCount(), 3);
}

// Each sample is inserted as row 1, above the ones before it. Two samples over the 11 empty rows
// give 14 rows, with the older sample on row 2.
TEST_F(TrendSamplesTest, NewestSampleIsRowOne)
{
    Add(2);
    EXPECT_EQ(grid.Rows(), 14);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QString());
    EXPECT_EQ(samples.SampleCount(), 2);
}

// The grid holds at most 257 rows. After 245 samples it already has 257 (245 + 11 + header). Each
// later insert first makes 258 rows and then drops the bottom row. The empty rows go first, down
// to none at 256 samples, where the oldest value is "1". After that the oldest sample goes, so 300
// samples keep 45 to 300.
TEST_F(TrendSamplesTest, RowLimitKeepsTheNewest256Samples)
{
    const struct {
        int samples;
        int rows;
        QString oldest;     // the last row's value
        int emptyRows;
    } cases[] = {
        {245, 257, QString(), 11},
        {246, 257, QString(), 10},  // 258 rows for a moment: the last empty row goes
        {247, 257, QString(), 9},
        {256, 257, QStringLiteral("1"), 0},
        {257, 257, QStringLiteral("2"), 0},  // from now on the oldest sample goes
        {300, 257, QStringLiteral("45"), 0},
    };
    for (const auto& c : cases) {
        Add(c.samples - added);
        EXPECT_EQ(grid.Rows(), c.rows) << c.samples;
        EXPECT_EQ(grid.TextMatrix(1, 2), QString::number(c.samples)) << c.samples;
        EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 2), c.oldest) << c.samples;
        int empty = 0;
        for (int r = 1; r < grid.Rows(); ++r)
            empty += grid.TextMatrix(r, 2).isEmpty() ? 1 : 0;
        EXPECT_EQ(empty, c.emptyRows) << c.samples;
    }
}

// The sample counter wraps from 999,999,999 to 0. CounterText groups digits by the locale passed
// in, for example 1233 plus one sample gives "1,234" or "1.234".
TEST_F(TrendSamplesTest, CounterWrapsAndIsGroupedByTheLocale)
{
    samples.SetSampleCount(1233);
    Add(1);
    EXPECT_EQ(samples.CounterText(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("1,234"));
    EXPECT_EQ(samples.CounterText(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1.234"));
    samples.SetSampleCount(999999998);
    Add(1);
    EXPECT_EQ(samples.CounterText(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("999,999,999"));
    Add(1);
    EXPECT_EQ(samples.SampleCount(), 0);
    EXPECT_EQ(samples.CounterText(QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("0"));
    samples.ResetCounter();
    Add(1);
    EXPECT_EQ(samples.SampleCount(), 1);
}

TEST(TrendElapsedText, HundredthsHalvesToEvenAndShortestForm)
{
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {
        {0, "0"},        {2500, "2.5"},    {12340, "12.34"}, {1000, "1"},       {1500, "1.5"},
        {4, "0"},        {5, "0"},         {6, "0.01"},      {15, "0.02"},      {25, "0.02"},
        {12345, "12.34"}, {12355, "12.36"}, {99995, "100"},  {90000000, "90000"}, {100, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrendSamples::ElapsedText(c.ms), QString::fromLatin1(c.text)) << c.ms;
    // The decimal point is always a point, whatever the user's locale.
    const QLocale saved;
    // The default locale is restored afterwards so later tests are not affected.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TrendSamples::ElapsedText(2500), QStringLiteral("2.5"));
    QLocale::setDefault(saved);
}

// The 777 ms before the first sample do not count. The second sample is 2500 ms later and the
// third 2500 + 9840 = 12340 ms later, which gives "12.34".
TEST_F(TrendSamplesTest, ElapsedTimeCountsFromTheFirstSampleAfterAClear)
{
    clock.Advance(777);
    Add(1);
    clock.Advance(2500);
    Add(1);
    clock.Advance(9840);
    Add(1);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("2.5"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("12.34"));

    samples.Clear(3600);
    clock.Advance(5000);
    Add(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("0"));
}

// Times come from the clock's elapsed count, not the time of day. Crossing midnight gives 1.5, and
// moving the time of day to 08:00 adds nothing.
TEST_F(TrendSamplesTest, ElapsedTimeAcrossMidnightAndAfterADay)
{
    clock.SetTimeOfDay(QTime(23, 59, 59, 500));
    Add(1);
    clock.Advance(1500);  // 00:00:01.00
    Add(1);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1.5"));

    // Setting the wall clock does not move the times.
    clock.SetTimeOfDay(QTime(8, 0));
    clock.Advance(1000);
    Add(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("2.5"));

    // 25 hours after the start.
    clock.Advance(25LL * 3600 * 1000 - 2500);
    Add(1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("90000"));
}

// An insert renumbers only the rows in view and blanks the number on row 1, which is outside the
// view. NumberVisibleRows also renumbers only the view, so row 8 keeps 7 until the view reaches
// it.
TEST_F(TrendSamplesTest, OnlyTheRowsInViewAreNumbered)
{
    Add(20);
    grid.ViewShows(5, 3);
    Add(1);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral(" "));  // out of view: not numbered
    for (int r = 5; r <= 7; ++r)
        EXPECT_EQ(grid.TextMatrix(r, 0), QString::number(r));
    // Rows that moved down keep the number they had.
    EXPECT_EQ(grid.TextMatrix(8, 0), QStringLiteral("7"));
    samples.NumberVisibleRows();
    EXPECT_EQ(grid.TextMatrix(8, 0), QStringLiteral("7"));
    grid.ViewShows(1, 10);
    samples.NumberVisibleRows();
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(8, 0), QStringLiteral("8"));
}

// GraphValues reads from row 1 downward, taking at most n + 1 rows and no more than there are.
// Empty rows give 0. It leaves the cursor in column 2 of the last row it read.
TEST_F(TrendSamplesTest, GraphValuesReachSamplesBackAndMoveTheCursor)
{
    Add(5);  // 5 samples over the 11 empty rows: 16 rows
    const QList<qint32> all = samples.GraphValues(255);
    EXPECT_EQ(all.size(), 16);
    EXPECT_EQ(all.first(), 5);
    EXPECT_EQ(all[4], 1);
    EXPECT_EQ(all.last(), 0);
    EXPECT_EQ(grid.Row(), 16);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(samples.GraphValues(10).size(), 11);
    EXPECT_EQ(grid.Row(), 11);
}

// LoadRow fills the 11 cleared rows first and then appends rows. The counter counts every loaded
// row, and row 12, the first appended row, gets a blank number.
TEST_F(TrendSamplesTest, LoadedRowsReuseTheClearedRowsThenAppend)
{
    for (int r = 1; r <= 13; ++r)
        samples.LoadRow(r, r <= 2 ? QString::number(r) : QString(), r <= 2 ? QStringLiteral("x") : QString());
    EXPECT_EQ(grid.Rows(), 14);
    EXPECT_EQ(samples.SampleCount(), 13);
    EXPECT_EQ(grid.TextMatrix(12, 0), QStringLiteral(" "));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("2"));
}

}  // namespace
