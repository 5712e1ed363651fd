/*
 * A modal dialog that shows a target board's fault codes, program identity, network addresses and
 * clock on four tab pages, and writes set-up values and clock settings to the board. monitor_
 * holds all board state; Render copies its view into the widgets after each loop step and after
 * the handlers that change it. The polling loop calls MonitorStep while MayRead allows. Its first
 * step starts the monitor, and later steps advance it and close the window once the monitor is no
 * longer active. Handlers that use the board run inside a HandlerScope, which both counts them for
 * MayRead and suspends the main poll. Prepare must open the program file before exec shows the
 * window, and showing it runs Form_Activate, which starts the loop.
 */
#include "monitor/frmtargetboard.h"

#include "link/pollsuspension.h"
#include "link/utilities.h"
#include "platform/defaultbutton.h"
#include "platform/errorbox.h"
#include "platform/messageboxes.h"
#include "platform/numericsetupfield.h"
#include "shell/appcontext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using R = TargetBoardRegisters;

// One tab caption per page, in page order. "&" marks the mnemonic letter and "&&" shows a literal
// ampersand.
constexpr int kPages = 4;
const QString kErrorTitle = QStringLiteral("InitializeForm");
const QString kResetText =
    QStringLiteral("Target Board will be reinitialized.") + QStringLiteral("\r\n\r\n") + QStringLiteral("Do you wish to continue?");
const char* const kTabs[kPages] = {"&Fault Codes / Status", "&Program Ident/Revision", "&Set Network Address",
                                   "S&et Time && Date"};
// Captions of fraDescription_ by index: 0 and 1 go on page 0, 2 and 3 on page 1, and 4 on page 2.
const char* const kGroups[] = {"Internal Fault Code:", "Communications Network Error Codes:", "In Target Board:",
                               "On Disk:", "Target Board Network Address:"};

// Text is set only when it differs, so the render after every loop step does not reset a text
// box's cursor and scroll position, as setPlainText would.
void Apply(QLabel* label, const ControlState& state)
{
    if (label->text() != state.text)
        label->setText(state.text);
    label->setHidden(!state.visible);
    label->setEnabled(state.enabled);
}

void Apply(QPlainTextEdit* box, const ControlState& state)
{
    if (box->toPlainText() != state.text)
        box->setPlainText(state.text);
    box->setHidden(!state.visible);
    box->setEnabled(state.enabled);
}

// Buttons take only visibility and enabled state from the view; their captions stay as built.
void Apply(QPushButton* button, const ControlState& state)
{
    button->setHidden(!state.visible);
    button->setEnabled(state.enabled);
}

// The box is as tall as the given number of lines plus 12 pixels for frame and margins: 2 lines at
// a 16-pixel spacing give 44. Tab moves the focus on instead of being kept by the box.
QPlainTextEdit* CodeBox(QWidget* parent, int lines)
{
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
    return box;
}

}  // namespace

