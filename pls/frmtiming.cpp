#include "pls/frmtiming.h"

#include "link/boardtable.h"
#include "link/pollsuspension.h"
#include "link/rscomm.h"
#include "platform/defaultbutton.h"
#include "platform/designflow.h"
#include "platform/gridadapter.h"
#include "platform/numericsetupfield.h"
#include "platform/twips.h"
#include "pls/setpointgrid.h"
#include "shell/appcontext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCommandWidth = 1695;  // the Reset button
constexpr int kCommandHeight = 375;
// Where the window stands before it is docked.
constexpr int kDesignWidth = 11175;
constexpr int kDesignHeight = 9000;
constexpr int kDesignMargin = 120;  // right of and below the controls
constexpr int kLeastGap = 60;       // between controls that the font pushed together

const QString kSetupTitle = QStringLiteral("Set-up");
const QString kResolverTitle = QStringLiteral("Resolver Offset");

// Cells drawn without a focus rectangle.
class NoFocusRectDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

// Disabled with the focus, a control hands it to the next control of the main window, which may
// be another window's (the browser's drive list): `haven`, a control of the window's own that
// stays enabled, takes it first.
template <typename Widget>
void SetEnabled(Widget* widget, bool enabled, QWidget* haven)
{
    if (widget->isEnabled() == enabled)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused && (focused == widget || widget->isAncestorOf(focused)))
        haven->setFocus(Qt::OtherFocusReason);
    widget->setEnabled(enabled);
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setHidden(!shown);
}

bool IsUpDown(const TimingLayout::Control& control)
{
    return control.name == QLatin1String("updPLS_CFG") || control.name == QLatin1String("updTmg");
}

// An up-down's field: its box and the up-down together.
QRect FieldPlace(const TimingLayout::Control& upDown)
{
    const std::optional<TimingLayout::Control> box = TimingLayout::Find(
        upDown.name == QLatin1String("updTmg") ? QStringLiteral("txtTmg") : QStringLiteral("txtPLS_CFG"), upDown.index);
    return box ? box->place.united(upDown.place) : upDown.place;
}

void ApplyBox(NumericSetupField* field, const TimingControls::Box& box, QWidget* haven)
{
    const QSignalBlocker quiet(field->TextBox());
    if (field->Minimum() != box.minimum || field->Maximum() != std::max(box.minimum, box.maximum))
        field->SetRange(box.minimum, box.maximum);
    if (field->Text() != box.text)
        field->SetText(box.text);
    SetEnabled(field, box.enabled, haven);
}

void ApplyOption(QAbstractButton* button, const TimingControls::Option& option, QWidget* haven)
{
    const QSignalBlocker quiet(button);
    if (button->isChecked() != option.checked)
        button->setChecked(option.checked);
    SetEnabled(button, option.enabled, haven);
}

}  // namespace

frmTiming::frmTiming(AppContext& context, QWidget* parent) : DockedChild(parent), ctx_(context), model_(context)
{
    setObjectName(TimingLayout::ObjectName());
    setWindowTitle(TimingLayout::Caption());
    BuildControls();
    WireControls();
    // Smaller than its controls need, the window scrolls.
    HoldControls(content_, QSize(Twips::ToPixelsX(kDesignMargin), Twips::ToPixelsY(kDesignMargin)));

    model_.SetRecallLabel(lblSetpointRecall_);
    // Board work inside a command shows the groups it locked and the recall label while it runs.
    model_.SetShowHook([this] {
        if (!applying_)
            ApplyStates();
    });
    loop_.SetStep([this] { return MonitorStep(); });
    // The board is left to whoever holds it: an operation of the link, or board work that holds
    // the background poll off.
    loop_.SetMayRead([this] { return !ctx_.gRSComm.IsBusy() && !(ctx_.poll && ctx_.poll->PollSuspended()); });
    loop_.SetNest(&ctx_.pollingNest);
    loop_.SetWindow(this);
    loop_.SetResume([this] { model_.ResumePLSMonitor(); });
    loop_.SetHeldStep([this] {
        model_.RunPLSMonitorHeldStep();
        ShowMonitorStep();
    });
    connect(qApp, &QApplication::focusChanged, this, &frmTiming::FocusChanged);

    QMdiArea* mdi = ctx_.mainWindow ? ctx_.mainWindow->MdiArea() : nullptr;
    if (mdi) {
        // Closing it only hides it: the window object lives for the run.
        Dock(mdi, TimingLayout::Caption(), QSize(Twips::ToPixelsX(kDesignWidth), Twips::ToPixelsY(kDesignHeight)));
        mdi_ = mdi;
    } else {
        resize(Twips::ToPixelsX(kDesignWidth), Twips::ToPixelsY(kDesignHeight));
    }
    Apply();
}

