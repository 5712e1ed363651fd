// Typing into the status table: the key filter, the commit, the next address and the row operations.
#include "monitor/statustablefile.h"
#include "tests/monitor/statustablefixture.h"
#include "tests/support/linkfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using StatusEditing = LinkTest;

// Each case types keys into a fresh table's address cell (row 2, column 1), and the filter drops
// the keys that the board does not take. For example, board 0 drops the X of "X10" but board 49
// keeps it; "B12345" keeps four digits, and "1.3" loses its dot because no letter comes before it.
TEST_F(StatusEditing, AddressKeysAreFilteredByBoard)
{
    const struct {
        int board;
        const char* keys;
        const char* cell;
    } cases[] = {
        {0, "B100", "B100"},     {0, "X10", "10"},        {49, "X10", "X10"},      {49, "y21", "y21"},
        {50, "I5", "I5"},        {51, "I5", "5"},         {51, "X1", "1"},         {68, "Y1", "1"},
        {0, "b1f", "b1f"},       {0, "2fh", "2fh"},       {0, "W2", "W2"},         {0, "GT#Z-1", "1"},
        {0, "B100.3", "B100.3"}, {0, "B100.3.", "B100.3"}, {0, "B.", "B"},         {0, "W10.", "W10"},
        {0, "B100.8", "B100."},  {0, "B10.8", "B10.8"},   {0, "B12345", "B1234"},  {0, "B100.34", "B100.3"},
        {49, "X1.9", "X1.9"},    {0, "1.3", "13"},       {0, "B 1", "B1"},
    };
    for (const auto& c : cases) {
        StatusTable t(link, boxes, c.board);
        t.Type(QString::fromLatin1(c.keys));
        EXPECT_EQ(t.Cell(2, 1), QString::fromLatin1(c.cell)) << c.board << " " << c.keys;
    }
}

// Column 2 takes decimal digits only and column 3 hex digits only; "1.5" becomes "15", and "1gz."
// stops at "1".
TEST_F(StatusEditing, ValueColumnsTakeDigitsAndHexDigitsOnly)
{
    const struct {
        int col;
        const char* keys;
        const char* cell;
    } cases[] = {
        {2, "1289", "1289"}, {2, "12ab", "12"}, {2, "1.5", "15"}, {3, "1fA9", "1fA9"}, {3, "1gz.", "1"},
    };
    for (const auto& c : cases) {
        StatusTable t(link, boxes);
        t.grid.SetCurrent(2, c.col);
        t.Type(QString::fromLatin1(c.keys));
        EXPECT_EQ(t.Cell(2, c.col), QString::fromLatin1(c.cell)) << c.col << " " << c.keys;
    }
}

// An accepted address is rewritten in capitals and the cursor moves down to row 3. A refused one
// is emptied and the cursor stays on row 2. The column stays 1 either way.
TEST_F(StatusEditing, CommitChecksAndRewritesTheAddress)
{
    const struct {
        int board;
        const char* keys;
        const char* cell;  // column 1 of row 2 after Enter
        int cursorRow;
    } cases[] = {
        {0, "2fh", "2FH", 3},     // B47
        {0, "001fh", "", 2},      // 1FH is B31, below every board's bytes
        {0, "B1E3", "", 2},       // the board rules read it as B1
        {0, "b100", "B100", 3},   {0, "B31", "", 2},       {49, "B256", "", 2},   {50, "B8275", "B8275", 3},
        {0, "W33", "", 2},        {0, "D254", "D254", 3},  {49, "F121", "", 2},   {49, "X30", "X30", 3},
        {49, "X22", "", 2},       {0, "A0", "A0", 3},      {0, "B100.3", "B100.3", 3},
        {49, "D254", "", 2},      {49, "D252", "D252", 3}, {49, "W254", "W254", 3}, {49, "X0", "", 2},
        {49, "Y10", "", 2},       {50, "X21", "X21", 3},
        {0, "B10.8", "", 2},      // a bit number past 7
        {49, "X1.9", "", 2},      {0, "B1000.", "", 2},    {0, "B", "", 2},
    };
    for (const auto& c : cases) {
        StatusTable t(link, boxes, c.board);
        // Commit takes the text as given, bypassing the key filter, so strings the filter would
        // cut (such as "B10.8") still reach the checks.
        t.Commit(2, 1, QString::fromLatin1(c.keys));
        EXPECT_EQ(t.Cell(2, 1), QString::fromLatin1(c.cell)) << c.board << " " << c.keys;
        EXPECT_EQ(t.grid.Row(), c.cursorRow) << c.board << " " << c.keys;
        EXPECT_EQ(t.grid.Col(), 1);
    }
}

