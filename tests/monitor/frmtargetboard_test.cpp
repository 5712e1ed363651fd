// The target-board window on the real serial port against the simulated board: what the user
// sees, what the fields and buttons send, and its opening and closing.
#include "monitor/frmtargetboard.h"
#include "platform/numericsetupfield.h"
#include "platform/qtserialport.h"
#include "platform/steadyclock.h"
#include "shell/appcontext.h"
#include "shell/routes.h"
#include "tests/monitor/boardoperations.h"
#include "tests/support/countingpoll.h"
#include "tests/support/focuschain.h"
#include "tests/support/pump.h"
#include "tests/support/scriptedboxes.h"
#include "tests/support/simboard.h"
#include "tests/support/simcontextfixture.h"
#include "tests/support/tempinstall.h"
#include "tools/boardsim/boardsim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

using R = TargetBoardRegisters;

// Each test gets a fresh frmTargetBoard on the base fixture's context. It also gets a mark into
// the simulated board's log of host bytes, so a test step can check only the board operations that
// followed the mark.
class TargetBoardWindowTest : public SimContextTest {
protected:
    // A test that ends with the window still showing closes it through the Ok handler, the same
    // path the user's Ok button takes.
    void TearDown() override
    {
        if (window.isVisible())
            window.cmdOk_Click();
    }

    // Writes a program file whose only line is the one board code character, with a revision file
    // of the same base name beside it, and returns the program's path. The route test shows code
    // '1' read as model K7363 and '6' as K7364.
    QString Program(char boardCode)
    {
        install.Write(QStringLiteral("p/Press.kpf"), QByteArray(1, boardCode) + "\r\n");
        // The revision file has to be long enough: the short-revision test shows that two
        // characters are refused with a box and no window. The on-disk name "PRESS" the window
        // shows comes from this line.
        install.Write(QStringLiteral("p/Press.rev"), "PRESS0102\r\n");
        return install.PathOf(QStringLiteral("p/Press.kpf"));
    }

    // Shown for the program, with its first on-line period read and the wire log cleared.
    void Show(char boardCode)
    {
        // Prepare reads the program and its revision file before the window is shown. An ASSERT
        // here returns from this helper only, so the calling test carries on afterwards.
        ASSERT_TRUE(window.Prepare(Program(boardCode)));
        window.show();
        // The focus checks in the field tests need an active window, since Qt gives focus only to
        // widgets in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Waits until the monitor has read the board's status once, so the opening round of reads
        // falls before the mark set next.
        ASSERT_TRUE(Pump([&] { return window.Monitor().State().mStatusRead; }));
        Mark();
    }

    // seen_ counts decoded operations, not bytes. A sim.ClearLog shortens the log, so a Mark must
    // follow it, as in the offline test where ClearLog comes just before Mark.
    void Mark() { seen_ = BoardOperations::From(sim.HostBytes()).size(); }
    // Decodes the whole log again on every call, which the Pump predicates do repeatedly; a mark
    // past the end gives an empty list.
    QStringList Operations() const { return BoardOperations::From(sim.HostBytes()).mid(seen_); }
    // Reads decode as "R" plus the address and writes as "W", address, "=" and value, for example
    // "W8180=7", so this substring filter keeps only the writes.
    QStringList Writes() const { return Operations().filter(QStringLiteral("W")); }
    // A whole round of set-up reads after the mark: any write before it has gone out.
    bool RoundRead() { return Pump([&] { return Operations().filter(QStringLiteral("R43017")).size() >= 1; }); }

    // The line edit inside the numeric set-up field: the widget that takes focus, keys and mouse
    // clicks.
    QLineEdit* Box(int field) const { return window.txtSetup(field)->TextBox(); }
    // Focuses the box and selects its text first, so the keys replace what the field shows, as a
    // user overtyping would. The focus assert matters because the field's checks run when it is
    // left.
    void TypeInto(int field, const QString& text)
    {
        Box(field)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(Box(field)->hasFocus());
        Box(field)->selectAll();
        QTest::keyClicks(Box(field), text);
    }

    // Built on the base fixture's context, which the tests also use to reach gRSComm and the poll.
    frmTargetBoard window{context};

private:
    // Zero until the first Mark, so before it every logged operation counts; the one-period test
    // relies on this after clearing the log.
    qsizetype seen_ = 0;
};

