// The data-range dialog: its look, the checks of its address fields, and the transfer it starts.
#include "link/datatransfer.h"
#include "link/frmdataxfr.h"
#include "link/frmwaitdisplay.h"
#include "platform/numericsetupfield.h"
#include "tests/support/layoutchecks.h"
#include "tests/support/linkfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Fixture that builds the data-range dialog on top of the link fixture. The members are
// initialized in declaration order, so window comes last because its initializer takes request,
// boxes, gCurrentKpfFile and the address of wait.
class DataXfrTest : public LinkTest {
protected:
    // The constructor body runs after every member is built, so DataTransfer::Register receives
    // the constructed wait display and request along with the fixture's link and boxes.
    DataXfrTest() { DataTransfer::Register(wait, link, boxes, request); }

    // Sets the mode and board code and points the transfer file at p/PUMP.ldt before showing the
    // dialog. The caption test calls this once per case, so each call must set these values again.
    void Open(int mode, int code)
    {
        // The caption cases show how the mode is read: 1 gives "Data Download", 2 gives "Data
        // Upload", and 3 gives the plain "Data Transfer".
        request.gXfrMode = mode;
        // The board code chooses the ranges. With code 68 the Range fields accept 32 to 7167. With
        // code 49 the Standard option transfers addresses 70 to 219.
        request.gBoardCode = code;
        request.gXfrFile = install.PathOf(QStringLiteral("p/PUMP.ldt"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // i is 0 for the "from" field and 1 for the "to" field; this returns the line edit inside that
    // numeric field.
    QLineEdit* Box(int i) const { return window.txtRange(i)->TextBox(); }

    // Types into a field and leaves it for the other one.
    void TypeAndLeave(int i, const QString& text)
    {
        // The field gets the focus before its text changes, so the leave check runs only when the
        // focus moves away. 1 - i picks the other field: 0 becomes 1 and 1 becomes 0.
        Box(i)->setFocus(Qt::OtherFocusReason);
        Box(i)->setText(text);
        Box(1 - i)->setFocus(Qt::TabFocusReason);
    }

    TransferRequest request;
    // Path of the current program. Only a file that exists adds "- [name]" to the caption; an
    // empty path or a missing file leaves the caption plain.
    QString gCurrentKpfFile;
    frmWaitDisplay wait{nullptr};
    frmDataXfr window{request, boxes, gCurrentKpfFile, &wait};
};

// Each case sets the mode and program, reopens the dialog, and checks the caption text and that
// the caption fits the title bar.
TEST_F(DataXfrTest, CaptionByModeAndProgram)
{
    install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
    install.Write(QStringLiteral("p/WWWWWWWW.kpf"), "D\r\n");
    const struct {
        int mode;
        const char* program;
        const char* caption;
    } cases[] = {
        {1, "p/PUMP.kpf", "Target Board Data Download - [PUMP.kpf]"},
        {2, "p/PUMP.kpf", "Target Board Data Upload - [PUMP.kpf]"},
        {1, "p/GONE.kpf", "Target Board Data Download"},
        {2, "", "Target Board Data Upload"},
        {3, "p/PUMP.kpf", "Data Transfer"},
        {2, "p/WWWWWWWW.kpf", "Target Board Data Upload - [WWWWWWWW.kpf]"},  // the widest 8.3 name
    };
    for (const auto& c : cases) {
        // An empty program string stays an empty QString and is not turned into a path under the
        // install root.
        gCurrentKpfFile = *c.program ? install.PathOf(QString::fromLatin1(c.program)) : QString();
        Open(c.mode, 68);
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.caption));
        // The title bar shows the caption whole.
        EXPECT_GE(LayoutChecks::CaptionRoom(&window), LayoutChecks::CaptionNeed(&window)) << c.caption;
        EXPECT_TRUE(LayoutChecks::Misplaced(&window).isEmpty()) << c.caption;
        // The dialog is hidden so that the next Open shows it again and the wait for an active
        // window can succeed.
        window.hide();
    }
}

TEST_F(DataXfrTest, RangeOptionEnablesTheFieldsWithTheStandardRange)
{
    Open(1, 68);
    EXPECT_EQ(window.fraOptions()->title(), QStringLiteral("Options"));
    EXPECT_EQ(window.optRange(0)->text(), QStringLiteral("Standard"));
    EXPECT_EQ(window.optRange(1)->text(), QStringLiteral("Range"));
    EXPECT_EQ(window.lblRange(0)->text(), QStringLiteral("from: B"));
    EXPECT_EQ(window.lblRange(1)->text(), QStringLiteral("to: B"));
    EXPECT_EQ(window.cmdOk()->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(window.cmdCancel()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(window.optRange(0)->isChecked());
    for (int i : {0, 1}) {
        EXPECT_FALSE(window.txtRange(i)->isEnabled());
        EXPECT_FALSE(window.lblRange(i)->isEnabled());
        EXPECT_TRUE(Box(i)->text().isEmpty());
    }

    // Choosing Range enables both fields, fills them with the board's bounds and puts the focus on
    // the first field.
    window.optRange(1)->click();
    for (int i : {0, 1}) {
        EXPECT_TRUE(window.txtRange(i)->isEnabled());
        EXPECT_TRUE(window.lblRange(i)->isEnabled());
        EXPECT_EQ(window.txtRange(i)->Minimum(), 32);
        EXPECT_EQ(window.txtRange(i)->Maximum(), 7167);
    }
    EXPECT_EQ(Box(0)->text(), QStringLiteral("32"));
    EXPECT_EQ(Box(1)->text(), QStringLiteral("7167"));
    EXPECT_TRUE(Box(0)->hasFocus());
    // A step above the maximum is clamped, so the field still reads 7167.
    window.txtRange(1)->StepBy(1);
    EXPECT_EQ(Box(1)->text(), QStringLiteral("7167"));

    // Going back to Standard disables the fields and clears them again.
    window.optRange(0)->click();
    for (int i : {0, 1}) {
        EXPECT_FALSE(window.txtRange(i)->isEnabled());
        EXPECT_TRUE(Box(i)->text().isEmpty());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each case is one leave check. A non-numeric or fractional entry keeps its text. An out-of-range
// entry is reset to that field's own default, not to the nearest bound: 9000 in field 0 becomes
// 32, and 20 in field 1 becomes 7167. A last address below the first keeps both texts.
TEST_F(DataXfrTest, LeavingAFieldShowsTheEntryErrorAndKeepsTheFocusThere)
{
    const struct {
        int field;
        const char* first;  // typed, then the field is left
        const char* last;
        const char* message;
        const char* firstAfter;
        const char* lastAfter;
    } cases[] = {
        {0, "abc", "7167", "Only Numerical Data Allowed.", "abc", "7167"},
        {0, "12.5", "7167", "Please Use Whole Numbers Only.", "12.5", "7167"},
        {0, "9000", "7167", "Entry is out of Range (32-7167)", "32", "7167"},
        {1, "32", "9000", "Entry is out of Range (32-7167)", "32", "7167"},
        {1, "32", "20", "Entry is out of Range (32-7167)", "32", "7167"},
        {1, "200", "100", "The Last Address cannot be Less Than the First Address.", "200", "100"},
    };
    Open(2, 68);
    for (const auto& c : cases) {
        // Clicking Standard and then Range resets both fields to 32 and 7167 and returns the focus
        // to field 0 before each case.
        window.optRange(0)->click();
        window.optRange(1)->click();
        ASSERT_TRUE(Box(0)->hasFocus());
        // The field under test is focused before both texts are set, so moving the focus away at
        // the later setFocus call triggers the check on that field only.
        Box(c.field)->setFocus(Qt::OtherFocusReason);
        Box(0)->setText(QString::fromLatin1(c.first));
        Box(1)->setText(QString::fromLatin1(c.last));
        // Clears the recorded boxes and queues a single Ok answer, so exactly one box is expected
        // per case.
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        Box(1 - c.field)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.first << " " << c.last;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Entry Error"));
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        // The dialog also keeps the last title and message it showed in mTitle and mMsg.
        EXPECT_EQ(window.mTitle, QStringLiteral("Entry Error"));
        EXPECT_EQ(window.mMsg, QString::fromLatin1(c.message));
        EXPECT_TRUE(Box(c.field)->hasFocus()) << c.first << " " << c.last;
        EXPECT_EQ(Box(0)->text(), QString::fromLatin1(c.firstAfter)) << c.first << " " << c.last;
        EXPECT_EQ(Box(1)->text(), QString::fromLatin1(c.lastAfter)) << c.first << " " << c.last;
    }
    // Good addresses pass without a box, and no byte goes to the board before OK.
    boxes.Clear();
    window.optRange(0)->click();
    window.optRange(1)->click();
    TypeAndLeave(0, QStringLiteral("100"));
    TypeAndLeave(1, QStringLiteral("120"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(Written().empty());
}

TEST_F(DataXfrTest, OkChecksTheFieldsAgainAndStartsNothingOnAFault)
{
    Online();
    Open(1, 68);
    window.optRange(1)->click();
    // Typed without a field being left: OK finds the fault itself.
    const struct {
        const char* first;
        const char* last;
        int field;
        const char* message;
    } cases[] = {
        {"abc", "100", 0, "Only Numerical Data Allowed."},
        {"40", "4o", 1, "Only Numerical Data Allowed."},
        {"40", "50.5", 1, "Please Use Whole Numbers Only."},
        {"5", "50", 0, "Entry is out of Range (32-7167)"},
        {"50", "40", 1, "The Last Address cannot be Less Than the First Address."},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        boxes.Answer(BoxAnswer::Ok);
        Box(0)->setText(QStringLiteral("40"));
        Box(1)->setText(QStringLiteral("50"));
        // The focus goes to the Range option while the texts change, so no field is left with the
        // faulty text and only OK can report it.
        window.optRange(1)->setFocus(Qt::OtherFocusReason);
        Box(0)->setText(QString::fromLatin1(c.first));
        Box(1)->setText(QString::fromLatin1(c.last));
        QTest::mouseClick(window.cmdOk(), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.first << " " << c.last;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Entry Error"));
        EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.message));
        EXPECT_TRUE(Box(c.field)->hasFocus()) << c.first << " " << c.last;
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(Written().empty());
        // gXfrFrom staying 0 shows that no transfer was started.
        EXPECT_EQ(request.gXfrFrom, 0);
    }
}

TEST_F(DataXfrTest, OkRunsTheTransferOverTheChosenRange)
{
    Online();
    // Each address holds a % 200, so addresses 100 and 101 read back as 0x64 and 0x65.
    for (int a = 0; a < 8192; ++a)
        board.Poke(a, a % 200);
    install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");
    gCurrentKpfFile = install.PathOf(QStringLiteral("p/PUMP.kpf"));

    // Range: only its bytes are read; the image holds "00" elsewhere.
    Open(2, 68);
    window.optRange(1)->click();
    TypeAndLeave(0, QStringLiteral("100"));
    TypeAndLeave(1, QStringLiteral("101"));
    QTest::mouseClick(window.cmdOk(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(request.gXfrFrom, 100);
    EXPECT_EQ(request.gXfrTo, 101);
    // The image holds two hex characters for each of the 7168 addresses from 0 to 7167, followed
    // by CRLF. Address 100 starts at offset 2 × 100 = 200, so only those four characters differ
    // from "0".
    QByteArray expected = QByteArray(2 * 7168, '0') + "\r\n";
    expected.replace(200, 4, "6465");
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.ldt")), expected);

    // Standard: the whole standard range of the board code.
    board.Poke(70, 0xAB);
    Open(2, 49);
    QTest::mouseClick(window.cmdOk(), Qt::LeftButton);
    EXPECT_EQ(request.gXfrFrom, 70);
    EXPECT_EQ(request.gXfrTo, 219);
    EXPECT_TRUE(install.Read(QStringLiteral("p/PUMP.ldt")).startsWith(":;"));
    // The standard range for code 49 covers 219 − 70 + 1 = 150 addresses, which at two characters
    // each plus CRLF gives 302 bytes.
    EXPECT_EQ(install.Read(QStringLiteral("p/PUMP.ldt")).size(), 2 * 150 + 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataXfrTest, EnterPressesTheFocusedButtonAndEscInAFieldCloses)
{
    Online();
    board.Poke(70, 0xAB);
    install.Write(QStringLiteral("p/PUMP.kpf"), "D\r\n");

    // Enter on OK starts the transfer, over the standard range here.
    Open(2, 49);
    window.cmdOk()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.cmdOk(), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(request.gXfrFrom, 70);
    EXPECT_EQ(request.gXfrTo, 219);
    EXPECT_TRUE(install.Read(QStringLiteral("p/PUMP.ldt")).startsWith(":;"));

    // Enter on Cancel closes; Esc in a range field reaches the dialog, which closes as Cancel does.
    request.gXfrFrom = 0;
    // On the first pass Return is pressed with Cancel focused; on the second, Escape is pressed
    // inside field 0. Both passes must reject the dialog and leave gXfrFrom at 0, the value reset
    // just before the loop.
    for (const bool inField : {false, true}) {
        Open(1, 68);
        window.optRange(1)->click();
        QWidget* focus = inField ? static_cast<QWidget*>(Box(0)) : window.cmdCancel();
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, inField ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(window.isVisible()) << inField;
        EXPECT_EQ(window.result(), QDialog::Rejected) << inField;
        EXPECT_EQ(request.gXfrFrom, 0) << inField;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataXfrTest, CancelClosesWithoutATransfer)
{
    Online();
    Open(1, 68);
    window.optRange(1)->click();
    // Cancel is clicked after Range is chosen, which shows that enabling the fields does not start
    // a transfer or write a byte.
    QTest::mouseClick(window.cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