frmTiming::~frmTiming()
{
    loop_.Stop();
    // The widgets go after this object's own parts: nothing they or the main window report on
    // the way (focus leaving a box, another child activated) may reach it.
    disconnect(qApp, nullptr, this, nullptr);
    if (mdi_)
        disconnect(mdi_, nullptr, this, nullptr);
    for (NumericSetupField* field : txtPLS_CFG_)
        field->SetCheckHook([](NumericSetupField&) { return true; });
    for (NumericSetupField* field : txtTmg_)
        field->SetCheckHook([](NumericSetupField&) { return true; });
    model_.SetShowHook({});
    // The adapter lets go of the grid model, which goes before the widgets do.
    delete adapter_;
    adapter_ = nullptr;
}

// ---- Controls ------------------------------------------------------------------------------

void frmTiming::Place(QWidget* control, const QRect& twips)
{
    QRect place = Twips::ToScreenPixels(twips);
    // A caption in the screen's font may need more room than the design gave it.
    if (auto* button = qobject_cast<QPushButton*>(control))
        place.setWidth(std::max(place.width(), button->sizeHint().width()));
    control->setGeometry(place);
}

NumericSetupField* frmTiming::MakeField(bool cfg, int index, QWidget* parent)
{
    auto* field = new NumericSetupField(parent);
    field->setObjectName((cfg ? QStringLiteral("txtPLS_CFG(%1)") : QStringLiteral("txtTmg(%1)")).arg(index));
    field->SetBoxes(&ctx_.boxes);
    field->SetRefusalTitle(cfg ? kSetupTitle : kResolverTitle);
    // The ranges when the window loads size the boxes; the offset's later range, the scale's,
    // keeps to four digits, which its box holds too.
    const TimingLayout::Range range = cfg ? TimingLayout::CfgRange(index) : TimingLayout::TmgRange(index);
    field->SetRange(range.minimum, range.maximum);
    // The window's logic puts the remembered value back and keeps the focus where it belongs.
    field->SetRestoreOnRefusal(false);
    // A mouse press moves the focus to the button that its release clicks.
    field->SetCheckHook([this](NumericSetupField& left) { return LeaveBox(left.LeaveReason() == Qt::MouseFocusReason); });
    field->TextBox()->installEventFilter(this);
    connect(field->TextBox(), &QLineEdit::textEdited, this, [this, cfg, index](const QString& text) {
        if (cfg)
            model_.SetCfgText(index, text);
        else
            model_.SetTmgText(index, text);
    });
    // The up-down's arrows step the logic's value, which the field then shows.
    for (QToolButton* arrow : {field->UpButton(), field->DownButton()}) {
        disconnect(arrow, &QToolButton::clicked, field, nullptr);
        const int steps = arrow == field->UpButton() ? 1 : -1;
        connect(arrow, &QToolButton::clicked, this, [this, cfg, index, steps] { Step(cfg, index, steps); });
    }
    return field;
}

QWidget* frmTiming::MakeControl(const TimingLayout::Control& control, QWidget* parent)
{
    const QString& name = control.name;
    const auto index = static_cast<std::size_t>(std::max(0, control.index));
    // Only takes the focus away from the entry boxes, so that their edits are checked.
    if (name == QLatin1String("cmdDefault"))
        return cmdDefault_ = new DefaultButton(parent, control.caption);
    const std::pair<QString, QPushButton**> buttons[] = {
        {QStringLiteral("cmdResetPLSConfig"), &cmdResetPLSConfig_},
        {QStringLiteral("cmdSetOffset"), &cmdSetOffset_},
        {QStringLiteral("cmdRecallChan"), &cmdRecallChan_},
        {QStringLiteral("cmdClearChan"), &cmdClearChan_},
        {QStringLiteral("cmdClearAll"), &cmdClearAll_},
        {QStringLiteral("cmdAddSetpoint"), &cmdAddSetpoint_},
        {QStringLiteral("cmdAdjustSetpoint"), &cmdAdjustSetpoint_},
        {QStringLiteral("cmdPulseTrain"), &cmdPulseTrain_},
    };
    for (const auto& [buttonName, member] : buttons) {
        if (name == buttonName) {
            *member = new QPushButton(control.caption, parent);
            (*member)->setAutoDefault(false);
            return *member;
        }
    }
    if (name == QLatin1String("txtPLS_CFG"))
        return txtPLS_CFG_[index] = MakeField(true, control.index, parent);
    if (name == QLatin1String("txtTmg"))
        return txtTmg_[index] = MakeField(false, control.index, parent);
    if (IsUpDown(control)) {
        // The up-down is part of its box's field: the field covers both places.
        NumericSetupField* field = name == QLatin1String("updTmg") ? txtTmg_[index] : txtPLS_CFG_[index];
        field->setGeometry(Twips::ToScreenPixels(FieldPlace(control)));
        return field;
    }
    if (name == QLatin1String("optPlsChan") || name == QLatin1String("optR6PlsChan")) {
        auto* option = new QRadioButton(control.caption, parent);
        // The logic decides which option is chosen, none included.
        option->setAutoExclusive(false);
        (name == QLatin1String("optPlsChan") ? optPlsChan_[index] : optR6PlsChan_[index]) = option;
        return option;
    }
    if (name == QLatin1String("chkR6BWComp"))
        return chkR6BWComp_ = new QCheckBox(control.caption, parent);
    if (name == QLatin1String("chkR6SpdWinEn"))
        return chkR6SpdWinEn_ = new QCheckBox(control.caption, parent);
    if (name == QLatin1String("cboTargetBoard"))
        return cboTargetBoard_ = new QComboBox(parent);
    if (name == QLatin1String("fgPLSChannels"))
        return fgPLSChannels_ = new QTableWidget(parent);

    auto* label = new QLabel(control.caption, parent);
    if (name == QLatin1String("lblPLS_CFG")) {
        label->setWordWrap(true);
        lblPLS_CFG_[index] = label;
    } else if (name == QLatin1String("lblTmg")) {
        lblTmg_[index] = label;
    } else if (name == QLatin1String("lblBWComp")) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        lblBWComp_[index] = label;
    } else if (name == QLatin1String("lblTargetBoard")) {
        lblTargetBoard_ = label;
    } else if (name == QLatin1String("lblSetpointRecall")) {
        lblSetpointRecall_ = label;
    }
    return label;
}

