// The status table off-line: the program's data image decoded, and the switch that loads it.
#include "link/boardtable.h"
#include "tests/monitor/statustablefixture.h"
#include "tests/support/linkfixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// An image line: the bytes from the window's first address, in MarkHex, with a line end.
QByteArray ImageLine(const QList<int>& bytes, int count = 0)
{
    // Each byte becomes two uppercase hex digits, and the list is padded to count with zeros,
    // since value() gives 0 past its end: ImageLine({0x05, 0x06}, 150) gives 0506 followed by 148
    // pairs of 00, 150 bytes in all.
    QString hex;
    for (int i = 0; i < qMax<int>(count, bytes.size()); ++i)
        hex += QStringLiteral("%1").arg(bytes.value(i), 2, 16, QLatin1Char('0')).toUpper();
    // The hex text goes through BoardTable::HEX2MarkHEX before it is written, so the file holds
    // the form the switch reads, ended by CR LF.
    return BoardTable::HEX2MarkHEX(hex).toLatin1() + "\r\n";
}

// Each test writes an image file into the fixture's install, switches it on, and reads values back
// through row 2 of the table's grid.
class StatusOffline : public LinkTest {
protected:
    // The image of a program for `board`, loaded by the switch.
    void LoadImage(int board, const QByteArray& line)
    {
        install.Write(QStringLiteral("p/prog.ldt"), line);
        // The board given here fixes only the image's first address; the table's own board, in
        // flags.mBoardCode, is set apart from it. A failed ASSERT ends just this helper, not the
        // test.
        ASSERT_EQ(table.image.SwitchOn(install.PathOf(QStringLiteral("p/prog.ldt")), board, boxes),
                  StatusOfflineImage::Switched::On);
    }
    // Gives the four value columns of row 2 (decimal, hex, binary high, binary low) after one pass
    // with the address typed into column 1.
    QStringList Shown(const QString& address)
    {
        table.grid.SetTextMatrix(2, 1, address);
        table.Pass();
        return table.Values(2);
    }

    StatusTable table{link, boxes};
};

