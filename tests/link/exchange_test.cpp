// The byte exchange, the mode handshake, opening and closing.
#include "tests/support/childprocess.h"
#include "tests/support/linkfixture.h"

#include <QFile>

namespace {

const QString kCommErrorTitle = QStringLiteral("WARNING - Communication Error!");
const QString kCommErrorText = QStringLiteral(
    "Cannot Communicate with Target Board.\rVerify RS-232 Cable is Connected Between\rCOMM Port and PROG Port.");

using Bytes = std::vector<int>;

TEST_F(LinkTest, SilentBoardGetsTwoAttentionBytesThenTheErrorBox)
{
    Online();
    board.silent = true;
    const qint64 start = clock.NowMs();
    boxes.Answer(BoxAnswer::Cancel);

    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), std::nullopt);

    // The handshake's attention byte goes unanswered.
    EXPECT_EQ(Written(), (Bytes{0xFF, 0xFF, 0xFF}));
    const auto& times = port.WriteTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 1000 + 1);   // first wait 1.0 s, then the re-sent byte's own wire time
    EXPECT_EQ(times[2] - times[1], 2000);  // 2.0 s from the time-out that re-sent the first
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Last();
    EXPECT_EQ(box.title, kCommErrorTitle);
    EXPECT_EQ(box.text, kCommErrorText);
    EXPECT_EQ(box.icon, BoxIcon::Critical);
    EXPECT_EQ(box.buttons, BoxButtons::RetryCancel);
    EXPECT_GE(clock.NowMs() - start, 5000);
    EXPECT_TRUE(link.CommError);
    EXPECT_TRUE(link.CommErrorAlert);
    EXPECT_EQ(link.CurrentMode(), 0);

    // Failed for good: the next exchange sends nothing.
    port.ClearWritten();
    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), std::nullopt);
    EXPECT_TRUE(Written().empty());
}

TEST_F(LinkTest, TheErrorBoxHoldsTheLinkBusyAndKeepsTheFlagsSet)
{
    Online();
    board.silent = true;
    bool flagsSetDuringBox = false;
    std::optional<QString> readDuringBox = QStringLiteral("unset");
    size_t bytesBefore = 0;
    boxes.WhileShown([&] {
        flagsSetDuringBox = link.CommError && link.CommErrorAlert && link.IsBusy();
        bytesBefore = port.Written().size();
        readDuringBox = link.RSRead(QStringLiteral("W10"));
    });
    boxes.Answer(BoxAnswer::Cancel);
    link.RSRead(QStringLiteral("B1"));
    EXPECT_TRUE(flagsSetDuringBox);
    EXPECT_EQ(readDuringBox, std::nullopt);
    EXPECT_EQ(port.Written().size(), bytesBefore);
    EXPECT_FALSE(link.IsBusy());
}

TEST_F(LinkTest, ExchangeWithThePortClosedFailsQuietly)
{
    EXPECT_EQ(link.RSRead(QStringLiteral("B1")), std::nullopt);
    EXPECT_TRUE(link.CommError);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Written().empty());
}

TEST_F(LinkTest, ReplyAfterRetryClearsTheErrorFlags)
{
    Online();
    board.silent = true;
    boxes.WhileShown([&] {
        // The board comes back while the box is up; its answer to the last 0xFF is waiting.
        board.silent = false;
        port.QueueReply(0x55);
    });
    boxes.Answer(BoxAnswer::Retry);
    link.CloseRSComm();  // its attention byte meets the silent board
    EXPECT_FALSE(link.CommError);
    EXPECT_FALSE(link.CommErrorAlert);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(LinkTest, ReplyToAReSentAttentionByteIsNotTheAnswer)
{
    Online();
    board.Poke(100, 42);
    // Handshake: host bytes 0 (FF) and 1 (mode); the read's high byte is byte 2, and its
    // re-sent attention byte (3) is answered 0x55.
    board.ignoreAt = {2};
    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), std::nullopt);
    EXPECT_EQ(link.CurrentMode(), 0);
    EXPECT_FALSE(link.CommError);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The next read starts over with a handshake and gets the value.
    EXPECT_EQ(link.RSRead(QStringLiteral("B100")), QStringLiteral("42"));
}

