/*
 * Samples one value from a target board and shows the samples as a grid, a counter and a graph,
 * inside an MDI frame of its own when the main window offers an MDI area. The constructor builds
 * and wires the controls, then hands the polling loop its step, its read gate and the shared
 * polling nest. ShowTrending loads the form on first use, and activation starts the loop. Each
 * loop pass (change of state) or timer tick (time interval) may yield a sample. AddSample puts it
 * in the grid and asks for a frame, and ShowFrame shows the counter and, with Graph Live checked,
 * the trace. Trend data files are read into the grid and set the board and address back; saving
 * writes the address, the board index and the cells.
 */
#include "monitor/frmtrending.h"

#include "link/boardtable.h"
#include "monitor/screensurface.h"
#include "monitor/trenddatafile.h"
#include "platform/defaultbutton.h"
#include "platform/errorbox.h"
#include "platform/filedialogs.h"
#include "platform/gridadapter.h"
#include "platform/numericsetupfield.h"
#include "platform/numerictext.h"
#include "platform/twips.h"
#include "shell/appcontext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Written into the shared context's gActiveChild at every activation.
constexpr int kActiveChild = 3;
// Twips.
constexpr int kGraphLeft = 120;    // the graph area's left edge; also the margin around the controls
constexpr int kGraphBottom = 600;  // from the graph area's bottom to the window's
constexpr int kGridWidth = 3600;
constexpr int kGridHeight = 2700;
// The main window's print action, made visible while this window is active and hidden again on
// deactivation or unload.
const QString kPrintItem = QStringLiteral("mnuFilePrintTrendData");
// The main window's popup menu, opened at the cursor on a right-button release over the grid or
// the graph.
const QString kPopup = QStringLiteral("mnuTrendingPopup");

// The sample grid's row numbers. Their width is fixed, so the header's size hint is its own size:
// a row put in at the top (every sample) need not measure the numbers of a couple of hundred rows.
class RowHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    // The height is one default section, whatever the number of rows.
    QSize sizeHint() const override { return QSize(width(), defaultSectionSize()); }
};

