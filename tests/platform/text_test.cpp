// Field reading, number texts and text files.
#include "platform/fieldreader.h"
#include "platform/numerictext.h"
#include "platform/plaintext.h"
#include "platform/qtmessageboxes.h"
#include "platform/textfile.h"
#include "tests/support/tempinstall.h"

#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FieldReader, SplitsLikeTheSystemsTextFiles)
{
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"1,9600", {"1", "9600"}},
        {"  4 , 19200 ", {"4", "19200"}},
        {"\t5\t,\t19200", {"5", "19200"}},
        {"02,\"Input, Output\"", {"02", "Input, Output"}},
        {"\"a\" junk,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"\"unterminated", {"unterminated"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldReader::Split(QString::fromLatin1(c.line)), c.fields) << c.line;
}

TEST(FieldReader, ReadsOnAcrossLines)
{
    FieldReader reader(QStringLiteral("a,b\r\nc\rd\n"));
    QStringList fields;
    while (!reader.AtEnd())
        fields << reader.Next();
    EXPECT_EQ(fields, (QStringList{"a", "b", "c", "d"}));
}

TEST(NumericText, LeadingDigits)
{
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"100", 100}, {" 100", 100}, {"12abc", 12}, {"1E3", 1}, {"-5", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"99999999999999999999999", NumericText::kMaxMagnitude},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumericText::LeadingDigits(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumericText, NumbersAndWholeNumbers)
{
    constexpr double kCap = NumericText::kMaxLeadingNumber;
    const QString nines(400, QLatin1Char('9'));  // beyond the range of a double
    const struct {
        QString text;
        double leading;
        bool number;
        bool whole;
    } cases[] = {
        {"12", 12, true, true},   {" -3 ", -3, true, true}, {"2.5", 2.5, true, false}, {".5", 0.5, true, false},
        {"1e3", 1000, false, false}, {"12ab", 12, false, false}, {"", 0, false, false}, {"+", 0, false, false},
        // Too large is capped and so out of every range; never 0.
        {"1e999", kCap, false, false}, {"-1e999", -kCap, false, false}, {"1e20", kCap, false, false},
        {nines, kCap, true, true}, {"-" + nines, -kCap, true, true}, {nines + ".5", kCap, true, false},
        {"99999999999999999999", kCap, true, true},
        // Too small to tell from 0 is 0.
        {"1e-999", 0, false, false}, {"0." + QString(400, QLatin1Char('0')) + "1", 0, true, false},
    };
    for (const auto& c : cases) {
        const QString& text = c.text;
        EXPECT_DOUBLE_EQ(NumericText::LeadingNumber(text), c.leading) << c.text.left(24).toStdString();
        EXPECT_EQ(NumericText::IsNumber(text), c.number) << c.text.left(24).toStdString();
        EXPECT_EQ(NumericText::IsWholeNumber(text), c.whole) << c.text.left(24).toStdString();
    }
}

TEST(NumericText, HexMarkHexOctalAndPadding)
{
    EXPECT_EQ(NumericText::LeadingHex(QStringLiteral("1Fz")), 31);
    EXPECT_EQ(NumericText::LeadingHex(QStringLiteral("")), 0);
    EXPECT_EQ(NumericText::Hex(5, 2), QStringLiteral("05"));
    EXPECT_EQ(NumericText::Hex(26, 2), QStringLiteral("1A"));
    EXPECT_EQ(NumericText::Hex(-1, 2), QStringLiteral("FFFF"));
    EXPECT_EQ(NumericText::HexToMarkHex(QStringLiteral("1AfF09")), QStringLiteral("1:??09"));
    EXPECT_EQ(NumericText::MarkHexToHex(QStringLiteral("1:??09")), QStringLiteral("1AFF09"));
    for (int v : {0, 7, 8, 63, 511}) {
        EXPECT_EQ(NumericText::LeadingOctal(NumericText::Octal(v)), v);
    }
    // Sign, then the magnitude: defined for every 64-bit value and every width, the smallest
    // value (which has no positive counterpart) included; a width too small pads nothing.
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const struct {
        qint64 value;
        const char* octal;
    } octals[] = {
        {8, "10"}, {0, "0"}, {-8, "-10"}, {kMax, "777777777777777777777"}, {kMin, "-1000000000000000000000"},
    };
    for (const auto& c : octals)
        EXPECT_EQ(NumericText::Octal(c.value), QString::fromLatin1(c.octal)) << c.value;
    const struct {
        qint64 value;
        int width;
        const char* padded;
    } pads[] = {
        {5, 3, "005"},   {-5, 3, "-05"},  {1234, 3, "1234"}, {-5, 0, "-5"}, {5, -1, "5"},
        {-5, std::numeric_limits<int>::min(), "-5"},         {0, 2, "00"},
        {kMax, 20, "09223372036854775807"},                  {kMin, 1, "-9223372036854775808"},
        {kMin, 21, "-09223372036854775808"},
    };
    for (const auto& c : pads)
        EXPECT_EQ(NumericText::ZeroPad(c.value, c.width), QString::fromLatin1(c.padded)) << c.value << " " << c.width;
}

