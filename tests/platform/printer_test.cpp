// The program's printer printing to PDF, and its set-up dialog, real and scripted.
#include "platform/programprinter.h"
#include "platform/qtprintersetup.h"
#include "tests/support/nextmodal.h"
#include "tests/support/pdffile.h"
#include "tests/support/scriptedprintersetup.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Each test writes into its own temporary folder through one ProgramPrinter and reads the result
// back with PdfFile, which gives the page count, the text and the page size of a written file.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reading a PDF back needs the pdftotext and pdfinfo tools, so without them every test of
        // this fixture is skipped rather than failed.
        if (!PdfFile::ToolsAvailable())
            GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    }

    // One document of the given pages, each holding its one line of text.
    PdfFile Print(const QStringList& pages, const QString& name = QStringLiteral("out.pdf"))
    {
        // Tests that print more than once pass their own names (a.pdf, b.pdf, c.pdf), so a later
        // document does not overwrite the one an earlier check reads.
        const QString path = dir.filePath(name);
        // The file is chosen before the painter begins, so the painter opens on a device that
        // already points at it.
        printer.PrintToPdf(path);
        QPainter painter;
        EXPECT_TRUE(painter.begin(&printer.Device()));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The first page exists as soon as the painter begins, so newPage goes only between
            // pages: two texts make one newPage call and two pages, as PrintsPagesToPdf expects.
            if (i > 0)
                printer.Device().newPage();
            painter.drawText(QPointF(200, 400), pages[i]);
        }
        // The painter is ended before PdfFile looks at the path, so the document is finished when
        // it is read.
        painter.end();
        return PdfFile(path);
    }

    QTemporaryDir dir;
    ProgramPrinter printer;
};

TEST_F(PrinterTest, PrintsPagesToPdf)
{
    const PdfFile pdf = Print({QStringLiteral("Status Table LINE2"), QStringLiteral("Page 2 of the table")});
    EXPECT_EQ(pdf.Pages(), 2);
    // The text is split at form feeds, one part per page; a trailing part may follow the last
    // page, so the size is checked with GE rather than EQ.
    const QStringList pages = pdf.Text().split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Status Table LINE2"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2 of the table"))) << pages[1].toStdString();
}

TEST_F(PrinterTest, OrientationHoldsForLaterDocuments)
{
    EXPECT_EQ(printer.Orientation(), QPageLayout::Portrait);
    const QSizeF portrait = Print({QStringLiteral("table")}, QStringLiteral("a.pdf")).PageSize();
    EXPECT_GT(portrait.height(), portrait.width());

    // The landscape b.pdf lies between the setting and c.pdf, so the orientation has to outlast
    // one whole document to reach the next one.
    printer.SetOrientation(QPageLayout::Landscape);
    Print({QStringLiteral("graph")}, QStringLiteral("b.pdf"));
    const QSizeF later = Print({QStringLiteral("table")}, QStringLiteral("c.pdf")).PageSize();
    EXPECT_GT(later.width(), later.height());
}

TEST_F(PrinterTest, ScriptedSetUpAppliesAnAcceptAndLeavesThePrinterOnCancel)
{
    // Scripted answers are used in the order of the Show calls: the first Show cancels, the second
    // accepts with landscape and 3 copies.
    ScriptedPrinterSetup setup;
    setup.Cancel();
    setup.Accept(QPageLayout::Landscape, 3);
    EXPECT_FALSE(setup.Show(printer));
    EXPECT_EQ(printer.Orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(setup.Show(printer));
    EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.Copies(), 3);
    // Nothing is left in the script, so this Show reports the nonfatal failure "unexpected printer
    // set-up" and returns false; EXPECT_NONFATAL_FAILURE catches that failure so the test itself
    // passes.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(setup.Show(printer)), "unexpected printer set-up");
    // The unscripted third Show is counted as well.
    EXPECT_EQ(setup.Shown(), 3);
    const QSizeF size = Print({QStringLiteral("after set-up")}).PageSize();
    EXPECT_GT(size.width(), size.height());
}

TEST_F(PrinterTest, AFilePrinterIsNamedByItsFileOrAsTheSetUpDialogNamesIt)
{
    // The format is PDF but no file has been chosen yet, so the name comes out as the generic
    // file-printer label.
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("Print to File (PDF)"));
    const QString chosen = dir.filePath(QStringLiteral("table.pdf"));
    printer.PrintToPdf(chosen);
    EXPECT_EQ(printer.DeviceName(), QDir::toNativeSeparators(chosen));
}

