// The target-board window's loop and board work over the scripted port: what it reads and writes,
// in what order, and what the window shows from it.
#include "tests/monitor/targetboardfixture.h"

#include "monitor/correctiveaction.h"

#include <QDateTime>

namespace {

using R = TargetBoardRegisters;

// These are the eight set-up registers in the order one pass reads them. The tests compare whole
// lists, so the order counts.
const QStringList kSetupReads = {"R8180", "R8191", "R43012", "R43010", "R43008", "R43016", "R43015", "R43017"};
// The identity is read as ten consecutive registers, from 61424 through 61433.
const QStringList kIdentReads = {"R61424", "R61425", "R61426", "R61427", "R61428",
                                 "R61429", "R61430", "R61431", "R61432", "R61433"};
// 66 is 42H, the value every register of a silent board reads as. This is the corrective action
// shown for it.
const QString kCable = CorrectiveAction::Text(66);

class TargetBoardLoopTest : public TargetBoardTest {
protected:
    // Writes the name bytes and pads them with zeros up to the identity length, then sets the
    // checksum and revision registers.
    void PokeIdent(const QByteArray& name, int checksum, int revision)
    {
        for (int i = 0; i < R::kIdentLength; ++i)
            board.Poke(R::kIdentFirst + i, i < name.size() ? static_cast<unsigned char>(name[i]) : 0);
        board.Poke(R::kIdentChecksum, checksum);
        board.Poke(R::kIdentRevision, revision);
    }

