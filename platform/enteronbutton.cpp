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

}  // namespace

bool EnterOnButton::IsRepeat(const QKeyEvent* key) const
{
    // X11 sends the first repeat of a held key as a plain release and press of one moment; Qt
    // marks only the later ones. A hand cannot release and press again within a millisecond.
    return key->isAutoRepeat()
           || (key->type() != QEvent::KeyRelease && key->timestamp() != 0 && key->timestamp() == releasedAt_
               && key->key() == releasedKey_);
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
    // A held key is one press: its repeats, and the releases the keyboard sends between them, go
    // nowhere, whichever widget or box has the focus by now.
    const bool repeat = IsRepeat(key);
    if (event->type() == QEvent::KeyRelease && !repeat) {
        releasedKey_ = key->key();
        releasedAt_ = key->timestamp();
    }
    if (repeat && (IsEnter(key->key()) || key->key() == Qt::Key_Escape))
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
