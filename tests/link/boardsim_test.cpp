// The link through the real serial port class against the simulated board on a pty.

#include "tests/support/simlinkfixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using BoardSimLinkTest = SimLinkTest;

// Opening sends exactly one attention byte 0xFF as the ping, and closing sends one more.
TEST_F(BoardSimLinkTest, OpensThePortOfTheSettingsAndPingsTheBoard)
{
    link.OpenRSComm(port);
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_EQ(port.DeviceName(), QString::fromStdString(sim.DevicePath()));
    EXPECT_EQ(port.Settings(), QStringLiteral("19200,n,8,1"));
    EXPECT_EQ(HostBytes(), (std::vector<std::uint8_t>{0xFF}));
    link.CloseRSComm();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(HostBytes(), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

TEST_F(BoardSimLinkTest, ReadsEveryKindOfAddress)
{
    sim.Poke(100, 0x34);
    sim.Poke(101, 0x12);
    sim.Poke(500, 0x10);
    sim.Poke(501, 0x27);
    sim.Poke(502, 0x01);
    sim.Poke(33, 0x04);
    sim.Poke(8096, 0xAB);
    sim.Poke(boardsim::kFaultCodeAddress, 0x1A);
    Online();
    // W100 reads low byte first: 0x12 * 256 + 0x34 = 4660. D500 joins words as high * 10000 + low:
    // 0x0001 and 0x2710 give 10000 + 10000 = 20000. F10 is bit 2 of byte 33, set in 0x04; F11, bit
    // 3, is clear.
    const struct {
        const char* address;
        const char* value;
    } cases[] = {{"B100", "52"},  {"W100", "4660"}, {"D500", "20000"}, {"B100.2", "1"},
                 {"F10", "1"},    {"F11", "0"},     {"1FA0H", "171"},  {"B8176", "26"}};
    for (const auto& c : cases)
        EXPECT_EQ(link.RSRead(QString::fromLatin1(c.address)), QString::fromLatin1(c.value)) << c.address;
    EXPECT_EQ(link.FaultCode(), 26);
    EXPECT_FALSE(link.CommError);
}

TEST_F(BoardSimLinkTest, WritesEveryWidthAndBit)
{
    Online();
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B10"), QStringLiteral("200")));
    EXPECT_TRUE(link.RSWrite(QStringLiteral("W20"), QStringLiteral("65535")));
    // 655359999 is 65535 * 10000 + 9999, so 9999 (0x270F) lands low byte first at 50 and 51, and
    // 0xFFFF at 52 and 53.
    EXPECT_TRUE(link.RSWrite(QStringLiteral("D50"), QStringLiteral("655359999")));
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B40.7"), QStringLiteral("1")));
    // F3 is bit 3 of byte 32, hence 0x08 there.
    EXPECT_TRUE(link.RSWrite(QStringLiteral("F3"), QStringLiteral("1")));
    EXPECT_TRUE(link.RSWrite(QStringLiteral("FFH"), QStringLiteral("255")));  // 0xFF inside a transaction is data
    EXPECT_EQ(sim.Peek(10), 200);
    EXPECT_EQ(sim.Peek(20), 0xFF);
    EXPECT_EQ(sim.Peek(21), 0xFF);
    const int dw[] = {0x0F, 0x27, 0xFF, 0xFF};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sim.Peek(50 + i), dw[i]);
    EXPECT_EQ(sim.Peek(40), 0x80);
    EXPECT_EQ(sim.Peek(32), 0x08);
    EXPECT_EQ(sim.Peek(255), 0xFF);
    EXPECT_EQ(link.RSRead(QStringLiteral("D50")), QStringLiteral("655359999"));
}

TEST_F(BoardSimLinkTest, WrongEchoIsRepeatedWithANewHandshake)
{
    Online();
    boardsim::Switches s;
    s.wrongEchoAtByte = 3;  // the address low byte, after attention and mode byte
    SetSwitches(s);
    // The bad echo does not stop the write: all five bytes go out, then the whole transaction is
    // sent again from a fresh attention byte.
    EXPECT_TRUE(link.RSWrite(QStringLiteral("B10"), QStringLiteral("9")));
    EXPECT_EQ(sim.Peek(10), 9);
    EXPECT_EQ(HostBytes(), (std::vector<std::uint8_t>{0xFF, 2, 0, 10, 9, 0xFF, 2, 0, 10, 9}));
}

TEST_F(BoardSimLinkTest, SilentBoardEndsInTheErrorBoxWithinTheTimeOuts)
{
    Online();
    boardsim::Switches s;
    s.silenceFromByte = 0;
    SetSwitches(s);
    boxes.Answer(BoxAnswer::Cancel);
    QElapsedTimer timer;
    timer.start();
    // Cancelling the box makes the read return no value; the time bound counts one first-reply
    // wait and two later-reply waits, one per attention byte logged.
    EXPECT_EQ(link.RSRead(QStringLiteral("B1")), std::nullopt);
    const LinkTimeouts t = SimBoard::Timeouts();
    EXPECT_GE(timer.elapsed(), t.firstReplyMs + 2 * t.laterReplyMs);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_EQ(HostBytes(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(link.CommError);
}

TEST_F(BoardSimLinkTest, ARefusedModeByteIsRetriedWithANewAttentionByte)
{
    Online();
    boardsim::Switches s;
    // The board answers the first mode byte with 0x00 and falls idle, so the link must begin again
    // with 0xFF.
    s.refuseModeAtByte = 1;
    SetSwitches(s);
    sim.Poke(7, 70);
    EXPECT_EQ(link.RSRead(QStringLiteral("B7")), QStringLiteral("70"));  // one refusal, then accepted
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(BoardSimLinkTest, MissingDeviceGivesTheCommPortErrorBox)
{
    // Port 4 is configured and its support/COM4 entry links to a device that does not exist, so
    // opening fails with the QSerialPort error box and the link stays offline.
    install.Write(QStringLiteral("support/RSPort.cfg"), "4,9600\r\n");
    QFile::link(QStringLiteral("/dev/quorvia-no-such-device"), install.PathOf(QStringLiteral("support/COM4")));
    boxes.Answer(BoxAnswer::Ok);
    link.OpenRSComm(port);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port Error"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("\r\nError Source = QSerialPort\r\n\r\n")));
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(link.CommError);
}

}  // namespace
