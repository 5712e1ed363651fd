// The trend data file: what is written, byte for byte, and what is read back from good and bad files.
#include "monitor/trenddatafile.h"
#include "tests/support/tempinstall.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The grid after a clear and two samples (values 5 and 7, times 0 and 1.5), newest first.
QList<QStringList> TwoSamples()
{
    // Row 0 is the header. Rows 1 and 2 hold the samples, newest first.
    QList<QStringList> rows{{"#", "(sec)", "Data:"}, {"1", "1.5", "7"}, {"2", "0", "5"}};
    // Rows 3 to 13 are numbered but have neither time nor value.
    for (int r = 3; r <= 13; ++r)
        rows << QStringList{QString::number(r), QString(), QString()};
    return rows;
}

// The file holds the address, then the board index with a blank on each side, then the two column
// headings. After that comes one "time, value" line per grid row below the header, with ", " for
// an empty row. The "#" column is not saved.
const QByteArray kTwoSamplesFile = "B100\r\n"
                                   " 1 \r\n"
                                   "(sec), Data:\r\n"
                                   "1.5, 7\r\n"
                                   "0, 5\r\n"
                                   ", \r\n, \r\n, \r\n, \r\n, \r\n, \r\n, \r\n, \r\n, \r\n, \r\n, \r\n";

// The second write has fewer rows, so the exact bytes show that nothing of the first file is left.
TEST(TrendDataFileTest, SavedFileOfTwoSamples)
{
    TempInstall install;
    const QString path = install.PathOf(QStringLiteral("trend.tdt"));
    ASSERT_TRUE(TrendDataFile::Write(path, QStringLiteral("B100"), 1, TwoSamples()).ok);
    EXPECT_EQ(install.Read(QStringLiteral("trend.tdt")), kTwoSamplesFile);

    // Saving again replaces the file whole.
    QList<QStringList> one{{"#", "(sec)", "Data:"}, {"1", "0", "9"}};
    ASSERT_TRUE(TrendDataFile::Write(path, QStringLiteral("W2"), 0, one).ok);
    EXPECT_EQ(install.Read(QStringLiteral("trend.tdt")), QByteArray("W2\r\n 0 \r\n(sec), Data:\r\n0, 9\r\n"));
}

// Parsing drops the header, giving 13 rows. Rows written as ", " come back as empty pairs.
TEST(TrendDataFileTest, ReadingTheSavedFileBack)
{
    const TrendDataFile::Contents c = TrendDataFile::Parse(kTwoSamplesFile);
    EXPECT_EQ(c.status, TrendDataFile::Status::Ok);
    EXPECT_EQ(c.address, QStringLiteral("B100"));
    EXPECT_EQ(c.boardIndex, 1);
    ASSERT_EQ(c.rows.size(), 13);
    EXPECT_EQ(c.rows[0], (TrendDataFile::Row{"1.5", "7"}));
    EXPECT_EQ(c.rows[1], (TrendDataFile::Row{"0", "5"}));
    for (int i = 2; i < 13; ++i)
        EXPECT_EQ(c.rows[i], (TrendDataFile::Row{}));
}

