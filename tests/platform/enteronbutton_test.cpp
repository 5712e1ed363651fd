// Enter on a focused button presses it in every kind of window, once; Enter elsewhere goes where
// it went before. A key held down is one press and answers no box.
#include "platform/enteronbutton.h"
#include "tests/support/eventturns.h"
#include "tests/support/heldkey.h"
#include "tests/support/scriptedboxes.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Counts the Enter keys that reach the window itself.
class Window : public QDialog {
public:
    int entersSeen = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            ++entersSeen;
        QDialog::keyPressEvent(event);
    }
};

TEST(EnterOnButtonTest, EnterPressesTheFocusedButtonOnceAndOnlyIt)
{
    const struct {
        const char* name;
        std::function<void(QPushButton& button)> setUp;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int presses;
        int entersToTheWindow;  // -1: not asked
    } cases[] = {
        {"a button with auto-default off", [](QPushButton& b) { b.setAutoDefault(false); }, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"the keypad's Enter", [](QPushButton& b) { b.setAutoDefault(false); }, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {"an auto-default button, which Qt presses itself", [](QPushButton& b) { b.setAutoDefault(true); }, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"the window's default button", [](QPushButton& b) { b.setAutoDefault(false); b.setDefault(true); }, Qt::Key_Return, Qt::NoModifier, 1, 0},
        {"Ctrl+Enter", [](QPushButton& b) { b.setAutoDefault(false); }, Qt::Key_Return, Qt::ControlModifier, 0, 1},
        {"a disabled button", [](QPushButton& b) { b.setAutoDefault(false); b.setEnabled(false); }, Qt::Key_Return, Qt::NoModifier, 0, -1},
        {"the invisible button a field hands the focus to", [](QPushButton& b) {
             b.setAutoDefault(false);
             b.setFixedSize(0, 0);
         }, Qt::Key_Return, Qt::NoModifier, 0, 1},
    };
    const EnterOnButton enter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window window;
        auto* field = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("&Ok"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(button);
        c.setUp(*button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(button, &QPushButton::clicked);
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(pressed.size(), c.presses);
        if (c.entersToTheWindow >= 0) {
            EXPECT_EQ(window.entersSeen, c.entersToTheWindow);
        }

        // Enter in the field is the field's, as before: the button is not pressed by it.
        pressed.clear();
        window.entersSeen = 0;
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(entered.size(), 1);
        EXPECT_EQ(pressed.size(), button->isDefault() ? 1 : 0);
    }
}

TEST(EnterOnButtonTest, AButtonOutsideADialogIsPressedToo)
{
    const EnterOnButton enter;
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("&Clear"), &window);
    button->resize(80, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pressed(button, &QPushButton::clicked);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 1);
}

// A modal window whose button asks before it clears, and a field whose Enter moves the focus onto
// the button, as the program's windows do.
class AskingWindow : public QDialog {
public:
    explicit AskingWindow(MessageBoxes& boxes)
    {
        setModal(true);
        field = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("&Clear"), this);
        button->setAutoDefault(false);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(button);
        connect(field, &QLineEdit::returnPressed, this, [this] {
            ++fieldEnters;
            button->setFocus(Qt::OtherFocusReason);
        });
        connect(button, &QPushButton::clicked, this, [this, &boxes] {
            ++presses;
            if (boxes.Show(QStringLiteral("Clear"), QStringLiteral("Clear it?"), BoxIcon::Question, BoxButtons::YesNoCancel)
                == BoxAnswer::Yes)
                ++cleared;
        });
    }

    QLineEdit* field;
    QPushButton* button;
    int fieldEnters = 0;
    int presses = 0;
    int cleared = 0;
};

// The ways X11 and other window systems send a held key's repeats.
struct Delivery {
    const char* name;
    HeldKey::Marks marks;
    HeldKey::Order order;

    // Holds the key down on what has the focus when its turn comes.
    void Hold(HeldKey& held) const
    {
        held.MarkRepeats(marks);
        held.RepeatOrder(order);
        held.Queue();
    }
};

// A window on screen and active, its boxes opened for real.
bool Shown(ScriptedBoxes& boxes, AskingWindow& window)
{
    boxes.OpenForReal();
    window.show();
    return QTest::qWaitForWindowActive(&window);
}

const Delivery kDeliveries[] = {
    {"all repeats but the first marked", HeldKey::Marks::AllButTheFirst, HeldKey::Order::ReleaseFirst},
    {"no repeat marked", HeldKey::Marks::None, HeldKey::Order::ReleaseFirst},
    {"every other repeat marked", HeldKey::Marks::EveryOther, HeldKey::Order::ReleaseFirst},
    {"no repeat marked, each press before its release", HeldKey::Marks::None, HeldKey::Order::PressFirst},
};

