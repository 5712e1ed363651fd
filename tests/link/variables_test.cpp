// Board variables by address text, and the fault code with its text.
#include "tests/support/linkfixture.h"

#include <QFile>

#include <cctype>
#include <string>

namespace {

using Bytes = std::vector<int>;

// A test name from texts of a case: letters and digits kept, a minus sign spelled out, every
// other run of characters one "_".
std::string NameOf(std::initializer_list<const char*> texts)
{
    std::string name;
    for (const char* text : texts) {
        if (!name.empty())
            name += "_to_";
        std::string part;
        for (const char* c = text; *c; ++c) {
            const unsigned char u = static_cast<unsigned char>(*c);
            // The u < 128 check keeps only ASCII letters and digits, so a byte such as 0xB0 never
            // reaches a test name.
            if (std::isalnum(u) && u < 128)
                part += *c;
            else if (*c == '-')
                part += "minus";
            else if (!part.empty() && part.back() != '_')
                part += '_';
        }
        // Separators at the end are dropped, so " 7 %\xB0" becomes "7". A text with nothing left
        // becomes "empty", so the name is never blank.
        while (!part.empty() && part.back() == '_')
            part.pop_back();
        name += part.empty() ? "empty" : part;
    }
    return name;
}

// A word is two bytes, low byte first: 0x34 at 100 and 0x12 at 101 give 0x1234 = 4660. The link
// stays in read mode, so the second read (in lower case) sends only the two address pairs and no
// 0xFF, 1.
TEST_F(LinkTest, TwoReadsOfAWordSendNoSecondHandshake)
{
    Online();
    board.Poke(100, 0x34);
    board.Poke(101, 0x12);
    EXPECT_EQ(link.RSRead(QStringLiteral("W100")), QStringLiteral("4660"));
    port.ClearWritten();
    EXPECT_EQ(link.RSRead(QStringLiteral("w100")), QStringLiteral("4660"));
    EXPECT_EQ(Written(), (Bytes{0, 100, 0, 101}));
}

struct ReadCase {
    const char* address;
    // Bytes poked into board memory before the read, as address and value.
    std::vector<std::pair<int, int>> memory;  // address, byte
    const char* value;
    Bytes addressBytes;  // what follows the handshake
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.address;
}

class ReadTest : public LinkTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ValueAndBytesOnTheWire)
{
    const ReadCase& c = GetParam();
    for (auto [at, byte] : c.memory)
        board.Poke(at, byte);
    Online();
    EXPECT_EQ(link.RSRead(QString::fromLatin1(c.address)), QString::fromLatin1(c.value));
    Bytes expected{0xFF, 1};
    expected.insert(expected.end(), c.addressBytes.begin(), c.addressBytes.end());
    EXPECT_EQ(Written(), expected);
}

// A D value is two words: the first times 1, the second times 10000. At 500, 0x2710 = 10000 and
// 0x0001 = 1 give 20000; all 0xFF gives 65535 * 10000 + 65535 = 655415535. Fn is bit n % 8 of byte
// 32 + n / 8, so F15 is bit 7 of 33 and F10 is bit 2 of 33. A trailing H or h marks a hex address:
// 1FA0 = 8096, sent as 31 and 160.
INSTANTIATE_TEST_SUITE_P(
    Link, ReadTest,
    ::testing::Values(
        ReadCase{"B100", {{100, 200}}, "200", {0, 100}},
        ReadCase{"D500", {{500, 0x10}, {501, 0x27}, {502, 0x01}, {503, 0x00}}, "20000", {1, 244, 1, 245, 1, 246, 1, 247}},
        ReadCase{"D0", {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}}, "655415535", {0, 0, 0, 1, 0, 2, 0, 3}},
        ReadCase{"F0", {{32, 0x01}}, "1", {0, 32}},
        ReadCase{"F15", {{33, 0x7F}}, "0", {0, 33}},
        ReadCase{"F10", {{33, 0x04}}, "1", {0, 33}},
        ReadCase{"B100.3", {{100, 0x08}}, "1", {0, 100}},
        ReadCase{"B100.2", {{100, 0x08}}, "0", {0, 100}},
        ReadCase{"B100.8", {{100, 0xFF}}, "0", {0, 100}},  // bits 8 and 9 lie outside the byte
        ReadCase{"B100.9", {{100, 0xFF}}, "0", {0, 100}},
        ReadCase{"64H", {{100, 9}}, "9", {0, 100}},
        ReadCase{"1FA0h", {{8096, 5}}, "5", {31, 160}},
        ReadCase{"X12", {{32, 3}}, "3", {0, 32}},
        ReadCase{"b7", {{7, 1}}, "1", {0, 7}}),
    [](const auto& info) { return NameOf({info.param.address}); });