TEST_F(LinkTest, ResynchronisedModeReplyIsARefusedModeByte)
{
    Online();
    board.Poke(5, 7);
    board.ignoreAt = {1};  // the mode byte gets no answer; the re-sent 0xFF gets 0x55
    EXPECT_EQ(link.RSRead(QStringLiteral("B5")), QStringLiteral("7"));
    // FF, 01 (lost), FF (re-sent, answered), then a fresh handshake and the read.
    EXPECT_EQ(Written(), (Bytes{0xFF, 0x01, 0xFF, 0xFF, 0x01, 0x00, 0x05}));
}

TEST_F(LinkTest, RefusedModeByteIsRetriedUntilTheDeadlineThenTheModeBox)
{
    Online();
    board.refuseModes = 1000;
    port.SetByteTimeMs(100);  // each byte costs 0.1 s, so the 2.0 s deadline comes after ten tries
    boxes.Answer(BoxAnswer::Cancel);
    EXPECT_EQ(link.RSRead(QStringLiteral("B1")), std::nullopt);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, kCommErrorTitle);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Cannot Set PLC Mode Within Target Board."));
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::RetryCancel);
    EXPECT_EQ(Written().size(), 20u);  // ten pairs of attention and mode byte, nothing on closing
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(link.CommError);
}