// Checks every caption, tab text and group title against the expected strings, then that only the
// selected tab's page is visible.
TEST_F(TargetBoardWindowTest, CaptionsAsTheUserSeesThem)
{
    Show('2');
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Target Board Interface"));
    EXPECT_EQ(window.objectName(), QStringLiteral("frmTargetBoard"));
    // Neither the minimize nor the maximize button hint may be set.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    // A single '&' marks a tab's access key and "&&" shows one ampersand, so the fourth tab reads
    // "Set Time & Date" with E as its key, which the page-change test presses with Alt.
    const QStringList tabs = {"&Fault Codes / Status", "&Program Ident/Revision", "&Set Network Address",
                              "S&et Time && Date"};
    ASSERT_EQ(window.tabTargetBoard()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.tabTargetBoard()->tabText(i), tabs[i]);
    const QStringList groups = {"Internal Fault Code:", "Communications Network Error Codes:", "In Target Board:",
                                "On Disk:", "Target Board Network Address:"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.fraDescription(i)->title(), groups[i]);
    const QStringList captions = {"Name:", "Revision:", "Checksum:", "Target Board:", "Name:", "Revision:",
                                  "Checksum:", "Rev Date:"};
    // lblTargetBoard indices 6 to 13 hold these captions, so captions[i - 6] maps index 6 to
    // "Name:" and index 13 to "Rev Date:".
    for (int i = 6; i < 14; ++i)
        EXPECT_EQ(window.lblTargetBoard(i)->text(), captions[i - 6]);
    EXPECT_EQ(window.lblTargetBoard(3)->text(), QStringLiteral("Corrective Action:"));
    EXPECT_EQ(window.cmdOk()->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(window.cmdGoOnline()->text(), QStringLiteral("&Go Online"));
    EXPECT_EQ(window.cmdResetFaults()->text(), QStringLiteral("&Reset Faults"));
    EXPECT_EQ(window.cmdSetToCurrTime()->text(), QStringLiteral("Set to Current &Time"));
    EXPECT_EQ(window.cmdSetToCurrDate()->text(), QStringLiteral("Set to Current &Date"));
    EXPECT_EQ(window.lblTargetBoardTime()->text(), QStringLiteral("Target Board Time:"));
    EXPECT_EQ(window.lblTargetBoardDate()->text(), QStringLiteral("Target Board Date:"));
    const QStringList setup = {"Current Network Address 1:", "Current Network Address 2:", "Hr.", "Min.", "Sec.",
                               "Mo.", "Day", "Yr."};
    // One caption per set-up field index, in order from network address 1 to year.
    for (int i = 0; i < R::kSetupFields; ++i)
        EXPECT_EQ(window.lblSetupDesc(i)->text(), setup[i]);
    EXPECT_EQ(window.lblTimeDateNote(0)->text(), QStringLiteral("Note:"));
    EXPECT_EQ(window.lblTimeDateNote(1)->text(),
              QStringLiteral("Only the N6663 Display Module and the K7364 Communications CO-CPU board are equipped "
                             "with real time clocks."));
    // The widget shows bare line feeds while the monitor's view text below holds carriage return
    // and line feed pairs, so the window converts line ends when it fills the label.
    EXPECT_EQ(window.lblNetworkAddComment()->text(),
              QStringLiteral("Each K7333 board connected to the K7333 Network must be assigned a unique network "
                             "address between 1 and 32.\n\nSystem function sfunc19(); configures the K8964 serial "
                             "communication for the R6933 processor."));
    EXPECT_EQ(window.Monitor().View().lblNetworkAddComment,
              QStringLiteral("Each K7333 board connected to the K7333 Network must be assigned a unique network "
                             "address between 1 and 32.\r\n\r\nSystem function sfunc19(); configures the K8964 "
                             "serial communication for the R6933 processor."));
    // Only the first page shows; a tab shows its own.
    EXPECT_TRUE(window.fraTargetBoard(0)->isVisible());
    EXPECT_FALSE(window.fraTargetBoard(3)->isVisible());
    window.tabTargetBoard()->setCurrentIndex(3);
    EXPECT_TRUE(window.fraTargetBoard(3)->isVisible());
    EXPECT_FALSE(window.fraTargetBoard(0)->isVisible());
}

// cmdDefault is left out of the Tab chain, yet it still takes focus when given it in code. The
// set-up fields send focus there after a second Esc or an arrow step.
TEST_F(TargetBoardWindowTest, TheInvisibleDefaultButtonTakesNoTabStop)
{
    Show('2');
    EXPECT_NE(TabFromBefore(window.cmdDefault()), window.cmdDefault());
    window.cmdDefault()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(window.cmdDefault()->hasFocus());
}

// Pokes status, identity and set-up values into the board, then checks the exact order of the
// first round of reads and how each value is shown.
TEST_F(TargetBoardWindowTest, OneOnlinePeriodThroughTheWindow)
{
    // Maps fault code 1A to its text, which the fault text box shows once the code has been read.
    install.Write(QStringLiteral("support/FaultErrCodes.txt"), "1A,Low Air Pressure\r\n");
    // 26 is 1AH, the code shown in the label and the key into the fault text file.
    sim.Poke(8176, 26);
    // Shown as "CO-CPU Slot: 3".
    sim.Poke(8175, 3);
    // Shown zero-padded as "05" in the first set-up field.
    sim.Poke(8180, 5);
    const char name[] = "PRESS";
    // The five name bytes from 61424 show as "PRESS"; the round still reads every address up to
    // 61431.
    for (int i = 0; i < 5; ++i)
        sim.Poke(61424 + i, static_cast<std::uint8_t>(name[i]));
    // lblRevIdentInPLC(2) shows this 17, and lblRevIdentInPLC(1) shows the 4 poked next.
    sim.Poke(61432, 17);
    sim.Poke(61433, 4);
    ASSERT_TRUE(window.Prepare(Program('2')));
    // Cleared after Prepare and before show. With no mark set, the log then starts at the window's
    // first read.
    sim.ClearLog();
    window.show();
    // One full round in order: status, then the name and identity bytes, then the set-up values,
    // ending with R43017, which is the read RoundRead waits for.
    QStringList expected = {"R8176", "R8177", "R8175", "R8177", "R8179", "R8178", "R8175", "R61424", "R61425",
                            "R61426", "R61427", "R61428", "R61429", "R61430", "R61431", "R61432", "R61433",
                            "R8180", "R8191", "R43012", "R43010", "R43008", "R43016", "R43015", "R43017"};
    // The loop may already be into its next round, so only the prefix of the expected length is
    // compared.
    ASSERT_TRUE(Pump([&] { return Operations().size() >= expected.size(); }));
    EXPECT_EQ(Operations().mid(0, expected.size()), expected);
    // The set-up fields fill after the reads, so the test waits on the display rather than on the
    // log.
    ASSERT_TRUE(Pump([&] { return window.txtSetup(0)->Text() == QStringLiteral("05"); }));
    EXPECT_EQ(window.lblTargetBoard(0)->text(), QStringLiteral("Current Fault: Code = 1AH"));
    EXPECT_EQ(window.lblTargetBoard(2)->text(), QStringLiteral("CO-CPU Slot: 3"));
    EXPECT_EQ(window.txtTargetBoard(0)->toPlainText(), QStringLiteral("Low Air Pressure"));
    EXPECT_EQ(window.lblRevIdentInPLC(0)->text(), QStringLiteral("PRESS"));
    EXPECT_EQ(window.lblRevIdentInPLC(1)->text(), QStringLiteral("4"));
    EXPECT_EQ(window.lblRevIdentInPLC(2)->text(), QStringLiteral("17"));
    EXPECT_EQ(window.lblRevIdentOnDisk(0)->text(), QStringLiteral("PRESS"));
    // Board code '2' in the program file is shown as model K7368.
    EXPECT_EQ(window.lblRevIdentOnDisk(3)->text(), QStringLiteral("K7368"));
    EXPECT_TRUE(window.cmdResetFaults()->isEnabled());
    // Go Online stays hidden while the window is on line.
    EXPECT_TRUE(window.cmdGoOnline()->isHidden());
    // The second network address field is hidden for this program; the 'A' program in the leave
    // test shows it.
    EXPECT_FALSE(window.txtSetup(1)->isVisibleTo(&window));
    EXPECT_TRUE(window.Monitor().State().mFormActive);
}

// Walks the fields through a refused entry, an accepted one, a refused fraction, a double Esc and
// an up-down step, checking boxes and writes after each.
TEST_F(TargetBoardWindowTest, SetupEntriesAreCheckedAndWrittenOncePerLeave)
{
    // Network address 1 then shows "12" and the hour field shows "08".
    sim.Poke(8180, 12);
    sim.Poke(43012, 8);
    Show('6');
    // Page 2 holds the network address fields.
    window.tabTargetBoard()->setCurrentIndex(2);
    ASSERT_TRUE(Pump([&] { return window.txtSetup(0)->Text() == QStringLiteral("12"); }));

    // Out of range: the box, the earlier value back, nothing written.
    boxes.Answer(BoxAnswer::Ok);
    // 33 is one past the top of the 1 to 32 range.
    TypeInto(R::kNetworkAddress1, QStringLiteral("33"));
    QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_Return);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The title is "Set-up" run together with the field's caption, with no space between them.
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upCurrent Network Address 1:"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 1 and 32 can be Entered"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    // The refused text gives way to the field's earlier value, and focus stays in the field.
    EXPECT_EQ(window.txtSetup(0)->Text(), QStringLiteral("12"));
    EXPECT_TRUE(Box(R::kNetworkAddress1)->hasFocus());

    // In range: written once, when the field is left.
    Mark();
    TypeInto(R::kNetworkAddress1, QStringLiteral("7"));
    QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_Return);
    ASSERT_TRUE(RoundRead());
    // Enter and the leave that follows send a single write, not one per event.
    EXPECT_EQ(Writes(), QStringList({"W8180=7"}));
    EXPECT_EQ(sim.Peek(8180), 7);

    // A fraction: the same box, nothing written (the link would have sent 55).
    window.tabTargetBoard()->setCurrentIndex(3);
    // Waits for the hour field to show the board's 8 before typing.
    ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kHour)->Text() == QStringLiteral("08"); }));
    // Clearing the recorded boxes makes the count below cover only the fraction's box.
    boxes.Clear();
    boxes.Answer(BoxAnswer::Ok);
    Mark();
    // 5.5 lies inside 0 to 23 but is not whole, and it still gets the range box.
    TypeInto(R::kHour, QStringLiteral("5.5"));
    QTest::keyClick(Box(R::kHour), Qt::Key_Return);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upHr."));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 0 and 23 can be Entered"));
    EXPECT_EQ(window.txtSetup(R::kHour)->Text(), QStringLiteral("08"));  // as the loop shows it
    EXPECT_TRUE(Box(R::kHour)->hasFocus());
    ASSERT_TRUE(RoundRead());
    EXPECT_TRUE(Writes().isEmpty()) << Writes().join(",").toStdString();
    EXPECT_EQ(sim.Peek(43012), 8);

    // Esc, Esc: the remembered value back, the field left, nothing written.
    Mark();
    TypeInto(R::kHour, QStringLiteral("3"));
    // The first Esc only restores the remembered "08" and keeps focus; the second Esc leaves the
    // field, and focus moves to cmdDefault.
    QTest::keyClick(Box(R::kHour), Qt::Key_Escape);
    EXPECT_EQ(window.txtSetup(R::kHour)->Text(), QStringLiteral("08"));
    QTest::keyClick(Box(R::kHour), Qt::Key_Escape);
    EXPECT_EQ(window.txtSetup(R::kHour)->Text(), QStringLiteral("08"));
    EXPECT_TRUE(window.cmdDefault()->hasFocus());
    ASSERT_TRUE(RoundRead());
    EXPECT_TRUE(Writes().isEmpty());
    // Still only the fraction's box: Esc raises none.
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // A step of the up-down writes at once, once.
    Mark();
    // The up button on 08 writes 9 straight away, with no leave needed.
    window.txtSetup(R::kHour)->UpButton()->click();
    ASSERT_TRUE(RoundRead());
    EXPECT_EQ(Writes(), QStringList({"W43012=9"}));
}

