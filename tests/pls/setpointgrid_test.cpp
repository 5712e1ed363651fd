// The setpoint grid's rows, the channel of each row and the window a row selects.
#include "pls/setpointgrid.h"

#include <gtest/gtest.h>

namespace {

using Setpoint = PLSRecord::Setpoint;
using List = PLSRecord::SetpointList;

// Takes ON before OFF, in the order the grid shows them, and builds the Setpoint with OFF first,
// so Pair(10, 50) is ON 10 and OFF 50.
Setpoint Pair(int on, int off)
{
    return Setpoint{static_cast<qint16>(off), static_cast<qint16>(on)};
}

// The label, ON and OFF columns of one row.
QStringList RowText(const SetpointGrid& grid, int row)
{
    return {grid.Cell(row, 0), grid.Cell(row, 1), grid.Cell(row, 2)};
}

// 16 channels: CH00 with two windows, CH01 empty, the others with one window each.
PLSRecord Sixteen()
{
    PLSRecord r;
    r.NumChannels = 16;
    r.Channel[0] = List{Pair(10, 50), Pair(100, 200)};
    r.Channel[1] = PLSRecord::EmptyChannel();
    // Channel ch gets ON ch and OFF ch + 100, so each row can be checked from its channel number
    // alone.
    for (int ch = 2; ch < 16; ++ch)
        r.Channel[static_cast<std::size_t>(ch)] = List{Pair(ch, ch + 100)};
    return r;
}

// Row 0 is the header. A channel's first pair carries its "CH" label and each later pair is
// numbered "k:". An empty channel shows "****", and a blank row follows every channel.
TEST(SetpointGridTest, RowsOfEveryChannelWithAnEmptyRowAfterEach)
{
    SetpointGrid grid;
    grid.Fill(Sixteen(), 20);
    EXPECT_EQ(RowText(grid, 0), (QStringList{"Chan #", "ON POS", "Off POS"}));
    EXPECT_EQ(RowText(grid, 1), (QStringList{"CH0", "10", "50"}));
    EXPECT_EQ(RowText(grid, 2), (QStringList{"1:", "100", "200"}));
    EXPECT_EQ(RowText(grid, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(RowText(grid, 4), (QStringList{"CH1", "****", "****"}));
    EXPECT_EQ(RowText(grid, 5), (QStringList{"", "", ""}));
    EXPECT_EQ(RowText(grid, 6), (QStringList{"CH2", "2", "102"}));
    // Channel 8 is written in octal.
    EXPECT_EQ(RowText(grid, 18), (QStringList{"CH10", "8", "108"}));
    // 1 header row, 3 rows for CH0 (two pairs and a blank), 2 for CH1, and 2 for each of the 14
    // others makes 34, more than the 20 asked for, so no padding is added.
    EXPECT_EQ(grid.RowCount(), 1 + 3 + 2 + 14 * 2);
    EXPECT_EQ(grid.RowChan(2), 0);
    // A channel's blank row belongs to the channel above it.
    EXPECT_EQ(grid.RowChan(3), 0);
    EXPECT_EQ(grid.RowChan(4), 1);
    EXPECT_EQ(grid.RowChan(33), 15);
    EXPECT_EQ(grid.RowChans().size(), grid.RowCount());
}

// Removing the list of channel 2 stops the listing after CH1's blank row at row 5. Rows 6 to 19
// are then padding up to the 20 asked for.
TEST(SetpointGridTest, AChannelWithoutAListEndsTheListingAndPaddingFillsTheGrid)
{
    PLSRecord r = Sixteen();
    r.Channel[2].reset();
    SetpointGrid grid;
    grid.Fill(r, 20);
    ASSERT_EQ(grid.RowCount(), 20);
    EXPECT_EQ(RowText(grid, 5), (QStringList{"", "", ""}));
    for (int row = 6; row < 20; ++row)
        EXPECT_EQ(RowText(grid, row), (QStringList{"", "", ""})) << row;
    // The row after the listing belongs to the channel that ended it, the padding to channel 0.
    EXPECT_EQ(grid.RowChan(6), 2);
    EXPECT_EQ(grid.RowChan(7), 0);
    EXPECT_EQ(grid.RowChan(19), 0);

    // A default record lists nothing, but the grid is still padded to the 20 rows asked for.
    SetpointGrid blank;
    blank.Fill(PLSRecord{}, 20);
    EXPECT_EQ(blank.RowCount(), 20);
    for (int row = 1; row < 20; ++row)
        EXPECT_EQ(RowText(blank, row), (QStringList{"", "", ""}));
}

// The second argument of Fill is a floor on the row count. Two channels make 1 + 2 × 2 = 5 rows,
// padded to 20, while Sixteen's 34 rows stay at 34 when only 5 are asked for.
TEST(SetpointGridTest, ShortProgramIsPaddedAndALongOneIsNot)
{
    PLSRecord r;
    r.NumChannels = 2;
    r.Channel[0] = List{Pair(10, 50)};
    r.Channel[1] = List{Pair(20, 60)};
    SetpointGrid grid;
    grid.Fill(r, 20);
    EXPECT_EQ(grid.RowCount(), 20);
    grid.Fill(Sixteen(), 5);
    EXPECT_EQ(grid.RowCount(), 34);
}

// A channel count of 255 is cut to the record's 64 channels, giving 1 + 64 × 2 = 129 rows. Channel
// 63 starts at row 1 + 2 × 63 = 127, and 63 is octal 77.
TEST(SetpointGridTest, ChannelCountBeyondTheRecordListsSixtyFour)
{
    PLSRecord r;
    r.NumChannels = 255;
    for (auto& channel : r.Channel)
        channel = List{Pair(1, 2)};
    SetpointGrid grid;
    grid.Fill(r, 20);
    EXPECT_EQ(grid.RowCount(), 1 + 64 * 2);
    EXPECT_EQ(grid.Cell(127, 0), QStringLiteral("CH77"));
    // Nor does a row below the listing stand for a channel past them.
    grid.Fill(r, 140);
    ASSERT_EQ(grid.RowCount(), 140);
    for (int row = 0; row < grid.RowCount(); ++row)
        EXPECT_LT(grid.RowChan(row), PLSRecord::kChannels) << row;
}

// A grid row and the channel and pair index that selecting it should give.
struct SelectCase {
    const char* name;
    int row;
    int channel;
    int pair;
};

TEST(SetpointGridTest, TheWindowARowSelects)
{
    PLSRecord r = Sixteen();
    r.Channel[2].reset();
    SetpointGrid grid;
    grid.Fill(r, 20);
    // This is the grid of the test above, with the listing ending at row 6 for channel 2. Padding
    // rows and the header select the last pair of channel 0.
    const SelectCase cases[] = {
        {"first pair", 1, 0, 0},
        {"second pair", 2, 0, 1},
        {"empty row after CH00: its last window", 3, 0, 1},
        {"empty pair row", 4, 1, 0},
        {"row after the listing: channel without a list", 6, 2, 0},
        {"padding row: channel 0's last window", 12, 0, 1},
        {"header row", 0, 0, 1},
    };
    for (const SelectCase& c : cases) {
        const SetpointGrid::Choice choice = grid.Select(c.row, r);
        EXPECT_EQ(choice.channel, c.channel) << c.name;
        EXPECT_EQ(choice.pair, c.pair) << c.name;
    }
    // The record changed under the grid: an ON position no pair has selects the last pair.
    r.Channel[0] = List{Pair(11, 50), Pair(120, 200), Pair(300, 310)};
    // Row 2 was filled with ON 100, but the new list has the ONs 11, 120 and 300, so the last
    // index, 2, is chosen.
    EXPECT_EQ(grid.Select(2, r).pair, 2);
}

TEST(SetpointGridTest, SelectedCellsAsClipboardText)
{
    SetpointGrid grid;
    grid.Fill(Sixteen(), 20);
    // The arguments are two corner cells, given as row then column. Cells are joined by a tab and
    // rows by a carriage return.
    EXPECT_EQ(grid.ClipText(1, 0, 2, 2), QStringLiteral("CH0\t10\t50\r1:\t100\t200"));
    // Corners given in the other order select the same block, here rows 1 to 2 and columns 1 to 2.
    EXPECT_EQ(grid.ClipText(2, 2, 1, 1), QStringLiteral("10\t50\r100\t200"));
    EXPECT_EQ(grid.ClipText(4, 1, 4, 1), QStringLiteral("****"));
}

TEST(SetpointGridTest, RowsAGridCanShow)
{
    // The result is the number of rows that fit, less one, rounded half to even: 21 × 260 / 260 =
    // 21 gives 20.
    EXPECT_EQ(SetpointGrid::FitRows(21 * 260, 260), 20);
    EXPECT_EQ(SetpointGrid::FitRows(2.5 * 260, 260), 2);  // 1.5: halves to even
    EXPECT_EQ(SetpointGrid::FitRows(3.5 * 260, 260), 2);  // 2.5
    // A zero row height gives 0 rows, and so does a height below one row, 100 / 260, instead of a
    // negative count.
    EXPECT_EQ(SetpointGrid::FitRows(100, 0), 0);
    EXPECT_EQ(SetpointGrid::FitRows(100, 260), 0);
}

}  // namespace
