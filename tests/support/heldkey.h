#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// A key held down: its press, the keyboard's repeats (each a release and a press of one moment,
// marked as repeats from the second on, as X11 sends them) and its release. Each goes, when its turn comes, to
// the widget that has the focus then, in the modal window on top when there is one, as the window
// system delivers keys; so the repeats reach whatever the press opened or moved the focus to, and
// the window under a box the press closed.
class HeldKey : public QObject {
public:
    HeldKey(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Queues the press, the repeats and the release behind the events waiting now: what the test
    // does next (a click that opens a box) comes first.
    void Queue();
    // The keyboard repeats a key only after a delay, by when the press may have done its work:
    // the repeats wait until `pressDone` holds (else they follow the press at once).
    void RepeatAfter(std::function<bool()> pressDone) { pressDone_ = std::move(pressDone); }
    // The key is up, and a button its access key pressed has gone back up and clicked.
    bool Released() const;

protected:
    void customEvent(QEvent* event) override;

private:
    QWidget* Focus() const;
    void Send(QWidget* target, bool press, bool repeat);

    static constexpr int kLookAgainMs = 5;

    Qt::Key key_;
    int repeats_;
    Qt::KeyboardModifiers modifiers_;
    QString text_;
    std::function<bool()> pressDone_;
    QPointer<QWidget> home_;  // the window active when the key went down
    int turns_ = 0;  // of the press, the repeats and the release, those delivered or under way
    bool released_ = false;
    quint64 moment_ = 1000;  // the time stamp of the key's latest event
};