// Counts each field's check signals to show that one leave runs one check, and that a refusal
// stops focus before the next field is checked.
TEST_F(TargetBoardWindowTest, EachLeaveChecksOnceAndWritesAtMostOnce)
{
    sim.Poke(8180, 12);
    sim.Poke(8191, 0);  // shows "00", which its own check would refuse
    sim.Poke(43012, 8);
    Show('A');
    window.tabTargetBoard()->setCurrentIndex(2);
    ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kNetworkAddress2)->Text() == QStringLiteral("00"); }));
    // Spying on both network address fields shows whether the Tab went on to check the second
    // field.
    QSignalSpy accepted(window.txtSetup(R::kNetworkAddress1), &NumericSetupField::Accepted);
    QSignalSpy refused(window.txtSetup(R::kNetworkAddress1), &NumericSetupField::Refused);
    QSignalSpy passedAccepted(window.txtSetup(R::kNetworkAddress2), &NumericSetupField::Accepted);
    QSignalSpy passedRefused(window.txtSetup(R::kNetworkAddress2), &NumericSetupField::Refused);

    // Refused on its way to the next field: one box, the next field is not checked, nothing written.
    Mark();
    boxes.Answer(BoxAnswer::Ok);
    TypeInto(R::kNetworkAddress1, QStringLiteral("33"));
    // Tab would move to network address 2, but the refusal keeps focus in the first field.
    QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upCurrent Network Address 1:"));
    EXPECT_TRUE(Box(R::kNetworkAddress1)->hasFocus());
    EXPECT_EQ(refused.count(), 1);
    // Neither signal of the next field fired, so it was never checked.
    EXPECT_EQ(passedAccepted.count() + passedRefused.count(), 0);

    // Accepted: one check, one write.
    TypeInto(R::kNetworkAddress1, QStringLiteral("7"));
    // Moving focus away in code counts as a leave, like a click elsewhere, and runs the check
    // once.
    window.cmdOk()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(accepted.count(), 1);
    ASSERT_TRUE(RoundRead());
    EXPECT_EQ(Writes(), QStringList({"W8180=7"}));

    // One Esc, then away: the remembered value is back and nothing is written.
    ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kNetworkAddress1)->Text() == QStringLiteral("07"); }));
    Mark();
    TypeInto(R::kNetworkAddress1, QStringLiteral("9"));
    QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_Escape);
    EXPECT_EQ(window.txtSetup(R::kNetworkAddress1)->Text(), QStringLiteral("07"));
    window.cmdOk()->setFocus(Qt::OtherFocusReason);
    // The Esc-restored value is still checked on leaving, so accepted rises to 2. It is not the
    // user's entry, so it is not written.
    EXPECT_EQ(accepted.count(), 2);
    ASSERT_TRUE(RoundRead());
    EXPECT_TRUE(Writes().isEmpty()) << Writes().join(",").toStdString();
    EXPECT_EQ(sim.Peek(8180), 7);

    // A step with the arrow key writes at once, and leaving the field after it writes nothing more.
    window.tabTargetBoard()->setCurrentIndex(3);
    ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kHour)->Text() == QStringLiteral("08"); }));
    Mark();
    Box(R::kHour)->setFocus(Qt::OtherFocusReason);
    // The Up key steps 08 to 9, writes it, and sends focus to cmdDefault.
    QTest::keyClick(Box(R::kHour), Qt::Key_Up);
    EXPECT_TRUE(window.cmdDefault()->hasFocus());
    // Leaving a field whose step was already written sends nothing more.
    window.cmdOk()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(RoundRead());
    EXPECT_EQ(Writes(), QStringList({"W43012=9"}));
    // Still only the refusal box from the start of the test.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// Each bad text, with each of four arrows, must raise one box and no write; after that, an