// Each address needs a byte beyond 65535 (D65533 spans four bytes, W65535 two; F600000 falls at 32
// + 75000). Such reads are refused before any byte is sent.
TEST_F(LinkTest, AddressesPastTheLastByteAreNotRead)
{
    Online();
    for (const char* address : {"D65533", "W65535", "B65536", "B99999999999999999999", "10000H", "F600000"}) {
        EXPECT_EQ(link.RSRead(QString::fromLatin1(address)), std::nullopt) << address;
        EXPECT_TRUE(Written().empty()) << address;
    }
}

// A wrong echo ends the read with no value. The mode is reset to 0, so the next operation sends a
// new handshake, and this is not treated as a communication error.
TEST_F(LinkTest, WrongEchoOnAReadEndsItAndDropsTheMode)
{
    Online();
    board.Poke(0x0102, 1);
    board.wrongEchoAt = {2};  // the high byte after the handshake
    EXPECT_EQ(link.RSRead(QStringLiteral("B258")), std::nullopt);
    EXPECT_EQ(link.CurrentMode(), 0);
    EXPECT_FALSE(link.CommError);
}

struct WriteCase {
    const char* address;
    const char* value;
    // Host bytes after 0xFF and the mode byte: address high, address low and data, repeated for
    // each byte written.
    Bytes afterHandshake;      // empty with a refusal
    const char* refusal;       // nullptr: written
};

// Control and non-ASCII characters in the value print as \xHH, so cases such as " 7 %\xB0" read
// clearly in messages.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.address << " <- \"";
    for (const char* v = c.value; *v; ++v) {
        const unsigned char u = static_cast<unsigned char>(*v);
        if (u >= 0x20 && u < 0x7F) {
            *os << *v;
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            *os << "\\x" << kHex[u >> 4] << kHex[u & 0xF];
        }
    }
    *os << '"';
}

class WriteTest : public LinkTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTest, BytesOrRefusal)
{
    const WriteCase& c = GetParam();
    Online();
    if (c.refusal)
        boxes.Answer(BoxAnswer::Ok);
    const bool written = link.RSWrite(QString::fromLatin1(c.address), QString::fromLatin1(c.value));
    if (c.refusal) {
        EXPECT_FALSE(written);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().title, QStringLiteral("ENTRY ALERT"));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Error:\r") + QString::fromLatin1(c.refusal));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
        EXPECT_TRUE(Written().empty());
        return;
    }
    EXPECT_TRUE(written);
    Bytes expected{0xFF, 2};
    expected.insert(expected.end(), c.afterHandshake.begin(), c.afterHandshake.end());
    EXPECT_EQ(Written(), expected);
}

// Commas and a decimal point are dropped from the value: "1,234" is 1234 = 0x04D2, written low
// byte first to 10 then 11, and "12.5" is 125. Blanks and trailing symbols are dropped too, and an
// empty value writes 0. A minus sign or an exponent is refused. The D limit is 65535 * 10000 +
// 9999, written as 0x270F to the first word and 0xFFFF to the second.
INSTANTIATE_TEST_SUITE_P(
    Link, WriteTest,
    ::testing::Values(
        WriteCase{"W10", "1,234", {0, 10, 0xD2, 0, 11, 0x04}, nullptr},
        WriteCase{"B10", "12.5", {0, 10, 125}, nullptr},
        WriteCase{"B10", " 7 %\xB0", {0, 10, 7}, nullptr},
        WriteCase{"B10", "", {0, 10, 0}, nullptr},
        WriteCase{"B10", "255", {0, 10, 255}, nullptr},
        WriteCase{"D0", "655359999", {0, 0, 0x0F, 0, 1, 0x27, 0, 2, 0xFF, 0, 3, 0xFF}, nullptr},
        WriteCase{"1FA0H", "1", {31, 160, 1}, nullptr},
        WriteCase{"W10", "-5", {}, "Only Numerical Data Allowed."},
        WriteCase{"W10", "1e3", {}, "Only Numerical Data Allowed."},
        WriteCase{"B10", "256", {}, "Entry out of Range (0-255)."},
        WriteCase{"W10", "65536", {}, "Entry out of Range (0-65,535)."},
        WriteCase{"D10", "655360000", {}, "Entry out of Range (0-655,359,999)."},
        WriteCase{"D10", "99999999999999999999999", {}, "Entry out of Range (0-655,359,999)."},
        WriteCase{"B100.3", "2", {}, "Enter 0 or 1 Only."},
        WriteCase{"F3", "5", {}, "Enter 0 or 1 Only."}),
    [](const auto& info) { return NameOf({info.param.value, info.param.address}); });