TEST_F(StatusOffline, ALargeMemoryBoardsImageStartsAtAddressZero)
{
    // 8176 bytes cover addresses 0 to 8175, so B8176 and B9000 lie past the image and read 0, not
    // N/A.
    QList<int> bytes(8176, 0);
    bytes[41] = 0x1F;
    bytes[100] = 0x80;
    bytes[33] = 0x02;
    bytes[500] = 0x10;
    bytes[501] = 0x27;
    bytes[502] = 0x01;
    bytes[8175] = 0xAB;
    LoadImage(50, ImageLine(bytes));
    // A word takes its high byte from the next address: W40 is byte 41 (0x1F) over byte 40 (0),
    // 0x1F00 = 7936, and 29H names byte 0x29 = 41. A double word shows high word × 10000 + low
    // word: D500 has low word 0x2710 = 10000 and high word 1, so 20000 = 0x4E20, while its binary
    // columns show the stored bytes 0x27 and 0x10.
    const struct {
        const char* address;
        QStringList values;
    } cases[] = {
        {"B40", {"0", "0", "", "00000000"}},
        {"B41", {"31", "1F", "", "00011111"}},
        {"29H", {"31", "1F", "", "00011111"}},
        {"W40", {"7936", "1F00", "00011111", "00000000"}},
        {"B100.7", {"1", "1", "", "1"}},
        {"B100.6", {"0", "0", "", "0"}},
        {"F9", {"1", "1", "", "1"}},
        {"D500", {"20000", "4E20", "00100111", "00010000"}},  // the stored bytes, not the value's
        {"B8175", {"171", "AB", "", "10101011"}},
        {"B8176", {"0", "0", "", "00000000"}},
        {"B9000", {"0", "0", "", "00000000"}},
        {"b41", {"N/A", "N/A", "N/A", "N/A"}},
        {"X10", {"N/A", "N/A", "N/A", "N/A"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(QString::fromLatin1(c.address)), c.values) << c.address;
}

TEST_F(StatusOffline, OtherBoardsImagesStartAtAddress70)
{
    // Board 49's image starts at 70, so W70 is 0x0605 = 1541; B40 below that start and W8192 past
    // the loaded bytes read 0.
    LoadImage(49, ImageLine({0x05, 0x06}, 150));
    EXPECT_EQ(Shown(QStringLiteral("B70")), (QStringList{"5", "5", "", "00000101"}));
    EXPECT_EQ(Shown(QStringLiteral("B40")), (QStringList{"0", "0", "", "00000000"}));
    EXPECT_EQ(Shown(QStringLiteral("W70")), (QStringList{"1541", "605", "00000110", "00000101"}));
    EXPECT_EQ(Shown(QStringLiteral("X10")), (QStringList{"N/A", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(Shown(QStringLiteral("W8192")), (QStringList{"0", "0", "00000000", "00000000"}));
}

TEST_F(StatusOffline, FlagsAreBitsFromByte32)
{
    // F9 lies in byte 32 + 9 / 8 = 33 at bit 9 % 8 = 1, which 0x02 sets; F8 is bit 0 of that byte.
    QList<int> bytes(40, 0);
    bytes[33] = 0x02;  // F9
    LoadImage(68, ImageLine(bytes));
    EXPECT_EQ(Shown(QStringLiteral("F9")), (QStringList{"1", "1", "", "1"}));
    EXPECT_EQ(Shown(QStringLiteral("F8")), (QStringList{"0", "0", "", "0"}));
}

// The image holds bytes that the table's board may not have: a row whose address the board does
// not have, by any byte it covers, shows "N/A" off-line as on-line. The same image and rows, shown
// for one board and then for another chosen in the list.
TEST_F(StatusOffline, RowsTheTablesBoardDoesNotHaveShowNA)
{
    // One image for board 50, 8193 bytes from 0 to 8192, read for tables of different boards;
    // bytes 16 and 252 to 257 hold values so that an N/A can't pass for a read of zero.
    QList<int> bytes(8193, 0);
    bytes[252] = 0x2C;
    bytes[253] = 0x01;
    bytes[254] = 0x07;
    bytes[256] = 0x2C;
    bytes[257] = 0x01;
    bytes[16] = 4;
    LoadImage(50, ImageLine(bytes));
    const QStringList na{"N/A", "N/A", "N/A", "N/A"};
    const QStringList zeros{"0", "0", "00000000", "00000000"};
    // Board 49 ends at byte 255: D252 and W254 read, while D254 (to 257), B256 and 100H (256) do
    // not; D252 is 7 × 10000 + 0x012C = 70300. Board 50 ends at 8275, so D8272 reads 0 past the
    // image and D8274 is N/A; its D254 is 300 × 10000 + 7 = 3000007.
    const struct {
        int board;
        const char* address;
        QStringList values;
    } cases[] = {
        {49, "D254", na},
        {49, "B256", na},
        {49, "100H", na},
        {49, "W2", na},
        {49, "10H", na},
        {49, "B256.2", na},
        {49, "D252", {"70300", "1129C", "00000001", "00101100"}},
        {49, "W254", {"7", "7", "00000000", "00000111"}},
        {50, "D254", {"3000007", "2DC6C7", "00000000", "00000111"}},
        {50, "B256", {"44", "2C", "", "00101100"}},
        {50, "100H", {"44", "2C", "", "00101100"}},
        {50, "B256.2", {"1", "1", "", "1"}},
        {50, "10H", na},
        {50, "D8274", na},
        {50, "D8272", zeros},  // beyond the image
        {0, "D8274", zeros},
    };
    for (const auto& c : cases) {
        // Only the table's board changes between cases; the image loaded for board 50 stays.
        table.flags.mBoardCode = static_cast<qint16>(c.board);
        EXPECT_EQ(Shown(QString::fromLatin1(c.address)), c.values) << c.address << " on " << c.board;
    }
}

TEST_F(StatusOffline, ThePassNeedsTheViewAndLeavesTheTypedRow)
{
    QList<int> bytes(35, 0);
    bytes[32] = 1;
    bytes[33] = 2;
    bytes[34] = 3;
    LoadImage(50, ImageLine(bytes));
    table.SetAddresses(2, {"B32", "B33", "B34"});
    // Row 3 is the row being typed into and row 4 is outside the view of rows 2 and 3, so only row
    // 2 is filled.
    table.flags.mEditRow = 3;
    table.grid.ViewShows(2, 2);
    table.Pass();
    EXPECT_EQ(table.Cell(2, 2), QStringLiteral("1"));
    EXPECT_EQ(table.Cell(3, 2), QString());
    EXPECT_EQ(table.Cell(4, 2), QString());  // not visible

    // With the image off a pass writes nothing: row 2 keeps the 1 from the image and row 3 stays
    // empty, though no row is being typed into now.
    table.image.SwitchOff();
    table.flags.mEditRow = 0;
    table.Pass();
    EXPECT_EQ(table.Cell(3, 2), QString());
    EXPECT_EQ(table.Cell(2, 2), QStringLiteral("1"));  // what the last view left
}

TEST_F(StatusOffline, TheSwitchsBoxes)
{
    const QString path = install.PathOf(QStringLiteral("p/prog.ldt"));
    QDir().mkpath(install.PathOf(QStringLiteral("p")));
    // The too-long image has 8193 - 70 + 1 = 8124 bytes, which from board 49's start at 70 would
    // end at 8193, one past the highest address an image holds.
    const struct {
        const char* what;
        QByteArray file;  // "none": no file; "folder": a folder of that name
        StatusOfflineImage::Switched result;
        const char* title;
        const char* text;  // the start of the box's text
        BoxIcon icon;
        bool viewing;
    } cases[] = {
        {"missing", "none", StatusOfflineImage::Switched::NoImage, "File Open Error",
         "Unable to Open Data File,\r\nFile Does Not Exist.", BoxIcon::Information, false},
        {"empty", "", StatusOfflineImage::Switched::NoImage, "File Open Error", "Unable to Open Data File.",
         BoxIcon::Information, false},
        {"too long", ImageLine({}, 8193 - 70 + 1), StatusOfflineImage::Switched::Failed, "Status Table",
         "Error Number = 9\r\n\r\nSubscript out of range", BoxIcon::Critical, false},
        {"unreadable", "folder", StatusOfflineImage::Switched::Failed, "Status Table", "Error Number = ",
         BoxIcon::Critical, false},
    };
    for (const auto& c : cases) {
        // Each case starts with an image on whose byte 0 is 7, so a refused switch can be seen to
        // keep it.
        LoadImage(50, ImageLine({7}));  // a view that is on, from an earlier image
        QFile::remove(path);
        // Clears what the previous case left at the path, a file or a folder.
        QDir().rmdir(path);
        if (c.file == "folder")
            QDir().mkpath(path);
        else if (c.file != "none")
            install.Write(QStringLiteral("p/prog.ldt"), c.file);
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        EXPECT_EQ(table.image.SwitchOn(path, 49, boxes), c.result) << c.what;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Last().title, QString::fromLatin1(c.title)) << c.what;
        EXPECT_TRUE(boxes.Last().text.startsWith(QString::fromLatin1(c.text)))
            << c.what << " " << boxes.Last().text.toStdString();
        EXPECT_EQ(boxes.Last().icon, c.icon) << c.what;
        EXPECT_EQ(table.image.Viewing(), c.viewing) << c.what;
        EXPECT_EQ(table.image.Byte(0), 7) << c.what;  // the image in memory is never half replaced
    }
    // Removes the folder the last case left.
    QDir().rmdir(path);
}

TEST_F(StatusOffline, ABinaryImageReadsAsBytes)
{
    QByteArray bytes;
    for (int i = 0; i < 200; ++i)
        bytes += static_cast<char>((i * 37 + 11) % 256);
    // Bytes that are not hex text, with a NUL at offset 10; the switch still takes them, and D70
    // shows a value with an eight-digit binary column.
    bytes[10] = '\0';
    LoadImage(49, bytes);
    const QStringList shown = Shown(QStringLiteral("D70"));
    EXPECT_NE(shown[0], QString());
    EXPECT_EQ(shown[2].size(), 8);
}

TEST_F(StatusOffline, AnImageThatJustFitsIsTaken)
{
    // 8193 - 70 = 8123 bytes from address 70 end at 8192, the highest address the image holds; one
    // byte more is the too-long case above.
    QList<int> bytes(8193 - 70, 0);
    bytes.back() = 0x42;
    LoadImage(49, ImageLine(bytes));
    EXPECT_EQ(table.image.Byte(8192), 0x42);
}

}  // namespace