// accepted text is stepped from.
TEST_F(TargetBoardWindowTest, AnArrowChecksTheTypedTextFirstAndWritesNothingWhenItIsRefused)
{
    sim.Poke(43012, 8);
    Show('6');
    window.tabTargetBoard()->setCurrentIndex(3);
    ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kHour)->Text() == QStringLiteral("08"); }));
    NumericSetupField* hour = window.txtSetup(R::kHour);
    // Above the range (99, 24), below it (-1), not a number (ab), and a fraction (5.5).
    for (const char* typed : {"99", "24", "-1", "ab", "5.5"}) {
        // arrow 0 is the up button, 1 the down button, 2 the Up key and 3 the Down key: an even
        // value means up, and a value below 2 means a button.
        for (int arrow = 0; arrow < 4; ++arrow) {
            const bool up = arrow % 2 == 0;
            SCOPED_TRACE(std::string(typed) + (up ? " up" : " down") + (arrow < 2 ? " button" : " key"));
            // The boxes are cleared and an Ok answer set on every pass, so each pass counts only
            // its own box.
            boxes.Clear();
            boxes.Answer(BoxAnswer::Ok);
            Mark();
            TypeInto(R::kHour, QString::fromLatin1(typed));
            if (arrow < 2)
                (up ? hour->UpButton() : hour->DownButton())->click();
            else
                QTest::keyClick(Box(R::kHour), up ? Qt::Key_Up : Qt::Key_Down);
            // The check runs before the step, so no step is applied to refused text.
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upHr."));
            EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 0 and 23 can be Entered"));
            EXPECT_TRUE(Box(R::kHour)->hasFocus());
            // The field goes back to the board's "08", not to the typed text or a stepped value.
            EXPECT_EQ(hour->Text(), QStringLiteral("08"));
            window.cmdOk()->setFocus(Qt::OtherFocusReason);  // leaving with the number put back
            ASSERT_TRUE(RoundRead());
            EXPECT_TRUE(Writes().isEmpty()) << Writes().join(",").toStdString();
            // The hour register still holds 8 after every refused pass.
            EXPECT_EQ(sim.Peek(43012), 8);
        }
    }

    // An accepted text is stepped from, and only the step is written.
    boxes.Clear();
    Mark();
    // The typed 5 passes the check and the up step makes it 6. Neither the typed 5 nor a step from
    // the old 08 goes out.
    TypeInto(R::kHour, QStringLiteral("5"));
    hour->UpButton()->click();
    ASSERT_TRUE(RoundRead());
    EXPECT_EQ(Writes(), QStringList({"W43012=6"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Runs each editing case on the seconds field while the board's value changes under it, then
// compares the writes that follow.
TEST_F(TargetBoardWindowTest, AFieldIsWrittenOnLeavingOnlyWithTheUsersEntry)
{
    // The seconds field shows 10 when the user comes in; the board's clock then moves on to 25.
    // Leaving writes only a value the user typed: never the 10 it showed, nor one Esc put back.
    const struct {
        const char* name;
        // The keys or clicks given to the seconds box, which already has focus; every case ends
        // with focus out of it.
        std::function<void(QLineEdit*)> edit;
        // The writes expected after the leave; an empty list means none.
        QStringList writes;
    } cases[] = {
        {"passed through with Tab", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Tab); }, {}},
        {"clicked in again, then Enter",
         [](QLineEdit* box) {
             // A click inside the box keeps focus in the same field, so the Enter after it leaves
             // without any typing.
             QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
             QTest::keyClick(box, Qt::Key_Return);
         },
         {}},
        {"typed, Esc, then Enter",
         [](QLineEdit* box) {
             QTest::keyClicks(box, QStringLiteral("30"));
             // Esc puts back the 10 the field showed, so the Enter after it writes nothing.
             QTest::keyClick(box, Qt::Key_Escape);
             QTest::keyClick(box, Qt::Key_Return);
         },
         {}},
        {"typed, Esc, then Tab",
         [](QLineEdit* box) {
             QTest::keyClicks(box, QStringLiteral("30"));
             // The same as the previous case, but it leaves with Tab into the date fields after
             // it.
             QTest::keyClick(box, Qt::Key_Escape);
             QTest::keyClick(box, Qt::Key_Tab);
         },
         {}},
        {"typed and Tab",
         [](QLineEdit* box) {
             QTest::keyClicks(box, QStringLiteral("30"));
             QTest::keyClick(box, Qt::Key_Tab);
         },
         {"W43008=30"}},
        {"Esc, typed again and Enter",
         [](QLineEdit* box) {
             // An Esc with nothing typed changes nothing, and the 40 typed after it is written.
             QTest::keyClick(box, Qt::Key_Escape);
             QTest::keyClicks(box, QStringLiteral("40"));
             QTest::keyClick(box, Qt::Key_Return);
         },
         {"W43008=40"}},
    };
    // The date fields after it hold good values: leaving one checks it.
    sim.Poke(43016, 3);
    sim.Poke(43015, 7);
    sim.Poke(43017, 26);
    Show('6');
    // Page 3 holds the time and date fields.
    window.tabTargetBoard()->setCurrentIndex(3);
    QLineEdit* seconds = Box(R::kSecond);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus goes to Ok first so the seconds field is not being edited, and the loop can show
        // the new 10.
        window.cmdOk()->setFocus(Qt::OtherFocusReason);
        sim.Poke(43008, 10);
        ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kSecond)->Text() == QStringLiteral("10"); }));
        // Entered the way a Tab would enter it.
        seconds->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(seconds->hasFocus());
        // The board moves on while the user is in the field.
        sim.Poke(43008, 25);
        Mark();
        ASSERT_TRUE(RoundRead());  // the field being edited keeps showing 10
        EXPECT_EQ(window.txtSetup(R::kSecond)->Text(), QStringLiteral("10"));
        // Marked again after the round, so only the case's own writes are compared.
        Mark();
        c.edit(seconds);
        EXPECT_FALSE(seconds->hasFocus());
        ASSERT_TRUE(RoundRead());
        // Where the list is empty, no write goes out, so the board's 25 is left in place.
        EXPECT_EQ(Writes(), c.writes);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A value typed into a set-up field, then another window activated or the field's page changed