TEST_F(LinkTest, RetryInTheModeBoxTriesAgain)
{
    Online();
    board.refuseModes = 15;
    port.SetByteTimeMs(100);
    boxes.Answer(BoxAnswer::Retry);
    board.Poke(1, 9);
    EXPECT_EQ(link.RSRead(QStringLiteral("B1")), QStringLiteral("9"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(link.OnlineMode);
}

TEST_F(LinkTest, ConsecutiveReadsSkipTheHandshakeAndAWriteBetweenRedoesIt)
{
    Online();
    link.RSRead(QStringLiteral("B1"));
    link.RSRead(QStringLiteral("B2"));
    link.RSWrite(QStringLiteral("B3"), QStringLiteral("4"));
    link.RSRead(QStringLiteral("B1"));
    EXPECT_EQ(Written(), (Bytes{0xFF, 1, 0, 1, 0, 2, 0xFF, 2, 0, 3, 4, 0xFF, 1, 0, 1}));
}

TEST_F(LinkTest, CloseSendsAttentionUnlessFailed)
{
    Online();
    link.CloseRSComm();
    EXPECT_EQ(Written(), (Bytes{0xFF}));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(link.OnlineMode);

    Online();
    link.CommError = true;
    link.CloseRSComm();
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(LinkTest, CloseDuringTheErrorBoxClosesWithoutSendingAndTheExchangeFails)
{
    Online();
    board.silent = true;
    std::size_t bytesAtClose = 0;
    boxes.WhileShown([&] {
        bytesAtClose = port.Written().size();
        link.CloseRSComm();
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(link.OnlineMode);
    });
    boxes.Answer(BoxAnswer::Retry);
    EXPECT_EQ(link.RSRead(QStringLiteral("B1")), std::nullopt);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(port.Written().size(), bytesAtClose);  // neither the close nor the retried wait sent a byte
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(link.CommError);
    EXPECT_EQ(link.CurrentMode(), 0);
    EXPECT_FALSE(link.IsBusy());
}

TEST_F(LinkTest, OpenPingsTheBoardAndAFailedPingLeavesThePortOpen)
{
    link.OpenRSComm(port);
    EXPECT_EQ(Written(), (Bytes{0xFF}));
    EXPECT_TRUE(link.OnlineMode);
    EXPECT_FALSE(link.CommError);
    EXPECT_EQ(port.Discards(), 1);

    link.CloseRSComm();
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    link.OpenRSComm(port);
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(link.CommError);
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(LinkTest, PortThatCannotBeOpenedShowsThePortLayersError)
{
    port.SetOpenFailure({false, 1, QStringLiteral("QSerialPort"), QStringLiteral("No such file or directory")});
    boxes.Answer(BoxAnswer::Ok);
    link.OpenRSComm(port);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port Error"));
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("Error Number = 1\r\nError Source = QSerialPort\r\n\r\nNo such file or directory"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_TRUE(link.CommError);
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(link.PortErrorSet());
    EXPECT_TRUE(Written().empty());
}

struct SettingsCase {
    const char* name;
    const char* content;  // nullptr: no file
    int port;
    const char* settings;
    const char* fileAfter;  // what the file holds afterwards
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsFileTest : public LinkTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsFileTest, PortAndSpeed)
{
    const SettingsCase& c = GetParam();
    if (c.content)
        install.Write(QStringLiteral("Support/RSPort.cfg"), c.content);
    link.OpenRSComm(port);
    EXPECT_EQ(port.PortNumber(), c.port);
    EXPECT_EQ(port.Settings(), QString::fromLatin1(c.settings));
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray(c.fileAfter));
    EXPECT_TRUE(link.OnlineMode);
}

INSTANTIATE_TEST_SUITE_P(
    Link, SettingsFileTest,
    ::testing::Values(SettingsCase{"missing", nullptr, 1, "9600,n,8,1", "1,9600\r\n"},
                      SettingsCase{"empty", "", 1, "9600,n,8,1", "1,9600\r\n"},
                      // Blanks and line ends read as the defaults and are left as they are.
                      SettingsCase{"blank", "  \r\n", 1, "9600,n,8,1", "  \r\n"},
                      SettingsCase{"line_ends", "\r\n\n\r", 1, "9600,n,8,1", "\r\n\n\r"},
                      SettingsCase{"written", "3,19200\r\n", 3, "19200,n,8,1", "3,19200\r\n"},
                      SettingsCase{"window", "4 , 19200 \r\n", 4, "19200,n,8,1", "4 , 19200 \r\n"},
                      SettingsCase{"tabs_cr", "\t5\t,\t19200\r", 5, "19200,n,8,1", "\t5\t,\t19200\r"},
                      SettingsCase{"low", "0,4800", 1, "9600,n,8,1", "0,4800"},
                      SettingsCase{"high", "120,9600", 99, "9600,n,8,1", "120,9600"},
                      SettingsCase{"garbage", "abc,xyz", 1, "9600,n,8,1", "abc,xyz"},
                      SettingsCase{"binary", "\x01\x02\xff,\x7f", 1, "9600,n,8,1", "\x01\x02\xff,\x7f"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, SettingsFileFoundWhateverTheCaseOfItsFolder)
{
    install.Write(QStringLiteral("support/rsport.cfg"), "7,19200\r\n");
    link.OpenRSComm(port);
    EXPECT_EQ(port.PortNumber(), 7);
    EXPECT_FALSE(install.Exists(QStringLiteral("Support")));
}

TEST_F(LinkTest, UnreadableSettingsFileOffersRetryAndCancelLeavesThePortClosed)
{
    QDir().mkpath(install.PathOf(QStringLiteral("Support/RSPort.cfg")));  // a folder where the file should be
    boxes.Answer(BoxAnswer::Retry);
    boxes.Answer(BoxAnswer::Cancel);
    link.OpenRSComm(port);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("RSComm InitializeRSComm"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Error Number = ")));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::RetryCancel);
    EXPECT_TRUE(link.PortErrorSet());
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_EQ(port.Opens(), 0);
}

// A settings file that may be written but not read is the user's still: the Retry box comes with
// the file as it was, never with the defaults in its place. Permission bits hold for the link only
// when it runs as another user than root, so it runs in a child process.
TEST_F(LinkTest, ASettingsFileThatCannotBeReadIsKept)
{
    install.Write(QStringLiteral("Support/RSPort.cfg"), "6,19200\r\n");
    const QString file = install.PathOf(QStringLiteral("Support/RSPort.cfg"));
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The folder lets that user replace the file; only the file itself refuses to be read.
    ASSERT_TRUE(QFile::setPermissions(install.Root(), all));
    ASSERT_TRUE(QFile::setPermissions(install.PathOf(QStringLiteral("Support")), all));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    const QByteArray shown = ChildProcess::RunWithPermissions([this] {
        boxes.Answer(BoxAnswer::Retry);
        boxes.Answer(BoxAnswer::Cancel);
        link.OpenRSComm(port);
        QByteArray titles;
        for (const auto& box : boxes.Boxes())
            titles += box.title.toUtf8() + '|' + QByteArray::number(static_cast<int>(box.buttons)) + '\n';
        return titles + (link.PortErrorSet() && port.Opens() == 0 ? "closed" : "opened");
    });
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QByteArray retryBox = "RSComm InitializeRSComm|" + QByteArray::number(static_cast<int>(BoxButtons::RetryCancel)) + '\n';
    EXPECT_EQ(shown, retryBox + retryBox + "closed");
    EXPECT_EQ(install.Read(QStringLiteral("Support/RSPort.cfg")), QByteArray("6,19200\r\n"));
    EXPECT_EQ(install.Names(QStringLiteral("Support")), QStringList{"RSPort.cfg"});
}

}  // namespace
