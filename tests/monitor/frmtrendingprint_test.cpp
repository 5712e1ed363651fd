// The trend print dialog: the table through the progress window, the graph on a landscape page of
// its own, the screen graph framed again, and the printer's set-up.
#include "link/frmwaitdisplay.h"
#include "monitor/frmtrendingprint.h"
#include "monitor/modgraph.h"
#include "monitor/modreport.h"
#include "monitor/screensurface.h"
#include "shell/appcontext.h"
#include "tests/support/fakeclock.h"
#include "tests/support/nextmodal.h"
#include "tests/support/pdffile.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedport.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/tempinstall.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Each test prints through the scripted printer into a PDF in a temporary folder and reads it back
// with poppler's tools, so the fixture skips when those tools are missing.
class TrendingPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PdfFile::ToolsAvailable())
            GTEST_SKIP() << "poppler's tools are not installed";
        // The scripted printer and printer set-up go into the context before any dialog is built
        // from it; the dialog's printer label is later compared with this printer's device name.
        services.Wire(context);
        context.waitDisplay = &wait;
        // The trend table job as the trending window registers it, on this test's grid.
        wait.RegisterJob(frmWaitDisplay::PrintTrendData, {[this](frmWaitDisplay&) {
                             // The counter shows whether the table job ran, whatever the PDF
                             // holds.
                             ++tablePrints;
                             modReport::PrintJob(services.printer.NewDocument(), clock, boxes, QStringLiteral("B100"),
                                                 modReport::kTrendTable, grid);
                         }, {}, {}});
        // Five samples since a clear, over the eleven empty rows.
        grid << QStringList{"#", "(sec)", "Data:"};
        // Rows 1 to 5 hold sample numbers 1..5 and values 60 − 10r, that is 50, 40, 30, 20, 10;
        // rows 6 to 16 are blank, so the grid has 17 rows with the header.
        for (int r = 1; r <= 16; ++r)
            grid << QStringList{" ", r <= 5 ? QString::number(r) : QString(), r <= 5 ? QString::number(60 - 10 * r) : QString()};
        screen.resize(400, 250);
        // The screen graph is framed and plotted before every test, so Blue() starts above zero
        // and a test can tell whether printing kept the trace or cleared it.
        graph.DrawGraphFrame(screen);
        graph.PlotGraphData(modGraph::GraphValues(ValueTexts(), 255), modGraph::kLightBlue);
    }

    QStringList ValueTexts() const
    {
        QStringList texts;
        // Row 0 is the header, so only the third column of the 16 data rows is returned.
        for (qsizetype r = 1; r < grid.size(); ++r)
            texts << grid[r][2];
        return texts;
    }

    void PrintTo(const QString& name) { services.printer.PrintToPdf(dir.filePath(name)); }

    std::unique_ptr<frmTrendingPrint> Dialog()
    {
        auto dialog = std::make_unique<frmTrendingPrint>(context, graph);
        // The dialog gets a callback rather than fixed values, so it can read the grid again for
        // whatever sample count it prints, together with the screen surface and the count 255.
        dialog->InitialilizePrint([this](int samples) { return modGraph::GraphValues(ValueTexts(), samples); }, &screen, 255);
        return dialog;
    }

    int Blue() const
    {
        // The light-blue trace plotted in SetUp shows as pure blue here, while the frame has none,
        // so this count measures the trace alone.
        const QImage shown = screen.Composite();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += shown.pixelColor(x, y) == QColor(0, 0, 255);
        return n;
    }

    TempInstall install;
    FakeClock clock;
    ScriptedBoxes boxes;
    ScriptedPort port{clock};
    AppContext context{install.Folder(), clock, boxes, port};
    ScriptedServices services;
    frmWaitDisplay wait{nullptr};
    QTemporaryDir dir;
    modReport::Grid grid;
    ScreenSurface screen;
    modGraph graph;
    int tablePrints = 0;
};

