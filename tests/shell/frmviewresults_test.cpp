// The results viewer: the compile-error and search-result files as the user sees them, the
// searches gathered over the run, the sticky copy, docking beside the browser and printing.
#include "platform/twips.h"
#include "shell/frmviewresults.h"
#include "tests/support/pdffile.h"
#include "tests/support/routesfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// pdftotext gives word boxes to a few ten-thousandths of a point, either side of the true line.
constexpr double kPdfRounding = 0.01;

class ResultsTest : public RoutesTest {
protected:
    void SetUp() override
    {
        // SetUp shows the main window, whose MDI area holds the viewer, and makes the progs folder
        // that Program and Results write into.
        main.show();
        folder = install.PathOf(QStringLiteral("progs"));
        QDir().mkpath(folder);
    }

    // Writes a one-line KPF and makes it the current program, so its base name picks the result
    // files: "PUMP" gives PUMP.gbl for searches and PUMP.err for compile errors, and heads a
    // search with "-[PUMP]-".
    void Program(const QString& base)
    {
        install.Write(QStringLiteral("progs/") + base + QStringLiteral(".KPF"), "D\r\n");
        context.gCurrentKpfFile = folder + QLatin1Char('/') + base + QStringLiteral(".KPF");
    }
    // Raw bytes go to disk as given, so the cases control line endings, NUL bytes and empty files
    // exactly.
    void Results(const QString& name, const QByteArray& bytes) { install.Write(QStringLiteral("progs/") + name, bytes); }
    // Null once the viewer is closed and gone, which the closing tests check.
    frmViewResults* Viewer() const { return main.findChild<frmViewResults*>(); }
    // Dereferences the viewer, so only call it while one exists; the editor shows "\n" where the
    // files have "\r\n".
    QString Shown() const { return Viewer()->txtViewErrors()->toPlainText(); }
    // Exactly one box may have been shown, an Ok-only information box titled DisplayResults with
    // the given text.
    void ExpectBox(const QString& text)
    {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("DisplayResults"));
        EXPECT_EQ(boxes.Last().text, text);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
    }

    // Absolute path of the progs folder, used to build the paths the error boxes name.
    QString folder;
};

TEST_F(ResultsTest, SearchesGatherNewestFirstUntilCleared)
{
    // Mode 1 is a search, mode 0 a compile-error file and mode 2 a re-show of the last text, as
    // the calls below use them.
    Program(QStringLiteral("MIX"));
    Results(QStringLiteral("MIX.gbl"), "h1\r\nh2\r\nx\r\n");
    routes.DisplayResults(1);
    Program(QStringLiteral("PUMP"));
    Results(QStringLiteral("PUMP.gbl"), "a\r\nb\r\nc,\"d\"\r\nd\r\n");
    routes.DisplayResults(1);

    EXPECT_TRUE(routes.ResultsVisible());
    EXPECT_EQ(Viewer()->windowTitle(), QStringLiteral("View Results"));
    EXPECT_EQ(Shown(), QStringLiteral("-[PUMP]-\na\nb\nc,\"d\"\nd\n\n-[MIX]-\nx\n\n"));
    // Each search keeps only the lines after its file's first two, under "-[base]-" and closed by
    // an empty line, newest first; gResultsText holds the newest file whole and then the older
    // searches, so a and b show for PUMP while MIX shows only x.
    EXPECT_EQ(context.gSearchResults, QStringLiteral("-[PUMP]-\r\nc,\"d\"\r\nd\r\n\r\n-[MIX]-\r\nx\r\n\r\n"));
    EXPECT_EQ(context.gResultsText, QStringLiteral("-[PUMP]-\r\na\r\nb\r\nc,\"d\"\r\nd\r\n\r\n-[MIX]-\r\nx\r\n\r\n"));
    // Clear is offered after a search; after a compile-error file it is hidden.
    EXPECT_FALSE(Viewer()->cmdClear()->isHidden());

    // Ok hides the viewer with its text; View Results shows the last search again.
    Viewer()->cmdOk()->click();
    EXPECT_FALSE(routes.ResultsVisible());
    // Toolbar button 7 brings the viewer back with the text it was hidden with.
    main.Toolbar1_ButtonClick(7);
    EXPECT_TRUE(routes.ResultsVisible());
    EXPECT_EQ(Shown(), QStringLiteral("-[PUMP]-\na\nb\nc,\"d\"\nd\n\n-[MIX]-\nx\n\n"));

    // A No to the question leaves everything as it was; the Yes below empties the display and both
    // gathered texts.
    boxes.Answer(BoxAnswer::No);
    Viewer()->cmdClear()->click();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Clear Results"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Do you wish to clear the contents of this page?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNo);
    EXPECT_FALSE(Shown().isEmpty());
    boxes.Answer(BoxAnswer::Yes);
    Viewer()->cmdClear()->click();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(context.gSearchResults.isEmpty());
    EXPECT_TRUE(context.gResultsText.isEmpty());
    // Re-showing after Clear shows the emptied text.
    routes.DisplayResults(2);
    EXPECT_TRUE(Shown().isEmpty());

    // The next search starts a new list.
    routes.DisplayResults(1);
    // The same PUMP.gbl still loses its first two lines, with no MIX left after it.
    EXPECT_EQ(context.gSearchResults, QStringLiteral("-[PUMP]-\r\nc,\"d\"\r\nd\r\n\r\n"));
}

