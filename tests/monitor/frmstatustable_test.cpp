// The status table window in the main window: opening and docking, activation and its menu items,
// the popup and the copy, its routes, its files and its program, and when its loop may read.
#include "link/boardtable.h"
#include "link/frmwaitdisplay.h"
#include "link/pollsuspension.h"
#include "monitor/frmstatustable.h"
#include "monitor/statusvalue.h"
#include "platform/twips.h"
#include "shell/routes.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/browserroutes.h"
#include "tests/support/layoutchecks.h"
#include "tests/support/pdffile.h"
#include "tests/support/pollfixture.h"
#include "tests/support/shellfixture.h"
#include "tests/support/smalldisk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Spins the event loop in 10 ms slices until done() holds or ms milliseconds pass. It never fails
// by itself, so each caller follows it with its own expectation, and a timeout shows up as that
// expectation failing.
template <typename Done>
void RunUntil(Done done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An image line: the bytes from the window's first address, in MarkHex, with a line end.
QByteArray ImageLine(const QList<int>& bytes)
{
    QString hex;
    // Writes each byte as two upper-case hex digits, 0x1F giving "1F", before HEX2MarkHEX turns
    // the whole string into the image line's form.
    for (int b : bytes)
        hex += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return BoardTable::HEX2MarkHEX(hex).toLatin1() + "\r\n";
}

// Runs the status table on BrowserRoutes, whose edge, folder and file fields let a test set what
// the browser reports. The jobs are registered in the constructor, before any test opens the
// window.
class StatusTableWindow : public ShellTest {
protected:
    StatusTableWindow() { wiring.RegisterJobs(); }

    // Shows the window through the routes and returns the routes' table. Table(), Cell() and the
    // typing helpers dereference that table, so each test calls Open first.
    frmStatusTable& Open()
    {
        wiring.ShowStatusTable();
        return *wiring.StatusTable();
    }
    frmStatusTable& Table() { return *wiring.StatusTable(); }
    QString Cell(int row, int col) { return Table().fgStatus().TextMatrix(row, col); }
    // Keys go to the grid widget, where the cell editing takes them as it would take a user's
    // typing.
    void Type(const QString& keys) { QTest::keyClicks(Table().fgStatusTable(), keys); }
    void Enter() { QTest::keyClick(Table().fgStatusTable(), Qt::Key_Return); }
    // Types an address into column 1 of a row and commits it.
    void TypeAddress(int row, const QString& address)
    {
        // Column 1 holds the addresses. Return commits the text, which the grid turns to upper
        // case before moving down a row.
        Table().fgStatus().SetCurrent(row, 1);
        Type(address);
        Enter();
    }
    bool ItemShown(const char* control) const { return shell.Action(QLatin1String(control))->isVisible(); }
    // The four status table items show and hide together; both helpers check all four, so a
    // half-shown menu fails both.
    bool StatusTableItemsShown() const
    {
        return ItemShown("mnuFilePrintStatusTable") && ItemShown("mnuStatusTable") && ItemShown("mnuEditCopy")
            && ItemShown("mnuEditSep1");
    }
    bool StatusTableItemsHidden() const
    {
        return !ItemShown("mnuFilePrintStatusTable") && !ItemShown("mnuStatusTable") && !ItemShown("mnuEditCopy")
            && !ItemShown("mnuEditSep1");
    }
    // Calls the main window's handler for a popup item by its index, as a menu choice would. As
    // the tests use them, 0 copies, 4 chooses a program, 6 opens, 7 starts a new table, 9 saves
    // and 10 saves as.
    void Item(int index) { shell.mnuStatusTableItem_Click(index); }
    QString Caption() { return Table().fraStatus()->title(); }
    QString Path(const QString& relative) const { return install.PathOf(relative); }

    // Members are built in their order and the main window takes these routes at construction, so
    // wiring has to come first.
    BrowserRoutes wiring{context};
    frmMDIMain shell{context, wiring};
};

TEST_F(StatusTableWindow, OpensDockedBesideTheBrowserWithANewTable)
{
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    // The routes report the browser's edge at 120 pixels. The table docks to the right of it, with
    // the viewport's full height and the rest of its width.
    wiring.edge = 120;
    frmStatusTable& table = Open();

    QMdiSubWindow* sub = table.SubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(shell.MdiArea()->subWindowList().contains(sub));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Status Table:"));
    EXPECT_EQ(shell.ActiveChildName(), QStringLiteral("frmStatusTable"));
    const QSize inner = shell.MdiArea()->viewport()->size();
    EXPECT_EQ(sub->geometry(), QRect(120, 0, inner.width() - 120, inner.height()));
    EXPECT_TRUE(wiring.StatusTableVisible());

    GridModel& grid = table.fgStatus();
    // Sixty rows: two heading rows, 57 address rows and the marker row 59 with "*". The cursor
    // starts on the first address cell.
    EXPECT_EQ(grid.Rows(), 60);
    EXPECT_EQ(grid.TextMatrix(59, 0), QStringLiteral("*"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("Address"));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // The first layout of a grid 7635 twips wide.
    EXPECT_EQ(grid.ColWidth(0), 1262);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid.ColWidth(c), 1225) << c;
    // Fifteen boards are in the list, starting on "(none)", whose board code is 0. The three view
    // switches stay disabled until a program is chosen.
    EXPECT_EQ(table.cboTargetBoard()->count(), 15);
    EXPECT_EQ(table.cboTargetBoard()->currentText(), QStringLiteral("(none)"));
    EXPECT_EQ(table.Flags().mBoardCode, 0);
    for (QCheckBox* view : {table.chkViewNicNames(), table.chkViewDescriptions(), table.chkViewOffline()}) {
        EXPECT_FALSE(view->isEnabled());
        EXPECT_FALSE(view->isChecked());
    }

    // While active, the table sets gActiveChild to 1, shows its menu items and runs its read loop.
    EXPECT_EQ(context.gActiveChild, 1);
    EXPECT_TRUE(StatusTableItemsShown());
    EXPECT_TRUE(table.Loop().Running());

    // The main window's resize docks it again.
    wiring.edge = 0;
    // With the edge at 0 and the main window grown, StatusTableResize docks the table over the
    // whole new viewport. processEvents runs first so the MDI area takes its new size.
    shell.resize(shell.width() + 40, shell.height() + 30);
    QCoreApplication::processEvents();
    wiring.StatusTableResize();
    const QSize wider = shell.MdiArea()->viewport()->size();
    EXPECT_EQ(sub->geometry(), QRect(0, 0, wider.width(), wider.height()));
}

TEST_F(StatusTableWindow, ItsMenuItemsGoWithTheActivationAndItsLoopWithTheWindow)
{
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    frmStatusTable& table = Open();
    ASSERT_TRUE(table.Loop().Running());

    // A window without a loop of its own takes the activation: the items go, the loop goes on.
    QMdiSubWindow* other = shell.MdiArea()->addSubWindow(new QWidget);
    other->show();
    shell.MdiArea()->setActiveSubWindow(other);
    EXPECT_TRUE(StatusTableItemsHidden());
    // The loop keeps reading while another window is active; the step count must pass steps + 2 to
    // show it going on.
    EXPECT_TRUE(table.Loop().Reading());
    const int steps = table.Loop().Steps();
    RunUntil([&] { return table.Loop().Steps() > steps + 2; });
    EXPECT_GT(table.Loop().Steps(), steps + 2);
    EXPECT_TRUE(wiring.StatusTableVisible());

    shell.MdiArea()->setActiveSubWindow(table.SubWindow());
    EXPECT_TRUE(StatusTableItemsShown());
    EXPECT_TRUE(table.Loop().Running());
    EXPECT_EQ(context.gActiveChild, 1);

    // An address is typed before the close, so the reopened table can be seen to start empty.
    TypeAddress(2, QStringLiteral("b100"));
    table.SubWindow()->close();
    EXPECT_FALSE(wiring.StatusTableVisible());
    EXPECT_FALSE(table.Loop().Running());
    EXPECT_TRUE(StatusTableItemsHidden());
    // Closing only hides: the sub-window stays in the MDI area, which is how the same table object
    // comes back below.
    EXPECT_TRUE(shell.MdiArea()->subWindowList().contains(table.SubWindow()));

    // Opened again from the Tools menu: a new empty table in the same window.
    shell.Action(QStringLiteral("mnuToolsStatusTable"))->trigger();
    EXPECT_EQ(wiring.StatusTable(), &table);
    EXPECT_TRUE(wiring.StatusTableVisible());
    // The address typed before the close is gone, and the table again has its 60 rows.
    EXPECT_EQ(Cell(2, 1), QString());
    EXPECT_EQ(table.fgStatus().Rows(), 60);
    EXPECT_TRUE(table.Loop().Running());
    EXPECT_TRUE(StatusTableItemsShown());
}

TEST_F(StatusTableWindow, TheBoardListGivesTheBoardCode)
{
    frmStatusTable& table = Open();
    const struct {
        const char* model;
        int code;
    } cases[] = {{"K7381", 56}, {"R6933", 68}, {"K7363", 49}, {"(none)", 0}};
    // Each model, picked by its text, sets the flags' board code; "(none)" brings it back to 0.
    for (const auto& c : cases) {
        table.cboTargetBoard()->setCurrentIndex(table.cboTargetBoard()->findText(QLatin1String(c.model)));
        EXPECT_EQ(table.Flags().mBoardCode, c.code) << c.model;
    }
}

TEST_F(StatusTableWindow, KeysTypedIntoTheGridReachItsEditing)
{
    Open();
    Type(QStringLiteral("b100"));
    // Typed text shows as it is until Return, which upper-cases it and moves the cursor to row 3.
    EXPECT_EQ(Cell(2, 1), QStringLiteral("b100"));
    Enter();
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B100"));
    EXPECT_EQ(Table().fgStatus().Row(), 3);

    Table().fgStatus().SetCurrent(2, 1);
    Type(QStringLiteral("w4"));
    // Escape drops the edit, and the committed "B100" stays.
    QTest::keyClick(Table().fgStatusTable(), Qt::Key_Escape);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B100"));

    // X is no key of board "(none)", and is one of K7363's.
    Table().fgStatus().SetCurrent(3, 1);
    // On "(none)" the "x" is refused and only "1" reaches the cell. Once list index 1 is chosen,
    // the same keys stay as typed.
    Type(QStringLiteral("x1"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("1"));
    QTest::keyClick(Table().fgStatusTable(), Qt::Key_Escape);
    Table().cboTargetBoard()->setCurrentIndex(1);
    Type(QStringLiteral("x1"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("x1"));
}

TEST_F(StatusTableWindow, ARightClickPopsUpTheStatusTableMenuWithCopy)
{
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    frmStatusTable& table = Open();
    QMenu* menu = shell.Menu(QStringLiteral("mnuStatusTable"));
    QWidget* cells = table.fgStatusTable()->viewport();

    // A left click leaves the popup and its items hidden; a right click on the same cell shows
    // both.
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(ItemShown("mnuStatusTableItem(0)"));

    QTest::mouseClick(cells, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(ItemShown("mnuStatusTableItem(0)"));
    EXPECT_TRUE(ItemShown("mnuStatusTableItem(1)"));
    menu->hide();

    // The chosen item hides them again.
    shell.Action(QStringLiteral("mnuStatusTableItem(0)"))->trigger();
    // Choosing an item hides the popup's items again, even when it comes through trigger and not
    // from the open menu.
    EXPECT_FALSE(ItemShown("mnuStatusTableItem(0)"));
    EXPECT_FALSE(ItemShown("mnuStatusTableItem(1)"));
}

TEST_F(StatusTableWindow, CopyPutsTheSelectedCellsOnTheClipboard)
{
    frmStatusTable& table = Open();
    GridModel& grid = table.fgStatus();
    grid.SetTextMatrix(2, 1, QStringLiteral("B100"));
    grid.SetTextMatrix(2, 2, QStringLiteral("200"));
    grid.SetTextMatrix(3, 1, QStringLiteral("W2"));
    grid.SetTextMatrix(3, 2, QStringLiteral("4660"));
    // Selected upwards: the same cells.
    grid.SetCurrent(3, 2);
    // The current cell (3,2) and the selection end (2,1) span the same rectangle as a downward
    // selection. The copy joins cells with tabs and rows with CRLF, with no line end after the
    // last row.
    grid.SetSelectionEnd(2, 1);

    Item(0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("B100\t200\r\nW2\t4660"));
    QGuiApplication::clipboard()->clear();
    // Edit > Copy, tried on a cleared clipboard, gives the same text as popup item 0.
    shell.Action(QStringLiteral("mnuEditCopy"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("B100\t200\r\nW2\t4660"));
}

TEST_F(StatusTableWindow, TheStatusTableItemsReachTheirCommands)
{
    Open();
    const struct {
        int index;
        ScriptedFileDialogs::Kind kind;
        const char* filter;
    } cases[] = {
        {4, ScriptedFileDialogs::Kind::Open, "Tavlin Files(*.kpf)"},
        {6, ScriptedFileDialogs::Kind::Open, "Status Table Files(*.tbl)"},
        {9, ScriptedFileDialogs::Kind::Save, "Status Table Files(*.tbl)"},  // a table without a file
        {10, ScriptedFileDialogs::Kind::Save, "Status Table Files(*.tbl)"},
    };
    for (const auto& c : cases) {
        // Cancel is queued for each case, so each item only opens its dialog, whose kind and
        // filter are then read.
        services.fileDialogs.Cancel();
        Item(c.index);
        ASSERT_FALSE(services.fileDialogs.Dialogs().empty()) << c.index;
        EXPECT_EQ(services.fileDialogs.Last().kind, c.kind) << c.index;
        EXPECT_EQ(services.fileDialogs.Last().request.filter, QLatin1String(c.filter)) << c.index;
    }
    // Four items gave four dialogs, so no item opened a second one.
    EXPECT_EQ(services.fileDialogs.Dialogs().size(), 4u);

    TypeAddress(2, QStringLiteral("b100"));
    TypeAddress(3, QStringLiteral("b101"));
    // StatusTableCurrentAddress follows the grid's current row. After New is answered No, it is
    // empty along with the table.
    Table().fgStatus().SetCurrent(3, 1);
    EXPECT_EQ(wiring.StatusTableCurrentAddress(), QStringLiteral("B101"));
    // No to the save question drops the typed rows without any dialog.
    boxes.Answer(BoxAnswer::No);
    Item(7);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Save Changes to File?"));
    EXPECT_EQ(Cell(2, 1), QString());
    EXPECT_EQ(wiring.StatusTableCurrentAddress(), QString());
}

TEST_F(StatusTableWindow, SavedAndOpenedAgainTheTableIsTheSame)
{
    frmStatusTable& table = Open();
    QDir().mkpath(Path(QStringLiteral("Tables")));
    TypeAddress(2, QStringLiteral("b100"));
    table.fgStatus().SetTextMatrix(3, 1, QStringLiteral("W2"));

    // Saved without a file: Save As, with the extension added to the name typed.
    services.fileDialogs.Choose(Path(QStringLiteral("Tables/Press")));
    Item(9);
    // First the board code padded with spaces, then column 1 of every row from 2 through the
    // marker row: 60 − 2 = 58 lines, two addresses and 56 empty ones.
    EXPECT_EQ(install.Read(QStringLiteral("Tables/Press.tbl")),
              QByteArray(" 0 \r\nB100\r\nW2\r\n") + QByteArray("\r\n").repeated(56));
    // The title is the file name without its folder and extension. The frame caption puts "&"
    // before "Status Table:".
    EXPECT_EQ(context.statusTable.gStatusTableTitle, QStringLiteral("Press"));
    EXPECT_EQ(Caption(), QStringLiteral("&Status Table: Press"));
    EXPECT_FALSE(table.Untitled());
    // Once saved, SaveChangesResult is 0: nothing is left to ask about.
    EXPECT_EQ(table.SaveChangesResult(), 0);

    // A new table asks nothing; its Save As starts in the last file's folder.
    Item(7);
    EXPECT_EQ(Cell(2, 1), QString());
    EXPECT_TRUE(table.Untitled());
    EXPECT_EQ(Caption(), QStringLiteral("&Status Table:"));
    services.fileDialogs.Cancel();
    Item(10);
    // The dialog offers the last file's folder with "*.tbl" as the name, and after the cancel the
    // table stays untitled.
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("Tables/*.tbl")));
    EXPECT_TRUE(table.Untitled());

    services.fileDialogs.Choose(Path(QStringLiteral("Tables/Press.tbl")));
    Item(6);
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("Tables/Press.tbl")));
    // Opening runs as the wait window's LoadStatusTable job and rebuilds the 60 rows from the
    // file's 58 address lines.
    EXPECT_EQ(context.waitDisplay->WaitMode(), frmWaitDisplay::LoadStatusTable);
    EXPECT_EQ(table.fgStatus().Rows(), 60);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B100"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("W2"));
    EXPECT_EQ(Cell(59, 0), QStringLiteral("*"));
    // The saved code 0 brings back "(none)".
    EXPECT_EQ(table.cboTargetBoard()->currentText(), QStringLiteral("(none)"));
    EXPECT_EQ(Caption(), QStringLiteral("&Status Table: Press"));
    EXPECT_EQ(table.SaveChangesResult(), 0);

    // Saved again on its own file, with the board chosen since.
    table.cboTargetBoard()->setCurrentIndex(table.cboTargetBoard()->findText(QStringLiteral("K7381")));
    Item(9);
    // Saving a table that has a file writes without a dialog, with the newly chosen board's code
    // 56 on the first line.
    EXPECT_TRUE(install.Read(QStringLiteral("Tables/Press.tbl")).startsWith(" 56 \r\nB100\r\nW2\r\n"));
}

TEST_F(StatusTableWindow, OpenedFilesSetTheBoardAndTheRows)
{
    frmStatusTable& table = Open();
    // A code with no board in the list, such as 57 or one past 16 bits, shows "(none)". A code
    // without its leading space reads the same. NUL bytes are dropped, so "B1", NUL, "0" reads
    // "B10".
    const struct {
        const char* what;
        QByteArray bytes;
        const char* board;
        QStringList column;  // rows 2 to the marker row
    } cases[] = {
        {"K7381", " 56\r\nB100\r\n\r\n", "K7381", {"B100", ""}},
        {"code 57", " 57\r\nB100\r\n\r\n", "(none)", {"B100", ""}},
        {"no final empty line", "50\r\nB100\r\nW2", "K7368", {"B100", "W2"}},
        {"CR line ends", "68\rB1\rB2\r", "R6933", {"B1", "B2"}},
        {"past 16 bits and NUL bytes", QByteArray("99999\r\nB1\0" "0\r\n", 13), "(none)", {"B10"}},
    };
    for (const auto& c : cases) {
        install.Write(QStringLiteral("t.tbl"), c.bytes);
        services.fileDialogs.Choose(Path(QStringLiteral("t.tbl")));
        Item(6);
        EXPECT_EQ(table.cboTargetBoard()->currentText(), QLatin1String(c.board)) << c.what;
        QStringList column;
        // One row per line after the board line, the last of them being the marker row. "\r\n\r\n"
        // after B100 leaves the marker address empty, while a file ending in "W2" puts W2 there; a
        // final line end starts no new line.
        for (int r = 2; r < table.fgStatus().Rows(); ++r)
            column << Cell(r, 1);
        EXPECT_EQ(column, c.column) << c.what;
        // Whatever the marker row's address, column 0 keeps its "*", and a freshly opened table
        // has no changes to ask about.
        EXPECT_EQ(Cell(table.fgStatus().Rows() - 1, 0), QStringLiteral("*")) << c.what;
        EXPECT_EQ(table.SaveChangesResult(), 0) << c.what;
    }
}

TEST_F(StatusTableWindow, AFileOfTooManyItemsIsCutAtTheRowLimit)
{
    frmStatusTable& table = Open();
    QByteArray bytes = " 0\r\n";
    // 32800 lines, more than the table takes.
    for (int i = 0; i < 32800; ++i)
        bytes += "B" + QByteArray::number(i) + "\r\n";
    install.Write(QStringLiteral("long.tbl"), bytes);
    services.fileDialogs.Choose(Path(QStringLiteral("long.tbl")));
    boxes.Answer(BoxAnswer::Ok);
    Item(6);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File Error"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Maximum Row Limit Reached."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    // 32769 rows, 0 to 32768. Row r holds line r − 2, so row 32767 holds B32765, the marker row
    // 32768 still gets its "*", and the warning box comes once.
    EXPECT_EQ(table.fgStatus().Rows(), 32769);
    EXPECT_EQ(Cell(32767, 1), QStringLiteral("B32765"));
    EXPECT_EQ(Cell(32768, 0), QStringLiteral("*"));
}

TEST_F(StatusTableWindow, AFileThatCannotBeOpenedLeavesTheTableAndItsFile)
{
    frmStatusTable& table = Open();
    // A good file is opened first, with board code 49. Every failing open below must leave its
    // table, board, path and title as they were.
    install.Write(QStringLiteral("Good.tbl"), " 49 \r\nB100\r\n\r\n");
    services.fileDialogs.Choose(Path(QStringLiteral("Good.tbl")));
    Item(6);
    ASSERT_EQ(Cell(2, 1), QStringLiteral("B100"));
    install.Write(QStringLiteral("Empty.tbl"), "");
    // A folder named like a table file makes the read itself fail, which gives the OpenStatusTable
    // box with an error number.
    QDir().mkpath(Path(QStringLiteral("Folder.tbl")));

    const struct {
        const char* file;
        const char* title;
        const char* text;  // the beginning
    } cases[] = {
        {"Missing.tbl", "File Error", "Status Table File is Empty,\r\nFile Does Not Exist."},
        {"Empty.tbl", "File Error", "Status Table File is Empty."},
        {"Folder.tbl", "OpenStatusTable", "Error Number = "},
    };
    for (const auto& c : cases) {
        boxes.Answer(BoxAnswer::Ok);
        services.fileDialogs.Choose(Path(QLatin1String(c.file)));
        Item(6);
        EXPECT_EQ(boxes.Last().title, QLatin1String(c.title)) << c.file;
        EXPECT_TRUE(boxes.Last().text.startsWith(QLatin1String(c.text))) << c.file;
        if (QLatin1String(c.title) == QLatin1String("OpenStatusTable")) {
            // The read error names the file it could not read.
            EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral(": ") + Path(QLatin1String(c.file))))
                << boxes.Last().text.toStdString();
        }
        // Each failure keeps the cells, the board K7363 from code 49, and the path and title of
        // Good.tbl.
        EXPECT_EQ(Cell(2, 1), QStringLiteral("B100")) << c.file;
        EXPECT_EQ(table.cboTargetBoard()->currentText(), QStringLiteral("K7363")) << c.file;
        EXPECT_EQ(table.TablePath(), Path(QStringLiteral("Good.tbl"))) << c.file;
        EXPECT_EQ(context.statusTable.gStatusTableTitle, QStringLiteral("Good")) << c.file;
        EXPECT_FALSE(table.Untitled()) << c.file;
        EXPECT_EQ(Caption(), QStringLiteral("&Status Table: Good")) << c.file;
    }

    // Saving goes on to the file that was open.
    TypeAddress(3, QStringLiteral("b101"));
    // Save goes to Good.tbl without a dialog, and Empty.tbl is left with no bytes.
    Item(9);
    EXPECT_TRUE(install.Read(QStringLiteral("Good.tbl")).startsWith(" 49 \r\nB100\r\nB101\r\n"));
    EXPECT_EQ(install.Read(QStringLiteral("Empty.tbl")), QByteArray());
}