TEST_F(TrendingPrintTest, StartsWithTrendDataCheckedAndThePrintersName)
{
    auto dialog = Dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print -Trending"));
    EXPECT_EQ(dialog->fraPrintWhat()->title(), QStringLiteral("Print What"));
    EXPECT_TRUE(dialog->chkTrendData()->isChecked());
    EXPECT_FALSE(dialog->chkGraph()->isChecked());
    EXPECT_EQ(dialog->lblDescription()->text(), QStringLiteral("Printer:"));
    EXPECT_EQ(dialog->lblPrinter()->text(), services.printer.DeviceName());
    EXPECT_EQ(dialog->cmdSetup()->text(), QStringLiteral("&Setup..."));
}

TEST_F(TrendingPrintTest, OkWithTrendDataPrintsTheTableAndLeavesTheScreenGraph)
{
    // Later printer output goes to this PDF in the temporary folder, so each test can read back
    // what was printed.
    PrintTo(QStringLiteral("table.pdf"));
    const int blue = Blue();
    ASSERT_GT(blue, 0);
    auto dialog = Dialog();
    // The click is queued for the next modal frmTrendingPrint, so exec runs the OK path and
    // returns Accepted.
    NextModal<frmTrendingPrint>::Act([](frmTrendingPrint* shown) { shown->cmdOk()->click(); });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    // The table reaches the printer only through the job registered with the wait display, once.
    EXPECT_EQ(tablePrints, 1);
    const PdfFile pdf(dir.filePath(QStringLiteral("table.pdf")));
    EXPECT_EQ(pdf.Pages(), 1);
    EXPECT_TRUE(pdf.Text().contains(QStringLiteral("Trend Data: B100")));
    EXPECT_EQ(Blue(), blue);
    EXPECT_EQ(services.printer.Orientation(), QPageLayout::Portrait);
}

TEST_F(TrendingPrintTest, OkWithGraphPrintsALandscapePageAndFramesTheScreenAgain)
{
    PrintTo(QStringLiteral("graph.pdf"));
    auto dialog = Dialog();
    dialog->chkTrendData()->setChecked(false);
    dialog->chkGraph()->setChecked(true);
    // Calling the handler directly skips exec; with only Graph checked, the table job must not run
    // and no message box may appear.
    dialog->cmdOk_Click();
    EXPECT_EQ(tablePrints, 0);
    EXPECT_TRUE(boxes.Boxes().empty());

    const PdfFile pdf(dir.filePath(QStringLiteral("graph.pdf")));
    ASSERT_EQ(pdf.Pages(), 1);
    const QSizeF size = pdf.PageSize();
    EXPECT_GT(size.width(), size.height());

    // The sample labels: 16 values (the five samples and the empty rows read as 0).
    std::map<int, QList<PdfFile::Word>> byLine;
    for (const PdfFile::Word& word : pdf.Words())
        byLine[qRound(word.yMin)] << word;
    QStringList sampleLabels;
    for (auto& [y, words] : byLine) {
        // Only the row of sample labels has exactly eleven words; each value label stands on a
        // line of its own.
        if (words.size() != 11)
            continue;
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
        for (const PdfFile::Word& word : words)
            sampleLabels << word.text;
    }
    // 16 values put labels at k·15/10 for k = 0..10, with halves going to the even neighbour: 1.5
    // → 2, 4.5 → 4, 7.5 → 8, 10.5 → 10, 13.5 → 14.
    EXPECT_EQ(sampleLabels, (QStringList{"0", "2", "3", "4", "6", "8", "9", "10", "12", "14", "15"}));
    EXPECT_TRUE(pdf.Text().contains(QStringLiteral("Trending Data")));

    // Black axes, and black trace pixels inside the plot area.
    const QImage page = pdf.PageImage(1, 75);
    ASSERT_FALSE(page.isNull());
    const QColor black(0, 0, 0);
    int axisRow = -1;
    int longest = 0;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = page.pixelColor(x, y) == black ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                axisRow = y;
            }
        }
    }
    EXPECT_GT(longest, page.width() / 2);
    int leftAxis = -1;
    for (int x = 0; x < page.width() && leftAxis < 0; ++x) {
        int blackPixels = 0;
        for (int y = 0; y < axisRow; ++y)
            blackPixels += page.pixelColor(x, y) == black;
        // The left axis is the first column that is black in more than half of the rows above the
        // bottom axis.
        if (blackPixels > axisRow / 2)
            leftAxis = x;
    }
    ASSERT_GT(leftAxis, 0);
    int trace = 0;
    // The window starts a quarter of the way down, stops three pixels above the bottom axis and
    // begins three pixels right of the left axis, so the axes themselves are not counted as trace.
    for (int y = axisRow / 4; y < axisRow - 3; ++y)
        for (int x = leftAxis + 3; x < leftAxis + 3 + longest / 3; ++x)
            trace += page.pixelColor(x, y) == black;
    EXPECT_GT(trace, 10);

    // The screen: its frame again, without labels or trace.
    EXPECT_EQ(Blue(), 0);
    // After the graph print the graph draws on the screen again.
    graph.PlotGraphData({1, 2, 3}, modGraph::kLightBlue);
    EXPECT_GT(Blue(), 0);  // later plots go to the screen

    // Landscape stays for the rest of the run: a table printed later comes out that way.
    PrintTo(QStringLiteral("later.pdf"));
    dialog = Dialog();
    // Trend Data is checked by default, so this prints the table, on the landscape layout the
    // graph print left behind.
    dialog->cmdOk_Click();
    const QSizeF later = PdfFile(dir.filePath(QStringLiteral("later.pdf"))).PageSize();
    EXPECT_GT(later.width(), later.height());
}