// A focus loss counts unless the focus went to a popup (such as the combo box's own list) or
// another window became active. Switching applications therefore does not enter an address or
// scroll the grid back to its newest row.
bool LeavesForGood(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace

// samples_ works on grid_ and the clock, and sampler_ on the comm link and the poll. BuildControls
// must come before WireControls, because wiring needs every control and the adapter that
// BuildControls makes last.
frmTrending::frmTrending(AppContext& context, QWidget* parent)
    : DockedChild(parent), ctx_(context), samples_(grid_, context.clock), sampler_(context.gRSComm, context.poll)
{
    setObjectName(QStringLiteral("frmTrending"));
    setWindowTitle(kCaption);
    BuildControls();
    WireControls();
    // Smaller than its controls and the graph's first size, the window scrolls.
    HoldControls(this, QSize(Twips::ToPixelsX(kGraphLeft), Twips::ToPixelsY(kGraphBottom)));

    loop_.SetStep([this] { return RunTrendingPass(); });
    // The board is left alone while another operation has the link or board work holds the poll.
    loop_.SetMayRead([this] { return sampler_.BoardFree(); });
    // The nest is shared with other polling windows through the context.
    loop_.SetNest(&ctx_.pollingNest);
    loop_.SetWindow(this);
    connect(&tmrTrending_, &QTimer::timeout, this, &frmTrending::tmrTrending_Timer);

    // With no main window or MDI area, sub_ stays null. The window then shows itself, and
    // ShowTrending activates it directly instead of waiting for subWindowActivated.
    QMdiArea* area = ctx_.mainWindow ? ctx_.mainWindow->MdiArea() : nullptr;
    if (area) {
        // A frame of our own: closing it hides the window, which lives for the run.
        sub_ = new QMdiSubWindow;
        sub_->setWidget(Scroller());
        sub_->setWindowTitle(kCaption);
        area->addSubWindow(sub_);
        sub_->hide();
        connect(area, &QMdiArea::subWindowActivated, this, &frmTrending::SubWindowActivated);
    }
}

frmTrending::~frmTrending()
{
    // The loop and the timer stop first, so no pass or tick can reach AddSample, which uses the
    // adapter, after the adapter is deleted.
    loop_.Stop();
    tmrTrending_.stop();
    // The adapter lets go of the grid model, which goes before the widgets do.
    delete adapter_;
    adapter_ = nullptr;
}

void frmTrending::BuildControls()
{
    // One margin of kGraphLeft twips sets the spacing between the controls, the graph's left edge
    // and the gaps above and below the controls row.
    const int margin = Twips::ToPixelsX(kGraphLeft);

    // Options: what is sampled and how.
    fraOptions_ = new QGroupBox(QStringLiteral("Options"), this);
    lblTargetBoard_ = new QLabel(QStringLiteral("&Target Board:"), fraOptions_);
    cboTargetBoard_ = new QComboBox(fraOptions_);
    // Typed text is never added to the list by Qt itself. The address box gains entries only when
    // cboAddress_KeyPress accepts an address.
    cboTargetBoard_->setEditable(true);
    cboTargetBoard_->setInsertPolicy(QComboBox::NoInsert);
    lblTargetBoard_->setBuddy(cboTargetBoard_);
    lblAddress_ = new QLabel(QStringLiteral("Address:"), fraOptions_);
    cboAddress_ = new QComboBox(fraOptions_);
    cboAddress_->setEditable(true);
    cboAddress_->setInsertPolicy(QComboBox::NoInsert);
    // No completion from earlier addresses, so the typed text reaches the sampler as it stands.
    cboAddress_->setCompleter(nullptr);
    optOptions_[0] = new QRadioButton(QStringLiteral("Change of State"), fraOptions_);
    optOptions_[1] = new QRadioButton(QStringLiteral("Time Interval"), fraOptions_);
    cboOptions_ = new QComboBox(fraOptions_);
    chkAcquire_ = new QCheckBox(QStringLiteral("&Acquire Samples"), fraOptions_);
    auto* options = new QGridLayout(fraOptions_);
    options->addWidget(lblTargetBoard_, 0, 0);
    options->addWidget(cboTargetBoard_, 0, 1);
    options->addWidget(lblAddress_, 1, 0);
    options->addWidget(cboAddress_, 1, 1);
    options->addWidget(optOptions_[0], 2, 0, 1, 2);
    options->addWidget(optOptions_[1], 3, 0);
    options->addWidget(cboOptions_, 3, 1);
    options->addWidget(chkAcquire_, 4, 0, 1, 2);
    // All three boxes keep a width of at least ten characters, whatever their items.
    for (QComboBox* box : {cboTargetBoard_, cboAddress_, cboOptions_}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(10);
    }
    options->setRowStretch(5, 1);
    options->setColumnStretch(1, 1);

    // Trend Data: the samples and the counter.
    fraTrendData_ = new QGroupBox(QStringLiteral("Trend Data"), this);
    table_ = new QTableWidget(fraTrendData_);
    table_->setVerticalHeader(new RowHeader(Qt::Vertical, table_));
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setFixedSize(Twips::ToPixelsX(kGridWidth), Twips::ToPixelsY(kGridHeight));
    cmdClear_ = new QPushButton(QStringLiteral("&Clear Samples"), fraTrendData_);
    cmdReset_ = new QPushButton(QStringLiteral("&Reset Counter"), fraTrendData_);
    lblDescription_[0] = new QLabel(QStringLiteral("Counter:"), fraTrendData_);
    lblSamples_ = new QLabel(QStringLiteral("0"), fraTrendData_);
    lblSamples_->setFrameShape(QFrame::Panel);
    lblSamples_->setFrameShadow(QFrame::Sunken);
    lblSamples_->setAlignment(Qt::AlignCenter);
    // The counter changes at every frame while sampling: it paints its own background, so the
    // frame around it is not painted again with it, and its size is fixed (as wide as the
    // buttons and the largest count), so its group is not laid out again with it.
    lblSamples_->setAutoFillBackground(true);
    // The largest count is set only to measure the label, then replaced by "0". The fixed width is
    // then enough for any count up to TrendSampler's kMaxCount.
    lblSamples_->setText(TrendSamples::CountText(TrendSamples::kMaxCount));
    lblSamples_->setFixedSize(
        std::max({lblSamples_->sizeHint().width(), cmdClear_->sizeHint().width(), cmdReset_->sizeHint().width()}),
        lblSamples_->sizeHint().height());
    lblSamples_->setText(QStringLiteral("0"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdClear_);
    buttons->addWidget(cmdReset_);
    buttons->addSpacing(margin);
    buttons->addWidget(lblDescription_[0]);
    buttons->addWidget(lblSamples_);
    buttons->addStretch();
    auto* trend = new QHBoxLayout(fraTrendData_);
    trend->addWidget(table_);
    trend->addLayout(buttons);

    // Graphing: redraw, live plotting and how far back the graph reaches.
    fraGraphing_ = new QGroupBox(QStringLiteral("Graphing"), this);
    cmdGraphData_ = new QPushButton(QStringLiteral("&Graph Data"), fraGraphing_);
    chkLiveData_ = new QCheckBox(QStringLiteral("Graph &Live:"), fraGraphing_);
    chkLiveData_->setLayoutDirection(Qt::RightToLeft);  // the caption before the box
    lblDescription_[1] = new QLabel(QStringLiteral("Samples:"), fraGraphing_);
    txtSamples_ = new NumericSetupField(fraGraphing_);
    auto* graphing = new QGridLayout(fraGraphing_);
    graphing->addWidget(cmdGraphData_, 0, 0, 1, 2);
    graphing->addWidget(chkLiveData_, 1, 0, 1, 2, Qt::AlignLeft);
    graphing->addWidget(lblDescription_[1], 2, 0);
    graphing->addWidget(txtSamples_, 2, 1);
    graphing->setRowStretch(3, 1);

    // Takes the focus when an entry is done.
    cmdDefault_ = new DefaultButton(this);
    // Covers every button made so far, cmdDefault_ included.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The three groups are moved into one row widget that sits one margin from the left and from
    // the top; its size is its layout's hint.
    controls_ = new QWidget(this);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    fraOptions_->setParent(controls_);
    fraTrendData_->setParent(controls_);
    fraGraphing_->setParent(controls_);
    row->addWidget(fraOptions_);
    row->addWidget(fraTrendData_);
    row->addWidget(fraGraphing_);
    row->addStretch();
    controls_->move(margin, Twips::ToPixelsY(kGraphLeft));
    controls_->resize(controls_->sizeHint());

    picGraph_ = new ScreenSurface(this);
    // The graph starts one margin below the controls row. Its first size of 9000 by 3000 twips
    // holds until Form_Resize fits it to the window.
    picGraph_->move(margin, controls_->geometry().bottom() + 1 + Twips::ToPixelsY(kGraphLeft));
    picGraph_->resize(Twips::ToPixelsX(9000), Twips::ToPixelsY(3000));
    cmdDefault_->move(0, 0);

    // Made after table_ exists; WireControls then gives it its key and mouse handlers.
    adapter_ = new GridAdapter(grid_, table_);
}

void frmTrending::WireControls()
{
    // currentIndexChanged also fires when the index is set by code, which is why ResetControls
    // blocks this box. The address box uses activated, which only a pick from its list emits.
    connect(cboTargetBoard_, &QComboBox::currentIndexChanged, this, [this](int) { cboTargetBoard_Click(); });
    connect(cboAddress_, &QComboBox::activated, this, [this](int) { cboAddress_Click(); });
    // The box has the focus and hands keys to its text field directly, past any filter there.
    cboAddress_->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        // Both buttons emit toggled on a switch; only the one turned on calls the handler, so each
        // change runs it once.
        connect(optOptions_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optOptions_Click(i);
        });
    }
    connect(cboOptions_, &QComboBox::currentIndexChanged, this, [this](int) { cboOptions_Click(); });
    // toggled keeps sampler_.acquire in step with the box, including when code sets it
    // (ResetControls, OpenTrendData). clicked comes only from the user and just moves the focus.
    connect(chkAcquire_, &QCheckBox::toggled, this, [this](bool on) { sampler_.acquire = on; });
    connect(chkAcquire_, &QCheckBox::clicked, this, [this] { chkAcquire_Click(); });
    connect(cmdClear_, &QPushButton::clicked, this, &frmTrending::cmdClear_Click);
    connect(cmdReset_, &QPushButton::clicked, this, &frmTrending::cmdReset_Click);
    connect(cmdGraphData_, &QPushButton::clicked, this, &frmTrending::cmdGraphData_Click);
    connect(chkLiveData_, &QCheckBox::clicked, this, &frmTrending::chkLiveData_Click);

    // Values outside kMinSamples..kMaxSamples are refused under kSamplesTitle. Enter and Escape
    // both hand the focus to cmdDefault_.
    txtSamples_->SetBoxes(&ctx_.boxes);
    txtSamples_->SetRange(kMinSamples, kMaxSamples);
    txtSamples_->SetRefusalTitle(kSamplesTitle);
    txtSamples_->SetEnterTarget(cmdDefault_);
    txtSamples_->SetEscapeTarget(cmdDefault_);
    connect(txtSamples_, &NumericSetupField::Entered, this, [this] { txtSamples_Entered(); });
    connect(txtSamples_, &NumericSetupField::Accepted, this, [this] { txtSamples_Accepted(); });
    connect(txtSamples_, &NumericSetupField::Refused, this, [this] { txtSamples_Refused(); });
    connect(txtSamples_, &NumericSetupField::EscRestored, this, [this](bool) { txtSamples_EscRestored(); });
    connect(txtSamples_, &NumericSetupField::Stepped, this, [this](int value) { updSamples_Change(value); });

    // Ctrl+C replaces the clipboard with the grid's clip text and consumes the key. Any other key
    // returns false and goes on to the grid.
    adapter_->KeyDown = [this](int key, Qt::KeyboardModifiers modifiers) {
        if (key != Qt::Key_C || !(modifiers & Qt::ControlModifier))
            return false;
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(TrendClipText());
        return true;
    };
    adapter_->MouseUp = [this](Qt::MouseButton button) { fgTrend_MouseUp(button); };
    table_->installEventFilter(this);
    // After the adapter has told the grid what the view shows.
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fgTrend_Scroll(); });
    picGraph_->installEventFilter(this);
}

