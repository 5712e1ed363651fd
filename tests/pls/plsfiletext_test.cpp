// The PLS configuration line and channel file text, read and written at their fixed positions.
#include "pls/plsfiletext.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Layout = PLSFileText::Layout;
using Setpoint = PLSRecord::Setpoint;

// Tests the fixed-position text of the configuration line and the channel file. Reading fills a
// PLSRecord field by field according to the layout, and writing rebuilds the same characters or
// returns nullopt when a value would not fit its field. The 512 line reads as 16, 360, 3, 012,
// 100, 005, 020, 050, 300, 0100 and 2500, then %. The 4096 line reads as 16, 4096 and 3, then
// eight three-digit compensation values. Channel headers keep their labels at a fixed column, and
// channel names are octal.
const QString k512Line = QStringLiteral("16360301210000502005030001002500%");
const QString k4096Line = QStringLiteral("16409630100200300400500600702550000000000000000%");

TEST(PLSFileText, ConfigurationLinesReadAndRebuiltByteForByte)
{
    PLSRecord r512;
    EXPECT_FALSE(PLSFileText::ReadPcfLine(k512Line, Layout::k512, r512));
    EXPECT_EQ(r512.NumChannels, 16);
    EXPECT_EQ(r512.ScaleFactor, 360);
    EXPECT_EQ(r512.CfgEnables, 3);
    EXPECT_EQ(r512.StrobePreset, 12);
    EXPECT_EQ(r512.StopLocation, 100);
    EXPECT_EQ(r512.StopError, 5);
    EXPECT_EQ(r512.SignalWidth, 20);
    EXPECT_EQ(r512.CompWinOn, 50);
    EXPECT_EQ(r512.CompWinOff, 300);
    EXPECT_EQ(r512.LowSpeedThreshold, 100);
    EXPECT_EQ(r512.HighSpeedThreshold, 2500);
    // Rebuilding returns the exact line, so each field's width and zero padding match the
    // positions the reader uses.
    EXPECT_EQ(PLSFileText::PcfLine(r512, Layout::k512), k512Line);

    PLSRecord r4096;
    EXPECT_FALSE(PLSFileText::ReadPcfLine(k4096Line, Layout::k4096, r4096));
    EXPECT_EQ(r4096.NumChannels, 16);
    EXPECT_EQ(r4096.ScaleFactor, 4096);
    EXPECT_EQ(r4096.PLSProgram, 3);
    EXPECT_EQ(r4096.SpeedComp, (std::array<qint16, 8>{10, 20, 30, 40, 50, 60, 70, 255}));
    EXPECT_EQ(PLSFileText::PcfLine(r4096, Layout::k4096), k4096Line);
}

TEST(PLSFileText, ConfigurationLineOddTexts)
{
    using namespace std::string_view_literals;
    const struct {
        std::string_view line;
        Layout layout;
        qint16 channels;
        qint16 scale;
        bool error;
    } cases[] = {
        {"", Layout::k512, 0, 0, false},
        {"16", Layout::k512, 16, 0, false},        // short: the rest reads as 0
        {"1 4096", Layout::k4096, 1, 4096, false},  // a blank inside a field is dropped
        {"99999", Layout::k4096, 99, 999, false},
        {"089e99", Layout::k4096, 8, 0, true},      // a field beyond 16 bits
        {"-1-360", Layout::k512, -1, -36, false},
        {"16\0" "360"sv, Layout::k512, 16, 0, false},
        {"\"16360\"", Layout::k512, 0, 636, false},  // quotes are the reader's business
    };
    // '99999' in the 4096 layout gives 99 and 999, since only three digits remain for the
    // four-digit scale. '-1-360' gives -1 and -36. In the quoted line the channels field reads as
    // 0 and the scale reads from 636.
    for (const auto& c : cases) {
        const QString line = QString::fromLatin1(c.line.data(), static_cast<qsizetype>(c.line.size()));
        PLSRecord r;
        // The fields are compared even when an error is expected, so a failing read must still
        // have set the channels.
        EXPECT_EQ(PLSFileText::ReadPcfLine(line, c.layout, r).has_value(), c.error) << c.line;
        EXPECT_EQ(r.NumChannels, c.channels) << c.line;
        EXPECT_EQ(r.ScaleFactor, c.scale) << c.line;
    }
}

