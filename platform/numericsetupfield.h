#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class MessageBoxes;
class QLineEdit;
class QToolButton;

// A text box with an up-down control for one number in a range, as the set-up fields of the
// program's windows use it.
//
// Editing rule: getting the focus, or a click into the field that has it, remembers the box's
// number and selects the text; Enter moves on; Esc puts the remembered number back, and a second
// Esc leaves the field. Leaving the field (to another control of its window) checks the range
// once: a text that is not a number or lies outside the range shows "Only a Number Between <min>
// and <max> can be Entered" (OK button, information icon) under the title the window gives, puts
// the remembered number back and keeps the focus in the field. A field that the focus only passed
// through is not checked. Another window, a menu or the field's page hidden for a while does not
// end the entry: back in the field, what was typed is still the user's and its leave checks it,
// unless the window closed or the program wrote the field meanwhile. The entry rule keeps the
// selection on focus, Enter and the check, and leaves Esc to the window. The range-only rule keeps the check on leaving and nothing else.
// A window with a check of its own sets a check hook, which replaces the range check and its box.
class NumericSetupField : public QWidget {
    Q_OBJECT

public:
    enum class Rule { Editing, Entry, RangeOnly };
    // Decides whether the field's text is accepted and shows the window's own boxes; a refusal
    // then has the same consequences as a failed range check (restore and focus, as set).
    using CheckHook = std::function<bool(NumericSetupField& field)>;

    explicit NumericSetupField(QWidget* parent = nullptr);

    void SetBoxes(MessageBoxes* boxes) { boxes_ = boxes; }
    void SetRule(Rule rule) { rule_ = rule; }
    // The box is kept wide enough for the range's numbers in its font.
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    void SetRefusalTitle(const QString& title) { refusalTitle_ = title; }
    // A refused text is replaced by the remembered number (editing rule only). On by default.
    void SetRestoreOnRefusal(bool restore) { restoreOnRefusal_ = restore; }
    // A refusal keeps the focus in the field. On by default.
    void SetHoldFocusOnRefusal(bool hold) { holdFocusOnRefusal_ = hold; }
    // Where Enter and the second Esc send the focus; without one, to the next control.
    void SetEnterTarget(QWidget* target) { enterTarget_ = target; }
    void SetEscapeTarget(QWidget* target) { escapeTarget_ = target; }
    // An empty hook brings the range check back.
    void SetCheckHook(CheckHook hook) { checkHook_ = std::move(hook); }
    // The numbers the field puts into its box itself (Esc, a refusal, a step, SetValue) get at
    // least this many digits, zeros in front, as its window shows them. 1 (no zeros) by default.
    void SetDigits(int digits) { digits_ = qMax(1, digits); }
    QString NumberText(qint64 value) const;

    QString Text() const;
    void SetText(const QString& text);
    // The up-down's number; it follows the text whenever the text is a number in range.
    int Value() const { return value_; }
    void SetValue(int value);
    qint64 RememberedValue() const { return remembered_; }
    QLineEdit* TextBox() const;
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    // One Esc has restored the remembered number; the next Esc leaves the field.
    bool EscPending() const { return escPending_; }
    // The user typed or stepped since the field got the focus, and no Esc or refusal has put the
    // remembered number back since: only such a text is the user's entry.
    bool Edited() const { return edited_; }
    // Why the focus left the field, for a check hook run by that leaving (a mouse press on the
    // control that takes the focus is followed by its click).
    Qt::FocusReason LeaveReason() const { return leaveReason_; }

    // The text is a number within the range.
    bool IsAcceptable() const;
    // The range check with its box (or the check hook) and the refusal's consequences; true when
    // the text is accepted.
    bool Check();
    // As a click on the up-down: `steps` up (or down), kept within the range. A text the user
    // typed is checked first, as on leaving; refused, nothing steps.
    void StepBy(int steps);

    static QString RangeMessage(int minimum, int maximum);

signals:
    void Entered();        // the field got the focus (its number is remembered)
    void Accepted();       // a check passed
    void Refused();        // a check failed and its box was shown
    void Stepped(int value);
    // Esc put the remembered number back. `leaving`: it was the second Esc, and the focus goes on
    // (and the field is checked) right after this signal.
    void EscRestored(bool leaving);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusCameIn();
    void ClickedAgain();
    // The value to restore is taken, the text selected, and Entered told.
    void Enter();
    void FocusWentOut(Qt::FocusReason reason);
    bool KeyPressed(int key);  // true when the field used the key
    void SendFocus(QWidget* target);
    void Remember();
    void FitRange();
    // The check of Check() without telling an acceptance: true when the text passes.
    bool Passes();
    void Refuse();
    // The field is in an entry (or no more), which lasts while its window stays open.
    void SetEntered(bool entered);
    void EndEntry();
    // The program writes the box.
    void ProgramWrites();

    MessageBoxes* boxes_ = nullptr;
    Rule rule_ = Rule::Editing;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    int digits_ = 1;
    qint64 remembered_ = 0;
    bool escPending_ = false;
    bool edited_ = false;
    // The text is what the user typed: no step, Esc, refusal or the program has set it since.
    bool typed_ = false;
    bool checking_ = false;
    // The focus came into the field (or a refusal kept it there) and has not left since: only
    // then is losing it leaving the field. The focus passes through a field without coming in
    // when a refusal elsewhere takes it back before it arrived.
    bool entered_ = false;
    QPointer<QWidget> entryWindow_;
    Qt::FocusReason leaveReason_ = Qt::OtherFocusReason;
    bool restoreOnRefusal_ = true;
    bool holdFocusOnRefusal_ = true;
    QString refusalTitle_;
    CheckHook checkHook_;
    QWidget* enterTarget_ = nullptr;
    QWidget* escapeTarget_ = nullptr;
    QLineEdit* box_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};