// with the tabs' access keys, then the user back in the field: the typing is still the user's
// entry. Leaving the field writes it; Esc puts back the value the field had before the typing,
// and leaving then writes nothing.
TEST_F(TargetBoardWindowTest, ATypedValueOutlastsAWindowSwitchAndAPageChange)
{
    enum class Away { AnotherWindow, AnotherPage };
    const struct {
        const char* name;
        Away away;
        bool esc;
        QStringList writes;
        const char* shown;  // by the field when it is left
    } cases[] = {
        {"another window, then Tab", Away::AnotherWindow, false, {"W8180=7"}, "7"},
        {"another window, then Esc and Tab", Away::AnotherWindow, true, {}, "12"},
        {"another page, then Tab", Away::AnotherPage, false, {"W8180=7"}, "7"},
        {"another page, then Esc and Tab", Away::AnotherPage, true, {}, "12"},
    };
    sim.Poke(8180, 12);
    Show('2');
    // A second top-level widget that takes activation away from the window.
    QLineEdit other;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back 12, since the cases without Esc wrote 7.
        sim.Poke(8180, 12);
        window.tabTargetBoard()->setCurrentIndex(2);
        // Focus on Ok lets the loop refresh the field to 12 before the typing.
        window.cmdOk()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(Pump([&] { return window.txtSetup(R::kNetworkAddress1)->Text() == QStringLiteral("12"); }));
        Mark();
        TypeInto(R::kNetworkAddress1, QStringLiteral("7"));
        if (c.away == Away::AnotherWindow) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            // A full round passes while the other window is active, so any write set off by losing
            // activation would show up.
            ASSERT_TRUE(RoundRead());
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            // On reactivation, Qt gives focus back to the field that last had it.
            ASSERT_TRUE(Box(R::kNetworkAddress1)->hasFocus());
        } else {
            // Alt+E is the access key of "S&et Time && Date": it moves to page 3 and takes focus
            // out of the field.
            QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(window.fraTargetBoard(3)->isVisible());
            ASSERT_FALSE(Box(R::kNetworkAddress1)->hasFocus());
            ASSERT_TRUE(RoundRead());
            // Alt+S, the access key of "&Set Network Address", is sent to whichever widget holds
            // focus now and brings page 2 back.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            ASSERT_TRUE(window.fraTargetBoard(2)->isVisible());
            // The click puts focus back in the field, as a user coming back would.
            QTest::mouseClick(Box(R::kNetworkAddress1), Qt::LeftButton);
        }
        // Nothing went out meanwhile, and the field still shows what was typed.
        EXPECT_TRUE(Writes().isEmpty()) << Writes().join(",").toStdString();
        EXPECT_EQ(window.txtSetup(R::kNetworkAddress1)->Text(), QStringLiteral("7"));
        if (c.esc)
            QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_Escape);
        // Without Esc the typed 7 stays; Esc brings back the 12 from before the typing.
        EXPECT_EQ(window.txtSetup(R::kNetworkAddress1)->Text(), QLatin1String(c.shown));
        QTest::keyClick(Box(R::kNetworkAddress1), Qt::Key_Tab);
        EXPECT_FALSE(Box(R::kNetworkAddress1)->hasFocus());
        ASSERT_TRUE(RoundRead());
        EXPECT_EQ(Writes(), c.writes);
    }
    other.hide();
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Checks that the loop skips its passes, and reads nothing, while the poll is suspended or a box
// is up.
TEST_F(TargetBoardWindowTest, TheLoopLeavesTheBoardAloneWhileABoxIsOpen)
{
    sim.Poke(8176, 3);
    Show('1');
    // Sets a callback that the scripted boxes run while the next box is shown; it measures 300 ms
    // of board reads and loop skips during the box.
    const auto skipsDuring = [this](int* reads, int* skipped) {
        boxes.WhileShown([this, reads, skipped] {
            const qsizetype before = Operations().size();
            const int skippedBefore = window.Loop().Skipped();
            QTest::qWait(300);
            *reads = static_cast<int>(Operations().size() - before);
            *skipped = window.Loop().Skipped() - skippedBefore;
        });
    };

    // The background poll held off by another command.
    CountingPoll poll;
    // With the context's poll suspended, the loop counts skipped passes instead of reading.
    context.poll = &poll;
    poll.SuspendPoll();
    Mark();
    const int skippedBefore = window.Loop().Skipped();
    QTest::qWait(300);
    EXPECT_TRUE(Operations().isEmpty());
    EXPECT_GT(window.Loop().Skipped(), skippedBefore);
    poll.ResumePoll();
    // After resuming, a full round goes out again.
    ASSERT_TRUE(RoundRead());

    // The window's own box: the fault reset's question.
    int reads = -1;
    int skipped = 0;
    skipsDuring(&reads, &skipped);
    // No declines the reset, so this box only serves to hold the loop.
    boxes.Answer(BoxAnswer::No);
    Mark();
    // The click opens the question, and the callback measures while it is shown.
    window.cmdResetFaults()->click();
    EXPECT_EQ(reads, 0);
    EXPECT_GT(skipped, 0);

    // The link's box in another user's read (the background poll's): the link is busy.
    reads = -1;
    skipped = 0;
    skipsDuring(&reads, &skipped);
    boxes.Answer(BoxAnswer::Cancel);
    // These switches leave the next read unanswered, so the link raises its communication error
    // box.
    boardsim::Switches silent;
    silent.silenceFromByte = 0;
    sim.ResetCounters();
    sim.SetSwitches(silent);
    Mark();
    // A read through the link from outside the window, made while the window's loop is running.
    context.gRSComm.FaultCode();
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_EQ(reads, 0);
    EXPECT_GT(skipped, 0);
    // Clears the callback so later boxes do not run it.
    boxes.WhileShown({});
    // The loop's next pass takes the window off line.
    ASSERT_TRUE(Pump([&] { return window.cmdGoOnline()->isVisible(); }));
    // The CountingPoll is local to this test, so the context must stop pointing at it.
    context.poll = nullptr;
}