// ---- Opening and closing ------------------------------------------------------------------

void frmTrending::ShowTrending()
{
    // The form loads on the first show and again after Form_Unload has cleared loaded_.
    if (!loaded_)
        Form_Load();
    show();
    if (!sub_) {
        Form_Activate();
        return;
    }
    sub_->show();
    QMdiArea* area = sub_->mdiArea();
    area->setActiveSubWindow(sub_);
    // The area may still count the window as its active one from before it was closed.
    if (area->currentSubWindow() == sub_ && !activated_)
        SubWindowActivated(sub_);
}

void frmTrending::SubWindowActivated(QMdiSubWindow* window)
{
    if (!loaded_)
        return;
    // activated_ keeps Form_Activate and Form_Deactivate paired, so repeated activation signals
    // for the same frame run neither twice.
    if (window == sub_ && !activated_) {
        activated_ = true;
        Form_Activate();
    } else if (window != sub_ && activated_) {
        activated_ = false;
        Form_Deactivate();
    }
}

bool frmTrending::IsShown() const
{
    // With a frame, the frame's visibility decides, because closing the frame hides it rather than
    // this widget.
    return loaded_ && (sub_ ? sub_->isVisible() : isVisible());
}

void frmTrending::ResetControls()
{
    // The blockers keep clearing and refilling from running the board and interval handlers on
    // empty boxes.
    const QSignalBlocker boards(cboTargetBoard_);
    const QSignalBlocker intervals(cboOptions_);
    cboTargetBoard_->clear();
    cboOptions_->clear();
    cboAddress_->clear();
    cboAddress_->setEditText(QStringLiteral("(none)"));
    optOptions_[0]->setChecked(true);
    // setChecked on a button that is already checked emits no toggled, so the sampler's mode is
    // set here directly.
    sampler_.SetMode(TrendSampler::ChangeOfState);
    cboOptions_->setEnabled(false);
    chkAcquire_->setChecked(false);
    chkLiveData_->setChecked(false);
    lblSamples_->setText(QStringLiteral("0"));
}