// For its whole life the scope adds one to handlers_, which MayRead checks, and holds a
// PollSuspension on the main poll. Both are released at scope exit, early returns included.
// Copying is deleted so the count cannot be taken back twice.
class frmTargetBoard::HandlerScope {
public:
    explicit HandlerScope(frmTargetBoard& window) : window_(window), hold_(window.ctx_.poll) { ++window_.handlers_; }
    ~HandlerScope() { --window_.handlers_; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    frmTargetBoard& window_;
    PollSuspension hold_;
};

// A modal dialog with a title bar, system menu and close button. monitor_ is given both links, the
// main window, the poll, the clock, the message boxes and the folder.
frmTargetBoard::frmTargetBoard(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(context),
      monitor_({context.gRSComm, context.gMSComm, context.mainWindow, context.poll, context.clock, context.boxes,
                context.folder})
{
    setObjectName(QStringLiteral("frmTargetBoard"));
    setWindowTitle(QStringLiteral("Target Board Interface"));
    setModal(true);

    tabTargetBoard_ = new QTabBar(this);
    for (const char* tab : kTabs)
        tabTargetBoard_->addTab(QString::fromLatin1(tab));
    tabTargetBoard_->setFocusPolicy(Qt::StrongFocus);
    // Every tab in view: the window is as wide as the strip.
    tabTargetBoard_->setUsesScrollButtons(false);
    tabTargetBoard_->setExpanding(false);
    BuildPages();

    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdGoOnline_ = new QPushButton(QStringLiteral("&Go Online"), this);
    // Takes the focus when a set-up field is left with Esc or stepped.
    cmdDefault_ = new DefaultButton(this);
    // Every button built so far, page buttons included, loses auto-default. Enter in a set-up
    // field then does not press whichever button last had the focus.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdGoOnline_);
    buttons->addStretch();
    buttons->addWidget(cmdDefault_);
    buttons->addWidget(cmdOk_);
    // All four page frames share one grid cell, which is sized for the largest.
    // tabTargetBoard_Click shows one frame at a time.
    auto* pages = new QWidget(this);
    auto* stack = new QGridLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    for (QWidget* frame : fraTargetBoard_)
        stack->addWidget(frame, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabTargetBoard_);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    connect(tabTargetBoard_, &QTabBar::currentChanged, this, &frmTargetBoard::tabTargetBoard_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &frmTargetBoard::cmdOk_Click);
    connect(cmdGoOnline_, &QPushButton::clicked, this, &frmTargetBoard::cmdGoOnline_Click);
    // These buttons are created in BuildPages, so they can only be connected after it.
    connect(cmdResetFaults_, &QPushButton::clicked, this, &frmTargetBoard::cmdResetFaults_Click);
    connect(cmdSetToCurrTime_, &QPushButton::clicked, this, &frmTargetBoard::cmdSetToCurrTime_Click);
    connect(cmdSetToCurrDate_, &QPushButton::clicked, this, &frmTargetBoard::cmdSetToCurrDate_Click);
    for (int i = 0; i < R::kSetupFields; ++i)
        WireSetupField(i);

    // The loop runs MonitorStep for each step and asks MayRead before each read.
    loop_.SetStep([this] { return MonitorStep(); });
    loop_.SetMayRead([this] { return MayRead(); });
    // Open, it holds the loops of the other polling windows; they read again when it closes.
    loop_.SetNest(&ctx_.pollingNest);
    loop_.SetWindow(this);
    // Rendering here makes the widgets start from the monitor's first view, before Prepare renders
    // again.
    Render();
}

void frmTargetBoard::BuildPages()
{
    for (int i = 0; i < kPages; ++i)
        fraTargetBoard_[i] = new QWidget(this);
    for (size_t i = 0; i < fraDescription_.size(); ++i)
        fraDescription_[i] = new QGroupBox(QString::fromLatin1(kGroups[i]), this);
    for (size_t i = 0; i < lblTargetBoard_.size(); ++i)
        lblTargetBoard_[i] = new QLabel(this);
    // Only text boxes 0, 1, 3, 4 and 5 exist; slot 2 of page 0 is a label spanning both columns,
    // and Render skips it too.
    for (int i : {0, 1, 4, 5})
        txtTargetBoard_[i] = CodeBox(this, 2);
    txtTargetBoard_[3] = CodeBox(this, 5);
    for (QLabel*& label : lblRevIdentInPLC_)
        label = new QLabel(this);
    for (QLabel*& label : lblRevIdentOnDisk_)
        label = new QLabel(this);
    for (int i = 0; i < R::kSetupFields; ++i) {
        lblSetupDesc_[i] = new QLabel(this);
        txtSetup_[i] = new NumericSetupField(this);
    }

    // Page 0: the codes.
    auto* faults = new QGridLayout(fraDescription_[0]);
    for (int i : {0, 1}) {
        faults->addWidget(lblTargetBoard_[i], i, 0, Qt::AlignTop);
        faults->addWidget(txtTargetBoard_[i], i, 1);
    }
    faults->addWidget(lblTargetBoard_[2], 2, 0, 1, 2);
    faults->addWidget(lblTargetBoard_[3], 3, 0, Qt::AlignTop);
    faults->addWidget(txtTargetBoard_[3], 3, 1);
    faults->setColumnStretch(1, 1);
    auto* comm = new QGridLayout(fraDescription_[1]);
    for (int i : {4, 5}) {
        comm->addWidget(lblTargetBoard_[i], i - 4, 0, Qt::AlignTop);
        comm->addWidget(txtTargetBoard_[i], i - 4, 1);
    }
    comm->setColumnStretch(1, 1);
    cmdResetFaults_ = new QPushButton(QStringLiteral("&Reset Faults"), this);
    // The two groups' boxes line up.
    int captionWidth = 0;
    // The sample caption is measured with each label's font, and the widest width becomes the
    // first column's minimum in both fault groups.
    for (int i : {0, 1, 3, 4, 5})
        captionWidth = qMax(captionWidth, lblTargetBoard_[i]->fontMetrics().horizontalAdvance(
                                              QStringLiteral("Current Comm Error: Code = 00H")));
    faults->setColumnMinimumWidth(0, captionWidth);
    comm->setColumnMinimumWidth(0, captionWidth);
    auto* page0 = new QVBoxLayout(fraTargetBoard_[0]);
    page0->addWidget(fraDescription_[0]);
    page0->addWidget(fraDescription_[1]);
    page0->addWidget(cmdResetFaults_, 0, Qt::AlignRight);

    // Page 1: the program in the board and on disk.
    auto* inBoard = new QGridLayout(fraDescription_[2]);
    // The board group pairs captions 10 to 12 with three identity labels; the disk group pairs
    // captions 6, 7, 8, 9 and 13 with five.
    for (int i = 0; i < 3; ++i) {
        inBoard->addWidget(lblTargetBoard_[10 + i], i, 0);
        inBoard->addWidget(lblRevIdentInPLC_[i], i, 1);
    }
    auto* onDisk = new QGridLayout(fraDescription_[3]);
    const int diskCaptions[] = {6, 7, 8, 9, 13};
    for (int i = 0; i < 5; ++i) {
        onDisk->addWidget(lblTargetBoard_[diskCaptions[i]], i, 0);
        onDisk->addWidget(lblRevIdentOnDisk_[i], i, 1);
    }
    for (QGridLayout* grid : {inBoard, onDisk})
        grid->setColumnStretch(1, 1);
    auto* page1 = new QHBoxLayout(fraTargetBoard_[1]);
    page1->addWidget(fraDescription_[2], 0, Qt::AlignTop);
    page1->addWidget(fraDescription_[3], 0, Qt::AlignTop);

    // Page 2: network addresses.
    lblNetworkAddComment_ = new QLabel(this);
    lblNetworkAddComment_->setWordWrap(true);
    auto* network = new QGridLayout(fraDescription_[4]);
    // Each network field's index is also its grid row. The comment takes row 2 across three
    // columns, and column 2 stretches.
    for (int i : {R::kNetworkAddress1, R::kNetworkAddress2}) {
        network->addWidget(lblSetupDesc_[i], i, 0);
        network->addWidget(txtSetup_[i], i, 1);
    }
    network->addWidget(lblNetworkAddComment_, 2, 0, 1, 3);
    network->setColumnStretch(2, 1);
    auto* page2 = new QVBoxLayout(fraTargetBoard_[2]);
    page2->addWidget(fraDescription_[4]);
    page2->addStretch();

    // Page 3: the board's clock.
    lblTargetBoardTime_ = new QLabel(this);
    lblTargetBoardDate_ = new QLabel(this);
    lblCurrTimeDesc_ = new QLabel(QStringLiteral("Current Time:"), this);
    lblCurrTime_ = new QLabel(this);
    lblCurrDateDesc_ = new QLabel(QStringLiteral("Current Date:"), this);
    lblCurrDate_ = new QLabel(this);
    cmdSetToCurrTime_ = new QPushButton(QStringLiteral("Set to Current &Time"), this);
    cmdSetToCurrDate_ = new QPushButton(QStringLiteral("Set to Current &Date"), this);
    lblTimeDateNote_[0] = new QLabel(QStringLiteral("Note:"), this);
    lblTimeDateNote_[1] = new QLabel(
        QStringLiteral("Only the N6663 Display Module and the K7364 Communications CO-CPU board are equipped with "
                       "real time clocks."),
        this);
    lblTimeDateNote_[1]->setWordWrap(true);
    auto* clock = new QGridLayout(fraTargetBoard_[3]);
    // The three fields from kHour, and the three from kMonth, fill columns 1 to 3, each caption in
    // the row above its field. The board's time and date captions sit in column 0, the current
    // values in rows 4 and 5 with their Set buttons in column 4, and row 7 stretches to push
    // everything up.
    for (int k = 0; k < 3; ++k) {
        clock->addWidget(lblSetupDesc_[R::kHour + k], 0, 1 + k, Qt::AlignBottom);
        clock->addWidget(txtSetup_[R::kHour + k], 1, 1 + k);
        clock->addWidget(lblSetupDesc_[R::kMonth + k], 2, 1 + k, Qt::AlignBottom);
        clock->addWidget(txtSetup_[R::kMonth + k], 3, 1 + k);
    }
    clock->addWidget(lblTargetBoardTime_, 1, 0);
    clock->addWidget(lblTargetBoardDate_, 3, 0);
    clock->addWidget(lblCurrTimeDesc_, 4, 0);
    clock->addWidget(lblCurrTime_, 4, 1, 1, 3);
    clock->addWidget(cmdSetToCurrTime_, 4, 4);
    clock->addWidget(lblCurrDateDesc_, 5, 0);
    clock->addWidget(lblCurrDate_, 5, 1, 1, 3);
    clock->addWidget(cmdSetToCurrDate_, 5, 4);
    clock->addWidget(lblTimeDateNote_[0], 6, 0, Qt::AlignTop);
    clock->addWidget(lblTimeDateNote_[1], 6, 1, 1, 4);
    clock->setRowStretch(7, 1);
}

void frmTargetBoard::WireSetupField(int field)
{
    // Each field gets the rule's minimum and maximum, the message boxes for refusals, and Esc
    // sending the focus to cmdDefault_. SetCheckHook runs txtSetup_Validate before a value is
    // accepted, and each signal reaches its handler with the field index captured.
    NumericSetupField* f = txtSetup_[field];
    const R::SetupField& rule = R::kSetup[field];
    f->SetBoxes(&ctx_.boxes);
    f->SetRange(rule.minimum, rule.maximum);
    // Put back after Esc or a refusal as the loop shows the board's numbers: "05", not "5".
    f->SetDigits(R::kSetupDigits);
    f->SetRefusalTitle(R::RefusalTitle(field));
    f->SetEscapeTarget(cmdDefault_);
    f->SetCheckHook([this, field](NumericSetupField&) { return txtSetup_Validate(field); });
    connect(f, &NumericSetupField::Entered, this, [this, field] { txtSetup_Entered(field); });
    connect(f, &NumericSetupField::Accepted, this, [this, field] { txtSetup_Accepted(field); });
    connect(f, &NumericSetupField::EscRestored, this,
            [this, field](bool leaving) { txtSetup_EscRestored(field, leaving); });
    connect(f, &NumericSetupField::Stepped, this, [this, field](int value) { updSetup_Change(field, value); });
}

bool frmTargetBoard::Prepare(const QString& TavlinFile)
{
    // A failed open shows the error and the window is never shown. On success unloading_ is
    // cleared, so a window that closed before can unload again.
    const FileResult opened = monitor_.Open(TavlinFile);
    if (!opened.ok) {
        ErrorBox::Show(ctx_.boxes, kErrorTitle, opened.errorNumber, opened.description, BoxIcon::Information,
                       BoxButtons::Ok);
        return false;
    }
    unloading_ = false;
    Render();
    return true;
}

void frmTargetBoard::InitializeForm(const QString& TavlinFile)
{
    // exec blocks until the window closes.
    if (Prepare(TavlinFile))
        exec();
}

void frmTargetBoard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show made by the program runs activation, which resets the tab and starts the loop. A
    // spontaneous show from the window system does not.
    if (!event->spontaneous())
        Form_Activate();
}

void frmTargetBoard::Form_Activate()
{
    // The window is sized to its contents and centred, then page 0 and its tab are shown.
    adjustSize();
    Utilities::CenterForm(this);
    tabTargetBoard_->setCurrentIndex(0);
    tabTargetBoard_Click(0);
    tabTargetBoard_->setFocus(Qt::OtherFocusReason);
    // The loop's first step puts the link on line, once the window is on the screen behind the
    // link's boxes.
    startPending_ = true;
    loop_.Start();
}

bool frmTargetBoard::MayRead() const
{
    // A handler of this window, another user of the link or a held-off poll has the board. The
    // handlers hold the poll off too, but there is no poll without the main window.
    return handlers_ == 0 && !ctx_.gRSComm.IsBusy() && !(ctx_.poll && ctx_.poll->PollSuspended());
}

PollingLoop::Next frmTargetBoard::MonitorStep()
{
    // The first step only starts the monitor and asks the loop for another step at once.
    if (startPending_) {
        startPending_ = false;
        monitor_.Start();
        Render();
        return PollingLoop::Next::Now;
    }
    // A monitor stopped elsewhere, as by Ok, closes the window and asks the loop to wait. A
    // monitor that ends during this step is rendered once more before the window closes.
    if (!monitor_.Active()) {
        Unload();
        return PollingLoop::Next::Wait;
    }
    const PollingLoop::Next next = monitor_.Step();
    Render();
    if (!monitor_.Active())
        Unload();
    return next;
}

void frmTargetBoard::Unload()
{
    // The loop is stopped on every call, and unloading_ lets close run only once. Form_Unload sets
    // the flag too, so a close from the title bar is also marked.
    loop_.Stop();
    if (unloading_)
        return;
    unloading_ = true;
    close();
}

void frmTargetBoard::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmTargetBoard::Form_Unload()
{
    // The pending start is cleared so that a step arriving after close cannot start the monitor
    // again.
    startPending_ = false;
    monitor_.Stop();
    loop_.Stop();
    unloading_ = true;
}

void frmTargetBoard::keyPressEvent(QKeyEvent* event)
{
    // Esc belongs to the set-up fields; it does not close the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTargetBoard::tabTargetBoard_Click(int tab)
{
    // Only the chosen page's frame is visible.
    for (int i = 0; i < kPages; ++i)
        fraTargetBoard_[i]->setVisible(i == tab);
}

void frmTargetBoard::cmdOk_Click()
{
    // The monitor stops first, so no step runs against the board while the window closes.
    monitor_.Stop();
    Unload();
}

void frmTargetBoard::cmdGoOnline_Click()
{
    const HandlerScope scope(*this);
    monitor_.cmdGoOnline_Click();
    Render();
}

void frmTargetBoard::cmdResetFaults_Click()
{
    const HandlerScope scope(*this);
    // Any answer but Yes, No and Cancel alike, leaves the faults as they are. After a reset Render
    // shows the new state.
    if (ctx_.boxes.Show(kResetTitle, kResetText, BoxIcon::Critical, BoxButtons::YesNoCancel) != BoxAnswer::Yes)
        return;
    monitor_.ResetFaults();
    Render();
}

void frmTargetBoard::cmdSetToCurrTime_Click()
{
    const HandlerScope scope(*this);
    // No Render follows; the next loop step's render shows the change.
    monitor_.SetToCurrentTime();
}

void frmTargetBoard::cmdSetToCurrDate_Click()
{
    const HandlerScope scope(*this);
    monitor_.SetToCurrentDate();
}

void frmTargetBoard::txtSetup_Entered(int field)
{
    // The edit flag keeps Render from replacing the text the user is typing.
    monitor_.SetEditing(field, true);
}

bool frmTargetBoard::txtSetup_Validate(int field)
{
    // The range, and a whole number: the link would send "5.5" as 55.
    if (R::SetupValue(field, txtSetup_[field]->Text()))
        return true;
    const R::SetupField& rule = R::kSetup[field];
    // The refusal box gives the rule's minimum and maximum, and the value is not accepted.
    ctx_.boxes.Show(R::RefusalTitle(field), NumericSetupField::RangeMessage(rule.minimum, rule.maximum),
                    BoxIcon::Information, BoxButtons::Ok);
    return false;
}

void frmTargetBoard::txtSetup_Accepted(int field)
{
    // A step or the second Esc has ended the edit already; nothing is left to write.
    if (!monitor_.State().mEditing[field])
        return;
    NumericSetupField* f = txtSetup_[field];
    // The text goes to the monitor even when it is not a valid value or was not edited. Only a
    // valid, edited value is written, inside a HandlerScope.
    monitor_.SetSetupText(field, f->Text());
    // Only the user's entry is written: the value the field showed when the focus came, or that
    // Esc put back, would set a clock field back by the time spent in the field.
    const std::optional<int> value = R::SetupValue(field, f->Text());
    if (value && f->Edited()) {
        const HandlerScope scope(*this);
        monitor_.WriteSetup(field, *value);
    }
    // The edit ends whatever happened, so later renders show the board's value again.
    monitor_.SetEditing(field, false);
}

void frmTargetBoard::txtSetup_EscRestored(int field, bool leaving)
{
    // The second Esc leaves the field with its remembered value, which is not written.
    if (leaving)
        monitor_.SetEditing(field, false);
}

void frmTargetBoard::updSetup_Change(int field, int value)
{
    // The step is the edit: written here, once, and not again when the focus leaves the field.
    monitor_.SetEditing(field, false);
    // The edit flag is cleared before the focus moves, because leaving the field fires Accepted,
    // and that handler must find the edit already over.
    monitor_.SetSetupText(field, txtSetup_[field]->Text());
    cmdDefault_->setFocus(Qt::OtherFocusReason);
    // The scope is taken after the focus change, so the poll is held only for the write.
    const HandlerScope scope(*this);
    monitor_.WriteSetup(field, value);
}

void frmTargetBoard::Render()
{
    // Set-up field text is replaced only when the field is not being edited and its text differs
    // from the view. The step buttons follow the view's enabled state for each field.
    const TargetBoardView& v = monitor_.View();
    for (size_t i = 0; i < lblTargetBoard_.size(); ++i)
        Apply(lblTargetBoard_[i], v.lblTargetBoard[i]);
    for (int i : {0, 1, 3, 4, 5})
        Apply(txtTargetBoard_[i], v.txtTargetBoard[i]);
    for (size_t i = 0; i < lblRevIdentInPLC_.size(); ++i)
        Apply(lblRevIdentInPLC_[i], v.lblRevIdentInPLC[i]);
    for (size_t i = 0; i < lblRevIdentOnDisk_.size(); ++i)
        Apply(lblRevIdentOnDisk_[i], v.lblRevIdentOnDisk[i]);
    for (int i = 0; i < R::kSetupFields; ++i) {
        Apply(lblSetupDesc_[i], v.lblSetupDesc[i]);
        NumericSetupField* f = txtSetup_[i];
        f->setHidden(!v.txtSetup[i].visible);
        f->setEnabled(v.txtSetup[i].enabled);
        f->UpButton()->setEnabled(v.updSetup[i].enabled);
        f->DownButton()->setEnabled(v.updSetup[i].enabled);
        if (!monitor_.State().mEditing[i] && f->Text() != v.txtSetup[i].text)
            f->SetText(v.txtSetup[i].text);
    }
    Apply(lblTargetBoardTime_, v.lblTargetBoardTime);
    Apply(lblTargetBoardDate_, v.lblTargetBoardDate);
    Apply(cmdSetToCurrTime_, v.cmdSetToCurrTime);
    Apply(cmdSetToCurrDate_, v.cmdSetToCurrDate);
    Apply(cmdGoOnline_, v.cmdGoOnline);
    Apply(cmdResetFaults_, v.cmdResetFaults);
    lblCurrTime_->setText(v.lblCurrTime);
    lblCurrDate_->setText(v.lblCurrDate);
    // The view's comment uses "\r\n" line breaks; a copy is taken because the view is const, and
    // its breaks become "\n" for the label.
    QString comment = v.lblNetworkAddComment;
    lblNetworkAddComment_->setText(comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
