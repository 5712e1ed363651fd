// The documentation viewer: its own reader and listing, the window, and Edit > Variable
// Documentation opening it.
#include "monitor/doclisting.h"
#include "monitor/frmeditdoc.h"
#include "shell/routes.h"
#include "tests/support/nextmodal.h"
#include "tests/support/shellfixture.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Joins the lines with CRLF, ends the last one too, and gives them as Latin-1 bytes, the form the
// tests' name and description files take.
QByteArray Lines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// One text per row in listing order, "variable|name|description", so a whole listing is checked in
// one expectation.
QStringList Listed(const DocListing& listing)
{
    QStringList rows;
    for (const DocListing::Row& row : listing.Rows())
        rows << row.variable + QLatin1Char('|') + row.nicName + QLatin1Char('|') + row.description;
    return rows;
}

TEST(DocListingTest, ListsEveryNamedPlaceInOrderWithBothTexts)
{
    DocListing listing;
    // Sections: F, B, X, Y, I; a "#" line with text after it is a marker all the same.
    ASSERT_FALSE(listing.Read(Lines({"0012PUMP", "&", "0040MIXER", "/", "3DOOR", "# end of bits", "0031LOW",
                                     "0032FIRST", "&", "0003XIN", "&", "0004YOUT", "&", "0005IIN", "&", "0006LOST"}),
                              0));
    // The second read, file index 1, gives its texts to the places of the same section and
    // address. "0040   " leaves B0040 a description of three blanks, and "0004Output" after two
    // "&" lands on Y0004.
    ASSERT_FALSE(listing.Read(Lines({"0012Pump motor", "&", "/", "5Lamp test", "#", "0040   ", "&", "&", "0004Output"}), 1));
    // Within a section the places come by address, so B0032 stands before B0040 though it was read
    // after it. B0031 is not listed, and neither is LOST, in the section past I.
    EXPECT_EQ(Listed(listing), (QStringList{"F0012|PUMP|Pump motor", "B0032|FIRST|", "B0040|MIXER|   ",
                                            "B0040.3|DOOR|", "X0003|XIN|", "Y0004|YOUT|Output",
                                            "I0005|IIN|"}));
}

TEST(DocListingTest, TheFirstBytesAreNeverListedAndBlankNamesAreNot)
{
    DocListing listing;
    // A name under byte 32 in section B is not listed, and neither is a name made only of blanks.
    ASSERT_FALSE(listing.Read(Lines({"&", "0000ZERO", "0031LAST_LOW", "0032   ", "0040VALVE"}), 0));
    // "0040" alone adds no text, yet its bit 5 is listed with a description and no name: a text in
    // either file is enough for a place.
    ASSERT_FALSE(listing.Read(Lines({"&", "0040", "/", "5Only described"}), 1));
    EXPECT_EQ(Listed(listing), (QStringList{"B0040|VALVE|", "B0040.5||Only described"}));
}

TEST(DocListingTest, BadLinesStopTheRead)
{
    // Number 5 comes from lines that are empty or too short, and number 9 from values out of their
    // section's range. Each case's read must stop with its number.
    const struct {
        const char* name;
        QStringList lines;
        int number;
    } cases[] = {
        {"empty line", {"0012A", "", "0013B"}, 5},
        {"short line", {"0012A", "12", "0013B"}, 5},
        {"one character", {"0012A", "Q"}, 5},
        {"flag 992", {"0012A", "0992X"}, 9},
        {"byte 8176", {"0012A", "&", "8176X"}, 9},
        {"bit 9", {"0012A", "&", "0040V", "/", "9X"}, 9},
        {"negative", {"0012A", "-001"}, 9},
    };
    for (const auto& c : cases) {
        DocListing listing;
        // Read gives a value that tests false on success and otherwise carries the error's number.
        const auto error = listing.Read(Lines(c.lines), 0);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->number, c.number) << c.name;
    }
    // The same "/" and bit 9 that are refused under B0040 are read here after a flag, and the bit
    // line's name lands on F0991 itself, with no bit suffix.
    DocListing flags;
    ASSERT_FALSE(flags.Read(Lines({"0991LAST", "/", "9BIT9"}), 0));  // flags have no bits to check
    EXPECT_EQ(Listed(flags), QStringList{"F0991|BIT9|"});
}

TEST(DocListingTest, BytesFromFilesAreKeptAsLatin1WithoutControls)
{
    DocListing listing;
    // The explicit length of 20 keeps the NUL inside the array. The NUL and bytes 1 and 2 are
    // dropped, 0xE9 stays as its Latin-1 letter, and the second line, left with no name, lists
    // nothing.
    ASSERT_FALSE(listing.Read(QByteArray("0012PU\0MP\xE9\r\n0013\x01\x02\r\n", 20), 0));
    EXPECT_EQ(Listed(listing), QStringList{QString::fromLatin1("F0012|PUMP\xE9|")});
}