void frmTrending::Form_Load()
{
    // Set first, because SubWindowActivated ignores activations while the form is not loaded.
    loaded_ = true;
    ResetControls();
    sampler_.ClearHistory();
    Form_Resize();
    // mFormActive is still false during a first load, so the clear does not reset the counter;
    // ResetControls has already shown "0".
    cmdClear_Click();
    mGraphSamples = kMaxSamples;
    txtSamples_->SetValue(mGraphSamples);
    for (const BoardTable::MonitorBoard& board : BoardTable::MonitorBoards())
        cboTargetBoard_->addItem(board.text);
    // setCurrentIndex(0) emits nothing when the index is already 0, so the handler is also called
    // directly. The same holds for the interval box below.
    cboTargetBoard_->setCurrentIndex(0);
    cboTargetBoard_Click();
    for (const TrendSampler::Interval& interval : TrendSampler::Intervals())
        cboOptions_->addItem(interval.text);
    cboOptions_->setCurrentIndex(0);
    cboOptions_Click();
    // Resized again after the boxes are filled, since their contents can change the controls; the
    // final click draws the empty graph's frame.
    Form_Resize();
    cmdGraphData_Click();
}

void frmTrending::Form_Activate()
{
    if (ctx_.mainWindow) {
        if (QAction* item = ctx_.mainWindow->Action(kPrintItem))
            item->setVisible(true);
    }
    // Each activation also refits the frame and the graph and takes the focus for cmdDefault_.
    ctx_.gActiveChild = kActiveChild;
    Form_Resize();
    mFormActive = true;
    FocusDefault();
    // Each activation draws the trace once on the loop's next pass; a running loop goes on and
    // reads from now on, also when another polling window's loop read meanwhile.
    firstPass_ = true;
    loop_.Start();
}

