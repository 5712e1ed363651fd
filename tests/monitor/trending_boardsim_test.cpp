// Trending in the main window with the program's own routes, on the real serial port against the
// simulated board: sampling as the board sees it, the jobs of the progress window, and the routes.
#include "link/frmwaitdisplay.h"
#include "monitor/frmtrending.h"
#include "monitor/frmtrendingprint.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "shell/frmmdimain.h"
#include "shell/routes.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/nextmodal.h"
#include "tests/support/pdffile.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/simboard.h"
#include "tests/support/simcontextfixture.h"
#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardsim.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kTrendAddress = 100;

bool Pump(const std::function<bool()>& done)
{
    for (int i = 0; i < 20000 && !done(); ++i)
        QTest::qWait(1);
    return done();
}

class TrendingSimTest : public SimContextTest {
protected:
    void SetUp() override
    {
        SimContextTest::SetUp();
        if (HasFatalFailure())
            return;
        services.Wire(context);
        routes.RegisterJobs();
        main.resize(1100, 750);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    void Online()
    {
        main.mnuViewOnline_Click();
        ASSERT_TRUE(context.gRSComm.OnlineMode);
    }

    frmTrending* Open()
    {
        main.Action(QStringLiteral("mnuToolsTrending"))->trigger();
        frmTrending* window = routes.Trending();
        EXPECT_TRUE(Pump([this] { return context.gActiveChild == 3; }));
        return window;
    }

    // B100 of a K7363 sampled in the given way, acquisition on.
    static void Sample(frmTrending* window, int mode, int interval, bool address = true)
    {
        window->cboTargetBoard()->setCurrentIndex(1);
        if (address) {
            QComboBox* box = window->cboAddress();
            box->setFocus(Qt::OtherFocusReason);
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, QStringLiteral("B%1").arg(kTrendAddress));
            QTest::keyClick(box, Qt::Key_Return);
        }
        window->optOptions(mode)->setChecked(true);
        window->cboOptions()->setCurrentIndex(interval);
        window->chkAcquire()->click();
    }

    QStringList Operations() const { return BoardOperations::From(sim.HostBytes()); }
    static QStringList OtherThanThePoll(const QStringList& operations)
    {
        QStringList other;
        for (const QString& op : operations) {
            if (op != QStringLiteral("R8176"))  // the background poll's fault code
                other << op;
        }
        return other;
    }

    ScriptedServices services;
    Routes routes{context};
    frmMDIMain main{context, routes};
};