void frmTiming::BuildControls()
{
    // The controls stand at their twips on the area above the status bar.
    content_ = new QWidget(this);
    sbrMachineTiming_ = new QStatusBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_, 1);
    layout->addWidget(sbrMachineTiming_);
    for (int i = 0; i < TimingLayout::kFrames; ++i) {
        const TimingLayout::Frame& frame = TimingLayout::Frames()[static_cast<std::size_t>(i)];
        fraTmg_[static_cast<std::size_t>(i)] = new QGroupBox(frame.caption, content_);
        Place(fraTmg_[static_cast<std::size_t>(i)], frame.place);
    }
    // Each control with the design's place, by frame (the last list: the window's own).
    std::array<QList<Designed>, TimingLayout::kFrames + 1> designed;
    for (const TimingLayout::Control& control : TimingLayout::Controls()) {
        QWidget* parent = content_;
        if (control.frame != TimingLayout::kWindowLevel)
            parent = fraTmg_[static_cast<std::size_t>(control.frame)];
        QList<Designed>& list = designed[static_cast<std::size_t>(
            control.frame == TimingLayout::kWindowLevel ? TimingLayout::kFrames : control.frame)];
        QWidget* widget = MakeControl(control, parent);
        if (IsUpDown(control)) {
            // The up-down is part of its box's field, placed over both.
            list.append({widget, Twips::ToScreenPixels(FieldPlace(control))});
            continue;
        }
        if (!widget->objectName().startsWith(control.name))
            widget->setObjectName(control.index < 0 ? control.name
                                                    : QStringLiteral("%1(%2)").arg(control.name).arg(control.index));
        if (!qobject_cast<NumericSetupField*>(widget)) {
            Place(widget, control.place);
            list.append({widget, Twips::ToScreenPixels(control.place)});
        }
    }
    EvenButtonColumns();
    MakeRoom(designed);
    lblTargetBoard_->setBuddy(cboTargetBoard_);
    // The label above box 16 is "OFF"; its own caption label is never shown.
    lblPLS_CFG_[16]->hide();
    lblSetpointRecall_->hide();

    // The setpoint grid: a header row and the channel column fixed.
    fgPLSChannels_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fgPLSChannels_->setItemDelegate(new NoFocusRectDelegate(fgPLSChannels_));
    ShowGridSelection(false);
    grid_.SetCols(SetpointGrid::kColumns);
    grid_.SetFixedRows(1);
    grid_.SetFixedCols(1);
    adapter_ = new GridAdapter(grid_, fgPLSChannels_, [](int twips) { return Twips::ToPixelsX(twips); });
    QHeaderView* rows = fgPLSChannels_->verticalHeader();
    rows->setDefaultSectionSize(std::max(rows->defaultSectionSize(), Twips::ToPixelsY(TimingLayout::kGridMinRowHeight)));

    sbrMachineTiming_->setSizeGripEnabled(false);
    for (int k = 0; k < TimingLayout::kPanels; ++k) {
        auto* panel = new QLabel(TimingLayout::Panels()[static_cast<std::size_t>(k)].text, sbrMachineTiming_);
        panel->setToolTip(TimingLayout::Panels()[static_cast<std::size_t>(k)].toolTip);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sbrMachineTiming_->addPermanentWidget(panel, 1);
        panels_[static_cast<std::size_t>(k)] = panel;
    }
}