void frmTrending::Form_Deactivate()
{
    if (ctx_.mainWindow) {
        if (QAction* item = ctx_.mainWindow->Action(kPrintItem))
            item->setVisible(false);
    }
}

void frmTrending::Form_Unload()
{
    // Clearing loaded_ and activated_ makes the next ShowTrending load the form afresh and lets
    // the next activation run Form_Activate.
    Form_Deactivate();
    mFormActive = false;
    loop_.Stop();
    tmrTrending_.stop();
    loaded_ = false;
    activated_ = false;
}

void frmTrending::Form_Resize()
{
    // resizing_ stops re-entry, since setting the frame's geometry can resize this widget and call
    // back here.
    if (resizing_)
        return;
    resizing_ = true;
    QSize outer = size();
    // A normal frame is docked to the right of the browser edge, at the client area's full height.
    // Its width is kept when the client is not wider than that edge.
    if (sub_ && sub_->mdiArea() && !sub_->isMinimized() && !sub_->isMaximized()) {
        const QWidget* client = sub_->mdiArea()->viewport();
        const int left = ctx_.routes ? ctx_.routes->BrowserRightEdge() : 0;
        const int width = client->width() - left;
        sub_->setGeometry(left, 0, width > 0 ? width : sub_->width(), client->height());
        outer = FrameSize();
    }
    const int graphLeft = Twips::FromPixelsX(picGraph_->x());
    const int graphTop = Twips::FromPixelsY(picGraph_->y());
    // Worked through: with the window 10000 twips wide and the graph at x = 120, the width is
    // 10000 − 360 = 9640 twips. A height or width of zero or less leaves that side of the graph as
    // it was.
    const int height = Twips::FromPixelsY(outer.height()) - graphTop - kGraphBottom;
    const int width = Twips::FromPixelsX(outer.width()) - 3 * graphLeft;
    if (height > 0)
        picGraph_->resize(picGraph_->width(), Twips::ToPixelsY(height));
    if (width > 0)
        picGraph_->resize(Twips::ToPixelsX(width), picGraph_->height());
    // The next loop pass redraws the graph frame at the new size.
    mResized = true;
    resizing_ = false;
}

void frmTrending::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    FocusDefault();
}

void frmTrending::FocusDefault()
{
    cmdDefault_->setFocus(Qt::OtherFocusReason);
}

// ---- The polling loop and the timer --------------------------------------------------------

PollingLoop::Next frmTrending::RunTrendingPass()
{
    // Once the form is no longer active, the loop stops itself instead of reading.
    if (!mFormActive) {
        loop_.Stop();
        return PollingLoop::Next::Wait;
    }
    if (mResized) {
        mResized = false;
        cmdGraphData_Click();
    }
    if (firstPass_) {
        firstPass_ = false;
        GraphTrendData();
    }
    const TrendSampler::Pass pass = sampler_.LoopPass();
    if (pass.sample)
        AddSample(*pass.sample);
    // Now asks for another pass at once after a read; Wait leaves the loop to its own pacing.
    return pass.read ? PollingLoop::Next::Now : PollingLoop::Next::Wait;
}