// The window over files in a folder of its own.
class EditDocTest : public ::testing::Test {
protected:
    // Shows the viewer on `base` and returns its rows as "cell|cell|cell".
    QStringList Show(const QString& base)
    {
        // The callback is queued to run once the viewer is up modally. exec then blocks until the
        // callback clicks OK, so the headings and rows are read from the live dialog.
        frmEditDoc viewer(boxes);
        viewer.InitializeVar(base);
        QStringList rows;
        QStringList headings;
        NextModal<frmEditDoc>::Act([&](frmEditDoc* shown) {
            QTableWidget* grid = shown->fgEditDoc();
            for (int c = 0; c < grid->columnCount(); ++c)
                headings << grid->horizontalHeaderItem(c)->text();
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                // A cell with no item reads as empty, so a place without a description still gives
                // three cells.
                for (int c = 0; c < grid->columnCount(); ++c)
                    cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
                rows << cells.join(QLatin1Char('|'));
            }
            shown->cmdOk()->click();
        });
        viewer.exec();
        EXPECT_EQ(headings, (QStringList{"Variable", "NicName", "Description"}));
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Variable Documentation"));
        return rows;
    }

    TempInstall install;
    ScriptedBoxes boxes;
};

TEST_F(EditDocTest, ShowsEveryPlaceTheLastOneIncluded)
{
    // The name file is written in upper case and still found from the lower-case base "p". The
    // last place in the file is shown too.
    install.Write(QStringLiteral("P.NAM"), Lines({"0001F1", "&", "0100B100", "0101B101", "0102B102"}));
    const QStringList rows = Show(install.PathOf(QStringLiteral("p")));
    EXPECT_EQ(rows, (QStringList{"F0001|F1|", "B0100|B100|", "B0101|B101|", "B0102|B102|"}));
    EXPECT_TRUE(boxes.Boxes().empty());  // no Description file: no message
}

TEST_F(EditDocTest, ABadLineShowsTheBoxAndNoRows)
{
    // An empty line stops the read with error 5: the box is answered Ok and the grid stays empty.
    install.Write(QStringLiteral("p.nam"), Lines({"0001F1", "", "0002F2"}));
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_TRUE(Show(install.PathOf(QStringLiteral("p"))).isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("EditDoc DisplayData"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
}

TEST_F(EditDocTest, CancelClosesIt)
{
    frmEditDoc viewer(boxes);
    // A base with no files behind it opens a grid with no rows.
    viewer.InitializeVar(install.PathOf(QStringLiteral("none")));
    NextModal<frmEditDoc>::Act([](frmEditDoc* shown) { shown->cmdCancel()->click(); });
    EXPECT_EQ(viewer.exec(), QDialog::Rejected);
    EXPECT_EQ(viewer.fgEditDoc()->rowCount(), 0);
}

// Edit > Variable Documentation on a PLC program opens the viewer modally on ".nam" and ".doc" of
// the current folder: the main window never sets a base path.
class ChosenProgramRoutes : public Routes {
public:
    using Routes::Routes;
    // Hands the path the test puts in chosen to whatever asks the routes for a program file.
    QString SelectProgramFile() override { return chosen; }
    QString chosen;
};

TEST_F(EditDocTest, EditVariableDocumentationOpensTheViewerOnTheCurrentFolder)
{
    FakeClock clock;
    ScriptedPort port{clock};
    AppContext context{install.Folder(), clock, boxes, port};
    ScriptedServices services;
    services.Wire(context);
    ChosenProgramRoutes routes(context);
    frmMDIMain main(context, routes);
    routes.RegisterJobs();

    // The chosen program lies under p/, yet the rows come from ".NAM" and ".doc" at the root. The
    // root becomes the current folder only around the trigger, and the folder is restored after
    // it.
    install.Write(QStringLiteral("p/plc.kpf"), "D\r\n");
    install.Write(QStringLiteral(".NAM"), Lines({"0012PUMP"}));
    install.Write(QStringLiteral(".doc"), Lines({"0012Pump motor"}));
    routes.chosen = install.PathOf(QStringLiteral("p/plc.kpf"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(install.Root());

    QStringList rows;
    QWidget* parent = nullptr;
    NextModal<frmEditDoc>::Act([&](frmEditDoc* shown) {
        parent = shown->parentWidget();
        rows << shown->fgEditDoc()->item(0, 0)->text() + QLatin1Char('|') + shown->fgEditDoc()->item(0, 1)->text() +
                    QLatin1Char('|') + shown->fgEditDoc()->item(0, 2)->text();
        shown->cmdOk()->click();
    });
    QAction* item = main.Action(QStringLiteral("mnuEditVarDoc"));
    // The item is made visible and enabled by hand, so trigger reaches its handler whatever state
    // the menus are in.
    item->setVisible(true);
    item->setEnabled(true);
    item->trigger();
    QDir::setCurrent(before);

    EXPECT_EQ(rows, QStringList{"F0012|PUMP|Pump motor"});
    // The viewer's parent is the window that holds the MDI area.
    EXPECT_EQ(parent, main.MdiArea()->window());
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