TEST_F(TrendingSimTest, TheToolsMenuOpensTrendingAndTheRoutesReachIt)
{
    EXPECT_FALSE(routes.TrendingVisible());
    frmTrending* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(routes.TrendingVisible());
    EXPECT_EQ(main.MdiArea()->currentSubWindow(), window->SubWindow());
    EXPECT_EQ(main.MdiArea()->currentSubWindow()->widget()->objectName(), QStringLiteral("frmTrending"));
    EXPECT_TRUE(main.Action(QStringLiteral("mnuFilePrintTrendData"))->isVisible());

    window->Samples().AddTrendSample(QStringLiteral("8"));
    window->fgTrend().SetCurrent(1, 1);
    window->fgTrend().SetSelectionEnd(1, 2);
    EXPECT_EQ(routes.TrendClipText(), QStringLiteral("0\t8"));

    services.fileDialogs.Cancel();
    main.Action(QStringLiteral("mnuTrendingPopupSave"))->trigger();
    services.fileDialogs.Cancel();
    main.Action(QStringLiteral("mnuTrendingPopupOpen"))->trigger();
    ASSERT_EQ(services.fileDialogs.Dialogs().size(), 2u);
    EXPECT_EQ(services.fileDialogs.Dialogs()[0].kind, ScriptedFileDialogs::Kind::Save);
    EXPECT_EQ(services.fileDialogs.Dialogs()[1].kind, ScriptedFileDialogs::Kind::Open);

    window->SubWindow()->close();
    EXPECT_FALSE(routes.TrendingVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mnuFilePrintTrendData"))->isVisible());
    EXPECT_TRUE(routes.TrendClipText().isEmpty());
    // Reopened: the same window, loaded again.
    EXPECT_EQ(Open(), window);
}

TEST_F(TrendingSimTest, PrintTrendDataPrintsTheTableTitledByTheAddress)
{
    if (!PdfFile::ToolsAvailable())
        GTEST_SKIP() << "poppler's tools are not installed";
    QTemporaryDir dir;
    services.printer.PrintToPdf(dir.filePath(QStringLiteral("trend.pdf")));
    frmTrending* window = Open();
    Sample(window, 1, 0);
    window->chkAcquire()->click();  // off again: the grid stays as it is
    for (int i = 0; i < 3; ++i)
        window->Samples().AddTrendSample(QString::number(40 + i));
    NextModal<frmTrendingPrint>::Act([](frmTrendingPrint* dialog) { dialog->cmdOk()->click(); });
    main.Action(QStringLiteral("mnuFilePrintTrendData"))->trigger();
    const PdfFile pdf(dir.filePath(QStringLiteral("trend.pdf")));
    EXPECT_EQ(pdf.Pages(), 1);
    const QString text = pdf.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Trend Data: B100"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(sec)")));
    EXPECT_TRUE(text.contains(QStringLiteral("42")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TrendingSimTest, TheTableAndTheGraphPrintedToAFileAreBothKept)
{
    if (!PdfFile::ToolsAvailable())
        GTEST_SKIP() << "poppler's tools are not installed";
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("trend.pdf"));
    services.printer.PrintToPdf(chosen);
    frmTrending* window = Open();
    for (int i = 0; i < 3; ++i)
        window->Samples().AddTrendSample(QString::number(40 + i));
    NextModal<frmTrendingPrint>::Act([](frmTrendingPrint* dialog) {
        dialog->chkGraph()->setChecked(true);
        dialog->cmdOk()->click();
    });
    main.Action(QStringLiteral("mnuFilePrintTrendData"))->trigger();
    EXPECT_TRUE(boxes.Boxes().empty());

    // The table in the file chosen, the graph in a file of its own beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"trend-2.pdf", "trend.pdf"}));
    const PdfFile table(chosen);
    EXPECT_TRUE(table.Text().contains(QStringLiteral("Trend Data:"))) << table.Text().toStdString();
    EXPECT_TRUE(table.Text().contains(QStringLiteral("42")));
    EXPECT_FALSE(table.Text().contains(QStringLiteral("Trending Data")));
    EXPECT_GT(table.PageSize().height(), table.PageSize().width());
    const PdfFile graph(dir.filePath(QStringLiteral("trend-2.pdf")));
    EXPECT_EQ(graph.Pages(), 1);
    EXPECT_TRUE(graph.Text().contains(QStringLiteral("Trending Data"))) << graph.Text().toStdString();
    EXPECT_GT(graph.PageSize().width(), graph.PageSize().height());
}