void frmTrending::tmrTrending_Timer()
{
    if (const std::optional<QString> value = sampler_.TimerTick())
        AddSample(*value);
}

void frmTrending::SetSampleInterval()
{
    // A period of zero or less stops the timer, so only the loop can yield samples then.
    const int ms = sampler_.TimerMs();
    if (ms > 0)
        tmrTrending_.start(ms);
    else
        tmrTrending_.stop();
}

void frmTrending::AddSample(const QString& value)
{
    // Samples may come faster than the screen shows them: the grid, the counter and the live
    // graph show them at its next frame.
    adapter_->ChangeAtNextFrame([&] { samples_.AddTrendSample(value); });
    frame_.Request();
}

void frmTrending::ShowFrame()
{
    lblSamples_->setText(samples_.CounterText());
    if (chkLiveData_->isChecked())
        GraphTrendData();
}

// ---- Board and address -------------------------------------------------------------------

void frmTrending::cboTargetBoard_Click()
{
    // The board code is looked up from the list position. The focus moves only while the form is
    // active, so loading does not take the focus.
    sampler_.mBoardType = TrendSampler::BoardCode(cboTargetBoard_->currentIndex());
    if (mFormActive)
        FocusDefault();
}

QString frmTrending::AddressText() const
{
    return cboAddress_->currentText();
}

void frmTrending::SelectTopAddress()
{
    // With an empty list the typed text stays. Otherwise the box shows the address accepted last
    // again, which is always item 0.
    if (cboAddress_->count() == 0)
        return;
    const QSignalBlocker block(cboAddress_);
    cboAddress_->setCurrentIndex(0);
    cboAddress_->setEditText(cboAddress_->itemText(0));
}

void frmTrending::cboAddress_KeyPress(int KeyAscii)
{
    // 13 is Enter and 27 is Escape, as sent by eventFilter and OpenTrendData.
    if (KeyAscii == 13) {
        // entering_ stops re-entry. Moving the focus away during an entry raises a FocusOut, and
        // that calls back here through cboAddress_LostFocus.
        if (entering_)
            return;
        entering_ = true;
        QString text = cboAddress_->currentText();
        // Enter may rewrite text, and the box shows the rewritten text whether or not it was
        // accepted.
        const bool accepted = sampler_.Enter(text);
        cboAddress_->setEditText(text);
        if (accepted) {
            const QSignalBlocker block(cboAddress_);
            // Each accepted address is inserted at the top, even when an equal entry is already
            // further down the list.
            cboAddress_->insertItem(0, text);
            cboAddress_->setCurrentIndex(0);
            cboAddress_->setEditText(text);
            FocusDefault();
        } else {
            SelectTopAddress();
        }
        entering_ = false;
    } else if (KeyAscii == 27) {
        SelectTopAddress();
        FocusDefault();
    }
}

// Runs only for focus losses that LeavesForGood lets through, and then enters the typed text as
// Enter would.
void frmTrending::cboAddress_LostFocus()
{
    // The address accepted last, still in the box, is not entered again.
    const QString text = TrendSampler::Normalized(cboAddress_->currentText());
    if (cboAddress_->count() > 0 && text == cboAddress_->itemText(0))
        return;
    cboAddress_KeyPress(13);
}

void frmTrending::cboAddress_Click()
{
    // A refused pick puts the address accepted last back in the box.
    if (sampler_.Pick(cboAddress_->currentText()))
        FocusDefault();
    else
        SelectTopAddress();
}

// ---- Sampling mode -----------------------------------------------------------------------

void frmTrending::optOptions_Click(int Index)
{
    // The interval list is enabled only in time-interval mode. SetSampleInterval then starts or
    // stops the timer for the new mode.
    if (Index == TrendSampler::ChangeOfState) {
        sampler_.SetMode(TrendSampler::ChangeOfState);
        cboOptions_->setEnabled(false);
        SetSampleInterval();
    } else {
        sampler_.SetMode(TrendSampler::TimeInterval);
        cboOptions_->setEnabled(true);
        SetSampleInterval();
    }
}