TEST_F(StatusTableWindow, ACancelledOpenShowsTheTitleAndForgetsTheProgram)
{
    frmStatusTable& table = Open();
    // A title and a program are set by hand before the cancelled Open.
    context.statusTable.gStatusTableTitle = QStringLiteral("Press");
    table.gKpfFile = QStringLiteral("/p/Press.kpf");
    services.fileDialogs.Cancel();
    Item(6);
    // A cancelled Open still writes the title into the caption. It clears the program both in the
    // table and as the routes report it.
    EXPECT_EQ(Caption(), QStringLiteral("&Status Table: Press"));
    EXPECT_EQ(table.gKpfFile, QString());
    EXPECT_EQ(wiring.StatusTableProgramFile(), QString());
}

TEST_F(StatusTableWindow, TheSaveQuestionBeforeATableIsReplaced)
{
    frmStatusTable& table = Open();
    TypeAddress(2, QStringLiteral("b100"));

    // Cancel keeps the table: the box is a YesNoCancel question and B100 stays.
    boxes.Answer(BoxAnswer::Cancel);
    Item(7);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Status Table"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Save Changes to File?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Question);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B100"));

    boxes.Answer(BoxAnswer::Cancel);
    Item(6);  // no file dialog after a cancel
    EXPECT_TRUE(services.fileDialogs.Dialogs().empty());

    // Yes saves through Save As to Kept.tbl, then starts the new, untitled table.
    boxes.Answer(BoxAnswer::Yes);
    services.fileDialogs.Choose(Path(QStringLiteral("Kept.tbl")));
    Item(7);
    EXPECT_TRUE(install.Read(QStringLiteral("Kept.tbl")).startsWith(" 0 \r\nB100\r\n"));
    EXPECT_EQ(Cell(2, 1), QString());
    EXPECT_TRUE(table.Untitled());

    TypeAddress(2, QStringLiteral("b101"));
    // No starts the new table without writing, so Kept.tbl keeps the first save.
    boxes.Answer(BoxAnswer::No);
    Item(7);
    EXPECT_EQ(Cell(2, 1), QString());
    EXPECT_TRUE(install.Read(QStringLiteral("Kept.tbl")).startsWith(" 0 \r\nB100\r\n"));

    // Yes, but the save does not happen: the table stays, as after Cancel.
    TypeAddress(2, QStringLiteral("b102"));
    boxes.Answer(BoxAnswer::Yes);
    services.fileDialogs.Cancel();  // its Save As
    Item(7);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B102"));
    EXPECT_TRUE(table.Untitled());

    // "plain" is a file, so "plain/t.tbl" cannot be created and the save fails with its box.
    install.Write(QStringLiteral("plain"), "x");
    const std::size_t dialogs = services.fileDialogs.Dialogs().size();
    // Two answers are queued in order: Yes to the save question, then Ok to the SaveStatusTable
    // box.
    boxes.Answer(BoxAnswer::Yes);
    services.fileDialogs.Choose(Path(QStringLiteral("plain/t.tbl")));  // its write fails
    boxes.Answer(BoxAnswer::Ok);
    Item(6);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SaveStatusTable"));
    // Only the Save As dialog was shown. After the failed save, the Open stops before its own
    // dialog and the table keeps B102.
    EXPECT_EQ(services.fileDialogs.Dialogs().size(), dialogs + 1);  // no file is asked to open
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B102"));
}

