// The program's printer printing to PDF, and its set-up dialog, real and scripted.
#include "platform/programprinter.h"
#include "platform/qtprintersetup.h"
#include "tests/support/nextmodal.h"
#include "tests/support/pdffile.h"
#include "tests/support/scriptedprintersetup.h"

#include <QPainter>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PdfFile::ToolsAvailable())
            GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    }

    // One document of the given pages, each holding its one line of text.
    PdfFile Print(const QStringList& pages, const QString& name = QStringLiteral("out.pdf"))
    {
        const QString path = dir.filePath(name);
        printer.PrintToPdf(path);
        QPainter painter;
        EXPECT_TRUE(painter.begin(&printer.Device()));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0)
                printer.Device().newPage();
            painter.drawText(QPointF(200, 400), pages[i]);
        }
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

    printer.SetOrientation(QPageLayout::Landscape);
    Print({QStringLiteral("graph")}, QStringLiteral("b.pdf"));
    const QSizeF later = Print({QStringLiteral("table")}, QStringLiteral("c.pdf")).PageSize();
    EXPECT_GT(later.width(), later.height());
}

TEST_F(PrinterTest, ScriptedSetUpAppliesAnAcceptAndLeavesThePrinterOnCancel)
{
    ScriptedPrinterSetup setup;
    setup.Cancel();
    setup.Accept(QPageLayout::Landscape, 3);
    EXPECT_FALSE(setup.Show(printer));
    EXPECT_EQ(printer.Orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(setup.Show(printer));
    EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.Copies(), 3);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(setup.Show(printer)), "unexpected printer set-up");
    EXPECT_EQ(setup.Shown(), 3);
    const QSizeF size = Print({QStringLiteral("after set-up")}).PageSize();
    EXPECT_GT(size.width(), size.height());
}

TEST_F(PrinterTest, QtSetUpKeepsThePrinterOnCancelAndTheChoiceOnAccept)
{
    const QString path = dir.filePath(QStringLiteral("chosen.pdf"));
    printer.PrintToPdf(path);
    printer.SetOrientation(QPageLayout::Landscape);
    QtPrinterSetup setup;
    for (const bool accept : {false, true}) {
        NextModal<QPrintDialog>::Act([accept](QPrintDialog* dialog) {
            auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
            ASSERT_NE(copies, nullptr);
            copies->setValue(3);
            accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
        });
        EXPECT_EQ(setup.Show(printer), accept);
        EXPECT_EQ(printer.Copies(), accept ? 3 : 1) << "accept=" << accept;
        EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.Device().outputFileName(), path);
    }
}

}  // namespace
