#include "platform/enteronbutton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

EnterOnButton::EnterOnButton(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

EnterOnButton::~EnterOnButton()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

namespace {

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys that press a button or answer a box.
bool PressesButtons(int key)
{
    return IsEnter(key) || key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Escape;
}

}  // namespace

bool EnterOnButton::IsRepeat(const QKeyEvent* key)
{
    const bool press = key->type() != QEvent::KeyRelease;
    const quint64 at = key->timestamp();
    const bool marked = key->isAutoRepeat();
    if (last_ && last_->press == press && last_->key == key->key() && last_->at == at && last_->marked == marked)
        return last_->repeat;

    KeyState& state = keys_[key->key()];
    const bool timed = at != 0;
    bool repeat = false;
    if (press) {
        repeat = marked || (timed && (state.down || state.at == at));
        state.down = true;
        state.pressRepeat = repeat;
        state.at = at;
    } else {
        repeat = marked || (timed && state.down && state.pressRepeat && state.at == at);
        if (!repeat) {
            state.down = false;
            state.at = at;
        }
    }
    last_ = Judged{press, key->key(), at, marked, repeat};
    return repeat;
}

bool EnterOnButton::eventFilter(QObject* watched, QEvent* event)
{
    // Qt asks the focus whether it takes a key before the key may fire a shortcut, a menu's or a
    // button's access key; the shortcut of a key the keyboard repeats fires nothing.
    if (event->type() == QEvent::ShortcutOverride) {
        repeating_ = IsRepeat(static_cast<const QKeyEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::Shortcut)
        return repeating_;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    repeating_ = false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A held key is one press: its repeats, both halves, go nowhere, whichever widget or box has
    // the focus by now.
    if (IsRepeat(key) && PressesButtons(key->key()))
        return true;
    if (event->type() != QEvent::KeyPress || !IsEnter(key->key()))
        return false;
    if ((key->modifiers() | Qt::KeypadModifier) != Qt::KeypadModifier)
        return false;
    // Key events go to the focus widget: a button that receives one has the focus.
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->isEnabled() || !button->isVisible() || button->width() <= 0 || button->height() <= 0)
        return false;
    // Qt presses its own default and auto-default buttons.
    if (button->isDefault() || button->autoDefault())
        return false;
    button->click();
    return true;
}