TEST_F(StatusTableWindow, ALoadCancelledHalfwayLeavesTheTableWithoutItsFile)
{
    frmStatusTable& table = Open();
    // 200 addresses, B100 to B299, after code 68: enough for the wait window's job to be caught
    // partway through.
    QByteArray bytes = " 68\r\n";
    for (int i = 0; i < 200; ++i)
        bytes += "B" + QByteArray::number(100 + i) + "\r\n";
    install.Write(QStringLiteral("Long.tbl"), bytes);

    frmWaitDisplay& w = *context.waitDisplay;
    long cancelledAt = -1;
    QTimer watch;
    // An interval of 0 fires the timer on each turn of the event loop. Once the job has done three
    // steps, the handler records where it is and clicks Cancel once.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (cancelledAt >= 0 || !w.JobRunning() || w.mProgress < 3)
            return;
        cancelledAt = w.mProgress;
        w.cmdCancel->click();
    });
    watch.start(0);
    services.fileDialogs.Choose(Path(QStringLiteral("Long.tbl")));
    Item(6);
    watch.stop();
    // The cancel comes after step 3 and before the last. The rows read so far stay, starting with
    // B100 in row 2, while row 200, which a whole read fills with B298, is empty.
    ASSERT_GE(cancelledAt, 3);
    ASSERT_LT(cancelledAt, 199);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B100"));
    EXPECT_EQ(Cell(200, 1), QString());
    // A load stopped partway keeps no file: the table is untitled and has the bare caption.
    EXPECT_TRUE(table.Untitled());
    EXPECT_EQ(Caption(), QStringLiteral("&Status Table:"));

    // Save asks for a name, in the file's folder; the file keeps every row.
    services.fileDialogs.Cancel();
    Item(9);
    // Save then asks for a name in Long.tbl's folder, and the cancel leaves that file unchanged
    // byte for byte.
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("*.tbl")));
    EXPECT_EQ(install.Read(QStringLiteral("Long.tbl")), bytes);
}

