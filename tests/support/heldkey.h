#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// A key held down: its press, the keyboard's repeats (each a release and a press of one moment,
// as X11 sends them) and its release. Each event goes, when its turn comes, to the widget that has
// the focus then, in the modal window on top when there is one, as the window system delivers
// keys; so a repeat's press reaches the box its own release opened, and later events the window
// under a box that has closed.
class HeldKey : public QObject {
public:
    // Which repeats come marked as repeats. X11 marks one only when its press has come in by the
    // time Qt reads its release: as a rule not the first, at times none.
    enum class Marks { AllButTheFirst, None, EveryOther };
    // Which half of a repeat comes first: X11 sends the release first.
    enum class Order { ReleaseFirst, PressFirst };

    HeldKey(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    void MarkRepeats(Marks marks) { marks_ = marks; }
    void RepeatOrder(Order order) { order_ = order; }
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
    bool Marked(int repeat) const;
    void Send(QWidget* target, bool press, bool marked);

    static constexpr int kLookAgainMs = 5;

    Qt::Key key_;
    int repeats_;
    Qt::KeyboardModifiers modifiers_;
    QString text_;
    Marks marks_ = Marks::AllButTheFirst;
    Order order_ = Order::ReleaseFirst;
    std::function<bool()> pressDone_;
    QPointer<QWidget> home_;  // the window active when the key went down
    int turns_ = 0;  // of the press, the halves of the repeats and the release, those delivered or under way
    bool released_ = false;
    // The keyboard's clock, which runs on from one held key to the next.
    static inline quint64 moment_ = 1000;
};