TEST(EnterOnButtonTest, AHeldKeyIsOnePressAndAnswersNoBox)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool inField;      // else on the button
        bool autoDefault;  // Qt presses the button itself
        bool clicked;      // the key goes down on the box a click opened
        int fieldEnters;
        int presses;
        std::optional<BoxAnswer> userAnswer;  // of the one box; none: the keys left it open
    } cases[] = {
        {"Enter on the button", Qt::Key_Return, Qt::NoModifier, false, false, false, 0, 1, std::nullopt},
        {"the keypad's Enter on an auto-default button", Qt::Key_Enter, Qt::KeypadModifier, false, true, false, 0, 1,
         std::nullopt},
        {"Enter in the field that moves the focus onto the button", Qt::Key_Return, Qt::NoModifier, true, false, false,
         1, 0, std::nullopt},
        // The button clicks on a release, which opens the box; the next press goes to the box.
        {"Space on the button", Qt::Key_Space, Qt::NoModifier, false, false, false, 0, 1, std::nullopt},
        {"Space on an auto-default button", Qt::Key_Space, Qt::NoModifier, false, true, false, 0, 1, std::nullopt},
        {"Esc on the box a click opened", Qt::Key_Escape, Qt::NoModifier, false, false, true, 0, 1, BoxAnswer::Cancel},
        {"Enter on the box a click opened", Qt::Key_Return, Qt::NoModifier, false, false, true, 0, 1, BoxAnswer::Yes},
        {"Space on the box a click opened", Qt::Key_Space, Qt::NoModifier, false, false, true, 0, 1, BoxAnswer::Yes},
    };
    const EnterOnButton keys;
    for (const Delivery& delivery : kDeliveries) {
        SCOPED_TRACE(delivery.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ScriptedBoxes boxes;
            AskingWindow window(boxes);
            window.button->setAutoDefault(c.autoDefault);
            ASSERT_TRUE(Shown(boxes, window));
            (c.inField ? static_cast<QWidget*>(window.field) : window.button)->setFocus(Qt::TabFocusReason);
            // A box the keys leave open is answered as a new press would.
            if (c.presses > 0 && !c.userAnswer)
                boxes.Answer(BoxAnswer::Yes);

            HeldKey held(c.key, 8, c.modifiers);
            delivery.Hold(held);
            if (c.clicked)
                QTest::mouseClick(window.button, Qt::LeftButton);
            EXPECT_TRUE(EventTurns().Until([&] { return held.Released(); }));

            EXPECT_EQ(window.fieldEnters, c.fieldEnters);
            EXPECT_EQ(window.presses, c.presses);
            EXPECT_EQ(boxes.Boxes().size(), static_cast<std::size_t>(c.presses));
            for (const ScriptedBoxes::Shown& box : boxes.Boxes())
                EXPECT_EQ(box.userAnswer, c.userAnswer);
            EXPECT_EQ(window.cleared, c.presses > 0 && c.userAnswer.value_or(BoxAnswer::Yes) == BoxAnswer::Yes ? 1 : 0);
            // Esc's repeats never reach the window under the box.
            EXPECT_TRUE(window.isVisible());
        }
    }
}

// The key goes down on the button, held or tapped, comes up and goes down again: each press clicks
// once and asks once, and no key answers a question.
TEST(EnterOnButtonTest, AKeyPressedAgainActsAgain)
{
    const struct {
        const char* name;
        Qt::Key key;
        int repeats;  // while held
    } cases[] = {
        {"Enter held", Qt::Key_Return, 8},
        {"Space held", Qt::Key_Space, 8},
        {"Enter tapped", Qt::Key_Return, 0},
        {"Space tapped", Qt::Key_Space, 0},
    };
    const EnterOnButton keys;
    for (const Delivery& delivery : kDeliveries) {
        SCOPED_TRACE(delivery.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ScriptedBoxes boxes;
            AskingWindow window(boxes);
            ASSERT_TRUE(Shown(boxes, window));
            window.button->setFocus(Qt::TabFocusReason);
            for (int press = 1; press <= 2; ++press) {
                SCOPED_TRACE(press);
                boxes.Answer(BoxAnswer::Yes);
                HeldKey held(c.key, c.repeats);
                delivery.Hold(held);
                ASSERT_TRUE(EventTurns().Until([&] { return held.Released(); }));
                EXPECT_EQ(window.presses, press);
                EXPECT_EQ(window.cleared, press);
            }
            for (const ScriptedBoxes::Shown& box : boxes.Boxes())
                EXPECT_EQ(box.userAnswer, std::nullopt);
        }
    }
}

}  // namespace