TEST_F(StatusTableWindow, AFailedSaveShowsItsBoxAndTheChangeStays)
{
    Open();
    // "plain" is a file, so nothing can be written beneath it.
    install.Write(QStringLiteral("plain"), "x");
    TypeAddress(2, QStringLiteral("b100"));
    services.fileDialogs.Choose(Path(QStringLiteral("plain/t.tbl")));
    boxes.Answer(BoxAnswer::Ok);
    Item(10);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SaveStatusTable"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    // The box names the file that was not written.
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral(": ") + Path(QStringLiteral("plain/t.tbl"))))
        << boxes.Last().text.toStdString();
    EXPECT_FALSE(boxes.Last().text.contains(QStringLiteral("kept")));  // no file stood there
    EXPECT_EQ(install.Read(QStringLiteral("plain")), QByteArray("x"));

    // An old file the save could not replace: kept, and the box says so.
    install.Write(QStringLiteral("Old.tbl"), " 0 \r\nB7\r\n\r\n");
    services.fileDialogs.Choose(Path(QStringLiteral("Old.tbl")));
    boxes.Answer(BoxAnswer::Ok);
    {
        // While the SmallDisk scope lives, the save cannot replace Old.tbl. The box adds that the
        // old file was kept, and its bytes are unchanged.
        const SmallDisk::Scope disk(8);
        Item(10);
    }
    EXPECT_EQ(boxes.Last().title, QStringLiteral("SaveStatusTable"));
    EXPECT_TRUE(boxes.Last().text.endsWith(QStringLiteral(": ") + Path(QStringLiteral("Old.tbl"))
                                           + QStringLiteral("\r\n\r\nThe old file was kept.")))
        << boxes.Last().text.toStdString();
    EXPECT_EQ(install.Read(QStringLiteral("Old.tbl")), QByteArray(" 0 \r\nB7\r\n\r\n"));
    // Not saved: a new table still asks.
    boxes.Answer(BoxAnswer::Cancel);
    Item(7);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Save Changes to File?"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("B100"));
}

TEST_F(StatusTableWindow, ChoosingAProgramTakesItsBoardOrRefusesIt)
{
    frmStatusTable& table = Open();
    install.Write(QStringLiteral("p/Empty.kpf"), "");
    // Name files without names: choosing the program reads them and says nothing.
    install.Write(QStringLiteral("p/Press.nam"), "");
    install.Write(QStringLiteral("p/Press.doc"), "");
    // Known board codes set the list. Refused and unrecognised codes set "(none)" and show their
    // box. A program file that is empty or absent leaves the list where it was and says the board
    // could not be determined.
    const struct {
        const char* what;
        QByteArray project;  // null: no project file
        const char* board;   // the board list afterwards
        const char* title;   // the box, if any
        const char* text;
        bool offlineEnabled;
    } cases[] = {
        {"R6933", "D\r\n", "R6933", nullptr, nullptr, true},
        {"K7381", "8,x\r\n", "K7381", nullptr, nullptr, true},
        {"R6386(PLS)", "C\r\n", "(none)", "Target Board Error",
         "Unable to View NicNames or Data for Target Board R6386(PLS).", false},
        {"K7316", "7\r\n", "(none)", "Target Board Error", "Unable to View NicNames or Data for Target Board K7316.",
         false},
        {"unknown code", "9\r\n", "(none)", "Target Board Error", "Inappropriate or Unrecognized Target Board Type.",
         false},
        {"binary", QByteArray("\0\xff\r\n", 4), "(none)", "Target Board Error",
         "Inappropriate or Unrecognized Target Board Type.", false},
        {"empty first field", ",D\r\n", "(none)", "Target Board Error", "Inappropriate or Unrecognized Target Board Type.",
         false},
        {"empty file", QByteArray(""), "K7368", "File Error", "Unable to Determine Target Board.", false},
        {"no file", QByteArray(), "K7368", "File Error", "Unable to Determine Target Board,\r\nFile Does Not Exist.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from K7368, so a case that leaves the list alone shows K7368
        // afterwards.
        table.cboTargetBoard()->setCurrentIndex(table.cboTargetBoard()->findText(QStringLiteral("K7368")));
        // The file is removed first, so the "no file" case does not find one left by the case
        // before.
        QFile::remove(Path(QStringLiteral("p/Press.kpf")));
        if (!c.project.isNull())
            install.Write(QStringLiteral("p/Press.kpf"), c.project);
        services.fileDialogs.Choose(Path(QStringLiteral("p/Press.kpf")));
        // Ok is queued only when a box is due. Clear then empties the log of shown boxes, so the
        // count below is this case's alone.
        if (c.title)
            boxes.Answer(BoxAnswer::Ok);
        boxes.Clear();
        Item(4);
        if (c.title) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QLatin1String(c.title));
            EXPECT_EQ(boxes.Last().text, QLatin1String(c.text));
            EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        EXPECT_EQ(table.cboTargetBoard()->currentText(), QLatin1String(c.board));
        // In every case the flags' board code is the code of the list's current entry, however the
        // list got there.
        EXPECT_EQ(table.Flags().mBoardCode, BoardTable::MonitorBoards()[table.cboTargetBoard()->currentIndex()].code);
        EXPECT_EQ(table.chkViewOffline()->isEnabled(), c.offlineEnabled);
        EXPECT_FALSE(table.chkViewOffline()->isChecked());
        // The program path is kept even when its board is refused or cannot be read.
        EXPECT_EQ(table.gKpfFile, Path(QStringLiteral("p/Press.kpf")));
    }
    EXPECT_EQ(table.fraProgram()->title(), QStringLiteral("Program:"));  // the last had no file to read

    // Cancelled: the switches stay disabled and the table has no program.
    install.Write(QStringLiteral("p/Press.kpf"), "D\r\n");
    services.fileDialogs.Choose(Path(QStringLiteral("p/Press.kpf")));
    Item(4);
    // A readable program names the frame. A cancelled choice then takes away the name, the program
    // and the offline switch.
    EXPECT_EQ(table.fraProgram()->title(), QStringLiteral("Program: Press"));
    ASSERT_TRUE(table.chkViewOffline()->isEnabled());
    services.fileDialogs.Cancel();
    Item(4);
    EXPECT_FALSE(table.chkViewOffline()->isEnabled());
    EXPECT_EQ(table.fraProgram()->title(), QStringLiteral("Program:"));
    EXPECT_EQ(table.gKpfFile, QString());
}