TEST(PLSFileText, ValuesThatWouldShiftTheLineAreRefused)
{
    PLSRecord r;
    ASSERT_FALSE(PLSFileText::ReadPcfLine(k512Line, Layout::k512, r));
    const struct {
        const char* name;
        qint16 PLSRecord::*field;
        qint16 value;
    } cases[] = {
        {"enables 12", &PLSRecord::CfgEnables, 12},
        {"channels 100", &PLSRecord::NumChannels, 100},
        {"stop location 1000", &PLSRecord::StopLocation, 1000},
        {"threshold 10000", &PLSRecord::HighSpeedThreshold, 10000},
        {"negative stop error", &PLSRecord::StopError, -1},
    };
    for (const auto& c : cases) {
        PLSRecord wide = r;
        wide.*c.field = c.value;
        // Each value either needs more digits than its field or is negative, so PcfLine gives
        // nullopt instead of a shifted line.
        EXPECT_EQ(PLSFileText::PcfLine(wide, Layout::k512), std::nullopt) << c.name;
    }
    PLSRecord atLimit = r;
    atLimit.CfgEnables = 9;
    atLimit.NumChannels = 99;
    atLimit.HighSpeedThreshold = 9999;
    // 9, 99 and 9999 are the widest values of their one-, two- and four-digit fields.
    EXPECT_EQ(PLSFileText::PcfLine(atLimit, Layout::k512), QStringLiteral("99360901210000502005030001009999%"));

    // The width argument sets the digits per field: {90, 30} writes 030 then 090, the later member
    // first, and {5, 5} writes no line.
    EXPECT_EQ(PLSFileText::ChlSetpointLines({Setpoint{90, 30}, Setpoint{5, 5}}, 3), QStringLiteral("|030090\r\n"));
    // 1000 needs four digits, so width 3 refuses it, while width 4 writes 1000 then 0090.
    EXPECT_EQ(PLSFileText::ChlSetpointLines({Setpoint{90, 1000}}, 3), std::nullopt);
    EXPECT_EQ(PLSFileText::ChlSetpointLines({Setpoint{90, 1000}}, 4), QStringLiteral("|10000090\r\n"));
    EXPECT_EQ(PLSFileText::ChlSetpointLines({Setpoint{-1, 30}}, 4), std::nullopt);
    // Width 0 yields an empty text, not nullopt.
    EXPECT_EQ(PLSFileText::ChlSetpointLines({Setpoint{90, 1000}}, 0), QString());
    r.Offset = -9999;
    // -9999 needs five characters, but the 4096 offset field has four, as :0012 below shows.
    EXPECT_EQ(PLSFileText::ChlOpening(r, Layout::k4096), std::nullopt);
}

TEST(PLSFileText, HeaderLinesKeepTheLabelAtItsPlace)
{
    const struct {
        int slot;
        const char* old;
        Layout layout;
        const char* line;
    } cases[] = {
        {0, "", Layout::k512, ":001:00:00:00                     "},
        {15, ":171:00:00:00Press Ram", Layout::k512, ":171:00:00:00Press Ram            "},
        {8, ":101:00:00:00A label longer than twenty-one", Layout::k512, ":101:00:00:00A label longer than t"},
        {63, ":771:000:000:000Brake", Layout::k4096, ":771:000:000:000Brake                "},
        {7, ":071:00:00:00Cam", Layout::k4096, ":071:000:000:000                     "},  // another layout's label
    };
    for (const auto& c : cases) {
        // The old label is taken from this layout's label column. ':071:00:00:00Cam' is 16
        // characters long, so the 4096 column lies past its end and the label is blank. Labels
        // longer than 21 characters are cut.
        const QString line = PLSFileText::ChlHeaderLine(c.slot, QString::fromLatin1(c.old), c.layout);
        EXPECT_EQ(line, QString::fromLatin1(c.line)) << c.slot;
        // A 512 header is 13 characters and a 4096 header is 16, each followed by a 21-character
        // label.
        EXPECT_EQ(line.size(), c.layout == Layout::k512 ? 34 : 37) << c.slot;
    }
}

