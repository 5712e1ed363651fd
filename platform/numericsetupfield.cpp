#include "platform/numericsetupfield.h"

#include "platform/messageboxes.h"
#include "platform/numerictext.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

constexpr int kTextMargin = 2;  // a line edit's own room left and right of its text

// The text box of the field: reports focus and keys to the field after (focus) or before (keys)
// its own handling, and can move the focus on as Tab would.
class SetupTextBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    std::function<void()> onFocusIn;
    std::function<void(Qt::FocusReason)> onFocusOut;
    std::function<bool(int)> onKey;
    std::function<void()> onClickAgain;  // a click into the box that had the focus already

    void MoveOn() { focusNextChild(); }

    // The width that shows `text` whole, as the style frames a line of text.
    int WidthFor(const QString& text) const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QMargins margins = textMargins() + contentsMargins();
        // The text, the caret after it and the margins a line edit keeps on both sides of its text.
        const int width =
            fontMetrics().horizontalAdvance(text) + 1 + 2 * kTextMargin + margins.left() + margins.right();
        return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, sizeHint().height()), this).width();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
        if (onFocusIn)
            onFocusIn();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (onFocusOut)
            onFocusOut(event->reason());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The press that brought the focus has been given it already: that is no click again.
        clickAgain_ = hasFocus() && !selectOnRelease_;
        QLineEdit::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        // The click that brought the focus would otherwise undo the selection made on focus.
        if (selectOnRelease_ && onFocusIn && !hasSelectedText())
            selectAll();
        selectOnRelease_ = false;
        if (clickAgain_ && hasFocus() && onClickAgain)
            onClickAgain();
        clickAgain_ = false;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (onKey && onKey(event->key())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    bool selectOnRelease_ = false;
    bool clickAgain_ = false;
};

qint64 RoundedNumber(const QString& text)
{
    return static_cast<qint64>(std::nearbyint(NumericText::LeadingNumber(text)));
}

}  // namespace

NumericSetupField::NumericSetupField(QWidget* parent) : QWidget(parent)
{
    auto* box = new SetupTextBox(this);
    box_ = box;
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {up_, down_}) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(box_);
    layout->addLayout(arrows);
    setFocusProxy(box_);

    box->onFocusIn = [this] { FocusCameIn(); };
    box->onFocusOut = [this](Qt::FocusReason reason) { FocusWentOut(reason); };
    box->onKey = [this](int key) { return KeyPressed(key); };
    box->onClickAgain = [this] { ClickedAgain(); };
    connect(box_, &QLineEdit::textEdited, this, [this] {
        edited_ = true;
        typed_ = true;
    });
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
    connect(box_, &QLineEdit::textChanged, this, [this](const QString&) {
        if (IsAcceptable())
            value_ = static_cast<int>(RoundedNumber(box_->text()));
    });
    FitRange();
}

QLineEdit* NumericSetupField::TextBox() const
{
    return box_;
}

void NumericSetupField::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = qMax(minimum, maximum);
    value_ = qBound(minimum_, value_, maximum_);
    FitRange();
}

void NumericSetupField::FitRange()
{
    // Never narrower than its largest number needs, wherever the window places it.
    const auto* box = static_cast<const SetupTextBox*>(box_);
    const int widest =
        qMax(box->WidthFor(QString::number(minimum_)), box->WidthFor(QString::number(maximum_)));
    box_->setMinimumWidth(widest);
    setMinimumWidth(widest + up_->sizeHint().width());
}

QString NumericSetupField::Text() const
{
    return box_->text();
}

void NumericSetupField::SetText(const QString& text)
{
    ProgramWrites();
    box_->setText(text);
}

void NumericSetupField::SetValue(int value)
{
    ProgramWrites();
    value_ = qBound(minimum_, value, maximum_);
    box_->setText(NumberText(value_));
}

void NumericSetupField::ProgramWrites()
{
    typed_ = false;
    // Written while the user is elsewhere, the field shows the window's number, not an entry
    // that coming back would go on with.
    if (entered_ && !box_->hasFocus())
        EndEntry();
}

QString NumericSetupField::NumberText(qint64 value) const
{
    return NumericText::ZeroPad(value, digits_);
}

bool NumericSetupField::IsAcceptable() const
{
    const QString text = box_->text();
    if (!NumericText::IsNumber(text))
        return false;
    const double number = NumericText::LeadingNumber(text);
    return number >= minimum_ && number <= maximum_;
}

QString NumericSetupField::RangeMessage(int minimum, int maximum)
{
    return QStringLiteral("Only a Number Between %1 and %2 can be Entered").arg(minimum).arg(maximum);
}