TEST_F(TargetBoardWindowTest, ResetFaultsAsksAndWritesOnlyOnYes)
{
    // With these values the reset button is enabled once the window shows.
    sim.Poke(8176, 3);
    sim.Poke(8178, 2);
    Show('1');
    ASSERT_TRUE(window.cmdResetFaults()->isEnabled());
    // No and Cancel each write nothing and raise one box each.
    for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Cancel}) {
        boxes.Answer(answer);
        Mark();
        window.cmdResetFaults()->click();
        ASSERT_TRUE(RoundRead());
        EXPECT_TRUE(Writes().isEmpty());
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Fault Code Reset!"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Target Board will be reinitialized.\r\n\r\nDo you wish to continue?"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Critical);
    EXPECT_EQ(boxes.Last().buttons, BoxButtons::YesNoCancel);

    boxes.Answer(BoxAnswer::Yes);
    Mark();
    window.cmdResetFaults()->click();
    ASSERT_TRUE(RoundRead());
    // The four zeroing writes go out first, in this order, before the status reads of the next
    // round.
    EXPECT_EQ(Operations().mid(0, 10), QStringList({"W8178=0", "W8179=0", "W8177=0", "W8176=0", "R8176", "R8177",
                                                    "R8175", "R8177", "R8179", "R8178"}));
    // The status read after the reset shows fault code 00H and disables the button.
    EXPECT_EQ(window.lblTargetBoard(0)->text(), QStringLiteral("Current Fault: Code = 00H"));
    EXPECT_FALSE(window.cmdResetFaults()->isEnabled());
}

