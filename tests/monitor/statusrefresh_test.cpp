// The status table against the simulated board: the live pass and the values typed into the grid.
#include "link/utilities.h"
#include "monitor/statustablefile.h"
#include "tests/monitor/boardoperations.h"
#include "tests/monitor/statustablefixture.h"
#include "tests/support/simlinkfixture.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

class StatusOnline : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        table.refresh.UpdateCommMode = [this] {
            ++commModeUpdates;
            Utilities::UpdateCommMode(link, port, nullptr);
        };
    }

    // Bytes of the board's reads of single bytes: address high, address low.
    static Bytes ReadsOf(std::initializer_list<int> addresses)
    {
        Bytes bytes;
        for (int a : addresses) {
            bytes.push_back(static_cast<std::uint8_t>(a / 256));
            bytes.push_back(static_cast<std::uint8_t>(a % 256));
        }
        return bytes;
    }
    static Bytes ReadMode(const Bytes& rest)
    {
        Bytes bytes{0xFF, 1};
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    }

    StatusTable table{link, boxes};
    int commModeUpdates = 0;
};

TEST_F(StatusOnline, ValuesAreShownInDecimalHexAndBinary)
{
    sim.Poke(100, 200);
    sim.Poke(40, 0x34);
    sim.Poke(41, 0x12);
    sim.Poke(101, 0x08);
    sim.Poke(500, 0x10);
    sim.Poke(501, 0x27);
    sim.Poke(502, 0x01);
    sim.Poke(33, 0x04);
    sim.Poke(304, 7);
    sim.Poke(48, 9);
    sim.Poke(166, 0xA5);
    table.flags.mBoardCode = 50;
    const struct {
        const char* address;
        QStringList values;
    } rows[] = {
        {"B100", {"200", "C8", "", "11001000"}},
        {"W40", {"4660", "1234", "00010010", "00110100"}},
        {"B101.3", {"1", "1", "", "1"}},
        {"B101.2", {"0", "0", "", "0"}},
        {"D500", {"20000", "4E20", "01001110", "00100000"}},
        {"F10", {"1", "1", "", "1"}},
        {"130H", {"7", "7", "", "00000111"}},
        {"30H", {"9", "9", "", "00001001"}},  // byte 48: the high part of the row above stays there
        {"X30", {"165", "A5", "", "10100101"}},
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        table.grid.SetTextMatrix(2 + i, 1, QString::fromLatin1(rows[i].address));
    Online();
    table.Pass();
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
        EXPECT_EQ(table.Values(2 + i), rows[i].values) << rows[i].address;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StatusOnline, OnlyTheVisibleRowsAreReadTopDownOneRowAStep)
{
    for (int i = 0; i < 10; ++i)
        table.grid.SetTextMatrix(2 + i, 1, QStringLiteral("B%1").arg(100 + i));
    table.grid.ViewShows(4, 3);  // rows 4 to 6
    Online();
    EXPECT_EQ(table.refresh.Step(), PollingLoop::Next::Now);
    EXPECT_EQ(HostBytes(), ReadMode(ReadsOf({102})));
    table.Pass();
    EXPECT_EQ(HostBytes(), ReadMode(ReadsOf({102, 103, 104})));
    EXPECT_EQ(table.Cell(3, 2), QString());
    EXPECT_EQ(table.Cell(7, 2), QString());

    sim.ClearLog();
    table.grid.ViewShows(9, 3);  // scrolled: rows 9 to 11
    table.Pass();
    EXPECT_EQ(HostBytes(), ReadsOf({107, 108, 109}));
}

TEST_F(StatusOnline, ThePassSkipsTheRowBeingTypedIntoAndStopsWhenRowsMove)
{
    for (int i = 0; i < 4; ++i)
        table.grid.SetTextMatrix(2 + i, 1, QStringLiteral("B%1").arg(100 + i));
    Online();
    table.grid.SetCurrent(3, 2);
    table.Type(QStringLiteral("12"));
    table.Pass();
    EXPECT_EQ(table.Cell(3, 2), QStringLiteral("12"));
    EXPECT_EQ(HostBytes(), ReadMode(ReadsOf({100, 102, 103})));

    sim.ClearLog();
    table.refresh.Step();               // reads row 2
    table.flags.mAbortPass = true;      // rows were inserted meanwhile
    EXPECT_EQ(table.refresh.Step(), PollingLoop::Next::Now);  // the pass ends; it had read
    EXPECT_FALSE(table.refresh.InOnlinePass());
    EXPECT_FALSE(table.flags.mAbortPass);
    EXPECT_EQ(HostBytes(), ReadsOf({100}));
}

TEST_F(StatusOnline, NamesTheBoardDoesNotHaveAreNeitherReadNorWritten)
{
    table.flags.mBoardCode = 49;
    table.SetAddresses(2, {"A0", "X10", "Y10.3", "W10.3", "x30"});
    sim.Poke(49, 3);
    Online();
    table.Pass();
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(table.Values(r), (QStringList{"N/A", "N/A", "N/A", "N/A"})) << r;
    EXPECT_EQ(table.Values(6), (QStringList{"3", "3", "", "00000011"}));
    EXPECT_EQ(HostBytes(), ReadMode(ReadsOf({49})));

    sim.ClearLog();
    for (int r = 2; r <= 5; ++r)
        table.Commit(r, 2, QStringLiteral("1"));
    EXPECT_EQ(HostBytes(), Bytes{});
    EXPECT_EQ(sim.Peek(10), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Rows whose address the table's board does not have, by any byte it covers, however they got into
// the table: nothing is read for them and they show "N/A", as a name the board does not map does.
// The rows beside them are read as ever.
class StatusRowsOffBoard : public StatusOnline {
protected:
    void SetUp() override
    {
        StatusOnline::SetUp();
        // The bytes beyond board 49's and board 50's ends hold values, so that a read shows them.
        const std::pair<int, int> bytes[] = {{252, 0x2C}, {253, 0x01}, {254, 0x07}, {256, 0x2C}, {257, 0x01},
                                             {8272, 5},   {8274, 3},   {8276, 9},   {16, 4},     {100, 8}};
        for (const auto& [address, value] : bytes)
            sim.Poke(address, value);
    }

    // The table as its file gives it, on the file's board.
    void Open(StatusTable& t, const QByteArray& file)
    {
        install.Write(QStringLiteral("t.tbl"), file);
        StatusTableFile::Contents contents;
        ASSERT_EQ(StatusTableFile::Read(install.PathOf(QStringLiteral("t.tbl")), &contents).status,
                  StatusTableFile::Status::Ok);
        t.flags.mBoardCode = static_cast<qint16>(contents.boardCode);
        StatusTableGrid::LoadVariables(t.grid, contents.gStatusVars, contents.rows);
    }
    // The reads of one pass of the table, the mode bytes before it taken into account.
    QStringList PassReads(StatusTable& t)
    {
        const qsizetype before = BoardOperations::From(HostBytes()).size();
        t.Pass();
        return BoardOperations::From(HostBytes()).mid(before);
    }

    static inline const QStringList kNA{"N/A", "N/A", "N/A", "N/A"};
    static inline const QStringList kD252{"70300", "1129C", "00010010", "10011100"};  // 7 x 10000 + 300
    static inline const QStringList kW254{"7", "7", "00000000", "00000111"};
    static inline const QStringList kD8272{"30005", "7535", "01110101", "00110101"};  // 3 x 10000 + 5
};

TEST_F(StatusRowsOffBoard, LoadedRowsAreReadOnlyWhereTheBoardHasThem)
{
    const QStringList w8274{"3", "3", "00000000", "00000011"};
    const struct {
        const char* what;
        QByteArray file;
        QList<QStringList> values;  // rows 2 on
        QStringList reads;
    } cases[] = {
        {"board 49", " 49\r\nD254\r\nB256\r\nD252\r\nW254\r\n\r\n", {kNA, kNA, kD252, kW254},
         {"R252", "R253", "R254", "R255", "R254", "R255"}},
        // Hexadecimal, below the first byte of every board, a bit of a byte, a flag.
        {"board 49, other forms", " 49\r\n100H\r\nW2\r\n10H\r\nB256.3\r\nF121\r\nB100\r\n\r\n",
         {kNA, kNA, kNA, kNA, kNA, {"8", "8", "", "00001000"}}, {"R100"}},
        {"board 50", " 50\r\nD8274\r\nD8272\r\nW8274\r\nB8276\r\n\r\n", {kNA, kD8272, w8274, kNA},
         {"R8272", "R8273", "R8274", "R8275", "R8274", "R8275"}},
        {"board 50, the rows of board 49", " 50\r\nD254\r\nB256\r\n\r\n",
         {{"3000007", "2DC6C7", "11000110", "11000111"}, {"44", "2C", "", "00101100"}},
         {"R254", "R255", "R256", "R257", "R256"}},
    };
    Online();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatusTable t(link, boxes);
        Open(t, c.file);
        EXPECT_EQ(PassReads(t), c.reads);
        for (int i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(t.Values(2 + i), c.values[i]) << t.Cell(2 + i, 1).toStdString();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StatusRowsOffBoard, TypedRowsAreReadOnlyWhereTheBoardHasThem)
{
    table.flags.mBoardCode = 49;
    Online();
    // Typed, they are not taken.
    table.Commit(2, 1, QStringLiteral("D254"));
    table.Commit(2, 1, QStringLiteral("B256"));
    EXPECT_EQ(table.Cell(2, 1), QString());
    table.Commit(2, 1, QStringLiteral("D252"));
    // Enter with the next address proposed past the board's end, and the grid left with Esc: the
    // proposal stays in the row as a text.
    table.host.autoIncrement = true;
    table.Commit(3, 1, QStringLiteral("W254"));
    ASSERT_EQ(table.Cell(4, 1), QStringLiteral("W256"));
    table.Esc();
    table.Esc();
    ASSERT_EQ(table.host.defaultFocus, 1);
    EXPECT_EQ(table.Cell(2, 1), QStringLiteral("D252"));
    EXPECT_EQ(table.Cell(3, 1), QStringLiteral("W254"));
    EXPECT_EQ(PassReads(table), (QStringList{"R252", "R253", "R254", "R255", "R254", "R255"}));
    EXPECT_EQ(table.Values(2), kD252);
    EXPECT_EQ(table.Values(3), kW254);
    EXPECT_EQ(table.Values(4), kNA);
}

TEST_F(StatusRowsOffBoard, ARowFollowsTheBoardChosenForTheTable)
{
    // Typed for one board, the board then changed in the list, and changed back.
    table.flags.mBoardCode = 50;
    Online();
    table.Commit(2, 1, QStringLiteral("D8272"));
    table.Commit(3, 1, QStringLiteral("B100"));
    EXPECT_EQ(PassReads(table), (QStringList{"R8272", "R8273", "R8274", "R8275", "R100"}));
    EXPECT_EQ(table.Values(2), kD8272);

    table.flags.mBoardCode = 49;
    EXPECT_EQ(PassReads(table), QStringList{"R100"});
    EXPECT_EQ(table.Values(2), kNA);

    table.flags.mBoardCode = 50;
    EXPECT_EQ(PassReads(table), (QStringList{"R8272", "R8273", "R8274", "R8275", "R100"}));
    EXPECT_EQ(table.Values(2), kD8272);
}

TEST_F(StatusRowsOffBoard, ABoardChangedWhileNoPassRunsShowsAtOnceWhatItDoesNotHave)
{
    table.flags.mBoardCode = 50;
    table.SetAddresses(2, {"D8272", "B100", "D8272"});
    Online();
    table.Pass();
    ASSERT_EQ(table.Values(4), kD8272);
    table.grid.SetCurrent(4, 2);
    table.Type(QStringLiteral("12"));  // the row being typed into keeps what it shows
    link.OnlineMode = false;
    table.flags.mBoardCode = 49;
    table.refresh.ShowRowsOffBoard();
    EXPECT_EQ(table.Values(2), kNA);
    EXPECT_EQ(table.Values(3), (QStringList{"8", "8", "", "00001000"}));
    EXPECT_EQ(table.Values(4), (QStringList{"12", "7535", "01110101", "00110101"}));
}

// A read that fails without a communication error (a garbled echo) shows no value: the row keeps
// what the last good read showed, and the next pass reads it again.
TEST_F(StatusOnline, AReadThatFailsLeavesTheRowAsItWas)
{
    table.SetAddresses(2, {"B100", "B101"});
    sim.Poke(100, 7);
    sim.Poke(101, 8);
    Online();
    table.Pass();
    ASSERT_EQ(table.Values(2), (QStringList{"7", "7", "", "00000111"}));
    sim.Poke(100, 9);
    sim.Poke(101, 10);
    boardsim::Switches s;
    s.wrongEchoAtByte = 0;  // the echo of B100's address, the pass's first byte
    SetSwitches(s);
    table.Pass();
    EXPECT_FALSE(link.CommError);
    EXPECT_EQ(table.Values(2), (QStringList{"7", "7", "", "00000111"}));
    EXPECT_EQ(table.Cell(3, 2), QStringLiteral("10"));
    SetSwitches({});
    table.Pass();
    EXPECT_EQ(table.Values(2), (QStringList{"9", "9", "", "00001001"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StatusOnline, TypedValuesGoToTheBoard)
{
    table.flags.mBoardCode = 49;
    table.SetAddresses(2, {"B100", "B101", "Y81", "X30", "B102.3", "2FH"});
    Online();
    table.Commit(2, 2, QStringLiteral("12"));
    table.Commit(3, 3, QStringLiteral("1f"));
    table.Commit(4, 2, QStringLiteral("77"));
    table.Commit(5, 2, QStringLiteral("5"));
    table.Commit(6, 2, QStringLiteral("1"));
    table.Commit(7, 3, QStringLiteral("A"));
    EXPECT_EQ(sim.Peek(100), 12);
    EXPECT_EQ(sim.Peek(101), 31);
    EXPECT_EQ(sim.Peek(58), 77);   // Y81 on board 49
    EXPECT_EQ(sim.Peek(49), 0);    // X is never written
    EXPECT_EQ(sim.Peek(102), 8);
    EXPECT_EQ(sim.Peek(47), 10);
    EXPECT_EQ(table.Cell(3, 3), QStringLiteral("1F"));  // stays until the pass reads it back
    EXPECT_EQ(table.flags.mEditRow, 0);
    table.Pass();
    EXPECT_EQ(table.Values(3), (QStringList{"31", "1F", "", "00011111"}));
}

TEST_F(StatusOnline, AValueCellIsWrittenOnlyWithWhatTheUserTyped)
{
    // The pass shows 7; the board's counter then moves on to 9. Enter writes only what was typed
    // since the cell was entered, and not after Esc took it back. Keys: Esc as 27, Enter as 13,
    // ">" leaves the cell for the row below and comes back.
    const struct {
        const char* what;
        int col;
        const char* keys;
        QStringList writes;
    } cases[] = {
        {"untouched", 2, "\r", {}},
        {"Esc", 2, "\x1b\r", {}},
        {"typed", 2, "5\r", {"W100=5"}},
        {"typed, Esc, typed again", 2, "5\x1b" "6\r", {"W100=6"}},
        {"typed, left and back", 2, "5>\r", {}},
        {"typed and left", 2, "5>", {}},
        {"untouched hex", 3, "\r", {}},
        {"Esc hex", 3, "\x1b\r", {}},
        {"typed hex", 3, "1f\r", {"W100=31"}},
        {"typed, Esc, typed again hex", 3, "1f\x1b" "2a\r", {"W100=42"}},
        {"typed, left and back hex", 3, "1f>\r", {}},
    };
    Online();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatusTable t(link, boxes);
        t.SetAddresses(2, {"B100", "B101"});
        sim.Poke(100, 7);
        t.Pass();
        ASSERT_EQ(t.Cell(2, 2), QStringLiteral("7"));
        sim.Poke(100, 9);
        sim.ClearLog();
        t.grid.SetCurrent(2, c.col);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '>') {
                t.grid.SetCurrent(3, c.col);
                t.grid.SetCurrent(2, c.col);
            } else {
                t.editor.fgStatus_KeyPress(*k);
            }
        }
        t.Enter();  // pressed again: nothing more
        EXPECT_EQ(BoardOperations::From(HostBytes()), c.writes);
        EXPECT_EQ(sim.Peek(100), c.writes.isEmpty() ? 9 : c.writes.front().section('=', 1).toInt());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StatusOnline, AValueIsNotWrittenToAnAddressTheTablesBoardRefuses)
{
    // Rows opened from a file, and then the board chosen in the list: the row's address is checked
    // for the table's board as a typed one is, and refused it leaves the row with the value.
    const struct {
        const char* what;
        QByteArray file;
        int board;  // chosen after opening; 0 keeps the file's
        int col;
        const char* keys;
        int written;  // the byte that gets 9, or 0 for none
    } cases[] = {
        {"opened for board 49", " 49\r\nB8176\r\n\r\n", 0, 2, "9", 0},
        {"hexadecimal, opened for board 49", " 49\r\n1FF0H\r\n\r\n", 0, 3, "9", 0},
        {"opened for board 50, then board 49", " 50\r\nB8176\r\n\r\n", 49, 2, "9", 0},
        {"a word past the board's", " 50\r\nW8176\r\n\r\n", 49, 3, "9", 0},
        {"opened for board 50", " 50\r\nB8176\r\n\r\n", 0, 2, "9", 8176},
        {"within board 49", " 50\r\nB250\r\n\r\n", 49, 2, "9", 250},
        // A double word covers four bytes, a word two: each must be the board's.
        {"a double word past board 49's", " 49\r\nD254\r\n\r\n", 0, 2, "9", 0},
        {"a double word ending on board 49's last byte", " 49\r\nD252\r\n\r\n", 0, 2, "9", 252},
        {"a word ending on board 49's last byte", " 49\r\nW254\r\n\r\n", 0, 2, "9", 254},
        {"a double word past board 50's", " 50\r\nD8274\r\n\r\n", 0, 3, "9", 0},
        {"a double word ending on board 50's last byte", " 50\r\nD8272\r\n\r\n", 0, 2, "9", 8272},
        // An output the board does not map would be written at the link's catch-all byte.
        {"an output board 49 does not map", " 49\r\nY10\r\n\r\n", 0, 2, "9", 0},
    };
    int refusedWithValues = 0;
    Online();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        install.Write(QStringLiteral("t.tbl"), c.file);
        StatusTableFile::Contents contents;
        ASSERT_EQ(StatusTableFile::Read(install.PathOf(QStringLiteral("t.tbl")), &contents).status,
                  StatusTableFile::Status::Ok);
        StatusTable t(link, boxes, contents.boardCode);
        // Coming from another row's value: leaving an address cell would commit (and check) it.
        t.grid.SetCurrent(3, 2);
        StatusTableGrid::LoadVariables(t.grid, contents.gStatusVars, contents.rows);
        sim.Poke(8176, 3);
        sim.Poke(250, 3);
        // Shown for the board of the file first: the row has its values when the board changes.
        t.Pass();
        if (c.board != 0)
            t.flags.mBoardCode = static_cast<qint16>(c.board);
        const QString address = t.Cell(2, 1);
        if (c.written == 0 && !t.Cell(2, 3).isEmpty())
            ++refusedWithValues;
        sim.ClearLog();
        t.Commit(2, c.col, QString::fromLatin1(c.keys));
        t.Enter();
        if (c.written == 0) {
            EXPECT_TRUE(HostBytes().empty());
            EXPECT_EQ(sim.Peek(8176), 3);
            EXPECT_EQ(sim.Peek(32), 0);
            // The row is emptied whole: no value of the address that left stays.
            for (int col = 0; col < t.grid.Cols(); ++col)
                EXPECT_EQ(t.Cell(2, col), QString()) << "column " << col;
        } else {
            EXPECT_EQ(sim.Peek(c.written), 9);
            EXPECT_EQ(t.Cell(2, 1), address);
        }
    }
    EXPECT_GT(refusedWithValues, 0);  // the emptying was seen on a row that showed values
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StatusOnline, AValueWithoutAnAddressIsRemovedAndNothingIsWrittenOffline)
{
    table.SetAddresses(3, {"B100"});
    Online();
    table.Commit(2, 2, QStringLiteral("12"));
    EXPECT_EQ(table.Cell(2, 2), QString());
    link.OnlineMode = false;
    table.Commit(3, 2, QStringLiteral("12"));
    EXPECT_EQ(table.Cell(3, 2), QStringLiteral("12"));
    EXPECT_EQ(HostBytes(), Bytes{});
    EXPECT_EQ(sim.Peek(100), 0);
}

TEST_F(StatusOnline, ASilentBoardCancelledTakesTheLinkOffline)
{
    table.SetAddresses(2, {"B100", "B101"});
    table.grid.SetTextMatrix(2, 2, QStringLiteral("old"));
    Online();
    boardsim::Switches s;
    s.silenceFromByte = 0;
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Cancel);
    EXPECT_EQ(table.refresh.Step(), PollingLoop::Next::Now);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_EQ(table.Cell(2, 2), QStringLiteral("old"));
    EXPECT_FALSE(table.refresh.InOnlinePass());
    EXPECT_EQ(commModeUpdates, 0);

    table.refresh.Step();
    EXPECT_EQ(commModeUpdates, 1);
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

}  // namespace