// A bit write reads the byte, changes the one bit and writes the byte back: 0x11 with bit 3 set is
// 0x19. F10 sets bit 2 of byte 33, giving 0x04.
TEST_F(LinkTest, BitWritesChangeOnlyTheirBit)
{
    Online();
    board.Poke(100, 0x11);
    link.RSRead(QStringLiteral("B100"));
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B100.3"), QStringLiteral("1")));
    EXPECT_EQ(board.Peek(100), 0x19);
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B100.3"), QStringLiteral("0")));
    EXPECT_EQ(board.Peek(100), 0x11);
    EXPECT_TRUE(link.RSWrite(QStringLiteral("F10"), QStringLiteral("1")));
    EXPECT_EQ(board.Peek(33), 0x04);
}

// Setting bit 8 makes 0x5A | 0x100 = 346, which is over 255, so the range box appears after the
// read and nothing is written. Clearing bit 9 leaves 0x5A unchanged. The byte is then written back
// with a new 0xFF, 2 handshake, since the read left the link in read mode.
TEST_F(LinkTest, BitNumbersPastSevenCannotSetABitOfTheByte)
{
    Online();
    board.Poke(100, 0x5A);
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_FALSE(link.RSWrite(QStringLiteral("B100.8"), QStringLiteral("1")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error:\rEntry out of Range (0-255)."));
    EXPECT_EQ(Written(), (Bytes{0xFF, 1, 0, 100}));  // the byte is read, nothing is written

    // Clearing a bit the byte does not have writes the byte back as it was.
    port.ClearWritten();
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B100.9"), QStringLiteral("0")));
    EXPECT_EQ(Written(), (Bytes{0, 100, 0xFF, 2, 0, 100, 0x5A}));
    EXPECT_EQ(board.Peek(100), 0x5A);
}

// A bit write needs the byte first. When that read fails on its high byte, the write stops there:
// only 0xFF, 1, 0 went out.
TEST_F(LinkTest, BitWriteWhoseByteReadFailsWritesNothing)
{
    Online();
    board.Poke(100, 0xF0);
    board.wrongEchoAt = {2};  // the read's high byte
    EXPECT_FALSE(link.RSWrite(QStringLiteral("B100.0"), QStringLiteral("1")));
    EXPECT_EQ(board.Peek(100), 0xF0);
    EXPECT_EQ(Written(), (Bytes{0xFF, 1, 0}));
}

// A value refused before anything is sent does not change what the next read of B100 goes to.
TEST_F(LinkTest, ReadAfterARefusedWriteReadsItsOwnAddress)
{
    Online();
    board.Poke(100, 1);
    board.Poke(50, 2);
    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), QStringLiteral("1"));
    boxes.Answer(BoxAnswer::Ok);
    link.RSWrite(QStringLiteral("B50"), QStringLiteral("300"));
    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), QStringLiteral("1"));
}

// A wrong echo anywhere in the first attempt makes the link repeat the whole write from a new
// 0xFF, 2 handshake. The board sees two full five-byte sequences and keeps 9.
TEST_F(LinkTest, WrongEchoOnAWriteIsRepeatedOnceWithANewHandshake)
{
    Online();
    board.wrongEchoAt = {3};  // the address low byte of the first attempt
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B10"), QStringLiteral("9")));
    EXPECT_EQ(board.Peek(10), 9);
    EXPECT_EQ(Written(), (Bytes{0xFF, 2, 0, 10, 9, 0xFF, 2, 0, 10, 9}));
}