// A name is looked up only while gShowNicNames is set; host.named records each lookup, so the
// second commit made none.
TEST_F(StatusEditing, CommitShowsTheNameOfTheAddressWhenNamesAreShown)
{
    StatusTable t(link, boxes);
    t.state.gShowNicNames = true;
    t.Commit(2, 1, QStringLiteral("2fh"));
    EXPECT_EQ(t.Cell(2, 0), QStringLiteral("name of B47"));
    t.state.gShowNicNames = false;
    t.Commit(3, 1, QStringLiteral("B50"));
    EXPECT_EQ(t.Cell(3, 0), QString());
    EXPECT_EQ(t.host.named, QStringList{QStringLiteral("B47")});
}

// Enter on an empty address clears the row's values and name. On row 59, the marker row of a new
// 60-row table, the "*" stays and no row is added.
TEST_F(StatusEditing, EnterOnAnEmptyAddressEmptiesTheRowButKeepsTheMarker)
{
    StatusTable t(link, boxes);
    t.grid.SetTextMatrix(5, 0, QStringLiteral("name"));
    t.grid.SetTextMatrix(5, 2, QStringLiteral("12"));
    t.grid.SetCurrent(5, 1);
    t.Enter();
    EXPECT_EQ(t.Values(5), (QStringList{"", "", "", ""}));
    EXPECT_EQ(t.Cell(5, 0), QString());
    t.grid.SetCurrent(59, 1);
    t.Enter();
    EXPECT_EQ(t.Cell(59, 0), QStringLiteral("*"));
    EXPECT_EQ(t.grid.Rows(), 60);
}