TEST_F(StatusTableWindow, TheProgramDialogStartsAtTheBrowsersProgram)
{
    Open();
    install.Write(QStringLiteral("p/plc.kpf"), "D\r\n");
    // The browser reports folder p and file plc.kpf, so the dialog starts on that file in that
    // folder.
    wiring.folder = Path(QStringLiteral("p"));
    wiring.file = QStringLiteral("plc.kpf");
    services.fileDialogs.Cancel();
    Item(4);
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, Path(QStringLiteral("p/plc.kpf")));
    EXPECT_EQ(services.fileDialogs.Last().request.folder, Path(QStringLiteral("p")));

    // With no file reported, the dialog has no name and starts at the install root, not in the
    // browser's folder.
    wiring.file.clear();
    services.fileDialogs.Cancel();
    Item(4);
    EXPECT_EQ(services.fileDialogs.Last().request.fileName, QString());
    EXPECT_EQ(services.fileDialogs.Last().request.folder, install.Root());
}

TEST_F(StatusTableWindow, TheOfflineViewShowsTheProgramsImageFoundWhateverItsCase)
{
    frmStatusTable& table = Open();
    // The program file, the image and the name files each differ in case, and each is still found
    // from Press.KPF.
    install.Write(QStringLiteral("p/Press.KPF"), "D\r\n");
    // A 42-byte image, all zero except byte 41, which is 0x1F.
    QList<int> image(42, 0);
    image[41] = 0x1F;
    install.Write(QStringLiteral("p/PRESS.LDT"), ImageLine(image));
    install.Write(QStringLiteral("p/press.nam"), "");
    install.Write(QStringLiteral("p/PRESS.DOC"), "");
    services.fileDialogs.Choose(Path(QStringLiteral("p/Press.KPF")));
    Item(4);
    EXPECT_EQ(table.gKpfFile, Path(QStringLiteral("p/Press.KPF")));
    EXPECT_EQ(table.LdtFile(), Path(QStringLiteral("p/PRESS.LDT")));
    // The "D" program gives board 68, the code the list gives R6933.
    EXPECT_EQ(table.ProgramBoard(), 68);

    table.fgStatus().SetTextMatrix(2, 1, QStringLiteral("B41"));
    table.fgStatus().SetTextMatrix(3, 1, QStringLiteral("W40"));
    table.chkViewOffline()->setChecked(true);
    // Byte 41 alone reads 31, "1F" and 00011111. Word 40 takes byte 40 as its low byte and byte 41
    // as its high byte: 0x1F × 256 = 7936.
    RunUntil([&] { return Cell(3, 2) == QStringLiteral("7936"); });
    EXPECT_EQ(Cell(2, 2), QStringLiteral("31"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("1F"));
    EXPECT_EQ(Cell(2, 5), QStringLiteral("00011111"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("7936"));

    // Another program whose image is empty: its box, then off and disabled, as with no image.
    install.Write(QStringLiteral("p/Other.kpf"), "D\r\n");
    // An empty image file gives the "Unable to Open Data File." box and leaves the switch off and
    // disabled, yet the program is still taken.
    install.Write(QStringLiteral("p/Other.ldt"), "");
    install.Write(QStringLiteral("p/Other.nam"), "");
    install.Write(QStringLiteral("p/Other.doc"), "");
    services.fileDialogs.Choose(Path(QStringLiteral("p/Other.kpf")));
    boxes.Answer(BoxAnswer::Ok);
    Item(4);
    EXPECT_EQ(table.fraProgram()->title(), QStringLiteral("Program: Other"));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File Open Error"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Open Data File."));
    EXPECT_FALSE(table.chkViewOffline()->isChecked());
    EXPECT_FALSE(table.chkViewOffline()->isEnabled());
    // Choosing Press again enables the switch.
    services.fileDialogs.Choose(Path(QStringLiteral("p/Press.KPF")));
    Item(4);
    ASSERT_TRUE(table.chkViewOffline()->isEnabled());

    // The image gone, the switch turned on again: its box, then off and disabled.
    table.chkViewOffline()->setChecked(false);
    // Turning the switch on with the image deleted gives the "File Does Not Exist" box and the
    // same off and disabled switch.
    QFile::remove(Path(QStringLiteral("p/PRESS.LDT")));
    boxes.Answer(BoxAnswer::Ok);
    table.chkViewOffline()->setChecked(true);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("File Open Error"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Unable to Open Data File,\r\nFile Does Not Exist."));
    EXPECT_FALSE(table.chkViewOffline()->isChecked());
    EXPECT_FALSE(table.chkViewOffline()->isEnabled());
}

TEST_F(StatusTableWindow, PrintingSetsUpThePrinterThenRunsThePrintJob)
{
    Open();
    // The print goes to a PDF file. The first setup is cancelled, so no print job runs and the
    // wait window's mode stays 0.
    services.printer.PrintToPdf(Path(QStringLiteral("status.pdf")));
    services.printerSetup.Cancel();
    shell.Action(QStringLiteral("mnuFilePrintStatusTable"))->trigger();
    EXPECT_EQ(services.printerSetup.Shown(), 1);
    EXPECT_EQ(context.waitDisplay->WaitMode(), 0);

    // Accepted in landscape and started from the toolbar's Print: the setup shows again, the job
    // runs in the wait window, and the printer takes the chosen orientation.
    services.printerSetup.Accept(QPageLayout::Landscape);
    shell.Toolbar1_ButtonClick(4);  // the toolbar's Print with the status table active
    EXPECT_EQ(services.printerSetup.Shown(), 2);
    EXPECT_EQ(context.waitDisplay->WaitMode(), frmWaitDisplay::PrintStatusTable);
    EXPECT_EQ(services.printer.Orientation(), QPageLayout::Landscape);
}

TEST_F(StatusTableWindow, TheLoopSkipsItsStepsWhileThePollIsHeldOff)
{
    frmStatusTable& table = Open();
    // Waits for the loop's first step, so the counts below start from a running loop.
    RunUntil([&] { return table.Loop().Steps() > 0; });
    {
        // While hold lives, the poll is suspended: the loop's turns count as skipped and take no
        // step, and three skips are awaited.
        const PollSuspension hold(context.poll);
        const int steps = table.Loop().Steps();
        const int skipped = table.Loop().Skipped();
        RunUntil([&] { return table.Loop().Skipped() >= skipped + 3; });
        EXPECT_EQ(table.Loop().Steps(), steps);
        EXPECT_GE(table.Loop().Skipped(), skipped + 3);
    }
    // With the hold gone, the steps go on again.
    const int steps = table.Loop().Steps();
    RunUntil([&] { return table.Loop().Steps() > steps; });
    EXPECT_GT(table.Loop().Steps(), steps);
}

TEST_F(StatusTableWindow, TheLoopSkipsItsStepsWhileAnotherOperationHoldsTheLink)
{
    frmStatusTable& table = Open();
    // A row to read, and the link opened on-line, before the board stops answering.
    table.fgStatus().SetTextMatrix(2, 1, QStringLiteral("B100"));
    context.gRSComm.OpenRSComm(context.gMSComm);
    ASSERT_TRUE(context.gRSComm.OnlineMode);
    port.SetResponder([](int) { return std::vector<int>{}; });  // the board falls silent
    int stepsWhileOpen = -1;
    int skippedWhileOpen = 0;
    // Runs while the fault box is up. For 300 ms it counts the loop's steps and skips, then clears
    // itself so that later boxes do not run it again.
    boxes.WhileShown([&] {
        const int steps = table.Loop().Steps();
        const int skipped = table.Loop().Skipped();
        QTest::qWait(300);
        stepsWhileOpen = table.Loop().Steps() - steps;
        skippedWhileOpen = table.Loop().Skipped() - skipped;
        boxes.WhileShown({});
    });
    boxes.Answer(BoxAnswer::Cancel);
    context.gRSComm.FaultCode();  // the background poll's read, its box open
    EXPECT_EQ(stepsWhileOpen, 0);
    EXPECT_GT(skippedWhileOpen, 0);
    // The error ends the on-line period: the next pass takes the link off-line.
    RunUntil([&] { return !context.gRSComm.OnlineMode; });
    EXPECT_FALSE(context.gRSComm.OnlineMode);
    EXPECT_FALSE(shell.Action(QStringLiteral("mnuViewOnline"))->isChecked());
}

// The program's NicNames and Descriptions in the name column, and the printed table.
class StatusTableNames : public StatusTableWindow {
protected:
    // Tall enough for the name column's layout.
    void SetUp() override
    {
        // SetUp only sizes and shows the main window; each test still opens the table itself.
        shell.resize(1024, 768);
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    }
    // Joins the items with CRLF, ends the last one too, and gives them as Latin-1 bytes.
    static QByteArray Lines(const QStringList& items) { return items.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }
    // Name files of board R6933 (four-digit numbers); a null list writes no file.
    void WriteProgram(const QString& base, const QStringList& nam, const QStringList& doc)
    {
        // Each program file reads "D", board R6933. Each name file is removed first, so that a
        // file from an earlier call never stands in for an empty list.
        install.Write(QStringLiteral("p/%1.kpf").arg(base), "D\r\n");
        const std::pair<QString, QStringList> files[] = {{QStringLiteral("nam"), nam}, {QStringLiteral("doc"), doc}};
        for (const auto& [extension, items] : files) {
            const QString file = QStringLiteral("p/%1.%2").arg(base, extension);
            QFile::remove(Path(file));
            if (!items.isEmpty())
                install.Write(file, Lines(items));
        }
    }
    void WriteNames(const QString& base = QStringLiteral("Press"))
    {
        // NicNames and Descriptions for the same places, except FEEDER (B41), which has no
        // description: after the "#" the description file goes straight to "&".
        WriteProgram(
            base, {"0012PUMP_ON", "&", "0040VALVE", "/", "5LAMP", "#", "0041FEEDER", "&", "0003XIN", "&", "0010YOUT"},
            {"0012Pump running", "&", "0040Main valve", "/", "5Lamp on panel", "#", "&", "0003Input three", "&",
             "0010Output ten"});
    }
    void ChooseProgram(const QString& base = QStringLiteral("Press"))
    {
        services.fileDialogs.Choose(Path(QStringLiteral("p/%1.kpf").arg(base)));
        Item(4);
    }
    // Column 0 of every row from 2 through the marker row.
    QStringList NameColumn()
    {
        QStringList column;
        for (int r = 2; r < Table().fgStatus().Rows(); ++r)
            column << Cell(r, 0);
        return column;
    }
    // Prints the table through File > Print Status Table into a PDF file.
    PdfFile Print(const QString& name)
    {
        // The printer setup is accepted and the item triggered; the PDF file is read once the job
        // is done.
        const QString path = Path(name);
        services.printer.PrintToPdf(path);
        services.printerSetup.Accept();
        shell.Action(QStringLiteral("mnuFilePrintStatusTable"))->trigger();
        return PdfFile(path);
    }
    static double X(const PdfFile& pdf, const QString& word)
    {
        for (const PdfFile::Word& w : pdf.Words())
            if (w.text == word)
                return w.xMin;
        return -1;
    }
};

TEST_F(StatusTableNames, TheSwitchesShowTheProgramsNamesOneKindAtATime)
{
    frmStatusTable& table = Open();
    WriteNames();
    ChooseProgram();
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_TRUE(table.chkViewNicNames()->isEnabled());
    ASSERT_TRUE(table.chkViewDescriptions()->isEnabled());

    // "28H" is hex 28, which is 40. W40 and D40 take B40's names, I10 shares Y10's, B41 has a name
    // but no description, and B99 and bit 9 of B40 have neither.
    const struct {
        const char* address;
        const char* nicName;
        const char* description;
    } cases[] = {
        {"F12", "PUMP_ON", "Pump running"}, {"B40", "VALVE", "Main valve"}, {"B40.5", "LAMP", "Lamp on panel"},
        {"28H", "VALVE", "Main valve"},     {"W40", "VALVE", "Main valve"}, {"D40", "VALVE", "Main valve"},
        {"X3", "XIN", "Input three"},       {"Y10", "YOUT", "Output ten"},  {"I10", "YOUT", "Output ten"},
        {"B41", "FEEDER", ""},              {"B99", "", ""},                {"B40.9", "", ""},
    };
    int row = 2;
    for (const auto& c : cases)
        table.fgStatus().SetTextMatrix(row++, 1, QLatin1String(c.address));
    const int shortRow = row;  // an address too short to name keeps its name column
    table.fgStatus().SetTextMatrix(shortRow, 1, QStringLiteral("B"));
    table.fgStatus().SetTextMatrix(shortRow, 0, QStringLiteral("old"));
    const int last = table.fgStatus().Rows() - 1;
    EXPECT_EQ(Cell(2, 0), QString());  // nothing shown before a switch is on

    // The click runs as the wait window's RefreshNames job, and the label names what it refreshes.
    table.chkViewNicNames()->click();
    EXPECT_EQ(context.waitDisplay->WaitMode(), frmWaitDisplay::RefreshNames);
    EXPECT_EQ(context.waitDisplay->lblWaitDisplay->text(), QStringLiteral("Refreshing NicNames, Please Standby ..."));
    EXPECT_TRUE(context.statusTable.gShowNicNames);
    EXPECT_FALSE(context.statusTable.gShowDescriptions);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("NicNames"));
    row = 2;
    for (const auto& c : cases)
        EXPECT_EQ(Cell(row++, 0), QLatin1String(c.nicName)) << c.address;
    // "B" is too short to look up, so its old text stays; the marker row keeps its "*".
    EXPECT_EQ(Cell(shortRow, 0), QStringLiteral("old"));
    EXPECT_EQ(Cell(last, 0), QStringLiteral("*"));
    const int base = table.fgStatus().ColWidth(0);

    // The other switch takes over: never both.
    table.chkViewDescriptions()->click();
    EXPECT_FALSE(table.chkViewNicNames()->isChecked());
    EXPECT_TRUE(table.chkViewDescriptions()->isChecked());
    EXPECT_FALSE(context.statusTable.gShowNicNames);
    EXPECT_TRUE(context.statusTable.gShowDescriptions);
    EXPECT_EQ(context.waitDisplay->lblWaitDisplay->text(),
              QStringLiteral("Refreshing Descriptions, Please Standby ..."));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Descriptions"));
    row = 2;
    for (const auto& c : cases)
        EXPECT_EQ(Cell(row++, 0), QLatin1String(c.description)) << c.address;
    EXPECT_EQ(Cell(last, 0), QStringLiteral("*"));
    // With Descriptions the name column is twice its NicNames width; going back to NicNames
    // restores the base width.
    EXPECT_EQ(table.fgStatus().ColWidth(0), 2 * base);

    // An address typed in takes its name as it is committed.
    TypeAddress(shortRow + 1, QStringLiteral("b40"));
    EXPECT_EQ(Cell(shortRow + 1, 0), QStringLiteral("Main valve"));

    // Back to NicNames, then off: the column empties, the marker row keeps its "*".
    table.chkViewNicNames()->click();
    EXPECT_FALSE(table.chkViewDescriptions()->isChecked());
    EXPECT_TRUE(context.statusTable.gShowNicNames);
    EXPECT_FALSE(context.statusTable.gShowDescriptions);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("PUMP_ON"));
    EXPECT_EQ(table.fgStatus().ColWidth(0), base);
    // With both switches off the heading is one blank, every name cell except the marker's "*" is
    // emptied, and a newly typed address takes no name.
    table.chkViewNicNames()->click();
    EXPECT_FALSE(context.statusTable.ShowsNames());
    EXPECT_EQ(Cell(1, 0), QStringLiteral(" "));
    // last − 2 empty cells for rows 2 to last − 1, then the marker's "*".
    QStringList emptied(last - 2, QString());
    emptied << QStringLiteral("*");
    EXPECT_EQ(NameColumn(), emptied);
    TypeAddress(shortRow + 2, QStringLiteral("b40"));
    EXPECT_EQ(Cell(shortRow + 2, 1), QStringLiteral("B40"));
    EXPECT_EQ(Cell(shortRow + 2, 0), QString());
}