TEST_F(ResultsTest, CompileErrorFilesAsShown)
{
    Program(QStringLiteral("PUMP"));
    const QString err = folder + QStringLiteral("/PUMP.err");
    // Each case writes PUMP.err, or leaves it absent, then displays it; shown is the expected
    // editor text.
    const struct {
        const char* what;
        QByteArray bytes;  // empty: no file
        bool fillLate;     // written empty, filled while the viewer waits for it
        QString shown;
        QString box;       // empty: none
    } cases[] = {
        {"missing", {}, false, "", "Error Number = 53\r\n\r\nFile not found: " + err},
        {"one line", "only\r\n", false, "", "Error Number = 62\r\n\r\nInput past end of file: " + err},
        {"two lines", "e1\r\ne2", false, "e1\ne2\n\n", ""},
        {"more lines", "e1\r\ne2\r\nE3, \"x\"\r\n\r\nE5\r\n", false, "e1\ne2\nE3, \"x\"\n\nE5\n\n", ""},
        {"carriage returns alone", "e1\re2\rE3\r", false, "e1\ne2\nE3\n\n", ""},
        {"NUL bytes", QByteArray("e1\r\ne\0002\r\nE\0003\r\n", 14), false, "e1\ne2\nE3\n\n", ""},
        {"still empty", "", false, "", "Error Number = 62\r\n\r\nInput past end of file: " + err},
        {"filled late", "e1\r\ne2\r\nE3\r\n", true, "e1\ne2\nE3\n\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(err);
        // A null bytes value means no file at all, while an empty non-null one is an empty file; a
        // late-filled file starts empty.
        if (!c.bytes.isNull() || c.fillLate)
            Results(QStringLiteral("PUMP.err"), c.fillLate ? QByteArray() : c.bytes);
        // Boxes are cleared each case so ExpectBox counts only this case's box.
        boxes.Clear();
        // An Ok answer is queued only for the cases that expect a box.
        if (!c.box.isEmpty())
            boxes.Answer(BoxAnswer::Ok);
        // The wait runs on the program's clock: each look at it finds kLook more, and the first
        // one, as the wait begins, fills the file.
        constexpr qint64 kLook = 100;
        const qint64 before = clock.NowMs();
        bool filled = false;
        // Every read of the program's clock moves it on by kLook; in the late case the first read
        // also writes the file's text.
        clock.OnRead([&] {
            if (c.fillLate && !filled)
                Results(QStringLiteral("PUMP.err"), c.bytes);
            filled = true;
            clock.Advance(kLook);
        });
        routes.DisplayResults(0);
        // The hook is removed so later reads neither advance the clock nor rewrite the file.
        clock.OnRead({});

        EXPECT_EQ(Shown(), c.shown);
        // Compile errors never offer Clear, whatever the outcome.
        EXPECT_TRUE(Viewer()->cmdClear()->isHidden());
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ExpectBox(c.box);
        }
        // Only the empty-file cases wait: empty and non-null, or filled late.
        if ((c.bytes.isEmpty() && !c.bytes.isNull()) || c.fillLate) {
            // Read again once a second has gone on the clock, at the first look that finds it gone.
            EXPECT_GE(clock.NowMs() - before, 1000);
            // With looks every 100 ms, the elapsed time lands between 1000 and 1199 ms, within two
            // looks of the second passing.
            EXPECT_LT(clock.NowMs() - before, 1000 + 2 * kLook);
        }
    }
    // Found in any letter case.
    QFile::remove(err);
    // The upper-case name is still found for PUMP's compile errors.
    Results(QStringLiteral("PUMP.ERR"), "E1\r\nE2\r\n");
    routes.DisplayResults(0);
    EXPECT_EQ(Shown(), QStringLiteral("E1\nE2\n\n"));
}