// NextAddress works on the text alone. X and Y step from a units digit of 1 to the next ten (X1 to
// X10, Y21 to Y30). Bit numbers carry after 7 (B100.7 to B101.0). H-suffixed addresses count in
// hex (FFH to 100H). D steps by 4 and W by 2. T and A have no next address, and lower case comes
// back upper ("b99" to "B100").
TEST_F(StatusEditing, NextAddress)
{
    const struct {
        const char* address;
        const char* next;
    } cases[] = {
        {"X11", "X20"},    {"X10.7", "X11.0"}, {"X11.7", "X20.0"}, {"B100.7", "B101.0"}, {"B100.3", "B100.4"},
        {"FFH", "100H"},   {"1FH", "20H"},     {"D40", "D44"},     {"W2", "W4"},         {"T5", ""},
        {"X0", "X1"},      {"X1", "X10"},      {"Y21", "Y30"},     {"F12", "F13"},       {"B100", "B101"},
        {"b99", "B100"},   {"I0.7", "I1.0"},   {"", ""},           {"A0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusGridEditor::NextAddress(QString::fromLatin1(c.address)), QString::fromLatin1(c.next))
            << c.address;
}

// With autoIncrement, a commit writes the next address into the empty row below and marks that row
// in mEditRow; Enter commits the proposal and proposes the one after it.
TEST_F(StatusEditing, AutoIncrementProposesTheNextAddressAndEnterCommitsIt)
{
    StatusTable t(link, boxes);
    t.host.autoIncrement = true;
    t.Commit(2, 1, QStringLiteral("B100"));
    EXPECT_EQ(t.Cell(3, 1), QStringLiteral("B101"));
    EXPECT_EQ(t.grid.Row(), 3);
    EXPECT_EQ(t.flags.mEditRow, 3);
    t.Enter();
    EXPECT_EQ(t.Cell(3, 1), QStringLiteral("B101"));
    EXPECT_EQ(t.Cell(4, 1), QStringLiteral("B102"));
    EXPECT_EQ(t.flags.mEditRow, 4);
}

TEST_F(StatusEditing, AutoIncrementProposesOnlyIntoAnEmptyRow)
{
    // A table loaded from a file: Enter on its first address moves on to the second, which stays.
    StatusTable t(link, boxes);
    t.host.autoIncrement = true;
    t.SetAddresses(2, {"B100", "B200"});
    t.grid.SetCurrent(2, 1);
    // Row 3 already holds B200, so nothing is proposed and mEditRow stays 0.
    t.Enter();
    EXPECT_EQ(t.Cell(2, 1), QStringLiteral("B100"));
    EXPECT_EQ(t.Cell(3, 1), QStringLiteral("B200"));
    EXPECT_EQ(t.grid.Row(), 3);
    EXPECT_EQ(t.flags.mEditRow, 0);
    // Enter on it again proposes the address after it in the empty row below.
    t.Enter();
    EXPECT_EQ(t.Cell(4, 1), QStringLiteral("B201"));
    EXPECT_EQ(t.flags.mEditRow, 4);
}

TEST_F(StatusEditing, AutoIncrementOntoALoadedMarkerRowAddsOneRow)
{
    // A file without a final empty line puts its last address into the marker row. Reaching that
    // row by a commit turns it into a data row with one new marker row below, its address kept
    // and its name column empty.
    const struct {
        const char* what;
        std::function<void(StatusTable&)> reach;
    } cases[] = {
        {"Enter on the address above", [](StatusTable& t) { t.Enter(); }},
        {"leaving the address above", [](StatusTable& t) { t.grid.SetCurrent(2, 2); }},
    };
    // No line break follows B200, so loading gives four rows with B200 in the marker row 3.
    install.Write(QStringLiteral("t.tbl"), " 0\r\nB100\r\nB200");
    StatusTableFile::Contents contents;
    ASSERT_EQ(StatusTableFile::Read(install.PathOf(QStringLiteral("t.tbl")), &contents).status,
              StatusTableFile::Status::Ok);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatusTable t(link, boxes);
        StatusTableGrid::LoadVariables(t.grid, contents.gStatusVars, contents.rows);
        ASSERT_EQ(t.grid.Rows(), 4);
        ASSERT_EQ(t.Cell(3, 1), QStringLiteral("B200"));
        // With gShowDescriptions set, committing B100 fills row 2's name and records one lookup.
        t.state.gShowDescriptions = true;
        t.host.autoIncrement = true;
        t.grid.SetCurrent(2, 1);
        // Both ways of reaching row 3, Enter or moving to column 2, must commit row 2 and add
        // exactly one row.
        c.reach(t);
        EXPECT_EQ(t.grid.Rows(), 5);
        EXPECT_EQ(t.Cell(2, 0), QStringLiteral("name of B100"));
        EXPECT_EQ(t.Cell(3, 0), QString());
        EXPECT_EQ(t.Cell(3, 1), QStringLiteral("B200"));
        EXPECT_EQ(t.Cell(4, 0), QStringLiteral("*"));
        EXPECT_EQ(t.Cell(4, 1), QString());
        EXPECT_EQ(t.host.named, QStringList{QStringLiteral("B100")});
    }
}

TEST_F(StatusEditing, NoProposalLeavesTheNextRowAsItIs)
{
    StatusTable t(link, boxes);
    t.host.autoIncrement = true;
    t.grid.SetTextMatrix(3, 1, QStringLiteral("B50"));
    // "A0" has no next address, so nothing is proposed; the cursor still moves down and row 3
    // keeps B50.
    t.Commit(2, 1, QStringLiteral("A0"));
    EXPECT_EQ(t.Cell(2, 1), QStringLiteral("A0"));
    EXPECT_EQ(t.Cell(3, 1), QStringLiteral("B50"));
    EXPECT_EQ(t.grid.Row(), 3);
    EXPECT_EQ(t.flags.mEditRow, 0);
}

TEST_F(StatusEditing, LeavingAnAddressCellCommitsItOnceAndEndsOnTheChosenCell)
{
    StatusTable t(link, boxes);
    // Moving to another cell commits the typed address once, and neither editor flag is left set.
    t.Type(QStringLiteral("2fh"));
    t.grid.SetCurrent(10, 2);
    EXPECT_EQ(t.Cell(2, 1), QStringLiteral("2FH"));
    EXPECT_EQ(t.grid.Row(), 10);
    EXPECT_EQ(t.grid.Col(), 2);
    EXPECT_FALSE(t.editor.mCommitted);
    EXPECT_FALSE(t.editor.mEditing);
}

TEST_F(StatusEditing, TheBinaryColumnsSendTheCursorToTheAddress)
{
    StatusTable t(link, boxes);
    // Choosing column 5 lands the cursor on column 1 of the same row.
    t.grid.SetCurrent(4, 5);
    EXPECT_EQ(t.grid.Col(), 1);
    EXPECT_EQ(t.grid.Row(), 4);
}

TEST_F(StatusEditing, EscRestoresThenLeavesTheGrid)
{
    StatusTable t(link, boxes);
    t.grid.SetTextMatrix(4, 1, QStringLiteral("B100"));
    t.grid.SetCurrent(4, 1);
    t.Type(QStringLiteral("W2"));
    EXPECT_EQ(t.Cell(4, 1), QStringLiteral("W2"));
    EXPECT_EQ(t.flags.mEditRow, 4);
    // The first Esc puts back the value the cell had before typing. The second, with nothing left
    // to restore, hands focus back to the window and clears mEditRow.
    t.Esc();
    EXPECT_EQ(t.Cell(4, 1), QStringLiteral("B100"));
    EXPECT_EQ(t.host.defaultFocus, 0);
    t.Esc();
    EXPECT_EQ(t.Cell(4, 1), QStringLiteral("B100"));
    EXPECT_EQ(t.host.defaultFocus, 1);
    EXPECT_EQ(t.flags.mEditRow, 0);
}

TEST_F(StatusEditing, TypingOnTheMarkerRowMakesItADataRow)
{
    StatusTable t(link, boxes);
    t.grid.SetCurrent(59, 1);
    // Typing on the marker row clears its "*", adds a new marker row below, keeps the cursor there
    // and sets mAbortPass.
    t.Type(QStringLiteral("B100"));
    EXPECT_EQ(t.grid.Rows(), 61);
    EXPECT_EQ(t.Cell(59, 0), QString());
    EXPECT_EQ(t.Cell(59, 1), QStringLiteral("B100"));
    EXPECT_EQ(t.Cell(60, 0), QStringLiteral("*"));
    EXPECT_EQ(t.grid.Row(), 59);
    EXPECT_EQ(t.flags.mEditRow, 59);
    EXPECT_TRUE(t.flags.mAbortPass);
    t.Enter();
    EXPECT_EQ(t.Cell(59, 1), QStringLiteral("B100"));
    EXPECT_EQ(t.grid.Rows(), 62);  // the commit moved onto the new marker row, which grew again
    EXPECT_EQ(t.grid.Row(), 60);
    EXPECT_EQ(t.Cell(61, 0), QStringLiteral("*"));
}

TEST_F(StatusEditing, AtTheRowLimitTheMarkerRowStays)
{
    StatusTable t(link, boxes);
    // The new table's marker at row 59 is cleared, so only the last row of the grown grid holds
    // "*".
    t.grid.SetTextMatrix(59, 0, QString());
    t.grid.SetRows(32768);
    t.grid.SetTextMatrix(32767, 0, QStringLiteral("*"));
    t.grid.SetTextMatrix(32766, 1, QStringLiteral("B100"));
    t.grid.SetTextMatrix(32767, 1, QStringLiteral("B200"));

    // With the grid at 32768 rows, the marker row takes no typing and gains no row.
    t.grid.SetCurrent(32767, 1);
    t.Type(QStringLiteral("W"));  // starts nothing
    EXPECT_FALSE(t.editor.mEditing);
    EXPECT_EQ(t.Cell(32767, 1), QStringLiteral("B200"));
    EXPECT_EQ(t.Cell(32766, 1), QStringLiteral("B100"));
    EXPECT_EQ(t.grid.Rows(), 32768);

    t.editor.fgStatus_Click();  // only empties the marker row's address
    EXPECT_EQ(t.grid.Rows(), 32768);
    EXPECT_EQ(t.Cell(32767, 1), QString());
    EXPECT_EQ(t.Cell(32767, 0), QStringLiteral("*"));
    EXPECT_EQ(t.grid.Row(), 32766);

    // With one row fewer, the same click does add a row.
    t.grid.SetRows(32767);
    t.grid.SetTextMatrix(32766, 0, QStringLiteral("*"));
    t.grid.SetCurrent(32766, 1);
    t.editor.fgStatus_Click();  // 32767 rows: one more
    EXPECT_EQ(t.grid.Rows(), 32768);
}

// Rows 2 to 6 hold B100 to B104. A selection of whole rows (columns 1 to 5) running downwards
// deletes them (60 to 58); running upwards it changes nothing. A selection of only part of each
// row empties those cells and keeps the rows. Insert downwards from row 3 to 5 adds three empty
// rows above B101 (60 to 63); upwards it adds none.
TEST_F(StatusEditing, DeleteAndInsertFollowTheSelectionDownwardsOnly)
{
    const QStringList addresses = {"B100", "B101", "B102", "B103", "B104"};  // rows 2 to 6
    const struct {
        const char* what;
        int key;
        int row, col, rowSel, colSel;
        int rows;
        QStringList column;  // column 1 of rows 2 to 7 afterwards
    } cases[] = {
        {"whole rows down", Qt::Key_Delete, 3, 1, 4, 5, 58, {"B100", "B103", "B104", "", "", ""}},
        {"whole rows up", Qt::Key_Delete, 4, 1, 3, 5, 60, {"B100", "B101", "B102", "B103", "B104", ""}},
        {"part of rows", Qt::Key_Delete, 3, 1, 4, 2, 60, {"B100", "", "", "B103", "B104", ""}},
        {"insert down", Qt::Key_Insert, 3, 1, 5, 1, 63, {"B100", "", "", "", "B101", "B102"}},
        {"insert up", Qt::Key_Insert, 5, 1, 3, 1, 60, {"B100", "B101", "B102", "B103", "B104", ""}},
    };
    for (const auto& c : cases) {
        StatusTable t(link, boxes);
        t.SetAddresses(2, addresses);
        t.grid.SetTextMatrix(3, 0, QStringLiteral("name"));
        t.grid.SetCurrent(c.row, c.col);
        t.grid.SetSelectionEnd(c.rowSel, c.colSel);
        // Cleared first, so the check below shows whether this key set mAbortPass; it is expected
        // whenever the row count changed.
        t.flags.mAbortPass = false;
        EXPECT_FALSE(t.editor.fgStatus_KeyDown(c.key)) << c.what;
        EXPECT_EQ(t.grid.Rows(), c.rows) << c.what;
        QStringList column;
        for (int r = 2; r <= 7; ++r)
            column << t.Cell(r, 1);
        EXPECT_EQ(column, c.column) << c.what;
        // The marker stays on the last row after every operation.
        EXPECT_EQ(t.Cell(t.grid.Rows() - 1, 0), QStringLiteral("*")) << c.what;
        EXPECT_EQ(t.grid.Row(), c.row) << c.what;
        if (c.rows != 60) {
            EXPECT_TRUE(t.flags.mAbortPass) << c.what;
        }
    }
}

TEST_F(StatusEditing, DeletingPartOfARowEmptiesItsNameToo)
{
    StatusTable t(link, boxes);
    t.grid.SetTextMatrix(3, 0, QStringLiteral("name"));
    t.grid.SetTextMatrix(3, 1, QStringLiteral("B100"));
    t.grid.SetTextMatrix(3, 2, QStringLiteral("7"));
    t.grid.SetCurrent(3, 2);
    // Only column 2 is selected, yet name, address and value are all emptied and the cursor goes
    // back to column 1.
    t.editor.fgStatus_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(t.Cell(3, 0), QString());
    EXPECT_EQ(t.Cell(3, 1), QString());
    EXPECT_EQ(t.Cell(3, 2), QString());
    EXPECT_EQ(t.grid.Col(), 1);
}

TEST_F(StatusEditing, AWholeSelectionEndingOnTheMarkerRowKeepsTheMarker)
{
    StatusTable t(link, boxes);
    t.SetAddresses(56, {"B1", "B2", "B3"});
    // Rows 57 to 59 are selected whole, 59 being the marker. Two rows go, leaving 58, and the
    // marker lands on the new last row 57.
    t.grid.SetCurrent(57, 1);
    t.grid.SetSelectionEnd(59, 5);
    t.editor.fgStatus_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(t.grid.Rows(), 58);
    EXPECT_EQ(t.Cell(56, 1), QStringLiteral("B1"));
    EXPECT_EQ(t.Cell(57, 0), QStringLiteral("*"));
}

TEST_F(StatusEditing, BackspaceWhileNotTypingDeletesAndTypesNothing)
{
    StatusTable t(link, boxes);
    t.grid.SetTextMatrix(3, 1, QStringLiteral("B100"));
    t.grid.SetCurrent(3, 1);
    // Not typing: KeyDown deletes the cell itself and returns true, so no character follows.
    EXPECT_TRUE(t.editor.fgStatus_KeyDown(Qt::Key_Backspace));
    EXPECT_EQ(t.Cell(3, 1), QString());
    EXPECT_FALSE(t.editor.mEditing);

    t.Type(QStringLiteral("B12"));
    // While typing, KeyDown returns false and the key reaches KeyPress as character 8, the
    // Backspace code, which removes the last typed character.
    EXPECT_FALSE(t.editor.fgStatus_KeyDown(Qt::Key_Backspace));  // typing: it is a typed Backspace
    t.editor.fgStatus_KeyPress(8);
    EXPECT_EQ(t.Cell(3, 1), QStringLiteral("B1"));
}

TEST_F(StatusEditing, InsertAtTheRowLimitShowsTheBox)
{
    StatusTable t(link, boxes);
    t.grid.SetRows(32767);
    t.grid.SetCurrent(10, 1);
    // The warning box waits for an answer, so OK is queued before the Insert key.
    boxes.Answer(BoxAnswer::Ok);
    t.editor.fgStatus_KeyDown(Qt::Key_Insert);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Add Cell"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Maximum Row Limit Reached."));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Warning);
    EXPECT_EQ(t.grid.Rows(), 32767);
}