void frmTrending::cboOptions_Click()
{
    // The interval is chosen by its list position.
    sampler_.SetInterval(cboOptions_->currentIndex());
    SetSampleInterval();
    if (mFormActive)
        FocusDefault();
}

void frmTrending::chkAcquire_Click()
{
    if (mFormActive)
        FocusDefault();
}

// ---- Samples and counter -----------------------------------------------------------------

int frmTrending::GridWidthTwips() const
{
    return Twips::FromPixelsX(table_->width());
}

// The counter is reset only while the form is active. During Form_Load and a file open with the
// form inactive, the counter is left alone.
void frmTrending::cmdClear_Click()
{
    samples_.Clear(GridWidthTwips());
    table_->viewport()->update();
    if (mFormActive)
        cmdReset_Click();
}

void frmTrending::cmdReset_Click()
{
    samples_.ResetCounter();
    lblSamples_->setText(QStringLiteral("0"));
    FocusDefault();
}

void frmTrending::fgTrend_Scroll()
{
    // Runs on every vertical scroll, after the adapter has updated the grid's view.
    samples_.NumberVisibleRows();
}

void frmTrending::fgTrend_MouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        PopupMenu();
}

void frmTrending::fgTrend_LostFocus()
{
    // Leaving the grid for good brings its newest sample back into view.
    samples_.ShowNewest();
}

void frmTrending::picGraph_MouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        PopupMenu();
}

void frmTrending::PopupMenu()
{
    QMenu* menu = ctx_.mainWindow ? ctx_.mainWindow->Menu(kPopup) : nullptr;
    if (menu)
        menu->popup(QCursor::pos());
}

QString frmTrending::TrendClipText() const
{
    // The text that the Ctrl+C handler puts on the clipboard.
    return grid_.Clip(QStringLiteral("\r"));
}

// ---- The graph ---------------------------------------------------------------------------

void frmTrending::GraphTrendData()
{
    // A value out of range is cut to the nearest bound, so a count above kMaxSamples plots
    // kMaxSamples samples. The trace is plotted over the frame as it stands.
    const int n = qBound(kMinSamples, mGraphSamples, kMaxSamples);
    graph_.PlotGraphData(samples_.GraphValues(n), modGraph::kLightBlue);
}

void frmTrending::Redraw()
{
    // The frame first, so the trace is drawn on a fresh frame.
    graph_.DrawGraphFrame(*picGraph_);
    GraphTrendData();
}

void frmTrending::cmdGraphData_Click()
{
    Redraw();
    if (mFormActive)
        FocusDefault();
}

void frmTrending::chkLiveData_Click()
{
    // In this file sFrameDrawn is only ever set, so this handler draws the frame at most once.
    if (chkLiveData_->isChecked() && !sFrameDrawn) {
        graph_.DrawGraphFrame(*picGraph_);
        sFrameDrawn = true;
    }
}

frmTrendingPrint::GraphSource frmTrending::GraphSource()
{
    // The QPointer lets the printer's source outlive this window; after the window is destroyed it
    // returns an empty list.
    QPointer<frmTrending> self(this);
    return [self](int samples) { return self ? self->samples_.GraphValues(samples) : QList<qint32>{}; };
}

void frmTrending::txtSamples_Entered()
{
    // The value to go back to when the entry is refused or escaped.
    mOrigSamples = mGraphSamples;
}

void frmTrending::txtSamples_Accepted()
{
    // The leading number is rounded to the nearest integer: "250.6" gives 251.
    mGraphSamples = static_cast<int>(std::nearbyint(NumericText::LeadingNumber(txtSamples_->Text())));
    cmdGraphData_Click();
}

void frmTrending::txtSamples_Refused()
{
    // A refused value also redraws the graph with the restored count. An escape only restores the
    // count.
    mGraphSamples = static_cast<int>(mOrigSamples);
    Redraw();
}

void frmTrending::txtSamples_EscRestored()
{
    mGraphSamples = static_cast<int>(mOrigSamples);
}

void frmTrending::updSamples_Change(int value)
{
    // Each step of the spin buttons redraws the graph at once.
    mGraphSamples = value;
    cmdGraphData_Click();
}

// ---- Trend data files --------------------------------------------------------------------