TEST_F(StatusTableNames, WithDescriptionsEveryColumnShowsItsWholeValue)
{
    frmStatusTable& table = Open();
    const QString description = QStringLiteral("Main hydraulic pump pressure setpoint on the operator side");
    // A single description, far longer than the name column's base width.
    WriteProgram(QStringLiteral("Press"), {"0040VALVE"}, {"&", "0040" + description});
    ChooseProgram();
    table.fgStatus().SetTextMatrix(2, 1, QStringLiteral("B40"));
    table.fgStatus().SetTextMatrix(3, 1, QStringLiteral("D40"));
    // Row 3 gets the widest value StatusValue gives, so every value column must fit its largest
    // text.
    StatusValue::Show(table.fgStatus(), 3, StatusValue::Widest());
    table.chkViewDescriptions()->click();
    ASSERT_EQ(Cell(2, 0), description);

    // The name column: the width the layout gives it, and at least its longest description.
    const QTableWidget* grid = table.fgStatusTable();
    const QHeaderView* names = grid->verticalHeader();
    // Twice the first layout's 1262 twips, and the header at least that many pixels wide.
    EXPECT_EQ(table.fgStatus().ColWidth(0), 2 * 1262);
    EXPECT_GE(names->width(), Twips::ToPixelsX(2 * 1262));
    for (const QString& text : {description, QStringLiteral("Descriptions")})
        EXPECT_GE(LayoutChecks::HeaderTextRoom(names, names->width()), LayoutChecks::HeaderTextNeed(names, text))
            << text.toStdString();
    // Each value column its largest value and its header, the binary ones included.
    for (int c = 1; c < 6; ++c) {
        const int column = c - 1;
        for (const QString& text : {Cell(3, c), Cell(0, c), Cell(1, c)}) {
            EXPECT_GE(LayoutChecks::CellTextRoom(grid, column), LayoutChecks::CellTextNeed(grid, text))
                << c << " " << text.toStdString();
            EXPECT_GE(LayoutChecks::HeaderTextRoom(grid->horizontalHeader(), grid->columnWidth(column)),
                      LayoutChecks::HeaderTextNeed(grid->horizontalHeader(), text))
                << c << " " << text.toStdString();
        }
    }
    // Every column in view, and the window's controls moved along where the grid grew.
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
    // The header fits inside the viewport, and the window's controls are neither misplaced nor out
    // of reach.
    const QStringList misplaced = LayoutChecks::Misplaced(&table);
    EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(LayoutChecks::OutOfReach(&table));

    // Off again: the name column back to the width the layout gives it.
    table.chkViewDescriptions()->click();
    // With Descriptions off, the header shrinks back to 1262 twips in pixels.
    EXPECT_EQ(names->width(), Twips::ToPixelsX(1262));
}