TEST_F(StatusEditing, CellEventsDoNothingWhileTheWindowIsNotActive)
{
    StatusTable t(link, boxes);
    // With the window inactive, leaving the cell commits nothing: the text stays in lower case as
    // typed, while the cursor still moves.
    t.flags.mActive = false;
    t.Type(QStringLiteral("2fh"));
    t.grid.SetCurrent(10, 1);
    EXPECT_EQ(t.Cell(2, 1), QStringLiteral("2fh"));  // not committed
    EXPECT_EQ(t.grid.Row(), 10);
}

}  // namespace

namespace {

TEST_F(StatusEditing, OverlongValuesAreRefusedByTheLinkAndNothingIsWritten)
{
    // Byte 100 on the board starts at 5, so the last check shows nothing was written.
    Online();
    board.Poke(100, 5);
    const struct {
        int col;
        QString keys;
    } cases[] = {{2, QString(30, QLatin1Char('9'))}, {3, QString(30, QLatin1Char('F'))}};
    for (const auto& c : cases) {
        StatusTable t(link, boxes);
        t.SetAddresses(2, {"B100"});
        // Boxes from earlier cases are cleared so each commit must show exactly one.
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        t.Commit(2, c.col, c.keys);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.col;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("ENTRY ALERT"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Error:\rEntry out of Range (0-255)."));
        EXPECT_EQ(board.Peek(100), 5);
    }
}

}  // namespace