TEST_F(PrinterTest, DocumentsAfterTheFirstToAFileGoBesideItAndNeverOverAnother)
{
    // trend-2.pdf is already there, so the documents that follow the first have to skip that
    // number instead of writing over it.
    const QString chosen = dir.filePath(QStringLiteral("trend.pdf"));
    const QString earlier = dir.filePath(QStringLiteral("trend-2.pdf"));
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("from an earlier run");
    }
    printer.PrintToPdf(chosen);
    EXPECT_EQ(printer.DeviceName(), QDir::toNativeSeparators(chosen));
    // Each NewDocument call gives a device for one new document: the first goes to the chosen
    // file, and each later one goes to the next free numbered name beside it.
    const auto document = [this](const QString& text) {
        QPainter painter;
        EXPECT_TRUE(painter.begin(&printer.NewDocument()));
        painter.drawText(QPointF(200, 400), text);
        painter.end();
    };
    document(QStringLiteral("table"));
    printer.SetOrientation(QPageLayout::Landscape);
    document(QStringLiteral("graph"));
    ScriptedPrinterSetup setup;
    setup.Cancel();
    // A cancelled set-up is not a new choice, so the document after it still goes beside the file,
    // to trend-4.pdf, and not back to trend.pdf.
    setup.Show(printer);
    document(QStringLiteral("after a cancelled set-up"));

    // Expected spread: table in trend.pdf, graph in trend-3.pdf (trend-2.pdf was taken) and the
    // last text in trend-4.pdf.
    const QStringList texts = {PdfFile(chosen).Text(), PdfFile(dir.filePath(QStringLiteral("trend-3.pdf"))).Text(),
                               PdfFile(dir.filePath(QStringLiteral("trend-4.pdf"))).Text()};
    EXPECT_TRUE(texts[0].contains(QStringLiteral("table"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("graph"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("after a cancelled set-up"))) << texts[2].toStdString();
    const QSizeF graph = PdfFile(dir.filePath(QStringLiteral("trend-3.pdf"))).PageSize();
    EXPECT_GT(graph.width(), graph.height());
    // The file from an earlier run must still hold its own bytes.
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("from an earlier run"));
    // The printer itself stays on the file chosen, which the set-up dialog and the label show.
    EXPECT_EQ(printer.Device().outputFileName(), chosen);
    EXPECT_EQ(printer.DeviceName(), QDir::toNativeSeparators(chosen));

    // A set-up accepted is a choice made anew: its file takes the next document.
    setup.Accept();
    setup.Show(printer);
    // After the accepted set-up, this document is written to trend.pdf itself, and the file list
    // below shows that no trend-5.pdf appears.
    document(QStringLiteral("chosen again"));
    EXPECT_TRUE(PdfFile(chosen).Text().contains(QStringLiteral("chosen again")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"trend-2.pdf", "trend-3.pdf", "trend-4.pdf", "trend.pdf"}));
}

TEST_F(PrinterTest, QtSetUpKeepsThePrinterOnCancelAndTheChoiceOnAccept)
{
    // Orientation and file are set before the dialog so the loop can check that neither cancel nor
    // accept changes them.
    const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
    printer.PrintToPdf(path);
    printer.SetOrientation(QPageLayout::Landscape);
    QtPrinterSetup setup;
    for (const bool accept : {false, true}) {
        // The callback gets the print dialog that Show opens, sets its copies box to 3, and then
        // accepts or cancels it.
        NextModal<QPrintDialog>::Act([accept](QPrintDialog* dialog) {
            auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
            ASSERT_NE(copies, nullptr);
            copies->setValue(3);
            accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
        });
        EXPECT_EQ(setup.Show(printer), accept);
        // The 3 copies reach the printer only when the dialog is accepted; a cancel leaves the
        // count at 1.
        EXPECT_EQ(printer.Copies(), accept ? 3 : 1) << "accept=" << accept;
        EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.Device().outputFileName(), path);
    }
}

// A set-up only chooses: no button of it promises a print.
TEST_F(PrinterTest, QtSetUpsButtonsDoNotSayPrint)
{
    QtPrinterSetup setup;
    QStringList texts;
    // Ampersands are removed from the button texts so that mnemonic markers don't hide a match
    // such as "&Print".
    NextModal<QPrintDialog>::Act([&texts](QPrintDialog* dialog) {
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            texts << button->text().remove(QLatin1Char('&'));
        dialog->reject();
    });
    setup.Show(printer);
    EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Print"))) << texts.join(QLatin1Char('|')).toStdString();
}

}  // namespace