TEST_F(TrendingPrintTest, OkWithNothingCheckedPrintsNothing)
{
    PrintTo(QStringLiteral("none.pdf"));
    auto dialog = Dialog();
    dialog->chkTrendData()->setChecked(false);
    dialog->cmdOk_Click();
    EXPECT_EQ(tablePrints, 0);
    // No file means the printer never started a document.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.pdf"))));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TrendingPrintTest, AGraphOnAPrinterThatFailsShowsTheBoxAndStillFramesTheScreen)
{
    // The folder does not exist, so writing the PDF fails.
    PrintTo(QStringLiteral("no/such/folder/graph.pdf"));
    auto dialog = Dialog();
    dialog->chkTrendData()->setChecked(false);
    dialog->chkGraph()->setChecked(true);
    // Scripts the reply to the error box that the failed print raises.
    boxes.Answer(BoxAnswer::Ok);
    dialog->cmdOk_Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Print"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 482\r\n\r\nPrinter error"));
    // Even after the error the screen is framed again with no trace, and the next plot still
    // reaches the screen.
    EXPECT_EQ(Blue(), 0);
    graph.PlotGraphData({1, 2, 3}, modGraph::kLightBlue);
    EXPECT_GT(Blue(), 0);
}

TEST_F(TrendingPrintTest, APrinterToAFileShowsTheFileBeforeAndAfterSetup)
{
    PrintTo(QStringLiteral("trend.pdf"));
    // A printer that writes to a file is shown by its path, in native separators, in place of a
    // device name.
    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("trend.pdf")));
    auto dialog = Dialog();
    EXPECT_EQ(dialog->lblPrinter()->text(), file);
    // A cancelled set-up and an accepted one both leave the file path in the label.
    services.printerSetup.Cancel();
    dialog->cmdSetup_Click();
    EXPECT_EQ(dialog->lblPrinter()->text(), file);
    services.printerSetup.Accept(QPageLayout::Landscape);
    dialog->cmdSetup_Click();
    EXPECT_EQ(dialog->lblPrinter()->text(), file);
}

TEST_F(TrendingPrintTest, SetupWorksOnTheProgramsPrinter)
{
    auto dialog = Dialog();
    // The stale text shows that set-up rewrites the label from the program's printer, even when
    // cancelled, and that a cancel leaves the orientation as it was.
    dialog->lblPrinter()->setText(QStringLiteral("stale"));
    services.printerSetup.Cancel();
    dialog->cmdSetup_Click();
    EXPECT_EQ(dialog->lblPrinter()->text(), services.printer.DeviceName());
    EXPECT_EQ(services.printer.Orientation(), QPageLayout::Portrait);

    // Accepting applies the orientation and the copy count to the program's printer; Shown counts
    // both runs of set-up, and neither of them prints.
    services.printerSetup.Accept(QPageLayout::Landscape, 2);
    dialog->cmdSetup_Click();
    EXPECT_EQ(services.printer.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(services.printer.Copies(), 2);
    EXPECT_EQ(services.printerSetup.Shown(), 2);
    EXPECT_EQ(tablePrints, 0);
}

}  // namespace
