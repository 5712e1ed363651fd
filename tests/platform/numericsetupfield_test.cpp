// The numeric set-up field: focus, Enter, Esc, the range check on leaving and the up-down.
#include "platform/numericsetupfield.h"
#include "tests/support/layoutchecks.h"
#include "tests/support/scriptedboxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The refusal text the range check shows for this fixture's range of 1 to 32; it follows the same
// wording that RangeMessage is checked to build at the end of the file.
const QString kRefusal = QStringLiteral("Only a Number Between 1 and 32 can be Entered");

// A window with a control before the field, one after it and a default button elsewhere.
class SetupFieldTest : public ::testing::Test {
protected:
    // The field sits between `before` and `after` in the layout, so a Tab from `before` lands in
    // it and a Tab from it reaches `after`. Message boxes go to the ScriptedBoxes given by
    // SetBoxes, so a test queues their answers and reads them back instead of blocking on a real
    // dialog.
    SetupFieldTest()
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        field = new NumericSetupField(&window);
        after = new QPushButton(QStringLiteral("after"), &window);
        cmdDefault = new QPushButton(QStringLiteral("default"), &window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        layout->addWidget(cmdDefault);
        field->SetBoxes(&boxes);
        field->SetRange(1, 32);
        field->SetRefusalTitle(QStringLiteral("Set-upCurrent Network Address 1:"));
        // The escape target is where a second Esc in a row sends the focus, as
        // EscRestoresAndASecondEscLeaves shows.
        field->SetEscapeTarget(cmdDefault);
        // Every test starts from 12. This is the number that Esc and refusals put back in most
        // cases.
        field->SetValue(12);
        window.show();
        // Key clicks and focus checks only work in an active window, so the fixture waits for
        // activation before any test runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The line edit inside the field. Keys, clicks, focus and selection are checked on it rather
    // than on the field widget.
    QLineEdit* Box() const { return field->TextBox(); }

    // Into the field the way a user gets there.
    void TabIn()
    {
        // The focus goes to `before` first and then a real Tab moves it on, so the field gets its
        // focus the way a user gives it. The ASSERT only ends this helper if it fails, not the
        // calling test.
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(Box()->hasFocus());
    }

    void Retype(const QString& text)
    {
        // The text is selected and then typed over with key clicks, so the field sees user typing
        // rather than a program write through SetText. An empty string types nothing and leaves
        // the old text selected, which is why the arrow test adds a Backspace.
        Box()->selectAll();
        QTest::keyClicks(Box(), text);
    }

    // The boxes are declared before the window, so they are destroyed after it. The window owns
    // the field and the other widgets.
    ScriptedBoxes boxes;
    QWidget window;
    QLineEdit* before = nullptr;
    NumericSetupField* field = nullptr;
    QPushButton* after = nullptr;
    QPushButton* cmdDefault = nullptr;
};

TEST_F(SetupFieldTest, FocusRemembersTheNumberAndSelectsTheText)
{
    // Each case pairs a text with the number remembered on focus. "7.6" becomes 8, "-" and the
    // empty text become 0, and "30abc" keeps its leading 30.
    const struct {
        const char* text;
        qint64 remembered;
    } cases[] = {{"12", 12}, {"7.6", 8}, {"-", 0}, {"", 0}, {"30abc", 30}};
    for (const auto& c : cases) {
        field->SetText(QString::fromLatin1(c.text));
        QSignalSpy entered(field, &NumericSetupField::Entered);
        TabIn();
        EXPECT_EQ(field->RememberedValue(), c.remembered) << c.text;
        EXPECT_EQ(Box()->selectedText(), QString::fromLatin1(c.text));
        EXPECT_EQ(entered.count(), 1);
        // The text is set back to 12 before the focus leaves. The leave check then passes, and no
        // box is raised for which no answer was queued.
        field->SetText(QStringLiteral("12"));  // leave without a refusal
        after->setFocus(Qt::OtherFocusReason);
    }
}

TEST_F(SetupFieldTest, AClickIntoTheFieldSelectsItsText)
{
    // The focus is moved away first, so the click is a fresh entry into the field. The field then
    // selects all of "12" rather than placing a cursor at the click.
    after->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(Box(), Qt::LeftButton, Qt::NoModifier, Box()->rect().center());
    EXPECT_TRUE(Box()->hasFocus());
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("12"));
}