void frmTiming::EvenButtonColumns()
{
    // The buttons one above the other in a frame take the width of the widest, on its left edge.
    for (QGroupBox* frame : fraTmg_) {
        const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        if (buttons.size() < 2)
            continue;
        int left = frame->width();
        int width = 0;
        for (QPushButton* button : buttons) {
            left = std::min(left, button->x());
            width = std::max(width, button->width());
        }
        for (QPushButton* button : buttons)
            button->setGeometry(left, button->y(), width, button->height());
    }
}

void frmTiming::MakeRoom(const std::array<QList<Designed>, TimingLayout::kFrames + 1>& designed)
{
    const int gap = Twips::ToPixelsX(kLeastGap);
    const auto flow = [gap](const QList<Designed>& controls, int designWidth) {
        QList<DesignFlow::Item> items;
        for (const Designed& control : controls)
            items.append({control.design, control.widget->width()});
        const QList<int> lefts = DesignFlow::Lefts(items, gap);
        for (int k = 0; k < controls.size(); ++k)
            controls[k].widget->move(lefts[k], controls[k].widget->y());
        return DesignFlow::Growth(items, lefts, designWidth, gap);
    };
    std::array<int, TimingLayout::kFrames> growth{};
    for (std::size_t i = 0; i < fraTmg_.size(); ++i)
        growth[i] = flow(designed[i], fraTmg_[i]->width());
    // Frames above one another take the widest one's growth.
    QList<Designed> frames;
    for (std::size_t i = 0; i < fraTmg_.size(); ++i) {
        const QRect place = TimingLayout::Frames()[i].place;
        for (std::size_t j = 0; j < fraTmg_.size(); ++j) {
            const QRect other = TimingLayout::Frames()[j].place;
            if (other.left() == place.left() && other.width() == place.width())
                growth[i] = std::max(growth[i], growth[j]);
        }
        fraTmg_[i]->resize(fraTmg_[i]->width() + growth[i], fraTmg_[i]->height());
        // Frame 2 follows the window's height: it stands beside every row.
        QRect design = Twips::ToScreenPixels(place);
        if (i == 2)
            design.setHeight(QWIDGETSIZE_MAX / 2);
        frames.append({fraTmg_[i], design});
    }
    flow(frames + designed[TimingLayout::kFrames], content_->width());
}

