// Status-table files: written whole, read as items, and the grid they fill.
#include "monitor/statustablefile.h"
#include "monitor/statustablegrid.h"
#include "platform/gridmodel.h"
#include "platform/plaintext.h"
#include "tests/monitor/statustablefixture.h"
#include "tests/support/childprocess.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes files into a temporary install and fills a GridModel from them as the status window
// would.
class StatusTableFileTest : public ::testing::Test {
protected:
    StatusTableFile::Result Read(const QByteArray& bytes, StatusTableFile::Contents* contents)
    {
        // The bytes replace t.tbl in the install, so each call reads only its own file.
        install.Write(QStringLiteral("t.tbl"), bytes);
        return StatusTableFile::Read(install.PathOf(QStringLiteral("t.tbl")), contents);
    }
    // A new table, as the window opens a file into it.
    void Open(const StatusTableFile::Contents& contents)
    {
        // A fresh table first, so rows from an earlier open are gone before the read rows are
        // loaded.
        StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::None);
        StatusTableGrid::LoadVariables(grid, contents.gStatusVars, contents.rows);
    }
    // The address column from row 2 onward, the marker row included.
    QStringList Column() const { return StatusTableGrid::Addresses(grid); }

    TempInstall install;
    GridModel grid;
};

TEST_F(StatusTableFileTest, ASavedTableIsWrittenLineByLineAndReadBackTheSame)
{
    StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::None);
    grid.SetTextMatrix(2, 1, QStringLiteral("B100"));
    grid.SetTextMatrix(3, 1, QStringLiteral("W2"));
    const QString path = install.PathOf(QStringLiteral("Press.tbl"));
    // Board 0 is written as " 0 " on the first line, then one line for each of the 58 rows below
    // the two header rows, marker row 59 included: B100, W2 and 56 empty lines.
    ASSERT_TRUE(StatusTableFile::Write(path, 0, StatusTableGrid::Addresses(grid)).ok);
    EXPECT_EQ(install.Read(QStringLiteral("Press.tbl")),
              QByteArray(" 0 \r\nB100\r\nW2\r\n") + QByteArray("\r\n").repeated(56));

    StatusTableFile::Contents contents;
    ASSERT_EQ(StatusTableFile::Read(path, &contents).status, StatusTableFile::Status::Ok);
    EXPECT_EQ(contents.boardCode, 0);
    // Reading gives back 60 rows, so the opened grid keeps its size and its last row again carries
    // the * marker.
    EXPECT_EQ(contents.rows, 60);
    EXPECT_FALSE(contents.limitReached);
    const QStringList saved = Column();
    Open(contents);
    EXPECT_EQ(grid.Rows(), 60);
    EXPECT_EQ(Column(), saved);
    EXPECT_EQ(grid.TextMatrix(59, 0), QStringLiteral("*"));
    // The grid as opened matches the list read, so the table counts as unchanged.
    EXPECT_FALSE(StatusTableGrid::Changed(grid, contents.gStatusVars));
}

TEST_F(StatusTableFileTest, HandMadeFiles)
{
    // The first line is the board code: codes not taken (57, text, 99999, -50) become 0 and 49.6
    // rounds to 50. A comma splits items, quotes keep one whole, spaces around an item are
    // trimmed, a lone CR or LF ends a line, and NUL and control bytes are dropped, so B1, NUL,
    // 0x01, 00 reads B100.
    const struct {
        const char* what;
        QByteArray bytes;
        int board;
        QStringList column;  // rows 2 to the marker row
    } cases[] = {
        {"no final empty line", "50\r\nB100\r\nW2", 50, {"B100", "W2"}},
        {"two on a line", " 0 \r\nB100,W2\r\n\r\n", 0, {"B100", "W2", ""}},
        {"a comma at the end", "0\r\nB100,\r\n", 0, {"B100", ""}},
        {"quoted", "68\r\n\"B1,00\"\r\n  W2 \r\n", 68, {"B1,00", "W2"}},
        {"K7381", " 56\r\nB1\r\n", 56, {"B1"}},
        {"code 9", " 57\r\nB1\r\n", 0, {"B1"}},
        {"a text", "abc\r\nB1\r\n", 0, {"B1"}},
        {"past 16 bits", "99999\r\nB1\r\n", 0, {"B1"}},
        {"negative", "-50\r\nB1\r\n", 0, {"B1"}},
        {"a fraction", "49.6\r\nB1\r\n", 50, {"B1"}},
        {"LF and CR line ends", "49\nB1\rB2\n\rB3", 49, {"B1", "B2", "", "B3"}},
        {"code only", " 49 \r\n", 49, {""}},
        {"NUL bytes and controls", QByteArray("0\r\nB1\0\x01" "00\r\n\x7f\x1b\r\n", 15), 0, {"B100", ""}},
    };
    for (const auto& c : cases) {
        StatusTableFile::Contents contents;
        ASSERT_EQ(Read(c.bytes, &contents).status, StatusTableFile::Status::Ok) << c.what;
        EXPECT_EQ(contents.boardCode, c.board) << c.what;
        Open(contents);
        EXPECT_EQ(Column(), c.column) << c.what;
        // Two header rows plus one row for each item, the last item's row being the marker row.
        EXPECT_EQ(grid.Rows(), c.column.size() + 2) << c.what;
        EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 0), QStringLiteral("*")) << c.what;
    }
}