TEST_F(SetupFieldTest, EnterMovesOnWithoutTypingAnything)
{
    TabIn();
    Retype(QStringLiteral("20"));
    // By default, Return passes the focus to the next widget and keeps the in-range text. After
    // SetEnterTarget, the keypad Enter sends the focus to the chosen button instead.
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(field->Text(), QStringLiteral("20"));

    field->SetEnterTarget(cmdDefault);
    TabIn();
    QTest::keyClick(Box(), Qt::Key_Enter);
    EXPECT_TRUE(cmdDefault->hasFocus());
}

TEST_F(SetupFieldTest, EscRestoresAndASecondEscLeaves)
{
    TabIn();
    Retype(QStringLiteral("20"));
    // The first Esc puts back the remembered 12, selects it and keeps the focus.
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("12"));
    EXPECT_TRUE(Box()->hasFocus());

    // A key between two Esc presses starts the count again.
    QTest::keyClicks(Box(), QStringLiteral("9"));
    // The typed "9" ended the run of Esc presses, so this Esc counts as a first one again and only
    // restores 12. The next Esc leaves, with no box because 12 is in range.
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_TRUE(Box()->hasFocus());
    EXPECT_EQ(field->Text(), QStringLiteral("12"));
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_TRUE(cmdDefault->hasFocus());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A field whose window shows its numbers with two digits puts them back the same way, whatever
// puts them back: Esc, the second Esc, a refusal on leaving or before a step, and a step.
TEST_F(SetupFieldTest, AFieldWithDigitsKeepsThemWheneverItPutsANumberBack)
{
    // With two digits, every number the field writes back is padded, so 5 shows as "05". Each case
    // starts from "05" with the focus tabbed in. The refused cases queue an Ok answer, and the
    // step turns 5 into "06".
    field->SetDigits(2);
    const struct {
        const char* name;
        std::function<void()> keys;
        const char* shown;
        bool refused;
    } cases[] = {
        {"Esc", [&] { QTest::keyClick(Box(), Qt::Key_Escape); }, "05", false},
        {"Esc, Esc",
         [&] {
             QTest::keyClick(Box(), Qt::Key_Escape);
             QTest::keyClick(Box(), Qt::Key_Escape);
         },
         "05", false},
        {"refused, Tab",
         [&] {
             Retype(QStringLiteral("33"));
             QTest::keyClick(Box(), Qt::Key_Tab);
         },
         "05", true},
        {"refused, Enter",
         [&] {
             Retype(QStringLiteral("x"));
             QTest::keyClick(Box(), Qt::Key_Return);
         },
         "05", true},
        {"refused before a step",
         [&] {
             Retype(QStringLiteral("40"));
             field->UpButton()->click();
         },
         "05", true},
        {"a step", [&] { QTest::keyClick(Box(), Qt::Key_Up); }, "06", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes are cleared and any answer is queued per case. A count of one box then belongs
        // to this case alone.
        boxes.Clear();
        if (c.refused)
            boxes.Answer(BoxAnswer::Ok);
        after->setFocus(Qt::OtherFocusReason);
        field->SetText(QStringLiteral("05"));
        TabIn();
        c.keys();
        EXPECT_EQ(field->Text(), QLatin1String(c.shown));
        EXPECT_EQ(boxes.Boxes().size(), c.refused ? 1u : 0u);
    }
    // Padding only adds leading zeros. SetValue(7) shows "07", while a number that already has two
    // digits, such as 12, is unchanged.
    field->SetValue(7);
    EXPECT_EQ(field->Text(), QStringLiteral("07"));
    EXPECT_EQ(field->NumberText(12), QStringLiteral("12"));
}

TEST_F(SetupFieldTest, LeavingChecksTheRangeOnce)
{
    // Each of these texts is refused on leaving: above the maximum, below the minimum, not a
    // number, negative, with an exponent, or with an inner space. Each refusal raises one
    // Information box with an Ok button and the set title, emits Refused once, and gives the focus
    // back with 12 restored and selected.
    for (const char* text : {"33", "0", "abc", "-1", "1e3", "5 5"}) {
        TabIn();
        Retype(QString::fromLatin1(text));
        // The answer is queued before the Tab, because the box is raised while the Tab is being
        // handled.
        boxes.Answer(BoxAnswer::Ok);
        QSignalSpy refused(field, &NumericSetupField::Refused);
        QTest::keyClick(Box(), Qt::Key_Tab);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << text;
        EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upCurrent Network Address 1:"));
        EXPECT_EQ(boxes.Last().text, kRefusal);
        EXPECT_EQ(boxes.Last().icon, BoxIcon::Information);
        EXPECT_EQ(boxes.Last().buttons, BoxButtons::Ok);
        EXPECT_EQ(refused.count(), 1);
        EXPECT_TRUE(Box()->hasFocus()) << text;
        EXPECT_EQ(field->Text(), QStringLiteral("12")) << text;
        EXPECT_EQ(Box()->selectedText(), QStringLiteral("12"));
        boxes.Clear();
        // The text is set back to 12, so TabIn's move to `before` on the next round leaves the
        // field without a second refusal.
        field->SetText(QStringLiteral("12"));
    }
    // These texts pass: both ends of the range, surrounding spaces and a fraction. Each leave
    // emits Accepted once, moves the focus to `after`, and raises no box.
    for (const char* text : {"1", "32", " 5 ", "2.5"}) {
        TabIn();
        Retype(QString::fromLatin1(text));
        QSignalSpy accepted(field, &NumericSetupField::Accepted);
        QTest::keyClick(Box(), Qt::Key_Tab);
        EXPECT_EQ(accepted.count(), 1) << text;
        EXPECT_TRUE(after->hasFocus()) << text;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SetupFieldTest, AFieldTheFocusOnlyPassedThroughIsNotChecked)
{
    // The next field's own check would refuse its empty text.
    auto* passed = new NumericSetupField(&window);
    window.layout()->addWidget(passed);
    passed->SetBoxes(&boxes);
    passed->SetRange(1, 32);
    passed->SetRefusalTitle(QStringLiteral("Set-upCurrent Network Address 2:"));
    passed->SetText(QString());
    passed->show();
    // The tab order is set explicitly, because `passed` was created last. This makes a Tab from
    // the first field's line edit aim at it.
    QWidget::setTabOrder(Box(), passed->TextBox());
    QSignalSpy passedAccepted(passed, &NumericSetupField::Accepted);
    QSignalSpy passedRefused(passed, &NumericSetupField::Refused);

    // The refusal takes the focus back before it reached the next field.
    TabIn();
    Retype(QStringLiteral("33"));
    boxes.Answer(BoxAnswer::Ok);
    // The refusal brings the focus back to the first field, so the second field is neither
    // accepted nor refused even though its empty text would fail.
    QTest::keyClick(Box(), Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upCurrent Network Address 1:"));
    EXPECT_TRUE(Box()->hasFocus());
    EXPECT_EQ(passedAccepted.count() + passedRefused.count(), 0);

    // The refused field is still being edited: leaving it checks it again.
    QSignalSpy accepted(field, &NumericSetupField::Accepted);
    Retype(QStringLiteral("7"));
    // Leaving with 7 is accepted and lets the focus reach the second field. From there, a Tab
    // checks the second field's own empty text and raises a box titled with that field's title.
    QTest::keyClick(Box(), Qt::Key_Tab);
    EXPECT_EQ(accepted.count(), 1);
    ASSERT_TRUE(passed->TextBox()->hasFocus());

    // The next field, entered now, is checked when it is left.
    boxes.Answer(BoxAnswer::Ok);
    QTest::keyClick(passed->TextBox(), Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Set-upCurrent Network Address 2:"));
    EXPECT_EQ(passedRefused.count(), 1);
}

TEST_F(SetupFieldTest, ANumberTooLargeForADoubleIsOutOfRangeNeverZero)
{
    // The range includes 0 here. If an overflowing text were read as 0, it would pass the check,
    // so a refusal shows that the overflow is not read as 0.
    field->SetRange(0, 359);
    field->SetValue(12);
    // 400 nines are beyond the largest double. A minus sign or a fraction added to them changes
    // nothing.
    const QString nines(400, QLatin1Char('9'));
    for (const QString& text : {nines, QStringLiteral("-") + nines, nines + QStringLiteral(".5")}) {
        TabIn();
        // The text is written straight into the line edit, yet the check on leaving still refuses
        // it and restores 12.
        Box()->setText(text);
        EXPECT_FALSE(field->IsAcceptable());
        EXPECT_EQ(field->Value(), 12) << "the up-down follows only numbers in range";
        boxes.Answer(BoxAnswer::Ok);
        QTest::keyClick(Box(), Qt::Key_Tab);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("Only a Number Between 0 and 359 can be Entered"));
        EXPECT_EQ(field->Text(), QStringLiteral("12"));
        EXPECT_TRUE(Box()->hasFocus());
        boxes.Clear();
    }
}

TEST_F(SetupFieldTest, ACheckHookReplacesTheRangeCheckAndItsBox)
{
    // The hook of a window that accepts only even numbers and names its own fault.
    QStringList checked;
    // The hook records each text it is asked about. It accepts even numbers and raises its own box
    // for odd ones, and the field then shows no range box of its own.
    field->SetCheckHook([&](NumericSetupField& f) {
        checked << f.Text();
        if (f.Text().toInt() % 2 == 0)
            return true;
        boxes.Show(QStringLiteral("Entry Error"), QStringLiteral("Even numbers only."), BoxIcon::Information,
                   BoxButtons::Ok);
        return false;
    });
    const struct {
        const char* typed;
        bool accepted;
        const char* after;  // the text once the check is over
    } cases[] = {
        {"40", true, "40"},  // outside the range: the hook alone decides
        {"7", false, "12"},
        {"8", true, "8"},
    };
    for (const auto& c : cases) {
        field->SetText(QStringLiteral("12"));
        TabIn();  // leaving the field after a refusal checks its restored text
        // The TabIn just above left the field with 12, which also ran the hook. Clearing the list
        // keeps only the check of the typed text.
        checked.clear();
        Retype(QString::fromLatin1(c.typed));
        if (!c.accepted)
            boxes.Answer(BoxAnswer::Ok);
        QSignalSpy accepted(field, &NumericSetupField::Accepted);
        QSignalSpy refused(field, &NumericSetupField::Refused);
        QTest::keyClick(Box(), Qt::Key_Tab);
        // The hook runs exactly once per leave, with the typed text. 40 passes although it is
        // outside 1 to 32, and 7 is refused and restored to 12.
        EXPECT_EQ(checked, QStringList{QString::fromLatin1(c.typed)}) << c.typed;
        EXPECT_EQ(accepted.count(), c.accepted ? 1 : 0) << c.typed;
        EXPECT_EQ(refused.count(), c.accepted ? 0 : 1) << c.typed;
        EXPECT_EQ(field->Text(), QString::fromLatin1(c.after)) << c.typed;
        EXPECT_EQ(Box()->hasFocus(), !c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.typed;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.typed;
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Entry Error"));
            EXPECT_EQ(boxes.Last().text, QStringLiteral("Even numbers only."));
        }
        boxes.Clear();
    }

    // A hook that puts its own text in place keeps it when restoring is off.
    field->SetRestoreOnRefusal(false);
    field->SetCheckHook([](NumericSetupField& f) {
        f.SetText(QString::number(f.Maximum()));
        return false;
    });
    TabIn();
    Retype(QStringLiteral("99"));
    QTest::keyClick(Box(), Qt::Key_Tab);
    EXPECT_EQ(field->Text(), QStringLiteral("32"));
    EXPECT_TRUE(Box()->hasFocus());

    // Without a hook the range check and its box are back.
    field->SetRestoreOnRefusal(true);
    // An empty hook brings back the default range check. The focus is still in the field after the
    // last refusal, so no TabIn is needed.
    field->SetCheckHook({});
    Retype(QStringLiteral("40"));
    boxes.Answer(BoxAnswer::Ok);
    QTest::keyClick(Box(), Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().text, kRefusal);
}

TEST_F(SetupFieldTest, EscTellsThatItRestoredTheRememberedNumber)
{
    struct Restore {
        bool leaving;
        QString text;  // the field's text when the window hears of it
        bool focusInField;
    };
    std::vector<Restore> restores;
    // The field is the context object, so the lambda is dropped with the field. It records the
    // text and focus at the moment the signal is emitted.
    QObject::connect(field, &NumericSetupField::EscRestored, field, [&](bool leaving) {
        restores.push_back({leaving, field->Text(), Box()->hasFocus()});
    });
    QSignalSpy accepted(field, &NumericSetupField::Accepted);
    TabIn();
    Retype(QStringLiteral("20"));
    EXPECT_FALSE(field->EscPending());
    QTest::keyClick(Box(), Qt::Key_Escape);
    ASSERT_EQ(restores.size(), 1u);
    EXPECT_FALSE(restores[0].leaving);
    EXPECT_EQ(restores[0].text, QStringLiteral("12"));
    // After the first Esc, the restored 12 is already in place when the signal comes, and the
    // field waits for a possible second Esc.
    EXPECT_TRUE(field->EscPending());

    // The second Esc is told before the focus leaves and the field is checked.
    QTest::keyClick(Box(), Qt::Key_Escape);
    // On the second Esc, the signal says leaving is true while the focus is still in the field.
    // Then the focus moves to cmdDefault, and the leave check accepts 12 once.
    ASSERT_EQ(restores.size(), 2u);
    EXPECT_TRUE(restores[1].leaving);
    EXPECT_EQ(restores[1].text, QStringLiteral("12"));
    EXPECT_TRUE(restores[1].focusInField);
    EXPECT_FALSE(field->EscPending());
    EXPECT_TRUE(cmdDefault->hasFocus());
    EXPECT_EQ(accepted.count(), 1);

    // Other keys and the up-down end the pending Esc; the range-only rule restores nothing.
    TabIn();
    QTest::keyClick(Box(), Qt::Key_Escape);
    ASSERT_TRUE(field->EscPending());
    QTest::keyClicks(Box(), QStringLiteral("5"));
    EXPECT_FALSE(field->EscPending());
    QTest::keyClick(Box(), Qt::Key_Escape);
    // An Esc followed by a click on the up button: the step ends the pending Esc just as a typed
    // key does.
    field->UpButton()->click();
    EXPECT_FALSE(field->EscPending());
    restores.clear();
    field->SetRule(NumericSetupField::Rule::RangeOnly);
    // Under the RangeOnly rule, Esc restores nothing, so no EscRestored signal comes.
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_TRUE(restores.empty());
}

TEST_F(SetupFieldTest, AnotherWindowTakingTheFocusIsNotLeaving)
{
    TabIn();
    // 99 is out of range, yet moving the focus to another window neither checks nor restores it.
    Retype(QStringLiteral("99"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(field->Text(), QStringLiteral("99"));
}

// Typed, then away from the field without leaving it, then back: the entry goes on (what was
// typed is the user's, Esc would put back the number from before the typing), unless the
// program wrote the field meanwhile.
TEST_F(SetupFieldTest, AnEntryOutlastsAnotherWindowAndAHiddenPageButNotAWrite)
{
    QWidget other;
    const auto activate = [](QWidget& w) {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };
    // Each case types 20 over 12, goes away and comes back. Another window or a hidden page keeps
    // the entry and the remembered 12. A program write of 25 while away replaces the remembered
    // number and ends the entry.
    const struct {
        const char* name;
        std::function<void()> awayAndBack;
        bool entry;
        qint64 remembered;  // when the user is back
    } cases[] = {
        {"another window",
         [&] {
             ASSERT_TRUE(activate(other));
             ASSERT_TRUE(activate(window));
         },
         true, 12},
        {"its page hidden and shown again, then a click into it",
         [&] {
             field->hide();
             ASSERT_FALSE(Box()->hasFocus());
             field->show();
             QTest::mouseClick(Box(), Qt::LeftButton, Qt::NoModifier, Box()->rect().center());
         },
         true, 12},
        {"the program's write while another window had the focus",
         [&] {
             ASSERT_TRUE(activate(other));
             field->SetText(QStringLiteral("25"));
             ASSERT_TRUE(activate(window));
         },
         false, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText(QStringLiteral("12"));
        TabIn();
        Retype(QStringLiteral("20"));
        c.awayAndBack();
        ASSERT_TRUE(Box()->hasFocus());
        EXPECT_EQ(field->RememberedValue(), c.remembered);
        std::vector<bool> entries;
        // The lambda records Edited() as Accepted is emitted. It is disconnected after the Tab
        // because it holds a reference to `entries`, which is local to this loop round.
        const QMetaObject::Connection seen = QObject::connect(field, &NumericSetupField::Accepted, field,
                                                              [&] { entries.push_back(field->Edited()); });
        QTest::keyClick(Box(), Qt::Key_Tab);
        QObject::disconnect(seen);
        EXPECT_EQ(entries, std::vector<bool>{c.entry});
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The window closing ends an entry: shown again, the field starts a new one.
TEST_F(SetupFieldTest, AnEntryEndsWithItsWindow)
{
    TabIn();
    Retype(QStringLiteral("20"));
    // Typing marks the field as edited, and hiding its window clears that mark.
    ASSERT_TRUE(field->Edited());
    window.hide();
    EXPECT_FALSE(field->Edited());
}

TEST_F(SetupFieldTest, TheUpDownStepsWithinTheRange)
{
    // These clicks come while the field has no focus, and none of them raises a box. 31 steps up
    // to 32 and then stays at 32. From "abc", the step goes from the last good number, 32, down to
    // 31. The text "500" leaves 32. Stepped fires on all five clicks, the one held at the maximum
    // included, and carries the new value.
    QSignalSpy stepped(field, &NumericSetupField::Stepped);
    field->UpButton()->click();
    EXPECT_EQ(field->Text(), QStringLiteral("13"));
    EXPECT_EQ(field->Value(), 13);
    field->SetText(QStringLiteral("31"));
    field->UpButton()->click();
    field->UpButton()->click();
    EXPECT_EQ(field->Text(), QStringLiteral("32"));
    field->SetText(QStringLiteral("abc"));  // the last good number is stepped from
    field->DownButton()->click();
    EXPECT_EQ(field->Text(), QStringLiteral("31"));
    field->SetText(QStringLiteral("500"));
    field->DownButton()->click();
    EXPECT_EQ(field->Text(), QStringLiteral("32"));
    EXPECT_EQ(stepped.count(), 5);
    EXPECT_EQ(stepped.last().first().toInt(), 32);

    TabIn();
    QTest::keyClick(Box(), Qt::Key_Down);
    EXPECT_EQ(field->Text(), QStringLiteral("31"));
    // A value below the range is shown as the minimum, so 0 becomes "1".
    field->SetValue(0);
    EXPECT_EQ(field->Text(), QStringLiteral("1"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SetupFieldTest, AnArrowChecksATypedTextFirstAndARefusalStepsNothing)
{
    // 12 when the focus comes, range 1 to 32. The arrow buttons and the arrow keys alike.
    const struct {
        const char* typed;
        bool refused;
        int up, down;  // the text after the step, when accepted
    } cases[] = {
        {"99", true, 0, 0}, {"0", true, 0, 0},    {"ab", true, 0, 0},
        {"", true, 0, 0},   {"20", false, 21, 19}, {"32", false, 32, 31},
    };
    for (const auto& c : cases) {
        // Rounds 0 and 2 press up and rounds 1 and 3 press down. Rounds 0 and 1 use the buttons
        // and rounds 2 and 3 the arrow keys.
        for (int arrow = 0; arrow < 4; ++arrow) {
            const bool up = arrow % 2 == 0;
            SCOPED_TRACE(std::string("\"") + c.typed + "\"" + (up ? " up" : " down") + (arrow < 2 ? " button" : " key"));
            const auto press = [&] {
                if (arrow < 2)
                    (up ? field->UpButton() : field->DownButton())->click();
                else
                    QTest::keyClick(Box(), up ? Qt::Key_Up : Qt::Key_Down);
            };
            field->SetValue(12);
            TabIn();
            Retype(QString::fromLatin1(c.typed));
            // Retype("") left "12" selected, so a Backspace deletes it and leaves an empty text.
            if (!*c.typed)
                QTest::keyClick(Box(), Qt::Key_Backspace);
            boxes.Clear();
            if (c.refused)
                boxes.Answer(BoxAnswer::Ok);
            QSignalSpy stepped(field, &NumericSetupField::Stepped);
            press();
            // A refused text raises the box, puts back 12 and steps nothing. Pressing again then
            // steps 12 to 13 or 11. An accepted 32 pressed up stays at 32 because of the maximum.
            if (c.refused) {
                ASSERT_EQ(boxes.Boxes().size(), 1u);
                EXPECT_EQ(boxes.Last().text, kRefusal);
                EXPECT_EQ(field->Text(), QStringLiteral("12"));
                EXPECT_EQ(stepped.count(), 0);
                EXPECT_TRUE(Box()->hasFocus());
                press();  // pressed again: the number shown is stepped
                EXPECT_EQ(field->Text(), QString::number(up ? 13 : 11));
            } else {
                EXPECT_EQ(field->Text(), QString::number(up ? c.up : c.down));
            }
            EXPECT_EQ(stepped.count(), 1);
            EXPECT_EQ(boxes.Boxes().size(), c.refused ? 1u : 0u);
        }
    }
}

TEST_F(SetupFieldTest, TheRangeOnlyRuleChecksOnLeavingAndNothingElse)
{
    // Under the RangeOnly rule, Esc leaves 40 in place. Leaving is refused with the field's title,
    // yet the text stays 40 and the focus stays in the field.
    field->SetRule(NumericSetupField::Rule::RangeOnly);
    field->SetRefusalTitle(QStringLiteral("Comm Port"));
    TabIn();
    Box()->setText(QStringLiteral("40"));
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_EQ(field->Text(), QStringLiteral("40"));
    boxes.Answer(BoxAnswer::Ok);
    QTest::keyClick(Box(), Qt::Key_Tab);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Comm Port"));
    EXPECT_EQ(field->Text(), QStringLiteral("40"));
    EXPECT_TRUE(Box()->hasFocus());
}

TEST_F(SetupFieldTest, OnlyWhatTheUserTypedOrSteppedSinceTheFocusCameIsAnEntry)
{
    // Steps of the user in the field, then the way the edit ends: "type:X" types over the text,
    // "set:X" is the program's write, "up" the arrow key, "esc" one Esc, "refused" a leave that
    // the range check refuses; "tab", "enter" and "click" leave the field.
    const struct {
        std::vector<std::string> steps;
        bool entry;
    } cases[] = {
        {{"tab"}, false},  // only passed through
        {{"enter"}, false},
        {{"type:20", "tab"}, true},
        {{"type:12", "click"}, true},  // the same number, typed
        {{"up", "tab"}, true},
        {{"set:25", "tab"}, false},
        {{"type:20", "esc", "enter"}, false},
        {{"type:20", "esc", "click"}, false},
        {{"type:20", "esc", "type:7", "tab"}, true},
        {{"type:33", "refused", "tab"}, false},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& step : c.steps)
            trace += step + " ";
        SCOPED_TRACE(trace);
        field->SetText(QStringLiteral("12"));
        TabIn();
        std::vector<bool> entries;
        const QMetaObject::Connection seen = QObject::connect(field, &NumericSetupField::Accepted, field,
                                                              [&] { entries.push_back(field->Edited()); });
        for (const std::string& step : c.steps) {
            // For steps without a colon, find returns npos and npos + 1 wraps to 0. The argument
            // is then the whole step, which those steps never use.
            const QString arg = QString::fromStdString(step.substr(step.find(':') + 1));
            // An rfind starting at position 0 only matches at the start of the string, so this
            // tests the prefix.
            if (step.rfind("type:", 0) == 0)
                Retype(arg);
            else if (step.rfind("set:", 0) == 0)
                field->SetText(arg);
            else if (step == "up")
                QTest::keyClick(Box(), Qt::Key_Up);
            else if (step == "esc")
                QTest::keyClick(Box(), Qt::Key_Escape);
            else if (step == "tab")
                QTest::keyClick(Box(), Qt::Key_Tab);
            else if (step == "enter")
                QTest::keyClick(Box(), Qt::Key_Return);
            else if (step == "click")
                QTest::mouseClick(after, Qt::LeftButton);
            else if (step == "refused") {
                boxes.Answer(BoxAnswer::Ok);
                QTest::keyClick(Box(), Qt::Key_Tab);
                ASSERT_EQ(boxes.Boxes().size(), 1u);
                ASSERT_TRUE(Box()->hasFocus());
                boxes.Clear();
                // The refused leave's record is dropped, so only the final leave is compared.
                entries.clear();
            }
        }
        QObject::disconnect(seen);
        EXPECT_EQ(entries, std::vector<bool>{c.entry});
        EXPECT_FALSE(Box()->hasFocus());
    }
}

TEST_F(SetupFieldTest, AClickIntoTheFieldThatHasTheFocusRemembersAndSelectsAgain)
{
    TabIn();
    Retype(QStringLiteral("20"));
    EXPECT_EQ(field->RememberedValue(), 12);
    QSignalSpy entered(field, &NumericSetupField::Entered);
    // A click into the field that already has the focus emits Entered again. It remembers the
    // typed 20 and selects it, while the typing before the click still counts as the user's.
    QTest::mouseClick(Box(), Qt::LeftButton, Qt::NoModifier, Box()->rect().center());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(field->RememberedValue(), 20);
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("20"));
    EXPECT_TRUE(field->Edited());  // what was typed before the click is still the user's

    // Esc now puts back the number the click remembered.
    Retype(QStringLiteral("5"));
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_EQ(field->Text(), QStringLiteral("20"));
}

TEST_F(SetupFieldTest, TheEntryRuleSelectsAndMovesOnAndLeavesEscToTheWindow)
{
    // Under the Entry rule, the field selects its text on focus and Return moves on. Esc changes
    // nothing and reaches the window, where the filter counts it.
    field->SetRule(NumericSetupField::Rule::Entry);
    TabIn();
    EXPECT_EQ(Box()->selectedText(), QStringLiteral("12"));
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus());

    TabIn();
    Retype(QStringLiteral("20"));
    int escapes = 0;
    struct Watcher : QObject {
        int* count;
        explicit Watcher(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++*count;
            // The filter returns false, so it only counts the Esc and does not consume it.
            return false;
        }
    } watcher(&escapes);
    window.installEventFilter(&watcher);
    QTest::keyClick(Box(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(field->Text(), QStringLiteral("20"));
    EXPECT_TRUE(Box()->hasFocus());
}

TEST_F(SetupFieldTest, TheBoxShowsTheNumbersOfItsRangeWholeHoweverNarrowItIsPlaced)
{
    const struct {
        int minimum;
        int maximum;
    } ranges[] = {{0, 4095}, {2, 4096}, {0, 5999}, {-2048, 0}, {70, 8191}, {1, 32}};
    // The ranges include four-digit ends and a negative minimum. Each end number must fit whole in
    // the line edit even when the field is squeezed to 10 pixels wide.
    for (const auto& range : ranges) {
        field->SetRange(range.minimum, range.maximum);
        field->setGeometry(field->x(), field->y(), 10, field->height());
        for (int number : {range.minimum, range.maximum}) {
            const QString text = QString::number(number);
            EXPECT_GE(LayoutChecks::TextRoom(Box()), LayoutChecks::TextNeed(Box(), text)) << text.toStdString();
        }
    }
}

TEST(NumericSetupField, RangeMessage)
{
    // The message puts the minimum and maximum into one fixed sentence, and a negative minimum
    // keeps its sign.
    EXPECT_EQ(NumericSetupField::RangeMessage(10, 255), QStringLiteral("Only a Number Between 10 and 255 can be Entered"));
    EXPECT_EQ(NumericSetupField::RangeMessage(-5, 0), QStringLiteral("Only a Number Between -5 and 0 can be Entered"));
}

}  // namespace