TEST(PLSFileText, ChannelTextByBoardCode)
{
    PLSRecord r;
    r.NumChannels = 2;
    r.ScaleFactor = 360;
    r.Offset = 12;
    // {20, 300} shows the later member written first: |300020.
    r.Channel[0] = PLSRecord::SetpointList{Setpoint{90, 30}, Setpoint{20, 300}};
    r.Channel[1] = PLSRecord::EmptyChannel();
    r.Channel[2] = PLSRecord::SetpointList{Setpoint{7, 5}};  // beyond NumChannels: not written
    // This 4096-shaped line is written in the 512 layout, so its label is read from column 13 and
    // comes out as 000Two.
    r.ChanLine[1] = QStringLiteral(":011:000:000:000Two");

    const auto text = [&r](int code) { return PLSFileText::ChlText(r, code).value_or(QStringLiteral("refused")); };
    const QString blank21(21, QLatin1Char(' '));
    QString expected512 = QStringLiteral(":360\r\n:012\r\n:001:00:00:00") + blank21 + QStringLiteral("\r\n|030090\r\n|300020\r\n");
    expected512 += QStringLiteral(":011:00:00:00") + QStringLiteral("000Two").leftJustified(21) + QStringLiteral("\r\n");
    // Every slot up to the family's 32 is written with a blank header, even beyond NumChannels.
    for (int slot = 2; slot < 32; ++slot)
        expected512 += PLSFileText::ChlHeaderLine(slot, QString(), Layout::k512) + QStringLiteral("\r\n");
    // The text ends with % and no CR LF.
    EXPECT_EQ(text(62), expected512 + QStringLiteral("%"));

    // The 4096 frame widens the opening lines and setpoint fields to four digits and has 64 slots.
    QString expected4096 = QStringLiteral(":0360\r\n:0012\r\n:001:000:000:000") + blank21 + QStringLiteral("\r\n|00300090\r\n|03000020\r\n");
    expected4096 += QStringLiteral(":011:000:000:000") + QStringLiteral("Two").leftJustified(21) + QStringLiteral("\r\n");
    for (int slot = 2; slot < 64; ++slot)
        expected4096 += PLSFileText::ChlHeaderLine(slot, QString(), Layout::k4096) + QStringLiteral("\r\n");
    EXPECT_EQ(text(69), expected4096 + QStringLiteral("%"));
    EXPECT_EQ(text(68), text(69));

    // A board code outside the PLS families: the 4096 frame without setpoint lines.
    const QString plc = text(49);
    EXPECT_FALSE(plc.contains(QLatin1Char('|')));
    // The frame has two opening lines plus 64 headers, with no setpoint lines even for channel 0.
    EXPECT_EQ(plc.count(QStringLiteral("\r\n")), 2 + 64);
    EXPECT_TRUE(plc.endsWith(QStringLiteral(":771:000:000:000") + blank21 + QStringLiteral("\r\n%")));
}

TEST(PLSFileText, ChannelNamesAreOctalWithoutLeadingZeros)
{
    EXPECT_EQ(PLSFileText::ChannelName(0), QStringLiteral("CH0"));
    EXPECT_EQ(PLSFileText::ChannelName(5), QStringLiteral("CH5"));
    // The index is written in octal, so 8 becomes 10 and 15 = 1 * 8 + 7 becomes 17.
    EXPECT_EQ(PLSFileText::ChannelName(8), QStringLiteral("CH10"));
    EXPECT_EQ(PLSFileText::ChannelName(15), QStringLiteral("CH17"));
    EXPECT_EQ(PLSFileText::ChannelName(63), QStringLiteral("CH77"));
}

}  // namespace
