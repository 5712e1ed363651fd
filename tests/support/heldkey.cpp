#include "tests/support/heldkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>

HeldKey::HeldKey(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers)
    : key_(key), repeats_(repeats), modifiers_(modifiers)
{
    if (const char ascii = QTest::keyToAscii(key))
        text_ = QString(QLatin1Char(ascii));
}

void HeldKey::Queue()
{
    home_ = QApplication::activeWindow();
    for (int i = 0; i < 2 * repeats_ + 2; ++i)
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void HeldKey::customEvent(QEvent* event)
{
    if (event->type() != QEvent::User)
        return;
    // Between windows (a box has closed, the window under it is not active yet) the key waits, and
    // so do its repeats until the press has done its work.
    if (turns_ == 1 && pressDone_ && !pressDone_()) {
        // Looked at again after a few milliseconds, not at once: a Qt timer the press started
        // (a button's click animation) must get its turn.
        QTimer::singleShot(kLookAgainMs, this, [this] { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); });
        return;
    }
    QWidget* target = Focus();
    if (!target) {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return;
    }
    // Counted before it goes: a key may open a box whose loop delivers the next ones meanwhile.
    const int turn = turns_++;
    if (turn == 0) {
        ++moment_;
        Send(target, true, false);
    } else if (turn <= 2 * repeats_) {
        // A repeat's two halves share a moment; each goes on its own turn, so that the second
        // reaches a box the first opened.
        const bool firstHalf = turn % 2 == 1;
        if (firstHalf)
            ++moment_;
        Send(target, firstHalf == (order_ == Order::PressFirst), Marked((turn + 1) / 2));
    } else {
        ++moment_;
        Send(target, false, false);
        released_ = true;
    }
}

bool HeldKey::Marked(int repeat) const
{
    switch (marks_) {
    case Marks::AllButTheFirst:
        return repeat > 1;
    case Marks::EveryOther:
        return repeat % 2 == 0;
    case Marks::None:
        break;
    }
    return false;
}

bool HeldKey::Released() const
{
    if (!released_)
        return false;
    // Qt shows a button pressed by its access key down for a moment before it clicks.
    const QWidgetList widgets = QApplication::allWidgets();
    return std::none_of(widgets.cbegin(), widgets.cend(), [](QWidget* w) {
        const auto* button = qobject_cast<QAbstractButton*>(w);
        return button && button->isDown();
    });
}

namespace {

// Where a window's keys go: its focus widget, or the control its activation gives the focus to
// (a window that has just opened may not be active yet).
QWidget* FocusIn(QWidget* window)
{
    if (QWidget* focus = window->focusWidget())
        return focus;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    }
    return window;
}

}  // namespace

QWidget* HeldKey::Focus() const
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if ((!window || !window->isVisible()) && home_ && home_->isVisible())
        window = home_;
    if (!window || !window->isVisible())
        return nullptr;
    // The window system gives the focus back to the window under a box that closed; this
    // platform leaves none active, so the key activates it and waits.
    if (window == home_ && !window->isActiveWindow()) {
        window->activateWindow();
        return nullptr;
    }
    return FocusIn(window);
}

void HeldKey::Send(QWidget* target, bool press, bool marked)
{
    if (!target)
        return;
    QKeyEvent key(press ? QEvent::KeyPress : QEvent::KeyRelease, key_, modifiers_, text_, marked);
    key.setTimestamp(moment_);
    QSpontaneKeyEvent::setSpontaneous(&key);
    if (press && qt_sendShortcutOverrideEvent(target, key.timestamp(), key_, modifiers_, text_, marked))
        return;
    QApplication::sendEvent(target, &key);
}
