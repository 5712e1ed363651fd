// The printed reports, printed to PDF and read back.
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "monitor/modreport.h"
#include "platform/programprinter.h"
#include "tests/support/fakeclock.h"
#include "tests/support/pdffile.h"
#include "tests/support/scriptedboxes.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test prints through modReport::PrintJob into a PDF in a temporary folder and reads the text
// and word positions back through PdfFile; without the PDF tools every test is skipped instead of
// failing.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PdfFile::ToolsAvailable())
            GTEST_SKIP() << "poppler's tools are not installed";
        // Date formatting follows the default locale, so fixing it here makes the footer timestamp
        // checked in the first test come out the same on every machine; TearDown puts the system
        // locale back for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A fixed clock gives every report the same footer time.
        clock.SetDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // The name parameter lets one test keep several PDFs side by side in the same folder.
    PdfFile Print(const QString& title, int type, const modReport::Grid& grid, bool descriptions = false,
                  const QString& name = QStringLiteral("report.pdf"))
    {
        const QString path = dir.filePath(name);
        // The printer must be pointed at the output file before PrintJob takes its device.
        printer.PrintToPdf(path);
        modReport::PrintJob(printer.Device(), clock, boxes, title, type, grid, descriptions);
        return PdfFile(path);
    }

    // The status table's two heading rows, `rows` variables and the closing "*" row.
    static modReport::Grid StatusGrid(int rows)
    {
        // Two heading rows, the column titles and the "NicNames" row, so data rows start at index
        // 2.
        modReport::Grid grid{{"", "Address", "Decimal", "Hex", "Binary", "ASCII"},
                             {"NicNames", "", "", "", "", ""}};
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << QStringLiteral("c%1r%2").arg(c).arg(r);
            grid << cells;
        }
        // The closing "*" row goes after every data row.
        grid << QStringList{"*", "", "", "", "", ""};
        return grid;
    }

    // The folder owns every PDF a test writes, and the files go with it when the fixture ends.
    QTemporaryDir dir;
    ProgramPrinter printer;
    FakeClock clock;
    // Records each message box the report shows and answers them in the order queued.
    ScriptedBoxes boxes;
};

TEST_F(ReportTest, AnEmptyStatusTableIsOnePageWithTitleHeadingsMarkerAndFooter)
{
    const PdfFile pdf = Print(QStringLiteral("Press Line"), modReport::kStatusTable, StatusGrid(0));
    EXPECT_EQ(pdf.Pages(), 1);
    const QString text = pdf.Text();
    for (const char* expected : {"Status Table: Press Line", "Address", "Decimal", "ASCII", "NicNames", "*", "Page 1",
                                 "3/7/2026 9:05:03 AM"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    // A print that succeeds shows no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ReportTest, ALongTableRepeatsHeaderAndFooterAndEndsWithoutABlankPage)
{
    const PdfFile pdf = Print(QStringLiteral("Long"), modReport::kStatusTable, StatusGrid(150));
    const int pages = pdf.Pages();
    // 150 data rows cannot fit on fewer than three pages.
    ASSERT_GE(pages, 3);
    // Page texts are split on the form feed between pages; a page with no text at all would vanish
    // from the list and make the two counts differ.
    const QStringList texts = pdf.Text().split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(texts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Status Table: Long"))) << p;
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Address"))) << p;
        EXPECT_TRUE(texts[p].contains(QStringLiteral("Page %1").arg(p + 1))) << p;
    }
    EXPECT_TRUE(texts.last().contains(QStringLiteral("c0r149")));
    // Every row printed once.
    QStringList lastCells;
    // Words come back in reading order, so the column 5 cells must read r0 to r149 once each; a
    // row repeated or lost at a page break changes the list.
    for (const PdfFile::Word& word : pdf.Words()) {
        if (word.text.startsWith(QLatin1String("c5r")))
            lastCells << word.text;
    }
    QStringList expected;
    for (int r = 0; r < 150; ++r)
        expected << QStringLiteral("c5r%1").arg(r);
    EXPECT_EQ(lastCells, expected);
}

TEST_F(ReportTest, ALastRowInTheBottomReserveLeavesAPageOfHeaderAndFooter)
{
    // The first table long enough for a second page: its last row closed the first one.
    int rows = 20;
    // Grow the table one row at a time; the first count that needs two pages is one whose last row
    // only just fits on page one. The limit of 80 makes the test fail rather than search forever.
    for (; rows < 80; ++rows) {
        if (Print(QStringLiteral("T"), modReport::kStatusTable, StatusGrid(rows), false, QStringLiteral("r%1.pdf").arg(rows))
                .Pages() == 2)
            break;
    }
    ASSERT_LT(rows, 80);
    // Each count wrote its own file, so the one that gave two pages can be opened again.
    const PdfFile pdf(dir.filePath(QStringLiteral("r%1.pdf").arg(rows)));
    const QStringList texts = pdf.Text().split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("c0r%1").arg(rows - 1)));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Status Table: T")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Page 2")));
    EXPECT_FALSE(texts[1].contains(QStringLiteral("c0r")));  // header and footer only
}