// Wrong echoes on the data byte of both attempts fail the write with no box. The mode is left at
// 0.
TEST_F(LinkTest, TwoWrongEchoesFailTheWriteSilently)
{
    Online();
    board.wrongEchoAt = {4, 9};
    EXPECT_FALSE(link.RSWrite(QStringLiteral("B10"), QStringLiteral("9")));
    EXPECT_EQ(link.CurrentMode(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LinkTest, ResynchronisedEchoOnAWriteTakesTheRepeat)
{
    Online();
    board.ignoreAt = {2};  // the first address byte is lost; the re-sent 0xFF is answered 0x55
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B10"), QStringLiteral("9")));
    EXPECT_EQ(board.Peek(10), 9);
    // Nothing more of the broken transaction goes out: the board is waiting for a mode byte.
    EXPECT_EQ(Written(), (Bytes{0xFF, 2, 0, 0xFF, 0xFF, 2, 0, 10, 9}));
}

// Whatever RSRead cannot resolve is refused by RSWrite without a box and without a byte on the
// wire.
TEST_F(LinkTest, AddressesTheRulesCannotReadAreNeverWritten)
{
    Online();
    for (const char* address : {"X12", "", "?", "B1.x", "B.3", "D65533", "B70000", "FFFFFFH"}) {
        EXPECT_FALSE(link.RSWrite(QString::fromLatin1(address), QStringLiteral("1"))) << address;
        EXPECT_TRUE(Written().empty()) << address;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// FirmwareRev is -1 while the link is off-line. On-line, the fault code is read from 8176 and the
// revision from 8159.
TEST_F(LinkTest, FaultCodeAndFirmwareRevision)
{
    EXPECT_EQ(link.FirmwareRev(), -1);
    Online();
    board.Poke(8176, 0x1A);
    board.Poke(8159, 12);
    EXPECT_EQ(link.FaultCode(), 26);
    EXPECT_EQ(link.FirmwareRev(), 12);
}

struct FaultTextCase {
    const char* name;
    int code;
    const char* file;  // nullptr: no file
    const char* expected;
};

void PrintTo(const FaultTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaultTextTest : public LinkTest, public ::testing::WithParamInterface<FaultTextCase> {};

TEST_P(FaultTextTest, Description)
{
    const FaultTextCase& c = GetParam();
    if (c.file)
        install.Write(QStringLiteral("support/FaultErrCodes.txt"), c.file);
    EXPECT_EQ(link.FaultDescription(c.code), QString::fromLatin1(c.expected));
}

// The first field must be the code as exactly two hex digits, in either case: "5" never matches 5.
// The first matching record wins. Fields are trimmed, quotes keep commas inside the text, and a
// lone CR ends a line. -1 is shown and matched as FFFF. A missing file gives its own text; a
// record with no text, or no match at all, gives an empty description.
INSTANTIATE_TEST_SUITE_P(
    Link, FaultTextTest,
    ::testing::Values(
        FaultTextCase{"two_digits", 5, "05,Low Battery\r\n", "Fault Code (05H): Low Battery"},
        FaultTextCase{"one_digit_record", 5, "5,Low Battery\r\n", "Fault Code (05H): "},
        FaultTextCase{"lower_case", 26, "01,One\r\n1a,Watchdog\r\n", "Fault Code (1AH): Watchdog"},
        FaultTextCase{"first_match", 26, "1A,First\n1A,Second\n", "Fault Code (1AH): First"},
        FaultTextCase{"quoted_comma", 2, "  02 , \"Input, Output\"\r\n", "Fault Code (02H): Input, Output"},
        FaultTextCase{"no_match", 3, "05,Low Battery\r\n", "Fault Code (03H): "},
        FaultTextCase{"empty", 3, "", "Fault Code (03H): "},
        FaultTextCase{"missing_text", 3, "03\r\n04,Four\r\n", "Fault Code (03H): "},
        FaultTextCase{"cr_only", 4, "03,Three\r04,Four\r", "Fault Code (04H): Four"},
        FaultTextCase{"negative", -1, "FFFF,All\r\n", "Fault Code (FFFFH): All"},
        FaultTextCase{"no_file", 5, nullptr, "Fault Code (05H): --- Fault File Not Found ---"}),
    [](const auto& info) { return std::string(info.param.name); });

// NUL and BEL are removed from the text. A 200000-character line in between does not stop the
// record after it from being found.
TEST_F(LinkTest, FaultTextsLoseControlCharactersAndSurviveLongLines)
{
    QByteArray file("07,Over\0heat\x07!\r\n", 16);
    file += QByteArray(200000, 'x') + "\r\n08,After\r\n";
    install.Write(QStringLiteral("support/FaultErrCodes.txt"), file);
    EXPECT_EQ(link.FaultDescription(7), QStringLiteral("Fault Code (07H): Overheat!"));
    EXPECT_EQ(link.FaultDescription(8), QStringLiteral("Fault Code (08H): After"));
}

// A folder where the fault file should be makes it unreadable. The error box shows on the first
// call only; the second call returns the empty description with no box.
TEST_F(LinkTest, UnreadableFaultFileShowsItsBoxOncePerState)
{
    QDir().mkpath(install.PathOf(QStringLiteral("support/FaultErrCodes.txt")));
    boxes.Answer(BoxAnswer::Ok);
    EXPECT_EQ(link.FaultDescription(5), QStringLiteral("Fault Code (05H): "));
    EXPECT_EQ(link.FaultDescription(5), QStringLiteral("Fault Code (05H): "));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("RSComm FaultDescription"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
}

}  // namespace
