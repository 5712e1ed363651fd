#pragma once

#include <QObject>

class QKeyEvent;

// The program's keys on buttons and boxes, in every window; one lives for the run and watches the
// whole application while it lives.
// - Enter on a focused push button presses it, as Qt's dialogs do for their auto-default buttons
//   (the windows turn auto-default off, so that a button never takes the Enter of a field). A
//   button with no room on the screen, the invisible one a window moves the focus to when a field
//   is left, is not pressed: Enter goes on to the window as before.
// - A key held down is one press. The keyboard's repeats of Enter and Esc reach no widget, so that
//   none presses the button the focus is on or has moved to, answers the box the press opened, or
//   leaves a field a second time; only a new press or a click does. (Qt's buttons already take a
//   held Space as one press.) A repeat fires no shortcut either, of a menu command or a button's
//   access key: a held F3 or Alt+C is one command.
class EnterOnButton : public QObject {
    Q_OBJECT
public:
    explicit EnterOnButton(QObject* parent = nullptr);
    ~EnterOnButton() override;
    EnterOnButton(const EnterOnButton&) = delete;
    EnterOnButton& operator=(const EnterOnButton&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsRepeat(const QKeyEvent* key) const;

    bool repeating_ = false;  // the key Qt may be firing a shortcut for is a repeat
    int releasedKey_ = 0;     // the key released last, and when
    quint64 releasedAt_ = 0;
};
