#pragma once

#include <QObject>

// Enter on a focused push button presses it, in every window of the program, as Qt's dialogs do
// for their auto-default buttons (the windows turn auto-default off, so that a button never takes
// the Enter of a field). A button with no room on the screen, the invisible one a window moves
// the focus to when a field is left, is not pressed: Enter goes on to the window as before.
// One lives for the run; it watches the whole application while it lives.
class EnterOnButton : public QObject {
    Q_OBJECT
public:
    explicit EnterOnButton(QObject* parent = nullptr);
    ~EnterOnButton() override;
    EnterOnButton(const EnterOnButton&) = delete;
    EnterOnButton& operator=(const EnterOnButton&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