TEST_F(ReportTest, ColumnsStartAnInchApartAndTheFirstIsTwoWideWithDescriptions)
{
    for (const bool descriptions : {false, true}) {
        const PdfFile pdf = Print(QStringLiteral("Cols"), modReport::kStatusTable, StatusGrid(1), descriptions,
                                  descriptions ? QStringLiteral("d.pdf") : QStringLiteral("n.pdf"));
        // Left edges of the first data row's cells; a zero means that cell was not found.
        double x[6] = {};
        for (const PdfFile::Word& word : pdf.Words()) {
            for (int c = 0; c < 6; ++c)
                if (word.text == QStringLiteral("c%1r0").arg(c))
                    x[c] = word.xMin;
        }
        ASSERT_GT(x[0], 0) << descriptions;
        // PDF positions are in points, 72 to the inch, so columns start one inch apart, and the
        // first is two inches wide when descriptions are printed.
        EXPECT_NEAR(x[1] - x[0], descriptions ? 144 : 72, 0.5) << descriptions;
        for (int c = 2; c < 6; ++c)
            EXPECT_NEAR(x[c] - x[c - 1], 72, 0.5) << descriptions << " column " << c;
    }
}

TEST_F(ReportTest, TrendTableNumbersItsRowsUnderItsHeadings)
{
    // Eleven data rows whose first column holds only a space, so any row numbers must come from
    // the report. Only the first two rows carry values: times "0" and "1.5", data "71" and "72".
    modReport::Grid grid{{"#", "(sec)", "Data:"}};
    for (int r = 1; r < 12; ++r)
        grid << QStringList{" ", r <= 2 ? QString::number((r - 1) * 1.5) : QString(), r <= 2 ? QStringLiteral("7%1").arg(r) : QString()};
    const PdfFile pdf = Print(QStringLiteral("B100"), modReport::kTrendTable, grid);
    EXPECT_EQ(pdf.Pages(), 1);
    QStringList firstColumn;
    double numberX = -1;
    for (const PdfFile::Word& word : pdf.Words()) {
        if (word.text == QStringLiteral("#"))
            numberX = word.xMin;
    }
    ASSERT_GE(numberX, 0);
    for (const PdfFile::Word& word : pdf.Words()) {
        // Keeps words whose left edge lies within 20 points right of the "#" heading, leaving out
        // the heading itself and anything lower on the page than y 700.
        if (word.xMin > numberX - 1 && word.xMin < numberX + 20 && word.text != QStringLiteral("#") && word.yMin < 700)
            firstColumn << word.text;
    }
    EXPECT_EQ(firstColumn, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    const QString text = pdf.Text();
    for (const char* expected : {"Trend Data: B100", "(sec)", "Data:", "1.5", "72", "71", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
}

// Counts suspend and resume calls; the poll reads as suspended whenever suspends outnumber
// resumes, so a missing resume shows up below.
struct CountingPoll : PollControl {
    int suspended = 0;
    int resumed = 0;
    void SuspendPoll() override { ++suspended; }
    void ResumePoll() override { ++resumed; }
    bool PollSuspended() const override { return suspended > resumed; }
};

TEST_F(ReportTest, APrinterThatCannotOpenShowsTheErrorAndThePollComesBack)
{
    CountingPoll poll;
    frmWaitDisplay wait(&poll);
    // The folder in this path does not exist, so the printer cannot open its output.
    printer.PrintToPdf(dir.filePath(QStringLiteral("missing/folder/report.pdf")));
    // The print job runs inside the wait display.
    wait.RegisterJob(frmWaitDisplay::PrintStatusTable, {[this](frmWaitDisplay&) {
                         modReport::PrintJob(printer.Device(), clock, boxes, QStringLiteral("T"),
                                             modReport::kStatusTable, StatusGrid(3));
                     }, {}, {}});
    // The OK answer is queued before the job runs, because the error box is shown during
    // ShowWaitDisplay.
    boxes.Answer(BoxAnswer::Ok);
    wait.ShowWaitDisplay(frmWaitDisplay::PrintStatusTable);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Print"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 482\r\n\r\nPrinter error"));
    // One suspend and a matching resume: the poll comes back after the failed print, and the wait
    // window is closed.
    EXPECT_EQ(poll.suspended, 1);
    EXPECT_FALSE(poll.PollSuspended());
    EXPECT_FALSE(wait.isVisible());

    // The next document on a printer that works comes out whole.
    const PdfFile pdf = Print(QStringLiteral("After"), modReport::kStatusTable, StatusGrid(0));
    EXPECT_EQ(pdf.Pages(), 1);
}

}  // namespace
