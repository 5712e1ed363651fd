#pragma once

#include <QHash>
#include <QObject>

#include <optional>

class QKeyEvent;

// The program's keys on buttons and boxes, in every window; one lives for the run and watches the
// whole application while it lives.
// - Enter on a focused push button presses it, as Qt's dialogs do for their auto-default buttons
//   (the windows turn auto-default off, so that a button never takes the Enter of a field). A
//   button with no room on the screen, the invisible one a window moves the focus to when a field
//   is left, is not pressed: Enter goes on to the window as before.
// - A key held down is one press, whether or not the window system marks its repeats. X11 sends
//   many repeats unmarked, each as a release and a press of one time stamp, the release first. A
//   Space release clicks the button the press left down; the repeat's press would then arm the
//   focused button of the box the click opened, and the next release answer it. So, for each key:
//   * a press is a repeat when marked, when it comes at the time stamp of the key's last release
//     (no hand releases and presses again within a millisecond), or when no release came since
//     the key's last press (a repeat sent press first); else it is the user's;
//   * a release is a repeat's when marked or when it comes at the time stamp of a repeat's press;
//   * a repeat of Space, Enter, Esc or Select, the keys that press buttons and answer boxes,
//     reaches no widget. The first other release clicks the button the user's press left down,
//     whether it is the key's last release or half of a repeat (only the next event tells); no
//     button goes down again before the user's next press, so no later release clicks, and a box
//     the press or its click opened is answered only by a new press or a click;
//   * a repeat of any key fires no shortcut, of a menu command or a button's access key: a held
//     F3 or Alt+C is one command.
//   Events with no time stamp (made by a program) are judged by their mark alone.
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
    bool IsRepeat(const QKeyEvent* key);

    // What the keyboard has sent of one key.
    struct KeyState {
        bool down = false;         // its last event is a press, or a repeat's release
        bool pressRepeat = false;  // that press is a repeat
        quint64 at = 0;            // the time stamp of its last press or release
    };
    // The last key event judged. Qt hands a key on to the parents of a widget that ignores it, and
    // asks about a press's shortcut before the press: each is judged once.
    struct Judged {
        bool press;
        int key;
        quint64 at;
        bool marked;
        bool repeat;
    };

    QHash<int, KeyState> keys_;
    std::optional<Judged> last_;
    bool repeating_ = false;  // the key Qt may be firing a shortcut for is a repeat
};