TEST_F(StatusTableNames, EachNameSwitchFollowsItsFileWhenAProgramIsChosen)
{
    frmStatusTable& table = Open();
    const QString fileError = QStringLiteral("File Error");
    const QString noNicNames = QStringLiteral("Unable to Open NicName File,\r\nFile Does Not Exist.");
    const QString noDescriptions = QStringLiteral("Unable to Open Descriptions File,\r\nFile Does Not Exist.");
    const QStringList doc = {"&", "0040Case valve"};
    // Each case reads a program that fails in its own way. A missing file disables its switch with
    // a File Error box. A NicName entry that is too short stops the load with error 5, keeping its
    // switch and disabling the Descriptions one.
    const struct {
        const char* what;
        QStringList nam;  // empty: no file
        QStringList doc;
        QStringList boxTexts;
        const char* boxTitle;
        bool nicNamesEnabled;
        bool descriptionsEnabled;
        const char* b40;  // the name column of row 2 (B40) afterwards
    } cases[] = {
        {"both files", {"&", "0040CASE"}, doc, {}, nullptr, true, true, "Case valve"},
        {"no Description file", {"&", "0040CASE"}, {}, {noDescriptions}, "File Error", true, false, ""},
        {"no NicName file", {}, doc, {noNicNames}, "File Error", false, true, "Case valve"},
        {"neither file", {}, {}, {noNicNames, noDescriptions}, "File Error", false, false, ""},
        {"a NicName entry too short", {"0012KEPT", "AB"}, doc,
         {"Error Number = 5\r\n\r\nInvalid procedure call or argument"}, "Load NicNames & Descriptions", true, false,
         ""},
    };
    table.fgStatus().SetTextMatrix(2, 1, QStringLiteral("B40"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Descriptions shown from a program that has all its names ...
        WriteNames();
        // Every case starts from Press with Descriptions shown, so the case's change is seen
        // against "Main valve".
        ChooseProgram();
        if (!table.chkViewDescriptions()->isChecked())
            table.chkViewDescriptions()->click();
        ASSERT_EQ(Cell(2, 0), QStringLiteral("Main valve"));

        // ... then the case's program.
        WriteProgram(QStringLiteral("Case"), c.nam, c.doc);
        // One Ok is queued per box the case expects, and then the log is emptied.
        for (qsizetype i = 0; i < c.boxTexts.size(); ++i)
            boxes.Answer(BoxAnswer::Ok);
        boxes.Clear();
        ChooseProgram(QStringLiteral("Case"));
        ASSERT_EQ(boxes.Boxes().size(), static_cast<size_t>(c.boxTexts.size()));
        for (qsizetype i = 0; i < c.boxTexts.size(); ++i) {
            EXPECT_EQ(boxes.Boxes()[i].title, QLatin1String(c.boxTitle));
            EXPECT_EQ(boxes.Boxes()[i].text, c.boxTexts[i]);
        }
        EXPECT_EQ(table.chkViewNicNames()->isEnabled(), c.nicNamesEnabled);
        EXPECT_EQ(table.chkViewDescriptions()->isEnabled(), c.descriptionsEnabled);
        EXPECT_EQ(Cell(2, 0), QLatin1String(c.b40));
        EXPECT_FALSE(context.statusTable.gShowNicNames);
        if (c.doc.isEmpty()) {
            // A missing file turns its switch off, with what the switch does.
            EXPECT_FALSE(table.chkViewDescriptions()->isChecked());
            EXPECT_FALSE(context.statusTable.gShowDescriptions);
            EXPECT_EQ(Cell(1, 0), QStringLiteral(" "));
        }
        // An enabled Descriptions switch stays on and keeps its heading.
        if (c.descriptionsEnabled) {
            EXPECT_EQ(Cell(1, 0), QStringLiteral("Descriptions"));
        }
    }
}

TEST_F(StatusTableNames, AnOpenedTableIsNamedAfterItsAddressesAreRead)
{
    frmStatusTable& table = Open();
    WriteNames();
    ChooseProgram();
    table.chkViewNicNames()->click();
    // Addresses B40, F12 and the too-short "B", then an empty marker address.
    install.Write(QStringLiteral("Tables/Press.tbl"), " 68\r\nB40\r\nF12\r\nB\r\n\r\n");
    services.fileDialogs.Choose(Path(QStringLiteral("Tables/Press.tbl")));
    Item(6);
    EXPECT_EQ(context.waitDisplay->WaitMode(), frmWaitDisplay::RefreshNames);
    // Names are given as the addresses are read. "B" stays empty, and the marker row, whose
    // address is empty, keeps its "*".
    EXPECT_EQ(NameColumn(), (QStringList{"VALVE", "PUMP_ON", "", "*"}));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("NicNames"));

    // A last address without its line end lands in the marker row, which is named like the others;
    // with the names off the marker row shows its "*" again.
    install.Write(QStringLiteral("Tables/Short.tbl"), " 68\r\nB40\r\nF12");
    services.fileDialogs.Choose(Path(QStringLiteral("Tables/Short.tbl")));
    Item(6);
    // In Short.tbl, F12 lands in the marker row and is named.
    EXPECT_EQ(NameColumn(), (QStringList{"VALVE", "PUMP_ON"}));
    table.chkViewNicNames()->click();
    // With the names off, the marker row shows its "*" again.
    EXPECT_EQ(NameColumn(), (QStringList{"", "*"}));
}

TEST_F(StatusTableNames, TheNameJobRunsInTheProgressWindowAndStopsAtCancel)
{
    frmStatusTable& table = Open();
    WriteNames();
    ChooseProgram();
    const int rows = table.fgStatus().Rows();
    // Every row except the marker gets B40 and the text "old", so the rows the job reached can be
    // told apart from the rest.
    for (int r = 2; r < rows - 1; ++r) {
        table.fgStatus().SetTextMatrix(r, 1, QStringLiteral("B40"));
        table.fgStatus().SetTextMatrix(r, 0, QStringLiteral("old"));
    }

    frmWaitDisplay& w = *context.waitDisplay;
    long cancelledAt = -1;
    int barMaximum = -1;
    bool cancelShown = false;
    bool pollOff = false;
    QPoint offCentre;
    QTimer watch;
    // On each turn of the event loop, once three rows are done, the handler records the bar's
    // maximum, the Cancel button's visibility, the poll's state and the window's offset from the
    // screen's centre, then cancels once.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (cancelledAt >= 0 || !w.JobRunning() || w.mProgress < 3)
            return;
        barMaximum = w.pbrWaitDisplay->maximum();
        cancelShown = w.cmdCancel->isVisible();
        pollOff = context.poll->PollSuspended();
        offCentre = w.frameGeometry().center() - w.screen()->geometry().center();
        cancelledAt = w.mProgress;
        w.cmdCancel->click();
    });
    watch.start(0);
    table.chkViewNicNames()->click();
    watch.stop();

    // mProgress counts finished rows: a cancel at 3 leaves VALVE in rows 2, 3 and 4, and "old"
    // from row 5 on.
    ASSERT_GE(cancelledAt, 3);
    ASSERT_LT(cancelledAt, rows - 3);
    // The bar counts every row except the two headings: rows − 2.
    EXPECT_EQ(barMaximum, rows - 2);
    EXPECT_TRUE(cancelShown);
    // The poll is suspended while the job runs and resumed after it.
    EXPECT_TRUE(pollOff);
    EXPECT_FALSE(context.poll->PollSuspended());
    // The wait window stands within 2 pixels of the screen's centre.
    EXPECT_LE(qAbs(offCentre.x()), 2);
    EXPECT_LE(qAbs(offCentre.y()), 2);
    EXPECT_EQ(w.lblWaitDisplay->text(), QStringLiteral("Refreshing NicNames, Please Standby ..."));
    // The rows done before the cancel are named; the others keep their former text.
    for (int r = 2; r < rows - 1; ++r)
        EXPECT_EQ(Cell(r, 0), r - 2 < cancelledAt ? QStringLiteral("VALVE") : QStringLiteral("old")) << r;

    // With no names shown the window says only "Please Standby ..." and stays where it is put.
    table.chkViewNicNames()->click();
    ASSERT_FALSE(context.statusTable.ShowsNames());
    // The window is moved by hand first. With no names shown, the job neither centres it nor names
    // what it refreshes.
    w.move(7, 9);
    w.ShowWaitDisplay(frmWaitDisplay::RefreshNames);
    EXPECT_EQ(w.lblWaitDisplay->text(), QStringLiteral("Please Standby ..."));
    EXPECT_EQ(w.pos(), QPoint(7, 9));
}