// The real timer on the real port: one row a tick, and the loop takes none while the timer runs,
// so a span of real time holds at most a row for each 100 ms of it. A busy machine may deliver
// ticks late and two of them close together: rows then share a time, and come no faster.
TEST_F(TrendingSimTest, HundredMillisecondsGivesAtMostTenRowsASecond)
{
    Online();
    frmTrending* window = Open();
    sim.Poke(kTrendAddress, 33);
    QElapsedTimer timer;
    timer.start();
    Sample(window, 1, 1);
    ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() >= 11; }));
    window->chkAcquire()->click();
    const qint64 elapsed = timer.elapsed();
    const qint64 samples = window->Samples().SampleCount();
    // The n-th tick comes 100 ms x n after the timer started at the earliest (less the few per
    // cent a coarse timer may fire early).
    EXPECT_GE(elapsed, samples * 90);
    // Newest first; the times never go back and lie within the span measured around them.
    for (int r = 1; r < samples; ++r) {
        const double newer = window->fgTrend().TextMatrix(r, 1).toDouble();
        const double older = window->fgTrend().TextMatrix(r + 1, 1).toDouble();
        EXPECT_GE(newer, older) << r;
        EXPECT_EQ(window->fgTrend().TextMatrix(r, 2), QStringLiteral("33"));
    }
    EXPECT_LE(window->fgTrend().TextMatrix(1, 1).toDouble(), elapsed / 1000.0 + 0.005);
    EXPECT_EQ(window->fgTrend().TextMatrix(static_cast<int>(samples), 1), QStringLiteral("0"));
    EXPECT_EQ(window->fgTrend().TextMatrix(static_cast<int>(samples), 2), QStringLiteral("33"));
}

TEST_F(TrendingSimTest, ChangeOfStateAddsRowsOnlyWhenTheMemoryChanges)
{
    Online();
    frmTrending* window = Open();
    sim.Poke(kTrendAddress, 1);
    Sample(window, 0, 0);
    ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() == 1; }));
    const qsizetype reads = Operations().count(QStringLiteral("R100"));
    ASSERT_TRUE(Pump([&] { return Operations().count(QStringLiteral("R100")) >= reads + 10; }));
    EXPECT_EQ(window->Samples().SampleCount(), 1);
    for (int value : {5, 6, 200}) {
        const qint64 count = window->Samples().SampleCount();
        sim.Poke(kTrendAddress, value);
        ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() == count + 1; }));
        EXPECT_EQ(window->fgTrend().TextMatrix(1, 2), QString::number(value));
    }
    const qsizetype later = Operations().count(QStringLiteral("R100"));
    ASSERT_TRUE(Pump([&] { return Operations().count(QStringLiteral("R100")) >= later + 10; }));
    EXPECT_EQ(window->Samples().SampleCount(), 4);
}

TEST_F(TrendingSimTest, NoReadBeforeAnAddressIsAccepted)
{
    Online();
    frmTrending* window = Open();
    sim.ClearLog();
    Sample(window, 1, 0, false);
    ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() >= 5; }));
    EXPECT_TRUE(OtherThanThePoll(Operations()).isEmpty()) << OtherThanThePoll(Operations()).join(' ').toStdString();
    EXPECT_TRUE(window->fgTrend().TextMatrix(1, 2).isEmpty());
}

// A data upload (mode 4) runs in the progress window, which lets events run between its reads:
// trending's timer and loop skip their turns until it ends.
TEST_F(TrendingSimTest, NoTrendReadDuringADataTransferJob)
{
    Online();
    frmTrending* window = Open();
    for (const int interval : {1, 0}) {  // 100 msec, then Continuous
        Sample(window, 1, interval);
        ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() >= 2; }));
        const qsizetype before = Operations().size();
        context.transfer = {2, 68, install.PathOf(QStringLiteral("image.ldt")), 500, 1500};
        context.waitDisplay->ShowWaitDisplay(frmWaitDisplay::TransferData);
        const QStringList ops = Operations().mid(before);
        const qsizetype first = ops.indexOf(QStringLiteral("R500"));
        const qsizetype last = ops.lastIndexOf(QStringLiteral("R1500"));
        ASSERT_GE(first, 0) << interval;
        ASSERT_GT(last, first) << interval;
        EXPECT_FALSE(ops.mid(first, last - first + 1).contains(QStringLiteral("R100"))) << interval;
        EXPECT_TRUE(boxes.Boxes().empty());
        // Sampling comes back after the job.
        const qint64 count = window->Samples().SampleCount();
        ASSERT_TRUE(Pump([&] { return window->Samples().SampleCount() > count; })) << interval;
        window->chkAcquire()->click();
    }
}

}  // namespace