TEST_F(StatusTableFileTest, BinaryFilesGiveAddressesWithoutControls)
{
    QByteArray bytes;
    // A fixed linear congruential sequence, its top byte taken, gives the same 64 KiB of noise on
    // every run.
    quint32 seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 24);
    }
    StatusTableFile::Contents contents;
    ASSERT_EQ(Read(bytes, &contents).status, StatusTableFile::Status::Ok);
    // Whatever the bytes, the rows given are one more than the addresses read, and no address
    // keeps a control character.
    EXPECT_EQ(contents.rows, contents.gStatusVars.size() + 1);
    for (const QString& address : contents.gStatusVars)
        ASSERT_FALSE(PlainText::HasControls(address)) << address.toStdString();
    Open(contents);
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 0), QStringLiteral("*"));
}

TEST_F(StatusTableFileTest, ReadingStopsAtTheRowLimit)
{
    // 32767 items fit exactly; 32768 and 40000 reach the limit, and the items past it are dropped.
    for (int items : {32767, 32768, 40000}) {
        QByteArray bytes = " 0\r\n";
        for (int i = 0; i < items; ++i)
            bytes += "B" + QByteArray::number(i) + "\r\n";
        StatusTableFile::Contents contents;
        ASSERT_EQ(Read(bytes, &contents).status, StatusTableFile::Status::Ok);
        EXPECT_EQ(contents.limitReached, items > 32767) << items;
        // 32767 item rows and two header rows make 32769 in each case, and the last item taken,
        // B32766, sits on marker row 32768.
        EXPECT_EQ(contents.rows, 32769) << items;
        Open(contents);
        EXPECT_EQ(grid.Rows(), 32769);
        EXPECT_EQ(grid.TextMatrix(32768, 1), QStringLiteral("B32766")) << items;  // the marker row
        EXPECT_EQ(grid.TextMatrix(32768, 0), QStringLiteral("*"));
    }
}

TEST_F(StatusTableFileTest, RefusedAndFailingFiles)
{
    StatusTableFile::Contents contents;
    // A board code set beforehand shows whether a failed read writes into contents.
    contents.boardCode = 52;
    EXPECT_EQ(StatusTableFile::Read(install.PathOf(QStringLiteral("none.tbl")), &contents).status,
              StatusTableFile::Status::Missing);
    // Zero bytes are Empty, a status apart from a missing path.
    EXPECT_EQ(Read("", &contents).status, StatusTableFile::Status::Empty);
    QDir().mkpath(install.PathOf(QStringLiteral("folder.tbl")));
    const StatusTableFile::Result read = StatusTableFile::Read(install.PathOf(QStringLiteral("folder.tbl")), &contents);
    // A folder exists at the path but can't be read as a file; the result carries a description of
    // the failure.
    EXPECT_EQ(read.status, StatusTableFile::Status::ReadError);
    EXPECT_FALSE(read.file.description.isEmpty());
    EXPECT_EQ(contents.boardCode, 52);  // nothing given back
}