// The address is quoted when it holds a comma or starts or ends with a blank. A quote alone inside
// it is written bare. Every line after the first is the same in each case, and each address must
// read back as written.
TEST(TrendDataFileTest, AnyAddressTextReadsBackWithTheRowsAfterIt)
{
    TempInstall install;
    const QString path = install.PathOf(QStringLiteral("trend.tdt"));
    const struct {
        const char* address;
        QByteArray line1;
    } cases[] = {
        {"B100", "B100"},
        {"B100,", "\"B100,\""},
        {"B1,0,0", "\"B1,0,0\""},
        {" B100", "\" B100\""},
        {"B100 ", "\"B100 \""},
        {"B1\"00", "B1\"00"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_TRUE(TrendDataFile::Write(path, QString::fromLatin1(c.address), 1, TwoSamples()).ok);
        const QByteArray bytes = install.Read(QStringLiteral("trend.tdt"));
        EXPECT_EQ(bytes, c.line1 + kTwoSamplesFile.mid(kTwoSamplesFile.indexOf("\r\n")));
        const TrendDataFile::Contents read = TrendDataFile::Parse(bytes);
        EXPECT_EQ(read.status, TrendDataFile::Status::Ok);
        EXPECT_EQ(read.address, QString::fromLatin1(c.address));
        EXPECT_EQ(read.boardIndex, 1);
        ASSERT_EQ(read.rows.size(), 13);
        EXPECT_EQ(read.rows[0], (TrendDataFile::Row{"1.5", "7"}));
    }
}

// The empty file has its own status. A file ending before the header's two fields fails with error
// 62, while a header with no rows is valid. A last line of one field fails but keeps the rows read
// before it. A board index above 16 bits fails with error 6. Fields are split by commas whatever
// the line ends, even with none.
TEST(TrendDataFileTest, BadFiles)
{
    const struct {
        const char* name;
        QByteArray bytes;
        TrendDataFile::Status status;
        int error;
        int rows;
    } cases[] = {
        {"empty", "", TrendDataFile::Status::Empty, 0, 0},
        {"address only", "B100\r\n", TrendDataFile::Status::Failed, 62, 0},
        {"no header", "B100\r\n 1 \r\n", TrendDataFile::Status::Failed, 62, 0},
        {"header of one field", "B100\r\n 1 \r\n(sec)\r\n", TrendDataFile::Status::Failed, 62, 0},
        {"header only", "B100\r\n 1 \r\n(sec), Data:\r\n", TrendDataFile::Status::Ok, 0, 0},
        {"one-field last line", "B100\r\n 1 \r\n(sec), Data:\r\n1.5, 7\r\n0, 5\r\n3\r\n", TrendDataFile::Status::Failed,
         62, 2},
        {"board index past 16 bits", "B100\r\n 99999 \r\n(sec), Data:\r\n", TrendDataFile::Status::Failed, 6, 0},
        {"no line ends", "B100, 1, (sec), Data:, 0, 5", TrendDataFile::Status::Ok, 0, 1},
        {"LF line ends", "B100\n 1 \n(sec), Data:\n0, 5\n", TrendDataFile::Status::Ok, 0, 1},
        {"quoted fields", "\"B100\", 1\r\n\"(sec)\", \"Data:\"\r\n\"0\", \"5,5\"\r\n", TrendDataFile::Status::Ok, 0, 1},
    };
    for (const auto& c : cases) {
        const TrendDataFile::Contents read = TrendDataFile::Parse(c.bytes);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.error.errorNumber, c.error) << c.name;
        EXPECT_EQ(read.rows.size(), c.rows) << c.name;
        if (c.error == 62) {
            EXPECT_EQ(read.error.description, QStringLiteral("Input past end of file")) << c.name;
        }
    }
}

// The zero byte inside the address and the control bytes before the last value are dropped. The
// 30-digit value stays text, not a number.
TEST(TrendDataFileTest, ControlCharactersAndHugeNumbersAreKeptAsText)
{
    QByteArray bytes("B1");
    bytes += '\0';
    bytes += "00\r\n 1 \r\n(sec), Data:\r\n0, 123456789012345678901234567890\r\n1, \x01\x7f";
    bytes += "5\r\n";
    const TrendDataFile::Contents c = TrendDataFile::Parse(bytes);
    EXPECT_EQ(c.status, TrendDataFile::Status::Ok);
    EXPECT_EQ(c.address, QStringLiteral("B100"));
    ASSERT_EQ(c.rows.size(), 2);
    EXPECT_EQ(c.rows[0].second, QStringLiteral("123456789012345678901234567890"));
    EXPECT_EQ(c.rows[1].second, QStringLiteral("5"));
}

// A large file must parse fully, in order, with the last pair intact.
TEST(TrendDataFileTest, HundredThousandLines)
{
    QByteArray bytes("B100\r\n 1 \r\n(sec), Data:\r\n");
    for (int i = 0; i < 100000; ++i)
        bytes += QByteArray::number(i) + ", " + QByteArray::number(i % 97) + "\r\n";
    const TrendDataFile::Contents c = TrendDataFile::Parse(bytes);
    EXPECT_EQ(c.status, TrendDataFile::Status::Ok);
    ASSERT_EQ(c.rows.size(), 100000);
    EXPECT_EQ(c.rows.last(), (TrendDataFile::Row{"99999", QString::number(99999 % 97)}));
}

// Indexes from -1 to 14 pass. Anything outside that range fails with error 380.
TEST(TrendDataFileTest, BoardIndexAsTheListTakesIt)
{
    for (int index : {-1, 0, 1, 14})
        EXPECT_TRUE(TrendDataFile::CheckBoardIndex(index).ok) << index;
    for (int index : {-2, 15, 99, 32767}) {
        const FileResult r = TrendDataFile::CheckBoardIndex(index);
        EXPECT_FALSE(r.ok) << index;
        EXPECT_EQ(r.errorNumber, 380) << index;
        EXPECT_EQ(r.description, QStringLiteral("Invalid property value")) << index;
    }
}

// A path that cannot be read gives Failed, marks the file as not opened and carries a non-zero
// error number.
TEST(TrendDataFileTest, AFileThatCannotBeReadIsNotOpened)
{
    TempInstall install;
    const TrendDataFile::Contents c = TrendDataFile::Read(install.PathOf(QStringLiteral("missing.tdt")));
    EXPECT_EQ(c.status, TrendDataFile::Status::Failed);
    EXPECT_FALSE(c.opened);
    EXPECT_NE(c.error.errorNumber, 0);
}

}  // namespace