void frmTrending::OpenTrendData()
{
    if (!ctx_.fileDialogs)
        return;
    const QString path = ctx_.fileDialogs->Open(
        {.title = QStringLiteral("Open"), .filter = TrendDataFile::kFilter, .fileName = mTrendFile});
    if (path.isEmpty())
        return;
    // Lets the screen repaint after the dialog closes, before the file is read.
    QCoreApplication::processEvents();
    mTrendFile = path;
    // Unchecking also clears sampler_.acquire through toggled, so new samples cannot mix with the
    // loaded rows.
    if (chkAcquire_->isChecked())
        chkAcquire_->setChecked(false);

    const TrendDataFile::Contents contents = TrendDataFile::Read(path);
    // An empty file changes nothing in the grid or the boxes.
    if (contents.status == TrendDataFile::Status::Empty)
        return;
    // The rows read are loaded even when the status is Failed, so a partly read file stays in the
    // grid under the error box.
    if (contents.opened) {
        cmdClear_Click();
        // Rows without the view, which is shown again once, however long the file.
        grid_.SetObserver(nullptr);
        for (int i = 0; i < contents.rows.size(); ++i)
            samples_.LoadRow(i + 1, contents.rows[i].first, contents.rows[i].second);
        grid_.SetObserver(adapter_);
        adapter_->Reset();
        if (!contents.rows.isEmpty())
            lblSamples_->setText(samples_.CounterText());
    }
    if (contents.status == TrendDataFile::Status::Failed) {
        ErrorBox::Show(ctx_.boxes, kOpenTitle, contents.error.errorNumber, contents.error.description,
                       BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    QCoreApplication::processEvents();
    // The board index is checked before it is used as a list position for the board box.
    const FileResult index = TrendDataFile::CheckBoardIndex(contents.boardIndex);
    if (!index.ok) {
        ErrorBox::Show(ctx_.boxes, kOpenTitle, index.errorNumber, index.On(path).description, BoxIcon::Information,
                       BoxButtons::Ok);
        return;
    }
    cboTargetBoard_->setCurrentIndex(contents.boardIndex);
    cboTargetBoard_Click();
    cboAddress_->setEditText(contents.address);
    // The address is entered as if typed, so the sampler can still refuse it and put the address
    // accepted last back.
    cboAddress_KeyPress(13);
}

void frmTrending::SaveTendData()
{
    if (!ctx_.fileDialogs)
        return;
    const QString path = ctx_.fileDialogs->Save({.title = QStringLiteral("Save As"),
                                                 .filter = TrendDataFile::kFilter,
                                                 .fileName = mTrendFile,
                                                 .defaultSuffix = TrendDataFile::kExtension,
                                                 .confirmOverwrite = true});
    if (path.isEmpty())
        return;
    mTrendFile = path;
    // The address written is the box's current text, accepted or not. mTrendFile already holds the
    // new path even when the write fails.
    const FileResult written =
        TrendDataFile::Write(path, AddressText(), cboTargetBoard_->currentIndex(), samples_.Cells());
    if (!written.ok)
        ErrorBox::Show(ctx_.boxes, kSaveTitle, written.errorNumber, written.description, BoxIcon::Information,
                       BoxButtons::Ok);
}

// ---- Events --------------------------------------------------------------------------------

bool frmTrending::eventFilter(QObject* watched, QEvent* event)
{
    // Return, Enter and Escape in the address box are consumed here; every other key goes on to
    // the box.
    if (watched == cboAddress_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cboAddress_KeyPress(13);
                return true;
            }
            if (key == Qt::Key_Escape) {
                cboAddress_KeyPress(27);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && LeavesForGood(static_cast<QFocusEvent*>(event)->reason())) {
            cboAddress_LostFocus();
        }
    } else if (watched == table_) {
        // The grid's mouse releases come through the adapter; only its focus loss is handled here.
        if (event->type() == QEvent::FocusOut && LeavesForGood(static_cast<QFocusEvent*>(event)->reason()))
            fgTrend_LostFocus();
    } else if (watched == picGraph_) {
        if (event->type() == QEvent::MouseButtonRelease)
            picGraph_MouseUp(static_cast<QMouseEvent*>(event)->button());
    }
    // Events not consumed above still reach the watched widgets.
    return QWidget::eventFilter(watched, event);
}