bool NumericSetupField::Passes()
{
    // The hook's boxes take the focus for a while: that is not leaving the field.
    checking_ = true;
    const bool accepted = checkHook_ ? checkHook_(*this) : IsAcceptable();
    checking_ = false;
    return accepted;
}

bool NumericSetupField::Check()
{
    if (Passes()) {
        emit Accepted();
        return true;
    }
    Refuse();
    return false;
}

void NumericSetupField::Refuse()
{
    checking_ = true;
    if (!checkHook_ && boxes_)
        boxes_->Show(refusalTitle_, RangeMessage(minimum_, maximum_), BoxIcon::Information, BoxButtons::Ok);
    if (rule_ == Rule::Editing && restoreOnRefusal_) {
        box_->setText(NumberText(remembered_));
        edited_ = false;
        typed_ = false;
    }
    if (holdFocusOnRefusal_ && box_->isEnabled()) {
        box_->setFocus(Qt::OtherFocusReason);
        box_->selectAll();
        // Still in the field, also while its window waits to be active again after the box.
        SetEntered(true);
    }
    checking_ = false;
    emit Refused();
}

void NumericSetupField::StepBy(int steps)
{
    // A step from a typed text would clamp and send a number the user never saw: the text is
    // checked first, and a refusal steps nothing.
    if (typed_ && !Passes()) {
        Refuse();
        return;
    }
    typed_ = false;
    const qint64 from = NumericText::IsNumber(box_->text()) ? RoundedNumber(box_->text()) : value_;
    SetValue(static_cast<int>(qBound(static_cast<qint64>(minimum_), from + steps, static_cast<qint64>(maximum_))));
    escPending_ = false;
    edited_ = true;
    emit Stepped(value_);
}

void NumericSetupField::Remember()
{
    remembered_ = RoundedNumber(box_->text());
}

void NumericSetupField::FocusCameIn()
{
    if (checking_)
        return;
    // Back in a field it never left (another window or a menu had the focus, or its page was
    // hidden meanwhile): the entry goes on, with what was typed and the number Esc puts back.
    if (entered_)
        return;
    SetEntered(true);
    edited_ = false;
    typed_ = false;
    if (rule_ == Rule::RangeOnly)
        return;
    Enter();
}

void NumericSetupField::ClickedAgain()
{
    // As the focus coming in, without starting the edit over: what was typed before stays typed.
    if (rule_ != Rule::Editing || checking_)
        return;
    Enter();
}

void NumericSetupField::Enter()
{
    escPending_ = false;
    Remember();
    box_->selectAll();
    emit Entered();
}

void NumericSetupField::FocusWentOut(Qt::FocusReason reason)
{
    // Another window or a popup taking over is not leaving the field; nor is the field's own box.
    if (checking_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !isVisible())
        return;
    if (!entered_)
        return;
    SetEntered(false);
    leaveReason_ = reason;
    Check();
    leaveReason_ = Qt::OtherFocusReason;
}

void NumericSetupField::SetEntered(bool entered)
{
    entered_ = entered;
    // An entry lasts while its window stays open.
    if (entryWindow_)
        entryWindow_->removeEventFilter(this);
    entryWindow_ = entered ? window() : nullptr;
    if (entryWindow_)
        entryWindow_->installEventFilter(this);
}

void NumericSetupField::EndEntry()
{
    SetEntered(false);
    edited_ = false;
    typed_ = false;
    escPending_ = false;
}

bool NumericSetupField::eventFilter(QObject* watched, QEvent* event)
{
    // Its window closed (not only minimised): opened again, the field starts a new entry.
    if (watched == entryWindow_ && event->type() == QEvent::Hide && !entryWindow_->isVisible())
        EndEntry();
    return QWidget::eventFilter(watched, event);
}

void NumericSetupField::SendFocus(QWidget* target)
{
    if (target && target->isEnabled() && target->isVisible())
        target->setFocus(Qt::TabFocusReason);
    else
        static_cast<SetupTextBox*>(box_)->MoveOn();
}

bool NumericSetupField::KeyPressed(int key)
{
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        StepBy(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    if (rule_ == Rule::RangeOnly)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        escPending_ = false;
        SendFocus(enterTarget_);
        return true;
    }
    if (key == Qt::Key_Escape && rule_ == Rule::Editing) {
        box_->setText(NumberText(remembered_));
        edited_ = false;
        typed_ = false;
        if (escPending_) {
            escPending_ = false;
            emit EscRestored(true);
            SendFocus(escapeTarget_);
        } else {
            escPending_ = true;
            box_->selectAll();
            emit EscRestored(false);
        }
        return true;
    }
    escPending_ = false;
    return false;
}