TEST_F(ResultsTest, ClosingTheViewerWhileItWaitsForTheFileShowsNothing)
{
    Program(QStringLiteral("PUMP"));
    // An earlier search and earlier text that the failed display must leave untouched.
    context.gSearchResults = QStringLiteral("-[MIX]-\r\nx\r\n\r\n");
    context.gResultsText = QStringLiteral("shown before");
    // The viewer has to be open for the close below to have something to close.
    routes.DisplayResults(2);
    ASSERT_TRUE(routes.ResultsVisible());
    // The search tool has made the file but not written it yet; it does while the viewer waits,
    // and the user closes the viewer as the wait begins.
    Results(QStringLiteral("PUMP.gbl"), "");
    bool closed = false;
    // On the first clock read, the file is filled and the viewer's frame closed; each read
    // advances 100 ms so the wait can end.
    clock.OnRead([&] {
        if (!closed) {
            Results(QStringLiteral("PUMP.gbl"), "h1\r\nh2\r\ny\r\n");
            Viewer()->Frame()->close();
            closed = true;
        }
        clock.Advance(100);
    });
    routes.DisplayResults(1);
    clock.OnRead({});
    ASSERT_TRUE(closed);
    // After the close the viewer no longer exists, and no box was shown for it.
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_FALSE(routes.ResultsVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
    // Nothing is gathered from a display whose viewer was closed mid-wait.
    EXPECT_EQ(context.gSearchResults, QStringLiteral("-[MIX]-\r\nx\r\n\r\n"));
    EXPECT_EQ(context.gResultsText, QStringLiteral("shown before"));

    // Opened again, it shows the search.
    routes.DisplayResults(1);
    EXPECT_TRUE(routes.ResultsVisible());
    // The file filled during the wait is read now: PUMP shown whole, then the earlier MIX search.
    EXPECT_EQ(Shown(), QStringLiteral("-[PUMP]-\nh1\nh2\ny\n\n-[MIX]-\nx\n\n"));
}

TEST_F(ResultsTest, AFailedSearchDisplayKeepsTheSearchesSoFar)
{
    Program(QStringLiteral("PUMP"));
    context.gSearchResults = QStringLiteral("-[MIX]-\r\nx\r\n\r\n");
    context.gResultsText = QStringLiteral("shown before");
    // A one-line search file ends in error 62 naming the .gbl path.
    Results(QStringLiteral("PUMP.gbl"), "one line\r\n");
    boxes.Answer(BoxAnswer::Ok);
    routes.DisplayResults(1);
    ExpectBox("Error Number = 62\r\n\r\nInput past end of file: " + folder + QStringLiteral("/PUMP.gbl"));
    // The viewer is left empty, but the searches gathered so far and the last text survive.
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(context.gSearchResults, QStringLiteral("-[MIX]-\r\nx\r\n\r\n"));
    EXPECT_EQ(context.gResultsText, QStringLiteral("shown before"));
}

TEST_F(ResultsTest, CtrlCCopiesTheLastSelectionMade)
{
    // Mode 2 shows gResultsText, here two lines for selecting from.
    context.gResultsText = QStringLiteral("alpha beta\r\ngamma\r\n");
    routes.DisplayResults(2);
    QPlainTextEdit* text = Viewer()->txtViewErrors();
    QApplication::clipboard()->setText(QStringLiteral("before"));

    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C with nothing ever selected leaves the clipboard alone.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));  // nothing selected yet

    text->moveCursor(QTextCursor::Start);
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
    // Shift+End selected the first line and Home dropped it, yet Ctrl+C below copies it: the copy
    // follows the last selection made, not the current one.
    QTest::keyClick(text, Qt::Key_Home);  // the selection is gone again
    EXPECT_FALSE(text->textCursor().hasSelection());
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));

    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::Down);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    // The cursor's selection of "gamma" is only taken up when a mouse button is released on the
    // viewport, and a right-button release does not count.
    QTest::mouseRelease(text->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));  // only the left button counts
    text->setTextCursor(cursor);
    QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("gamma"));
}