TEST_F(TargetBoardWindowTest, SilenceWithCancelTakesTheWindowOfflineAndGoOnlineBringsItBack)
{
    Show('1');
    // Cancel is the answer given to the communication error box once the board goes silent.
    boxes.Answer(BoxAnswer::Cancel);
    boardsim::Switches silent;
    silent.silenceFromByte = 0;
    sim.ResetCounters();
    sim.SetSwitches(silent);
    // The window going off line shows Go Online.
    ASSERT_TRUE(Pump([&] { return window.cmdGoOnline()->isVisible(); }));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("WARNING - Communication Error!"));
    EXPECT_FALSE(context.gRSComm.OnlineMode);
    // Five of the text boxes, skipping index 2, show the no-communication text.
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(window.txtTargetBoard(i)->toPlainText(), QStringLiteral("Cannot Communicate with Target Board."));
    EXPECT_FALSE(window.cmdResetFaults()->isEnabled());
    EXPECT_FALSE(window.txtSetup(0)->isEnabled());

    // Default switches give a board that answers again. Counters and log are reset before the
    // mark, since ClearLog shortens the log.
    sim.SetSwitches({});
    sim.ResetCounters();
    sim.ClearLog();
    Mark();
    window.cmdGoOnline()->click();
    ASSERT_TRUE(Pump([&] { return window.cmdGoOnline()->isHidden(); }));
    EXPECT_TRUE(context.gRSComm.OnlineMode);
    // Go Online starts again with the status reads and empties the fault text box.
    EXPECT_EQ(Operations().mid(0, 6), QStringList({"R8176", "R8177", "R8175", "R8177", "R8179", "R8178"}));
    EXPECT_EQ(window.txtTargetBoard(0)->toPlainText(), QString());
    EXPECT_TRUE(window.txtSetup(0)->isEnabled());
}

