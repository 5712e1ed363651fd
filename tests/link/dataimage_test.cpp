// The board data image file: one line of MarkHex byte pairs.
#include "link/dataimage.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempinstall.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// MarkHex writes the hex digits A to F as ':' to '?', so "1?" is 0x1F = 31 and ";8" is 0xB8 = 184.
// Only the first line is read, up to a comma, and blanks and quotes are dropped.
TEST(DataImageTest, FieldsAndBytesAsTheFileHoldsThem)
{
    struct Case {
        QByteArray content;
        int fields;
        QStringList hex;                  // the fields as plain hexadecimal
        // An empty optional marks a field that is no valid pair: a lone last character, or plain
        // hexadecimal letters such as "0a" or "0A", which are not MarkHex.
        std::vector<std::optional<int>> bytes;
    };
    const Case cases[] = {
        {"001?;8\r\n", 3, {"00", "1F", "B8"}, {0, 31, 184}},
        {"001?;8", 3, {"00", "1F", "B8"}, {0, 31, 184}},
        {"001?\r;8\r", 2, {"00", "1F"}, {0, 31}},            // CR-only line ends: the first line only
        {"001?\n;8\n", 2, {"00", "1F"}, {0, 31}},
        {"  0102,0304\r\n", 2, {"01", "02"}, {1, 2}},        // blanks skipped, a comma ends the line
        {"\"0102\"\r\n", 2, {"01", "02"}, {1, 2}},
        {"01?\r\n", 2, {"01", "F"}, {1, std::nullopt}},      // odd length: a lone last character
        {"0a0AzZ??\r\n", 4, {"0a", "0A", "zZ", "FF"}, {std::nullopt, std::nullopt, std::nullopt, 255}},
        {"", 0, {}, {}},
        {"\r\n", 0, {}, {}},
    };
    // One install is reused, and each Write replaces p.ldt before the next Read.
    TempInstall install;
    for (const Case& c : cases) {
        install.Write(QStringLiteral("p.ldt"), c.content);
        DataImage image;
        ASSERT_TRUE(DataImage::Read(install.PathOf(QStringLiteral("p.ldt")), &image).ok);
        EXPECT_EQ(image.FieldCount(), c.fields) << c.content.toStdString();
        EXPECT_EQ(image.IsEmpty(), c.fields == 0);
        for (int k = 0; k < c.hex.size(); ++k) {
            EXPECT_EQ(image.Field(k), c.hex[k]) << c.content.toStdString() << " field " << k;
            EXPECT_EQ(image.Byte(k), c.bytes[k]) << c.content.toStdString() << " field " << k;
        }
        // An index one past the last field, or -1, falls outside the image: Field gives an empty
        // string and Byte gives no value.
        EXPECT_EQ(image.Field(c.fields), QString());
        EXPECT_EQ(image.Byte(c.fields), std::nullopt);
        EXPECT_EQ(image.Byte(-1), std::nullopt);
    }
}

TEST(DataImageTest, WrittenWholeAsOneMarkHexLine)
{
    TempInstall install;
    const QString path = install.PathOf(QStringLiteral("p.ldt"));
    // The old line is longer than the new one, so the expected file shows that Write replaces the
    // whole file rather than overwriting its start.
    install.Write(QStringLiteral("p.ldt"), "old content that is much longer than the new one\r\n");
    ASSERT_TRUE(DataImage::Write(path, {DataImage::Pair(0), DataImage::Pair(31), DataImage::Pair(200),
                                        DataImage::Pair(10), DataImage::Pair(255)})
                    .ok);
    // Pair turns each byte into two MarkHex characters: 200 is 0xC8, written "<8", and 10 is 0x0A,
    // written "0:". The line ends with CR LF.
    EXPECT_EQ(install.Read(QStringLiteral("p.ldt")), QByteArray("001?<80:??\r\n"));

    DataImage image;
    ASSERT_TRUE(DataImage::Read(path, &image).ok);
    EXPECT_EQ(image.Byte(2), 200);
    EXPECT_EQ(image.Byte(4), 255);

    // A folder that is not there: the failure comes back, nothing is made.
    const FileResult failed = DataImage::Write(install.PathOf(QStringLiteral("none/p.ldt")), {"00"});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.description.isEmpty());
    EXPECT_FALSE(install.Exists(QStringLiteral("none")));
}

TEST(DataImageTest, TheFirstFieldOfTheFirstLineInPairs)
{
    TempInstall install;
    // The pairs come back raw, still in MarkHex, so a lone last character is a one-character pair.
    // An empty first line is Ok with no pairs; only a file with no bytes at all is Empty.
    const struct {
        const char* what;
        QByteArray bytes;
        DataImage::Status status;
        QStringList pairs;
    } cases[] = {
        {"MarkHex", "001?;8\r\n", DataImage::Status::Ok, {"00", "1F", "B8"}},
        {"an odd last character", "001?;\r\n", DataImage::Status::Ok, {"00", "1F", "B"}},
        {"up to a comma", "0102,0304\r\n", DataImage::Status::Ok, {"01", "02"}},
        {"the first line only", "01\r\n02\r\n", DataImage::Status::Ok, {"01"}},
        {"an empty first line", "\r\n0102\r\n", DataImage::Status::Ok, {}},
        {"no bytes", "", DataImage::Status::Empty, {}},
    };
    for (const auto& c : cases) {
        install.Write(QStringLiteral("p.ldt"), c.bytes);
        // The list starts non-empty, so each case shows that ReadPairs replaces it rather than
        // appending to it.
        QStringList pairs{QStringLiteral("old")};
        EXPECT_EQ(DataImage::ReadPairs(install.PathOf(QStringLiteral("p.ldt")), &pairs).status, c.status) << c.what;
        EXPECT_EQ(pairs, c.pairs) << c.what;
    }
    QStringList pairs;
    EXPECT_EQ(DataImage::ReadPairs(install.PathOf(QStringLiteral("none.ldt")), &pairs).status,
              DataImage::Status::Missing);
    // A folder bearing the file's name cannot be read as a file; ReadPairs reports it as ReadError
    // with a description.
    QDir().mkpath(install.PathOf(QStringLiteral("dir.ldt")));
    const DataImage::Result folder = DataImage::ReadPairs(install.PathOf(QStringLiteral("dir.ldt")), &pairs);
    EXPECT_EQ(folder.status, DataImage::Status::ReadError);
    EXPECT_FALSE(folder.file.description.isEmpty());
}

TEST(DataImageTest, TheWindowStartsAtZeroOnlyForTheLargeMemoryBoards)
{
    // Codes 50 and 68 start their window at 0, and every other code tested, 0 included, starts at
    // 70.
    EXPECT_EQ(DataImage::FirstAddress(50), 0);
    EXPECT_EQ(DataImage::FirstAddress(68), 0);
    EXPECT_EQ(DataImage::FirstAddress(49), 70);
    EXPECT_EQ(DataImage::FirstAddress(0), 70);
}

}  // namespace