TEST(TextFile, LinesAcceptEveryLineEndAndAreWrittenWithCrLf)
{
    EXPECT_EQ(TextFile::SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(TextFile::SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
    EXPECT_EQ(TextFile::SplitLines("\xe9t\xe9"), (QStringList{QStringLiteral("\u00e9t\u00e9")}));

    TempInstall install;
    const QString path = install.PathOf(QStringLiteral("f.txt"));
    ASSERT_TRUE(TextFile::WriteLines(path, {QStringLiteral("\u00e9"), QStringLiteral("x")}).ok);
    EXPECT_EQ(install.Read(QStringLiteral("f.txt")), QByteArray("\xe9\r\nx\r\n"));
}

TEST(TextFile, AFailedWriteLeavesTheOldFile)
{
    TempInstall install;
    install.Write(QStringLiteral("keep.txt"), "old");
    const FileResult bad = TextFile::WriteLines(install.PathOf(QStringLiteral("missing/dir/f.txt")), {"x"});
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.errorNumber, 0);
    EXPECT_FALSE(bad.description.isEmpty());
    QByteArray bytes;
    EXPECT_FALSE(TextFile::ReadBytes(install.PathOf(QStringLiteral("nothing.txt")), &bytes).ok);
    EXPECT_EQ(install.Read(QStringLiteral("keep.txt")), QByteArray("old"));
}

TEST(TextFile, ReadHeadReadsOnlyTheBeginning)
{
    TempInstall install;
    install.Write(QStringLiteral("big.txt"), QByteArray(100000, 'a'));
    QByteArray head;
    ASSERT_TRUE(TextFile::ReadHead(install.PathOf(QStringLiteral("big.txt")), 16, &head).ok);
    EXPECT_EQ(head, QByteArray(16, 'a'));
    EXPECT_FALSE(TextFile::ReadHead(install.PathOf(QStringLiteral("none.txt")), 16, &head).ok);
}

TEST(InstallFolder, FindsNamesWhateverTheirCase)
{
    TempInstall install;
    install.Write(QStringLiteral("support/FaultErrCodes.TXT"), "x");
    const InstallFolder& folder = install.Folder();
    EXPECT_EQ(folder.Path(QStringLiteral("Support\\faulterrcodes.txt")),
              install.PathOf(QStringLiteral("support/FaultErrCodes.TXT")));
    // Names that do not exist keep the spelling asked for.
    EXPECT_EQ(folder.Path(QStringLiteral("Support/RSPort.cfg")), install.PathOf(QStringLiteral("support/RSPort.cfg")));
    EXPECT_EQ(folder.Path(QStringLiteral("Help/x.hlp")), install.PathOf(QStringLiteral("Help/x.hlp")));
}

TEST(InstallFolder, PortNumbersMapToDevices)
{
    TempInstall install;
    EXPECT_EQ(install.Folder().DeviceForPort(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(install.Folder().DeviceForPort(12), QStringLiteral("/dev/ttyS11"));
    install.Write(QStringLiteral("support/.keep"), "");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/pts/99"), install.PathOf(QStringLiteral("support/COM3"))));
    EXPECT_EQ(install.Folder().DeviceForPort(3), QStringLiteral("/dev/pts/99"));
}

TEST(MessageBoxText, ShowsLineBreaksAndNoControlCharacters)
{
    EXPECT_EQ(QtMessageBoxes::DisplayText(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
    EXPECT_EQ(QtMessageBoxes::DisplayText(QString::fromLatin1("x\0y\x07z", 5)), QStringLiteral("xyz"));
    EXPECT_EQ(QtMessageBoxes::DisplayText(QStringLiteral("<b>bold</b>")), QStringLiteral("<b>bold</b>"));
}

TEST(PlainText, ControlCharactersGoUnlessKept)
{
    EXPECT_EQ(PlainText::WithoutControls(QString::fromLatin1("a\0b\x07" "c\r\n", 7)), QStringLiteral("abc"));
    EXPECT_EQ(PlainText::WithoutControls(QStringLiteral("a\nb\tc\r"), QStringLiteral("\n")), QStringLiteral("a\nbc"));
    EXPECT_TRUE(PlainText::HasControls(QStringLiteral("a\x01")));
    EXPECT_FALSE(PlainText::HasControls(QStringLiteral("C:\\Work\\Press.kpf \u00e9")));
}

}  // namespace