TEST_F(TargetBoardWindowTest, InitializeFormReturnsWhenTheWindowClosesAndTheRouteSeesIt)
{
    Routes routes(context);
    frmTargetBoard* target = routes.TargetBoard();
    // TargetBoard returns the same window each time.
    ASSERT_EQ(routes.TargetBoard(), target);
    EXPECT_FALSE(routes.TargetBoardVisible());
    bool seenOpen = false;
    // Queued with zero delay, this runs inside InitializeForm's wait once control returns to the
    // event loop, and closes the window as the user would.
    QTimer::singleShot(0, target, [&] {
        ASSERT_TRUE(Pump([&] { return target->Monitor().State().mStatusRead; }));
        seenOpen = routes.TargetBoardVisible();
        target->cmdOk()->click();
    });
    // Returns only after the window has closed.
    target->InitializeForm(Program('1'));
    EXPECT_TRUE(seenOpen);
    EXPECT_FALSE(routes.TargetBoardVisible());
    EXPECT_FALSE(target->Monitor().State().mFormActive);
    // The loop has stopped: nothing more goes to the board.
    Mark();
    // 200 ms with no board operation shows that the loop has stopped.
    QTest::qWait(200);
    EXPECT_TRUE(Operations().isEmpty());
    delete target;
}

// The routes with a scripted choice in the program file dialog.
class ChoosingRoutes : public Routes {
public:
    using Routes::Routes;
    // Counts how often the dialog is asked for and returns the scripted choice.
    QString SelectProgramFile() override
    {
        ++asked;
        return choice;
    }
    QString choice;
    int asked = 0;
};

// Tries the route with a chosen file, a cancelled dialog and no dialog. After each it checks the
// shown program, its model, the current program and the board type.
TEST_F(TargetBoardWindowTest, TheRouteOpensTheWindowForTheChosenOrCurrentProgram)
{
    const QString current = Program('1');
    // A second program, with board code '6' and its own revision file.
    install.Write(QStringLiteral("q/Other.kpf"), "6\r\n");
    install.Write(QStringLiteral("q/Other.rev"), "OTHER0304\r\n");
    const QString other = install.PathOf(QStringLiteral("q/Other.kpf"));
    const struct {
        bool withDialog;
        QString choice;  // empty: the dialog was cancelled
        QString shownName;
        QString model;
        QString program;  // the current program afterwards
        qint16 boardType;
        int asked;
    } cases[] = {
        {true, other, "OTHER", "K7364", other, 54, 1},
        {true, QString(), "PRESS", "K7363", current, 49, 1},
        {false, other, "PRESS", "K7363", current, 49, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownName.toStdString() + (c.withDialog ? " with the dialog" : " without"));
        // A fresh routes object for each case, so asked starts at 0.
        ChoosingRoutes routes(context);
        routes.choice = c.choice;
        // Reset on each pass, since the first case makes Other the current program and changes the
        // board type.
        context.gCurrentKpfFile = current;
        context.gRSComm.TargetboardType = 0;
        QString shownName;
        QString shownModel;
        // Runs once ShowTargetBoardInterface has entered its wait, reads what the on-disk labels
        // show, then closes the window.
        QTimer::singleShot(0, [&] {
            frmTargetBoard* target = routes.TargetBoard();
            Pump([&] { return routes.TargetBoardVisible(); });
            shownName = target->lblRevIdentOnDisk(0)->text();
            shownModel = target->lblRevIdentOnDisk(3)->text();
            target->cmdOk()->click();
        });
        // With the dialog, a chosen file is opened and becomes current, and an empty choice falls
        // back to the current program. Without the dialog, no choice is asked for and the current
        // program is shown.
        routes.ShowTargetBoardInterface(c.withDialog);
        EXPECT_EQ(routes.asked, c.asked);
        EXPECT_EQ(shownName, c.shownName);
        EXPECT_EQ(shownModel, c.model);
        EXPECT_EQ(context.gCurrentKpfFile, c.program);
        EXPECT_EQ(context.gRSComm.TargetboardType, c.boardType);
        EXPECT_FALSE(routes.TargetBoardVisible());
        // Deletes this case's window before the routes object goes out of scope.
        delete routes.TargetBoard();
    }
}

TEST_F(TargetBoardWindowTest, AShortRevisionFileShowsItsBoxAndNoWindow)
{
    Program('1');
    // Overwrites the revision file with only two characters.
    install.Write(QStringLiteral("p/Press.rev"), "AB\r\n");
    boxes.Answer(BoxAnswer::Ok);
    // Shows its error box and returns without showing the window.
    window.InitializeForm(install.PathOf(QStringLiteral("p/Press.kpf")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("InitializeForm"));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Error Number = 5\r\n\r\nInvalid procedure call or argument"));
    EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
    EXPECT_FALSE(window.isVisible());
    // Nothing at all was sent to the board.
    EXPECT_TRUE(sim.HostBytes().empty());
}

}  // namespace