TEST_F(StatusTableFileTest, AFailedSaveLeavesTheOldFile)
{
    install.Write(QStringLiteral("ro/t.tbl"), " 0 \r\nB1\r\n");
    const QString folder = install.PathOf(QStringLiteral("ro"));
    const QString path = install.PathOf(QStringLiteral("ro/t.tbl"));
    // Others may enter the install root, while the folder loses write permission and the file
    // becomes read-only below.
    QFile::setPermissions(install.Root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
    // Permissions hold only for a user other than root.
    const QByteArray written = ChildProcess::RunWithPermissions(
        [&path] { return QByteArray(StatusTableFile::Write(path, 49, {"W2"}).ok ? "written" : "failed"); });
    // Owner write comes back on the folder and file once the child has run.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(written, QByteArray("failed"));
    // The old contents stay and no other file is left in the folder, so a failed save leaves
    // nothing beside the old file.
    EXPECT_EQ(install.Read(QStringLiteral("ro/t.tbl")), QByteArray(" 0 \r\nB1\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("t.tbl")});
}

TEST_F(StatusTableFileTest, ASaveIntoAPathThroughAFileFails)
{
    install.Write(QStringLiteral("plain"), "x");
    // The parent of this path is a plain file, so nothing can be created under it.
    const QString path = install.PathOf(QStringLiteral("plain/t.tbl"));
    const FileResult written = StatusTableFile::Write(path, 0, {"B1"});
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.description.isEmpty());
    // The description ends with the failing path after a colon and a space, and the plain file is
    // not touched.
    EXPECT_TRUE(written.description.endsWith(QStringLiteral(": ") + path)) << written.description.toStdString();
    EXPECT_EQ(install.Read(QStringLiteral("plain")), QByteArray("x"));
}

TEST(StatusTableFileNames, SaveAsNamesAndTitles)
{
    // WithExtension adds .tbl to a name with no extension and leaves .tbl and .TXT alone; TitleOf
    // drops the folder and the last extension in any case; SaveAsStart gives the folder with *.tbl
    // when asked for a pattern, the path itself otherwise, and an empty text for /a.t and an empty
    // path.
    EXPECT_EQ(StatusTableFile::WithExtension(QStringLiteral("/t/Press")), QStringLiteral("/t/Press.tbl"));
    EXPECT_EQ(StatusTableFile::WithExtension(QStringLiteral("/t/Press.tbl")), QStringLiteral("/t/Press.tbl"));
    EXPECT_EQ(StatusTableFile::WithExtension(QStringLiteral("/t/Press.TXT")), QStringLiteral("/t/Press.TXT"));
    EXPECT_EQ(StatusTableFile::TitleOf(QStringLiteral("/t/Press.tbl")), QStringLiteral("Press"));
    EXPECT_EQ(StatusTableFile::TitleOf(QStringLiteral("/t/my.line.TBL")), QStringLiteral("my.line"));
    EXPECT_EQ(StatusTableFile::TitleOf(QStringLiteral("/t/Press")), QStringLiteral("Press"));
    EXPECT_EQ(StatusTableFile::SaveAsStart(QStringLiteral("/Tables/Press.tbl"), true), QStringLiteral("/Tables/*.tbl"));
    EXPECT_EQ(StatusTableFile::SaveAsStart(QStringLiteral("/Tables/Press.tbl"), false),
              QStringLiteral("/Tables/Press.tbl"));
    EXPECT_EQ(StatusTableFile::SaveAsStart(QStringLiteral("/a.t"), true), QString());
    EXPECT_EQ(StatusTableFile::SaveAsStart(QString(), false), QString());
}

TEST(StatusTableGridTest, ANewTable)
{
    GridModel grid;
    // A new table is 60 rows by 6 columns with two header rows and one fixed column; only its last
    // row, 59, has the * marker.
    StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::None);
    EXPECT_EQ(grid.Rows(), 60);
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.FixedCols(), 1);
    QStringList row0, row1;
    for (int c = 0; c < 6; ++c) {
        row0 << grid.TextMatrix(0, c);
        row1 << grid.TextMatrix(1, c);
    }
    EXPECT_EQ(row0, (QStringList{"", "", "", "", "BIN High", "BIN Low"}));
    EXPECT_EQ(row1, (QStringList{" ", "Address", "Decimal", "HEX", "76543210", "76543210"}));
    EXPECT_EQ(grid.TextMatrix(59, 0), QStringLiteral("*"));
    EXPECT_EQ(grid.TextMatrix(58, 0), QString());
    const GridModel::Align aligns[] = {GridModel::Align::Centre, GridModel::Align::Left, GridModel::Align::Centre,
                                       GridModel::Align::Centre, GridModel::Align::Right, GridModel::Align::Right};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid.ColAlignment(c), aligns[c]) << c;

    // The name column's header follows the layout chosen, and SetNameHeader changes it in place.
    StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::Descriptions);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("Descriptions"));
    StatusTableGrid::SetNameHeader(grid, StatusTableLayout::NameColumn::NicNames);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("NicNames"));
}

TEST(StatusTableGridTest, AChangeIsADifferentAddressInARowTheListCovers)
{
    GridModel grid;
    StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::None);
    grid.SetTextMatrix(2, 1, QStringLiteral("B100"));
    // Addresses compare without regard to case, and only rows the three entries cover count: W2 in
    // row 10 is not a change, B101 in row 2 is.
    const QStringList vars = {"b100", "", ""};
    EXPECT_FALSE(StatusTableGrid::Changed(grid, vars));
    grid.SetTextMatrix(10, 1, QStringLiteral("W2"));  // beyond the list
    EXPECT_FALSE(StatusTableGrid::Changed(grid, vars));
    grid.SetTextMatrix(2, 1, QStringLiteral("B101"));
    EXPECT_TRUE(StatusTableGrid::Changed(grid, vars));
}

TEST(StatusTableGridTest, ACancelledLoadLeavesTheRestEmpty)
{
    GridModel grid;
    StatusTableGrid::NewTable(grid, StatusTableLayout::NameColumn::None);
    QStringList done;
    // The callback is called with 0, 1 and 2, and its false at 2 stops the load after B1 and B2.
    StatusTableGrid::LoadVariables(grid, {"B1", "B2", "B3", "B4", ""}, 6, [&done](int n) {
        done << QString::number(n);
        return n < 2;
    });
    EXPECT_EQ(done, (QStringList{"0", "1", "2"}));
    EXPECT_EQ(StatusTableGrid::Addresses(grid), (QStringList{"B1", "B2", "", ""}));
    // The marker row is set though the load stopped, and the grid differs from the list at B3 and
    // B4.
    EXPECT_EQ(grid.TextMatrix(5, 0), QStringLiteral("*"));
    EXPECT_TRUE(StatusTableGrid::Changed(grid, {"B1", "B2", "B3", "B4", ""}));
}

}  // namespace