TEST_F(StatusTableNames, ThePrintedTableCarriesItsTitleRowsAndNameColumn)
{
    // The PDF is read with poppler's tools; without them the test is skipped.
    if (!PdfFile::ToolsAvailable())
        GTEST_SKIP() << "poppler's tools are not installed";
    frmStatusTable& table = Open();
    WriteNames();
    ChooseProgram();
    table.chkViewNicNames()->click();
    install.Write(QStringLiteral("Tables/Press.tbl"), " 68\r\nB40\r\nF12\r\n\r\n");
    services.fileDialogs.Choose(Path(QStringLiteral("Tables/Press.tbl")));
    Item(6);
    ASSERT_EQ(Cell(2, 0), QStringLiteral("VALVE"));

    const PdfFile nicNames = Print(QStringLiteral("nicnames.pdf"));
    EXPECT_EQ(context.waitDisplay->WaitMode(), frmWaitDisplay::PrintStatusTable);
    EXPECT_TRUE(boxes.Boxes().empty());
    // One page with the title, the headings, both names and addresses, the marker and the page
    // number.
    EXPECT_EQ(nicNames.Pages(), 1);
    const QString text = nicNames.Text();
    for (const char* expected : {"Status Table: Press", "BIN High", "BIN Low", "NicNames", "Address", "Decimal", "HEX",
                                 "VALVE", "PUMP_ON", "B40", "F12", "*", "Page 1"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // Name, then the address an inch to the right.
    ASSERT_GT(X(nicNames, QStringLiteral("VALVE")), 0);
    // PDF coordinates are in points, 72 to the inch, so the address column starts one inch to the
    // right of the name.
    EXPECT_NEAR(X(nicNames, QStringLiteral("B40")) - X(nicNames, QStringLiteral("VALVE")), 72, 0.5);

    // With Descriptions the name column is two inches wide.
    table.chkViewDescriptions()->click();
    const PdfFile descriptions = Print(QStringLiteral("descriptions.pdf"));
    const QString described = descriptions.Text();
    for (const char* expected : {"Descriptions", "Main valve", "Pump running", "B40", "F12", "*"})
        EXPECT_TRUE(described.contains(QLatin1String(expected))) << expected << "\n" << described.toStdString();
    EXPECT_FALSE(described.contains(QLatin1String("VALVE")));
    ASSERT_GT(X(descriptions, QStringLiteral("Main")), 0);
    // With Descriptions the gap is 144 points, two inches.
    EXPECT_NEAR(X(descriptions, QStringLiteral("B40")) - X(descriptions, QStringLiteral("Main")), 144, 0.5);
}

// The window in the main window on the real serial port, against the simulated board.
class StatusTableOnline : public PollTest {
protected:
    // The window runs through plain Routes on the real port, against the simulated board. The
    // services are wired and the jobs registered after PollTest's own set-up.
    void SetUp() override
    {
        PollTest::SetUp();
        services.Wire(context);
        wiring.RegisterJobs();
    }
    QString Cell(int row, int col) { return wiring.StatusTable()->fgStatus().TextMatrix(row, col); }
    // The four value columns of a row: decimal, HEX, then the two binary ones.
    QStringList Values(int row) { return {Cell(row, 2), Cell(row, 3), Cell(row, 4), Cell(row, 5)}; }
    void Type(int row, int col, const QString& keys)
    {
        wiring.StatusTable()->fgStatus().SetCurrent(row, col);
        QTest::keyClicks(wiring.StatusTable()->fgStatusTable(), keys);
        QTest::keyClick(wiring.StatusTable()->fgStatusTable(), Qt::Key_Return);
    }

    ScriptedServices services;
    Routes wiring{context};
};

TEST_F(StatusTableOnline, TheOpenWindowShowsTheBoardsValuesAndSendsWhatIsTyped)
{
    wiring.ShowStatusTable();
    frmStatusTable& table = *wiring.StatusTable();
    // Byte 100 holds 200 and byte 47 holds 9; "2fh" names byte 47 in hex.
    sim.Poke(100, 200);
    sim.Poke(47, 9);
    Type(2, 1, QStringLiteral("b100"));
    Type(3, 1, QStringLiteral("2fh"));
    GoOnline();
    // 200 also shows as "C8" and as 11001000.
    RunUntil([&] { return Cell(2, 2) == QStringLiteral("200") && Cell(3, 2) == QStringLiteral("9"); });
    EXPECT_EQ(Cell(2, 2), QStringLiteral("200"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("C8"));
    EXPECT_EQ(Cell(2, 5), QStringLiteral("11001000"));
    EXPECT_EQ(Cell(3, 2), QStringLiteral("9"));

    // Typing "3f" in the HEX column writes 63 to byte 100, and the next read shows it.
    Type(2, 3, QStringLiteral("3f"));
    EXPECT_EQ(sim.Peek(100), 63);
    RunUntil([&] { return Cell(2, 2) == QStringLiteral("63"); });
    EXPECT_EQ(Cell(2, 2), QStringLiteral("63"));

    // Closed, the window reads nothing more.
    table.SubWindow()->close();
    QCoreApplication::processEvents();
    // The log is cleared after the close, and 300 ms later no byte has gone out.
    sim.ClearLog();
    QTest::qWait(300);
    EXPECT_TRUE(sim.HostBytes().empty());
}

// A table file opened on-line: its rows that the board chosen for it does not have are read from
// nowhere and show "N/A"; another board chosen in the list, the rows follow it, also off-line.
TEST_F(StatusTableOnline, AnOpenedTableReadsOnlyWhatItsBoardHas)
{
    // Bytes 252 to 254, 256 and 257 are set; byte 255 is left at zero.
    const std::pair<int, int> bytes[] = {{252, 0x2C}, {253, 0x01}, {254, 0x07}, {256, 0x2C}, {257, 0x01}};
    for (const auto& [address, value] : bytes)
        sim.Poke(address, value);
    install.Write(QStringLiteral("t.tbl"), " 49\r\nD254\r\nB256\r\nD252\r\nW254\r\n\r\n");
    wiring.ShowStatusTable();
    frmStatusTable& table = *wiring.StatusTable();
    services.fileDialogs.Choose(install.PathOf(QStringLiteral("t.tbl")));
    // Code 49 picks K7363.
    wiring.StatusTableItem(6);
    ASSERT_EQ(table.cboTargetBoard()->currentText(), QStringLiteral("K7363"));
    ASSERT_EQ(Cell(2, 1), QStringLiteral("D254"));
    const QStringList na{"N/A", "N/A", "N/A", "N/A"};

    // The board's whole log, from the link's opening on.
    main.mnuViewOnline_Click();
    ASSERT_TRUE(context.gRSComm.OnlineMode);
    // A whole pass and the start of the next.
    RunUntil([&] { return Cell(5, 2) == QStringLiteral("7"); });
    // The cell is emptied and then awaited as "N/A" again, so the log holds a whole pass.
    table.fgStatus().SetTextMatrix(2, 2, QString());
    RunUntil([&] { return Cell(2, 2) == QStringLiteral("N/A"); });
    QStringList reads = BoardOperations::From(sim.HostBytes());
    reads.removeAll(QStringLiteral("R8176"));  // the background poll's fault code
    // Passes repeat, so duplicates go. Only bytes 252 to 255 were read, with no read for D254 or
    // B256.
    reads.removeDuplicates();
    EXPECT_EQ(reads, (QStringList{"R252", "R253", "R254", "R255"}));
    EXPECT_EQ(Values(2), na);
    EXPECT_EQ(Values(3), na);
    EXPECT_EQ(Values(4), (QStringList{"70300", "1129C", "00010010", "10011100"}));
    // W254 takes byte 254 as its low byte and byte 255 as its high byte: 7 + 0 × 256 = 7.
    EXPECT_EQ(Values(5), (QStringList{"7", "7", "00000000", "00000111"}));

    // On board 50 the board has them.
    table.cboTargetBoard()->setCurrentIndex(table.cboTargetBoard()->findText(QStringLiteral("K7368")));
    // On K7368, B256 is read: 0x2C shows as 44 and "2C", with the BIN High cell left empty for a
    // byte.
    RunUntil([&] { return Cell(3, 2) == QStringLiteral("44"); });
    EXPECT_EQ(Values(3), (QStringList{"44", "2C", "", "00101100"}));
    EXPECT_TRUE(BoardOperations::From(sim.HostBytes()).contains(QStringLiteral("R257")));

    // Off-line, with no image shown, no pass runs: back on board 49, what the rows showed for
    // board 50 goes at once.
    main.mnuViewOffline_Click();
    ASSERT_FALSE(context.gRSComm.OnlineMode);
    // Off-line no pass runs. Choosing K7363 again puts "N/A" back at once, with no box.
    table.cboTargetBoard()->setCurrentIndex(table.cboTargetBoard()->findText(QStringLiteral("K7363")));
    EXPECT_EQ(Values(2), na);
    EXPECT_EQ(Values(3), na);
    EXPECT_EQ(Values(4), (QStringList{"70300", "1129C", "00010010", "10011100"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