void frmTiming::WireControls()
{
    using Click = void (TimingModel::*)();
    const std::pair<QPushButton*, Click> commands[] = {
        {cmdResetPLSConfig_, &TimingModel::cmdResetPLSConfig_Click},
        {cmdSetOffset_, &TimingModel::cmdSetOffset_Click},
        {cmdRecallChan_, &TimingModel::cmdRecallChan_Click},
        {cmdClearChan_, &TimingModel::cmdClearChan_Click},
        {cmdClearAll_, &TimingModel::cmdClearAll_Click},
        {cmdAddSetpoint_, &TimingModel::cmdAddSetpoint_Click},
        {cmdAdjustSetpoint_, &TimingModel::cmdAdjustSetpoint_Click},
        {cmdPulseTrain_, &TimingModel::cmdPulseTrain_Click},
    };
    for (const auto& [button, click] : commands) {
        connect(button, &QPushButton::clicked, this, [this, button = button, click = click] { Command(button, click); });
    }

    // Options and check boxes react to the user only; the logic's own changes come through Apply.
    const auto refused = [this](QWidget* widget) {
        const bool was = lastRefusal_ == widget;
        lastRefusal_ = nullptr;
        if (was)
            Apply();  // the click changed nothing
        return was;
    };
    for (int k = 0; k < 4; ++k) {
        connect(optPlsChan_[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, [this, k, refused] {
            if (!refused(optPlsChan_[static_cast<std::size_t>(k)]))
                model_.optPlsChan_Click(k);
            Apply();
        });
    }
    for (int k = 0; k < 2; ++k) {
        connect(optR6PlsChan_[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, [this, k, refused] {
            if (!refused(optR6PlsChan_[static_cast<std::size_t>(k)]))
                model_.optR6PlsChan_Click(k);
            Apply();
        });
    }
    connect(chkR6BWComp_, &QCheckBox::clicked, this, [this, refused](bool checked) {
        if (!refused(chkR6BWComp_))
            model_.chkR6BWComp_Click(checked);
        Apply();
    });
    connect(chkR6SpdWinEn_, &QCheckBox::clicked, this, [this, refused](bool checked) {
        if (!refused(chkR6SpdWinEn_))
            model_.chkR6SpdWinEn_Click(checked);
        Apply();
    });
    connect(cboTargetBoard_, &QComboBox::activated, this, [this, refused](int entry) {
        if (!refused(cboTargetBoard_))
            model_.cboTargetBoard_Click(entry);
        Apply();
    });

    grid_.EnterCell = [this] {
        if (applying_)
            return;
        if (lastRefusal_ == fgPLSChannels_) {
            // The box kept the focus: the grid's cursor stays where the logic has it.
            applying_ = true;
            grid_.SetCurrent(appliedRow_, appliedCol_);
            applying_ = false;
            return;
        }
        appliedRow_ = grid_.Row();
        appliedCol_ = grid_.Col();
        model_.fgPLSChannels_EnterCell(grid_.Row(), grid_.Col());
        Apply();
    };
    adapter_->Click = [this] {
        if (lastRefusal_ == fgPLSChannels_) {
            lastRefusal_ = nullptr;
            return;
        }
        model_.fgPLSChannels_Click();
        Apply();
    };
    adapter_->KeyPress = [this](int ascii) {
        model_.fgPLSChannels_KeyPress(ascii);
        Apply();
    };
}

// ---- Life cycle ----------------------------------------------------------------------------

bool frmTiming::IsShown() const
{
    return loaded_ && !(sub_ ? sub_->isHidden() : isHidden());
}

void frmTiming::ShowTiming()
{
    if (!loaded_)
        Form_Load();
    model_.SetVisible(true);
    ShowDocked();
}

void frmTiming::Form_Load()
{
    loaded_ = true;
    model_.Form_Load();
    {
        const QSignalBlocker quiet(cboTargetBoard_);
        cboTargetBoard_->clear();
        for (const BoardTable::TimingBoard& board : BoardTable::TimingBoards())
            cboTargetBoard_->addItem(board.text);
        cboTargetBoard_->setCurrentIndex(-1);
    }
    grid_.SetFormatString(TimingLayout::GridFormat());
    const int width = TimingLayout::GridColumnWidth(TimingLayout::Find(QStringLiteral("fgPLSChannels"))->place.width());
    for (int c = 0; c < SetpointGrid::kColumns; ++c)
        grid_.SetColWidth(c, width);
    appliedRow_ = -1;
    appliedCol_ = -1;
    Apply();
}

void frmTiming::Form_Activate()
{
    activated_ = true;
    {
        // With the link on-line the activation reads the board's configuration again.
        const PollSuspension hold(ctx_.poll);
        model_.Form_Activate();
    }
    Apply();
    // The loop reads from now on, also when another polling window's loop read meanwhile.
    loop_.Start();
}

void frmTiming::Form_Deactivate()
{
    // The monitor goes on: only another polling window's activation holds it.
    activated_ = false;
}

void frmTiming::Form_Unload()
{
    model_.Form_Unload();
    model_.SetVisible(false);
    loop_.Stop();
    loaded_ = false;
    activated_ = false;
    lastRefusal_ = nullptr;
}

void frmTiming::keyPressEvent(QKeyEvent* event)
{
    // Esc belongs to the entry boxes and the grid; it does nothing to the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Layout --------------------------------------------------------------------------------

void frmTiming::Form_Resize()
{
    if (!IsShown() || resizing_)
        return;
    resizing_ = true;
    QMdiArea* mdi = sub_ ? sub_->mdiArea() : nullptr;
    QWidget* window = sub_ ? static_cast<QWidget*>(sub_) : this;
    int clientWidth = 0;
    int clientHeight = 0;
    int edge = 0;
    if (mdi) {
        const QSize inner = mdi->viewport()->size();
        clientWidth = Twips::FromPixelsX(inner.width());
        clientHeight = Twips::FromPixelsY(inner.height());
        edge = Twips::FromPixelsX(ctx_.routes ? ctx_.routes->BrowserRightEdge() : 0);
    }
    const TimingLayout::Dock dock = TimingLayout::DockBeside(edge, clientWidth, clientHeight,
                                                             Twips::FromPixelsX(window->width()),
                                                             Twips::FromPixelsY(window->height()));
    if (mdi)
        sub_->setGeometry(Twips::ToScreenPixels(QRect(dock.left, dock.top, dock.width, dock.height)));
    // Where the frame scrolls the window, the whole window's height counts.
    const int frame2 = TimingLayout::Frame2Height(Twips::FromPixelsY(FrameSize().height()));
    LayoutHeights(frame2, TimingLayout::GridHeight(frame2));
    resizing_ = false;
}

void frmTiming::LayoutHeights(int frame2Height, int gridHeight)
{
    fraTmg_[2]->resize(fraTmg_[2]->width(), Twips::ToPixelsY(frame2Height));
    fgPLSChannels_->resize(fgPLSChannels_->width(), Twips::ToPixelsY(gridHeight));
    const int rowHeight = Twips::FromPixelsY(fgPLSChannels_->verticalHeader()->defaultSectionSize());
    model_.SetGridMetrics(gridHeight, rowHeight);
}

// ---- Showing the logic's state ---------------------------------------------------------------

void frmTiming::Apply()
{
    ApplyStates();
    ApplyFocus();
}

void frmTiming::ApplyStates()
{
    const bool wasApplying = applying_;
    applying_ = true;
    const TimingControls& c = model_.Controls();
    for (int i = 0; i < TimingLayout::kFrames; ++i) {
        QGroupBox* frame = fraTmg_[static_cast<std::size_t>(i)];
        SetEnabled(frame, c.fraTmg[static_cast<std::size_t>(i)].enabled, cmdDefault_);
        SetShown(frame, c.fraTmg[static_cast<std::size_t>(i)].visible);
    }

    SetEnabled(lblTargetBoard_, c.boardChoiceEnabled, cmdDefault_);
    SetEnabled(cboTargetBoard_, c.boardChoiceEnabled, cmdDefault_);
    if (cboTargetBoard_->currentIndex() != c.cboTargetBoard) {
        const QSignalBlocker quiet(cboTargetBoard_);
        cboTargetBoard_->setCurrentIndex(c.cboTargetBoard);
    }

    for (int i = 0; i < TimingLayout::kCfgBoxes; ++i) {
        const TimingControls::Box& box = c.txtPLS_CFG[static_cast<std::size_t>(i)];
        ApplyBox(txtPLS_CFG_[static_cast<std::size_t>(i)], box, cmdDefault_);
        SetEnabled(lblPLS_CFG_[static_cast<std::size_t>(i)], box.enabled, cmdDefault_);
    }
    for (int k = 0; k < 4; ++k)
        ApplyOption(optPlsChan_[static_cast<std::size_t>(k)], c.optPlsChan[static_cast<std::size_t>(k)], cmdDefault_);
    for (int k = 0; k < 2; ++k)
        ApplyOption(optR6PlsChan_[static_cast<std::size_t>(k)], c.optR6PlsChan[static_cast<std::size_t>(k)], cmdDefault_);
    ApplyOption(chkR6BWComp_, c.chkR6BWComp, cmdDefault_);
    ApplyOption(chkR6SpdWinEn_, c.chkR6SpdWinEn, cmdDefault_);
    for (int k = 0; k < 2; ++k)
        SetEnabled(lblBWComp_[static_cast<std::size_t>(k)], c.lblBWCompEnabled[static_cast<std::size_t>(k)], cmdDefault_);

    for (int i = 0; i < TimingLayout::kTmgBoxes; ++i)
        ApplyBox(txtTmg_[static_cast<std::size_t>(i)], c.txtTmg[static_cast<std::size_t>(i)], cmdDefault_);
    for (int k = 0; k < TimingLayout::kTmgLabels; ++k)
        SetEnabled(lblTmg_[static_cast<std::size_t>(k)], c.lblTmgEnabled[static_cast<std::size_t>(k)], cmdDefault_);

    SetEnabled(cmdResetPLSConfig_, c.cmdResetPLSConfig, cmdDefault_);
    const QRect reset = Twips::ToScreenPixels(QRect(TimingLayout::kResetLeft, c.resetTop, kCommandWidth, kCommandHeight));
    if (cmdResetPLSConfig_->y() != reset.y())
        cmdResetPLSConfig_->move(cmdResetPLSConfig_->x(), reset.y());
    SetEnabled(cmdSetOffset_, c.cmdSetOffset, cmdDefault_);
    SetEnabled(cmdRecallChan_, c.cmdRecallChan, cmdDefault_);
    SetEnabled(cmdClearChan_, c.cmdClearChan, cmdDefault_);
    SetEnabled(cmdClearAll_, c.cmdClearAll, cmdDefault_);
    SetEnabled(cmdAddSetpoint_, c.cmdAddSetpoint, cmdDefault_);
    SetEnabled(cmdAdjustSetpoint_, c.cmdAdjustSetpoint, cmdDefault_);
    SetEnabled(cmdPulseTrain_, c.cmdPulseTrain, cmdDefault_);

    ApplyGrid();
    // Disabled, the grid's cells and headers take the system's grey text.
    SetEnabled(fgPLSChannels_, c.gridEnabled, cmdDefault_);

    SetEnabled(sbrMachineTiming_, c.statusEnabled, cmdDefault_);
    for (int k = 0; k < TimingLayout::kPanels; ++k) {
        QLabel* panel = panels_[static_cast<std::size_t>(k)];
        if (panel->text() != c.sbrMachineTiming[static_cast<std::size_t>(k)])
            panel->setText(c.sbrMachineTiming[static_cast<std::size_t>(k)]);
    }
    SetShown(lblSetpointRecall_, c.lblSetpointRecallVisible);
    applying_ = wasApplying;
}

void frmTiming::ApplyGrid()
{
    const SetpointGrid& rows = model_.Grid();
    bool same = grid_.Rows() == rows.RowCount();
    for (int r = 0; same && r < rows.RowCount(); ++r) {
        for (int col = 0; same && col < SetpointGrid::kColumns; ++col)
            same = grid_.TextMatrix(r, col) == rows.Cell(r, col);
    }
    if (!same) {
        // Filled in one go and shown once.
        grid_.SetObserver(nullptr);
        grid_.SetRows(std::max(rows.RowCount(), grid_.FixedRows() + 1));
        for (int r = 0; r < rows.RowCount(); ++r) {
            for (int col = 0; col < SetpointGrid::kColumns; ++col)
                grid_.SetTextMatrix(r, col, rows.Cell(r, col));
        }
        grid_.SetObserver(adapter_);
        adapter_->Reset();
    }
    const TimingControls& c = model_.Controls();
    // Only a move of the logic's own moves the cursor, so the user's selection stays.
    if (c.gridRow != appliedRow_ || c.gridCol != appliedCol_) {
        appliedRow_ = c.gridRow;
        appliedCol_ = c.gridCol;
        grid_.SetCurrent(c.gridRow, c.gridCol);
    }
}

// ---- Focus ---------------------------------------------------------------------------------

TimingModel::Focus frmTiming::FocusOf(QWidget* widget) const
{
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w == cmdDefault_)
            return {Focus::Kind::Default};
        if (w == fgPLSChannels_)
            return {Focus::Kind::Grid};
        if (w == cmdSetOffset_)
            return {Focus::Kind::SetOffset};
        const std::pair<QPushButton*, TimingModel::Button> commands[] = {
            {cmdResetPLSConfig_, TimingModel::kResetButton}, {cmdRecallChan_, TimingModel::kRecallButton},
            {cmdClearChan_, TimingModel::kClearButton},      {cmdClearAll_, TimingModel::kClearAllButton},
            {cmdAddSetpoint_, TimingModel::kAddButton},      {cmdAdjustSetpoint_, TimingModel::kAdjustButton},
            {cmdPulseTrain_, TimingModel::kPulseButton},
        };
        for (const auto& [button, id] : commands) {
            if (w == button)
                return {Focus::Kind::Button, id};
        }
        for (int i = 0; i < TimingLayout::kCfgBoxes; ++i) {
            if (w == txtPLS_CFG_[static_cast<std::size_t>(i)])
                return {Focus::Kind::CfgBox, i};
        }
        for (int i = 0; i < TimingLayout::kTmgBoxes; ++i) {
            if (w == txtTmg_[static_cast<std::size_t>(i)])
                return {Focus::Kind::TmgBox, i};
        }
    }
    // Any other control: nothing of the logic's follows it.
    return {Focus::Kind::Button};
}

QWidget* frmTiming::FocusWidget(const Focus& focus) const
{
    switch (focus.kind) {
    case Focus::Kind::Default: return cmdDefault_;
    case Focus::Kind::Grid: return fgPLSChannels_;
    case Focus::Kind::SetOffset: return cmdSetOffset_;
    case Focus::Kind::CfgBox:
        return focus.index >= 0 && focus.index < TimingLayout::kCfgBoxes
                   ? txtPLS_CFG_[static_cast<std::size_t>(focus.index)]->TextBox()
                   : nullptr;
    case Focus::Kind::TmgBox:
        return focus.index >= 0 && focus.index < TimingLayout::kTmgBoxes
                   ? txtTmg_[static_cast<std::size_t>(focus.index)]->TextBox()
                   : nullptr;
    case Focus::Kind::None:
    case Focus::Kind::Button:
    case Focus::Kind::Next: break;
    }
    return nullptr;
}

void frmTiming::ApplyFocus()
{
    const std::optional<Focus> request = model_.TakeFocusRequest();
    if (!request)
        return;
    if (request->kind == Focus::Kind::Next) {
        MoveFocusOn();
        return;
    }
    QWidget* target = FocusWidget(*request);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(target)) {
        if (request->caretAtEnd) {
            box->deselect();
            box->end(false);
        } else {
            box->selectAll();
        }
    }
}