    // Steps until the monitor's state marks the status as read. It returns false if that does not
    // happen within the fixture's step limit.
    bool StatusRead() { return StepUntil([&] { return monitor.State().mStatusRead; }); }
};

TEST_F(TargetBoardLoopTest, AnOnlinePeriodReadsStatusIdentityThenTheSetupRegisters)
{
    // The first pass reads the status registers: 8177 twice, and board '2' reads 8175 a second
    // time at the end. The identity and set-up reads follow.
    for (char code : {'2', '1'}) {
        SCOPED_TRACE(code);
        Start(Program(code));
        QStringList expected = {"R8176", "R8177", "R8175", "R8177", "R8179", "R8178"};
        if (code == '2')
            expected << "R8175";
        expected << kIdentReads << kSetupReads;
        ASSERT_TRUE(StepUntilOperations(static_cast<int>(expected.size())));
        EXPECT_EQ(Operations(), expected);
        // Later passes read the set-up registers only.
        ClearOperations();
        // Sixteen operations are two further passes of eight set-up reads. No status or identity
        // read comes between them.
        ASSERT_TRUE(StepUntilOperations(16));
        EXPECT_EQ(Operations(), kSetupReads + kSetupReads);
        // Goes off line and closes the link, so the next code's Start opens the port fresh.
        link.OnlineMode = false;
        link.CloseRSComm();
    }
}

TEST_F(TargetBoardLoopTest, CodesCaptionsTextsAndIdentity)
{
    // The fault file has keys "0A" and "0a". The later one, "Door Still Open", is what shows for
    // code 0AH, so keys match without regard to case and the last line wins. The comm file is
    // found despite the case of its name.
    install.Write(QStringLiteral("support/FaultErrCodes.txt"), "1A,Low Air\r\n0A,Door Open\r\n0a,Door Still Open\r\n");
    install.Write(QStringLiteral("support/commerrcodes.TXT"), "00,No Error\r\n42,Cable Pulled\r\n");
    board.Poke(8176, 26);
    board.Poke(8177, 10);
    board.Poke(8175, 3);
    board.Poke(8179, 0);
    board.Poke(8178, 66);
    PokeIdent("PRESS", 250, 7);
    Start(Program('2'));
    ASSERT_TRUE(StatusRead());
    const TargetBoardView& v = View();
    // Codes show as two hex digits followed by H, so 26 shows as 1AH. The CO-CPU slot shows in
    // decimal.
    EXPECT_EQ(v.lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = 1AH"));
    EXPECT_EQ(v.lblTargetBoard[1].text, QStringLiteral("Last Fault: Code = 0AH"));
    EXPECT_EQ(v.lblTargetBoard[2].text, QStringLiteral("CO-CPU Slot: 3"));
    EXPECT_EQ(v.lblTargetBoard[4].text, QStringLiteral("Current Comm Error: Code = 00H"));
    EXPECT_EQ(v.lblTargetBoard[5].text, QStringLiteral("Last Comm Error: Code = 42H"));
    EXPECT_EQ(v.txtTargetBoard[0].text, QStringLiteral("Low Air"));
    EXPECT_EQ(v.txtTargetBoard[1].text, QStringLiteral("Door Still Open"));
    // The corrective action follows the last fault code, 10, not the current one.
    EXPECT_EQ(v.txtTargetBoard[3].text, CorrectiveAction::Text(10));
    EXPECT_EQ(v.txtTargetBoard[4].text, QStringLiteral("No Error"));
    EXPECT_EQ(v.txtTargetBoard[5].text, QStringLiteral("Cable Pulled"));
    EXPECT_TRUE(v.cmdResetFaults.enabled);
    EXPECT_FALSE(v.cmdGoOnline.visible);
    EXPECT_EQ(v.lblRevIdentInPLC[0].text, QStringLiteral("PRESS"));
    // The stored identity keeps its zero padding to eight characters. The label shows it without
    // the padding.
    EXPECT_EQ(monitor.FirstPass().IdentName(), QString::fromLatin1("PRESS\0\0\0", 8));
    EXPECT_EQ(v.lblRevIdentInPLC[1].text, QStringLiteral("7"));
    EXPECT_EQ(v.lblRevIdentInPLC[2].text, QStringLiteral("250"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TargetBoardLoopTest, ZeroCodesLeaveResetFaultsOffAndTheActionNone)
{
    // Only the CO-CPU slot is non-zero: it does not count as a fault.
    board.Poke(8175, 4);
    Start(Program('2'));
    ASSERT_TRUE(StatusRead());
    EXPECT_EQ(View().lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = 00H"));
    EXPECT_FALSE(View().cmdResetFaults.enabled);
    EXPECT_EQ(View().txtTargetBoard[3].text, QStringLiteral("None"));
    // For each value of 8179 a reset writes zeros and reruns the pass. Reset Faults ends up
    // disabled again each time.
    for (int code : {0x00, 0x02}) {
        board.Poke(8179, code);
        monitor.ResetFaults();
        ASSERT_TRUE(StatusRead());
        ASSERT_TRUE(StepUntil([&] { return !monitor.FirstPass().Running(); }));
        EXPECT_EQ(View().cmdResetFaults.enabled, false);  // the reset cleared it again
    }
}

TEST_F(TargetBoardLoopTest, IdentityBytesOfControlCharactersAndAllOnes)
{
    // The control bytes 01, 1B and 7F are dropped from the label. "[2J", the FFH byte and "Z" are
    // kept.
    PokeIdent(QByteArray("\x01\x1B[2J\x7F\xFFZ", 8), 255, 255);
    Start(Program('1'));
    ASSERT_TRUE(StatusRead());
    EXPECT_EQ(View().lblRevIdentInPLC[0].text, QString::fromLatin1("[2J\xFFZ"));
    EXPECT_EQ(View().lblRevIdentInPLC[1].text, QStringLiteral("255"));
}

TEST_F(TargetBoardLoopTest, SetupFieldsShowTwoDigitsAndLeaveAFieldBeingEdited)
{
    // 123 in the hour register shows as "23", and 5 shows as "05". Each field shows two digits.
    board.Poke(8180, 5);
    board.Poke(43012, 123);
    board.Poke(43010, 7);
    Start(Program('6'));
    // A field marked as being edited keeps the typed "4" and is not overwritten by the 7 read from
    // 43010.
    monitor.SetEditing(R::kMinute, true);
    monitor.SetSetupText(R::kMinute, QStringLiteral("4"));
    ASSERT_TRUE(StatusRead());
    // Twenty-four operations are enough for this board's first pass to reach its set-up reads.
    ASSERT_TRUE(StepUntilOperations(24));
    EXPECT_EQ(View().txtSetup[R::kNetworkAddress1].text, QStringLiteral("05"));
    EXPECT_EQ(View().txtSetup[R::kHour].text, QStringLiteral("23"));
    EXPECT_EQ(View().txtSetup[R::kMinute].text, QStringLiteral("4"));
    EXPECT_EQ(View().txtSetup[R::kNetworkAddress2].text, QString());  // hidden on this board
    EXPECT_EQ(monitor.State().mLastValue, QStringLiteral("0"));
}

TEST_F(TargetBoardLoopTest, ClockFieldsStayDashesOnABoardWithoutAClock)
{
    // Board '1' has no clock. The hour stays "-" and is disabled, even though 43012 holds 9.
    board.Poke(43012, 9);
    Start(Program('1'));
    ASSERT_TRUE(StepUntilOperations(24));
    EXPECT_EQ(View().txtSetup[R::kHour].text, QStringLiteral("-"));
    EXPECT_FALSE(View().txtSetup[R::kHour].enabled);
}

TEST_F(TargetBoardLoopTest, FaultResetWritesZerosInOrderThenReadsTheStatusAgain)
{
    board.Poke(8176, 3);
    board.Poke(8177, 3);
    board.Poke(8179, 2);
    board.Poke(8178, 2);
    Start(Program('1'));
    // Three operations into the status read, the reset interrupts the pass.
    ASSERT_TRUE(StepUntilOperations(3));  // in the middle of the status read
    ClearOperations();
    monitor.ResetFaults();
    // The four zero writes come in reverse register order. They are on the wire as soon as
    // ResetFaults returns, without any Step.
    EXPECT_EQ(Operations(), QStringList({"W8178=0", "W8179=0", "W8177=0", "W8176=0"}));
    EXPECT_FALSE(View().cmdResetFaults.enabled);
    // The pass starts again from its first read, and ends once.
    ASSERT_TRUE(StepUntilOperations(4 + 16 + 8));
    EXPECT_EQ(Operations().mid(4, 6), QStringList({"R8176", "R8177", "R8175", "R8177", "R8179", "R8178"}));
    EXPECT_EQ(Operations().mid(4 + 16), kSetupReads);
    EXPECT_EQ(View().lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = 00H"));
    EXPECT_EQ(View().txtTargetBoard[3].text, QStringLiteral("None"));
    EXPECT_FALSE(View().cmdResetFaults.enabled);
    // The simulated board holds zeros afterwards, so the writes reached its memory.
    for (int address : {8176, 8177, 8178, 8179})
        EXPECT_EQ(board.Peek(address), 0);
}

TEST_F(TargetBoardLoopTest, ClockButtonsWriteOneReadingOfThePCClock)
{
    Start(Program('6'));
    // A millisecond before the next minute and the next year: the first write's bytes take the
    // clock past them, so a reading for each value would mix two times.
    clock.SetDateTime(QDateTime(QDate(2026, 3, 7), QTime(10, 59, 59, 999), Qt::UTC));
    monitor.SetToCurrentTime();
    EXPECT_GE(clock.TimeOfDay(), QTime(11, 0));
    clock.SetDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    monitor.SetToCurrentDate();
    EXPECT_EQ(clock.Today(), QDate(2027, 1, 1));
    // 10:59:59 is written as-is. The date is written as 12, 31 and a two-digit year, 26, even
    // though the clock has reached 2027 by then.
    EXPECT_EQ(Operations(), QStringList({"W43012=10", "W43010=59", "W43008=59", "W43016=12", "W43015=31",
                                         "W43017=26"}));
    // Off line nothing is written.
    link.CloseRSComm();
    port.ClearWritten();
    monitor.SetToCurrentTime();
    monitor.SetToCurrentDate();
    EXPECT_TRUE(port.Written().empty());
}

TEST_F(TargetBoardLoopTest, PCClockLabels)
{
    clock.SetDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC));
    OpenFor(Program('1'));
    // Before Start the labels hold placeholders. After one Step they show hh : mm : ss and mm - dd
    // - yyyy.
    EXPECT_EQ(View().lblCurrTime, QStringLiteral("XX : XX : XX"));
    EXPECT_EQ(View().lblCurrDate, QStringLiteral("XX - XX - XX"));
    monitor.Start();
    clock.SetDateTime(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC));
    monitor.Step();
    EXPECT_EQ(View().lblCurrTime, QStringLiteral("09 : 05 : 03"));
    EXPECT_EQ(View().lblCurrDate, QStringLiteral("03 - 07 - 2026"));
}

TEST_F(TargetBoardLoopTest, SilenceWithCancelGivesTheOfflineDisplayAndGoOnlineReadsAgain)
{
    install.Write(QStringLiteral("support/FaultErrCodes.txt"), "00,All Well\r\n");
    PokeIdent("OLD", 1, 2);
    Start(Program('2'));
    ASSERT_TRUE(StatusRead());
    ASSERT_EQ(View().lblRevIdentInPLC[0].text, QStringLiteral("OLD"));

    // The board goes silent at the first read of the next pass: all codes read 42H.
    monitor.ResetFaults();
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    ASSERT_TRUE(StepUntil([&] { return !monitor.FirstPass().Running(); }));
    const TargetBoardView& v = View();
    EXPECT_EQ(v.lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = 42H"));
    EXPECT_EQ(v.lblTargetBoard[1].text, QStringLiteral("Last Fault: Code = 42H"));
    // The CO-CPU slot shows 42H in decimal, 66. 42H has no entry in the fault file, so the fault
    // description is empty.
    EXPECT_EQ(v.lblTargetBoard[2].text, QStringLiteral("CO-CPU Slot: 66"));
    EXPECT_EQ(v.lblTargetBoard[5].text, QStringLiteral("Last Comm Error: Code = 42H"));
    EXPECT_EQ(v.txtTargetBoard[3].text, kCable);
    EXPECT_EQ(v.txtTargetBoard[0].text, QString());
    // The identity read in the last good pass stays on screen.
    EXPECT_EQ(v.lblRevIdentInPLC[0].text, QStringLiteral("OLD"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));

    // The next pass takes the window off line.
    ASSERT_TRUE(StepUntil([&] { return monitor.State().mOfflineShown; }));
    EXPECT_FALSE(link.OnlineMode);
    EXPECT_TRUE(v.cmdGoOnline.visible);
    // Every text box except index 2 shows the notice. The code labels keep their last values.
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(v.txtTargetBoard[i].text, QStringLiteral("Cannot Communicate with Target Board.")) << i;
    EXPECT_FALSE(v.cmdResetFaults.enabled);
    EXPECT_FALSE(v.lblRevIdentInPLC[0].enabled);
    EXPECT_FALSE(v.txtSetup[0].enabled);
    EXPECT_FALSE(v.cmdSetToCurrTime.enabled);
    EXPECT_EQ(v.lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = 42H"));
    port.ClearWritten();
    // While off line, each Step waits and writes nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(monitor.Step(), PollingLoop::Next::Wait);
    EXPECT_TRUE(port.Written().empty());

    // Go Online: the status is read again.
    board.silent = false;
    PokeIdent("NEW", 1, 2);
    // Go Online reopens the link and runs a new first pass, which reads the new identity and the
    // fault text.
    monitor.cmdGoOnline_Click();
    ASSERT_TRUE(link.OnlineMode);
    ASSERT_TRUE(StatusRead());
    EXPECT_EQ(v.lblRevIdentInPLC[0].text, QStringLiteral("NEW"));
    EXPECT_TRUE(v.lblRevIdentInPLC[0].enabled);
    EXPECT_TRUE(v.txtSetup[0].enabled);
    EXPECT_FALSE(v.cmdGoOnline.visible);
    EXPECT_EQ(v.txtTargetBoard[0].text, QStringLiteral("All Well"));
}

TEST_F(TargetBoardLoopTest, AFailureOnTheFirstReadAfterGoingOnlineKeepsGoOnline)
{
    // The first open fails and the Ok answer is the port box's. After the failure is cleared, Go
    // Online opens the port.
    port.SetOpenFailure({false, 2, QStringLiteral("Port"), QStringLiteral("No such file or directory")});
    boxes.Answer(BoxAnswer::Ok);
    Start(Program('1'));
    ASSERT_EQ(monitor.Step(), PollingLoop::Next::Wait);
    ASSERT_TRUE(View().cmdGoOnline.visible);
    port.SetOpenFailure({});
    monitor.cmdGoOnline_Click();
    ASSERT_TRUE(link.OnlineMode);
    board.silent = true;
    boxes.Answer(BoxAnswer::Cancel);
    // The status counts as read even though every read failed. The codes show 42H and Go Online
    // stays visible.
    ASSERT_TRUE(StepUntil([&] { return monitor.State().mStatusRead; }));
    for (int i : {0, 1, 4, 5})
        EXPECT_TRUE(View().lblTargetBoard[i].text.endsWith(QStringLiteral("= 42H"))) << i;
    EXPECT_EQ(View().txtTargetBoard[3].text, kCable);
    EXPECT_TRUE(View().cmdGoOnline.visible);
    // The total is the port box plus the communication warning.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(TargetBoardLoopTest, APortThatCannotBeOpenedGivesTheOfflineDisplayAtOnce)
{
    // The open failure shows its box during Start, before any Step. The first Step then gives the
    // off-line display and labels with no codes.
    port.SetOpenFailure({false, 2, QStringLiteral("Port"), QStringLiteral("No such file or directory")});
    boxes.Answer(BoxAnswer::Ok);
    OpenFor(Program('2'));
    monitor.Start();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port Error"));
    EXPECT_EQ(monitor.Step(), PollingLoop::Next::Wait);
    EXPECT_TRUE(View().cmdGoOnline.visible);
    EXPECT_EQ(View().txtTargetBoard[0].text, QStringLiteral("Cannot Communicate with Target Board."));
    EXPECT_EQ(View().lblTargetBoard[0].text, QStringLiteral("Current Fault:"));
    EXPECT_TRUE(port.Written().empty());
}

TEST_F(TargetBoardLoopTest, ADescriptionIsNeverLeftFromAnotherCode)
{
    install.Write(QStringLiteral("support/FaultErrCodes.txt"), "1A,Low Air\r\n");
    board.Poke(8176, 0x1A);
    Start(Program('1'));
    ASSERT_TRUE(StatusRead());
    ASSERT_EQ(View().txtTargetBoard[0].text, QStringLiteral("Low Air"));
    monitor.ResetFaults();
    // The new code 1BH has no line in the file. Its description must come out empty, not the text
    // left over from 1AH.
    board.Poke(8176, 0x1B);  // the board raises another fault at once
    ASSERT_TRUE(StepUntil([&] { return !monitor.FirstPass().Running(); }));
    EXPECT_EQ(View().lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = 1BH"));
    EXPECT_EQ(View().txtTargetBoard[0].text, QString());
    // Without a communication-error file its boxes are empty too, not the offline notice.
    EXPECT_EQ(View().txtTargetBoard[4].text, QString());
}

TEST_F(TargetBoardLoopTest, ABadTextFileShowsItsBoxOncePerOnlinePeriod)
{
    // The second line has no comma, so reading it ends with error 62, "Input past end of file".
    install.Write(QStringLiteral("support/FaultErrCodes.txt"), "00,One\r\n01\r\n");
    install.Write(QStringLiteral("support/CommErrCodes.txt"), "00,Fine\r\n");
    boxes.Answer(BoxAnswer::Ok);
    Start(Program('1'));
    ASSERT_TRUE(StatusRead());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("TargetBoard FirstPass"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 62\r\n\r\nInput past end of file"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // The pass went on: the other file's texts and the identity are there, and it is not run again.
    EXPECT_EQ(View().txtTargetBoard[4].text, QStringLiteral("Fine"));
    EXPECT_EQ(View().txtTargetBoard[0].text, QString());
    ClearOperations();
    // The first pass is not repeated after the box: only set-up reads follow.
    ASSERT_TRUE(StepUntilOperations(16));
    EXPECT_EQ(Operations(), kSetupReads + kSetupReads);
    // A second pass in the same period (after a reset) shows no box.
    monitor.ResetFaults();
    ASSERT_TRUE(StepUntil([&] { return !monitor.FirstPass().Running(); }));
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // After an offline period the box comes once more.
    link.OnlineMode = false;
    link.CloseRSComm();
    // Going off line and back on starts a new period, in which the box comes once more.
    ASSERT_TRUE(StepUntil([&] { return monitor.State().mOfflineShown; }));
    boxes.Answer(BoxAnswer::Ok);
    monitor.cmdGoOnline_Click();
    ASSERT_TRUE(StatusRead());
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(TargetBoardLoopTest, ABoardAnsweringAllOnes)
{
    // 255 shows as FFH and 255 in decimal. No corrective action comes from it, so the action reads
    // "None".
    for (int address : {8176, 8177, 8175, 8179, 8178})
        board.Poke(address, 255);
    PokeIdent(QByteArray(8, '\xFF'), 255, 255);
    Start(Program('2'));
    ASSERT_TRUE(StatusRead());
    EXPECT_EQ(View().lblTargetBoard[0].text, QStringLiteral("Current Fault: Code = FFH"));
    EXPECT_EQ(View().lblTargetBoard[2].text, QStringLiteral("CO-CPU Slot: 255"));
    EXPECT_EQ(View().txtTargetBoard[3].text, QStringLiteral("None"));
    // FFH bytes are not dropped the way control characters are: the label keeps all eight.
    EXPECT_EQ(View().lblRevIdentInPLC[0].text, QString(8, QChar(0xFF)));
}

TEST_F(TargetBoardLoopTest, SetupWritesGoToTheirRegistersOnlyOnline)
{
    Start(Program('A'));
    // On board 'A' the second network address goes to 8191 and the year goes to 43017.
    monitor.WriteSetup(R::kNetworkAddress2, 17);
    monitor.WriteSetup(R::kYear, 26);
    EXPECT_EQ(Operations(), QStringList({"W8191=17", "W43017=26"}));
    // With a communication error flagged on the link, a set-up write sends nothing.
    link.CommError = true;
    port.ClearWritten();
    monitor.WriteSetup(R::kNetworkAddress1, 3);
    EXPECT_TRUE(port.Written().empty());
}

}  // namespace