TEST_F(ResultsTest, TheViewerDocksBesideTheBrowserAndOffersPrintingWhileActive)
{
    // The browser's right edge sets where the viewer docks: from x = 150 to the client's right
    // edge, full height.
    routes.browserRightEdge = 150;
    context.gActiveChild = 0;
    // The print-results menu entry is hidden until the viewer is active.
    QAction* print = main.Action(QStringLiteral("mnuFilePrintResults"));
    EXPECT_FALSE(print->isVisible());
    routes.DisplayResults(2);

    const QWidget* frame = Viewer()->Frame();
    const QWidget* client = main.MdiArea()->viewport();
    EXPECT_EQ(frame->geometry(), QRect(150, 0, client->width() - 150, client->height()));
    // The text box sits 240 twips in from the left and top, converted to pixels per axis.
    EXPECT_EQ(Viewer()->txtViewErrors()->pos(), QPoint(Twips::ToPixelsX(240), Twips::ToPixelsY(240)));
    EXPECT_TRUE(print->isVisible());
    // Displaying the viewer records 2 as the active child.
    EXPECT_EQ(context.gActiveChild, 2);

    QMdiSubWindow* other = main.MdiArea()->addSubWindow(new QWidget);
    other->show();
    // Another active subwindow hides printing; displaying the results again makes the viewer
    // active and shows it again.
    main.MdiArea()->setActiveSubWindow(other);
    EXPECT_FALSE(print->isVisible());
    routes.DisplayResults(2);
    EXPECT_TRUE(print->isVisible());

    // Closing unloads it; the next display makes it afresh.
    Viewer()->Frame()->close();
    // Deferred deletes are run so the closed viewer is really gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(print->isVisible());
    EXPECT_FALSE(routes.ResultsVisible());
    EXPECT_EQ(Viewer(), nullptr);
    routes.DisplayResults(2);
    EXPECT_TRUE(routes.ResultsVisible());
}

// Printing tests read the printed output back from a PDF, so they are skipped when pdftotext and
// pdfinfo are missing.
class ResultsPrintTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        if (!PdfFile::ToolsAvailable())
            GTEST_SKIP() << "pdftotext and pdfinfo are not installed";
        pdf = pdfFolder.filePath(QStringLiteral("results.pdf"));
        // The printer service writes to this PDF in a temporary folder instead of a device.
        services.printer.PrintToPdf(pdf);
    }
    QTemporaryDir pdfFolder;
    QString pdf;
};

