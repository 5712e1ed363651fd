// The board data image file as a list of byte pairs.
#include "link/dataimage.h"
#include "tests/support/qtprinters.h"
#include "tests/support/tempinstall.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(DataImageTest, TheFirstFieldOfTheFirstLineInPairs)
{
    TempInstall install;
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
        QStringList pairs{QStringLiteral("old")};
        EXPECT_EQ(DataImage::ReadPairs(install.PathOf(QStringLiteral("p.ldt")), &pairs).status, c.status) << c.what;
        EXPECT_EQ(pairs, c.pairs) << c.what;
    }
    QStringList pairs;
    EXPECT_EQ(DataImage::ReadPairs(install.PathOf(QStringLiteral("none.ldt")), &pairs).status,
              DataImage::Status::Missing);
    QDir().mkpath(install.PathOf(QStringLiteral("dir.ldt")));
    const DataImage::Result folder = DataImage::ReadPairs(install.PathOf(QStringLiteral("dir.ldt")), &pairs);
    EXPECT_EQ(folder.status, DataImage::Status::ReadError);
    EXPECT_FALSE(folder.file.description.isEmpty());
}

TEST(DataImageTest, TheWindowStartsAtZeroOnlyForTheLargeMemoryBoards)
{
    EXPECT_EQ(DataImage::FirstAddress(50), 0);
    EXPECT_EQ(DataImage::FirstAddress(68), 0);
    EXPECT_EQ(DataImage::FirstAddress(49), 70);
    EXPECT_EQ(DataImage::FirstAddress(0), 70);
}

}  // namespace