void frmTiming::MoveFocusOn()
{
    // As Tab would: the next control of the window that takes the focus.
    QWidget* from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from))
        from = cmdDefault_;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void frmTiming::ShowGridSelection(bool focused)
{
    // The selection is highlighted only while the grid has the focus; the cells' text is blue,
    // and the system's grey while the grid is disabled.
    QPalette cells = QApplication::palette(fgPLSChannels_);
    const QColor blue{QRgb(TimingLayout::kGridCellRgb)};
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        cells.setColor(group, QPalette::Text, blue);
        if (!focused) {
            cells.setColor(group, QPalette::Highlight, cells.color(group, QPalette::Base));
            cells.setColor(group, QPalette::HighlightedText, blue);
        }
    }
    cells.setColor(QPalette::Disabled, QPalette::Highlight, cells.color(QPalette::Disabled, QPalette::Base));
    cells.setColor(QPalette::Disabled, QPalette::HighlightedText, cells.color(QPalette::Disabled, QPalette::Text));
    fgPLSChannels_->setPalette(cells);
}

void frmTiming::FocusChanged(QWidget* old, QWidget* now)
{
    if (old == fgPLSChannels_ || now == fgPLSChannels_)
        ShowGridSelection(now == fgPLSChannels_);
    if (applying_ || !loaded_ || !now || !isAncestorOf(now))
        return;
    const Focus target = FocusOf(now);
    // Already where the logic has it (a box that refused its text keeps it): only shown.
    if (!(target == model_.CurrentFocus())) {
        // Back from another window, another child window, the browser or the menu bar, the
        // focus leaves the box it left there only now, with the press that brought it back: the
        // click that follows goes with what the boxes showed before.
        if (!old || !isAncestorOf(old))
            LeaveBox(true);
        else
            model_.FocusTo(target);
    }
    Apply();
}