TEST_F(ResultsPrintTest, ALongTextGoesOnOverPagesAndNoLineLosesText)
{
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QStringLiteral("line%1 end\r\n").arg(i, 3, 10, QLatin1Char('0'));
    QStringList longWords;
    for (int i = 1; i <= 120; ++i)
        longWords << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    // A line of 120 words that must wrap, then one 200-character word with no break point that
    // must be split across lines.
    text += longWords.join(QLatin1Char(' ')) + QStringLiteral("\r\n") + QString(200, QLatin1Char('x')) + QStringLiteral("\r\n");
    context.gResultsText = text;
    routes.DisplayResults(2);
    services.printerSetup.Accept();
    main.Action(QStringLiteral("mnuFilePrintResults"))->trigger();

    const PdfFile file(pdf);
    EXPECT_GE(file.Pages(), 2);
    const QSizeF page = file.PageSize();
    const QList<PdfFile::Word> words = file.Words();
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first().text, QStringLiteral("line001"));
    // The first line's box starts at least 36 pt, half an inch, down, allowing for pdftotext's
    // rounding.
    EXPECT_GE(words.first().yMin, 36.0 - kPdfRounding);  // half an inch
    QStringList lines;
    QStringList ws;
    QString xs;
    for (const PdfFile::Word& word : words) {
        // Every word box ends inside the page, so no line runs off the edge.
        EXPECT_LE(word.xMax, page.width()) << word.text.toStdString();
        EXPECT_LE(word.yMax, page.height()) << word.text.toStdString();
        if (word.text.startsWith(QLatin1String("line")))
            lines << word.text;
        else if (word.text.startsWith(QLatin1Char('w')))
            ws << word.text;
        else if (word.text.startsWith(QLatin1Char('x')))
            xs += word.text;
    }
    EXPECT_EQ(lines.size(), 150);
    EXPECT_EQ(lines.last(), QStringLiteral("line150"));
    EXPECT_EQ(ws, longWords);
    EXPECT_EQ(xs, QString(200, QLatin1Char('x')));
}

TEST_F(ResultsPrintTest, OnlyTheFirstPageStartsHalfAnInchDown)
{
    const double margin = services.printer.Device().pageLayout().margins(QPageLayout::Point).top();
    // The top margin must start above 36 pt, or later pages could not be told apart from the
    // first.
    ASSERT_LT(margin, 30.0);  // a printable area that begins above the half inch
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QStringLiteral("line%1\r\n").arg(i);
    context.gResultsText = text;
    routes.DisplayResults(2);
    services.printerSetup.Accept();
    routes.PrintResults();

    const PdfFile file(pdf);
    ASSERT_GE(file.Pages(), 3);
    // First word listed for each page, taken as that page's top line.
    std::map<int, double> pageTop;  // the top of each page's first word
    for (const PdfFile::Word& word : file.Words())
        if (!pageTop.count(word.page))
            pageTop[word.page] = word.yMin;
    ASSERT_EQ(int(pageTop.size()), file.Pages());
    // The gap between a line's top and its word box: if page 1's first word is at 38 pt, inLine is
    // 2 pt, and with a 20 pt margin later pages should start near 22 pt.
    const double inLine = pageTop[1] - 36.0;  // where a word's box starts below its line's top
    EXPECT_GE(inLine, -kPdfRounding);
    for (const auto& [page, top] : pageTop) {
        if (page > 1) {
            EXPECT_NEAR(top, margin + inLine, 0.5) << "page " << page;
        }
    }
}

TEST_F(ResultsPrintTest, CancelPrintsNothingAndAPrinterFailureIsReported)
{
    context.gResultsText = QStringLiteral("a\r\n");
    routes.DisplayResults(2);
    // Cancelling printer setup prints nothing and shows no box.
    services.printerSetup.Cancel();
    routes.PrintResults();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(boxes.Boxes().empty());

    // A PDF path in a folder that does not exist makes the print fail.
    services.printer.PrintToPdf(pdfFolder.filePath(QStringLiteral("missing/results.pdf")));
    services.printerSetup.Accept();
    boxes.Answer(BoxAnswer::Ok);
    routes.PrintResults();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Print Results"));
    // The failure is reported as error 482 with the text "Printer error".
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 482\r\n\r\nPrinter error"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
}

}  // namespace
