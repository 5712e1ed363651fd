// Enter on a focused button presses it in every kind of window, once; Enter elsewhere goes where
// it went before.
#include "platform/enteronbutton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