bool frmTiming::LeaveBox(bool press)
{
    if (applying_)
        return true;
    lastRefusal_ = nullptr;
    QWidget* to = QApplication::focusWidget();
    // Another window taking over is not leaving the box.
    if (!to || !isAncestorOf(to))
        return true;
    const Focus target = FocusOf(to);
    if (target == model_.CurrentFocus())
        return true;
    if (model_.FocusTo(target, press))
        return true;
    lastRefusal_ = to;
    // The mouse press that moved the focus reaches the button after its box has closed, and its
    // release went to the box: the button would stay pressed.
    if (auto* button = qobject_cast<QAbstractButton*>(to))
        QTimer::singleShot(0, button, [button] { button->setDown(false); });
    return false;
}

bool frmTiming::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress;
    const bool click = event->type() == QEvent::MouseButtonRelease;
    if (!key && !click)
        return QWidget::eventFilter(watched, event);
    for (int cfg = 0; cfg < 2; ++cfg) {
        const int count = cfg ? TimingLayout::kCfgBoxes : TimingLayout::kTmgBoxes;
        for (int i = 0; i < count; ++i) {
            NumericSetupField* field = cfg ? txtPLS_CFG_[static_cast<std::size_t>(i)] : txtTmg_[static_cast<std::size_t>(i)];
            if (watched != field->TextBox())
                continue;
            if (key)
                return BoxKey(cfg != 0, i, static_cast<QKeyEvent*>(event));
            // A click into the box that has the focus remembers its value and selects it again.
            const Focus box{cfg ? Focus::Kind::CfgBox : Focus::Kind::TmgBox, i};
            if (field->TextBox()->hasFocus() && model_.CurrentFocus() == box) {
                if (cfg)
                    model_.txtPLS_CFG_Click(i);
                else
                    model_.txtTmg_Click(i);
                Apply();
                field->TextBox()->selectAll();
            }
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmTiming::BoxKey(bool cfg, int index, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        Step(cfg, index, key->key() == Qt::Key_Up ? 1 : -1);
        return true;
    }
    int ascii = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        ascii = TimingModel::kKeyEnter;
    else if (key->key() == Qt::Key_Escape)
        ascii = TimingModel::kKeyEsc;
    else if (!key->text().isEmpty())
        ascii = key->text().at(0).unicode();
    else
        return false;  // no character: a move of the caret
    lastRefusal_ = nullptr;
    const bool used = cfg ? model_.txtPLS_CFG_KeyPress(index, ascii) : model_.txtTmg_KeyPress(index, ascii);
    // A key the logic left alone is typed into the box, whose text the logic then learns.
    if (used)
        Apply();
    return used;
}

void frmTiming::Step(bool cfg, int index, int steps)
{
    lastRefusal_ = nullptr;
    if (cfg)
        model_.StepCfgBox(index, steps);
    else
        model_.StepTmgBox(index, steps);
    Apply();
}

// ---- Commands, grid and monitor ------------------------------------------------------------

void frmTiming::Command(QPushButton* button, void (TimingModel::*click)())
{
    // The focused box refused its text as the button took the focus: the click does nothing.
    if (lastRefusal_ == button) {
        lastRefusal_ = nullptr;
        return;
    }
    lastRefusal_ = nullptr;
    (model_.*click)();
    Apply();
}

void frmTiming::DisplayPLSChannels()
{
    if (!loaded_)
        return;
    {
        const PollSuspension hold(ctx_.poll);
        model_.DisplayPLSChannels();
    }
    Apply();
}

void frmTiming::PLSChannelsCopyClip()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(model_.Grid().ClipText(grid_.Row(), grid_.Col(), grid_.RowSel(), grid_.ColSel()));
}

void frmTiming::ShowMonitorStep()
{
    // The monitor reads on while another window is active: what it found is shown there, but it
    // takes the focus only in the active window, as taking it would activate this one.
    if (!activated_)
        model_.TakeFocusRequest();
    Apply();
}

PollingLoop::Next frmTiming::MonitorStep()
{
    const TimingModel::StepResult result = model_.RunPLSMonitorStep();
    ShowMonitorStep();
    switch (result) {
    case TimingModel::StepResult::Read: return PollingLoop::Next::Now;
    case TimingModel::StepResult::Ended: loop_.Stop(); break;
    case TimingModel::StepResult::Idle:
    case TimingModel::StepResult::Skipped: break;
    }
    return PollingLoop::Next::Wait;
}
