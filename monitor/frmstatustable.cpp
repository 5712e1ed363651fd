/*
 * The status table window: a grid of board addresses and values that a refresh loop reads from the
 * target board, beside a target-board list, switches for the program's NicNames, descriptions and
 * off-line data, and buttons for status table files. Editing keys and clicks go to editor_, and
 * reading goes to refresh_, whose Step loop_ runs while no other user holds the link. grid_ is the
 * model that both share with the table widget through adapter_, and flags_ carries the board code,
 * the active state and the edited row between them. Controls sit at design positions in twips;
 * when value columns outgrow the design, the grid's frame widens and the controls to its right
 * move along. IsShown is false until Form_Load has run, so focus and resize requests before then
 * do nothing.
 */
#include "monitor/frmstatustable.h"

#include "link/boardtable.h"
#include "link/frmwaitdisplay.h"
#include "link/utilities.h"
#include "monitor/statustableboards.h"
#include "monitor/statustablegrid.h"
#include "monitor/statusvalue.h"
#include "platform/defaultbutton.h"
#include "platform/designflow.h"
#include "platform/gridadapter.h"
#include "platform/twips.h"
#include "shell/appcontext.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Design places in twips: left, top, width, height.
constexpr int kMargin = 180;
constexpr int kButtonWidth = 2235;
constexpr int kButtonHeight = 375;
constexpr int kRightFrameLeft = 8580;
constexpr int kRightFrameWidth = 3015;
constexpr int kRightFrameHeight = 2355;
constexpr int kGridLeft = 240;
constexpr int kGridTop = 300;
constexpr int kInFrameLeft = 420;
constexpr int kInFrameTops[] = {300, 780, 1260, 1740};
// 11775 twips: the right edge of the right-hand frames plus the margin.
constexpr int kDesignWidth = kRightFrameLeft + kRightFrameWidth + kMargin;
// The status frame's 6195 twips with a margin above and below, 6555 twips in all.
constexpr int kDesignHeight = 6195 + 2 * kMargin;
constexpr int kLeastGap = 60;  // between controls that the font pushed together
// The controls right of the grid's frame, which move right as far as the frame grows.
constexpr QRect kStatusFrame(kMargin, kMargin, StatusTableLayout::kFrameWidth, 6195);
constexpr QRect kTargetBoardLabel(8655, 240, 1185, 195);
constexpr QRect kTargetBoardList(9900, kMargin, 1695, 315);
constexpr QRect kProgramFrame(kRightFrameLeft, 600, kRightFrameWidth, kRightFrameHeight);
constexpr QRect kAutoIncrement(9000, 3180, kButtonWidth, kButtonHeight);
constexpr QRect kTableFrame(kRightFrameLeft, 3780, kRightFrameWidth, kRightFrameHeight);

void Place(QWidget* control, const QRect& twips)
{
    QRect place = Twips::ToScreenPixels(twips);
    // A caption in the screen's font may need more room than the design gave it.
    if (qobject_cast<QAbstractButton*>(control))
        place.setWidth(qMax(place.width(), control->sizeHint().width()));
    // QAbstractButton covers check boxes as well as push buttons; group boxes, labels and lists
    // keep the design width.
    control->setGeometry(place);
}

const QString kStatusCaption = QStringLiteral("&Status Table:");
const QString kProgramCaption = QStringLiteral("Program:");

}  // namespace

frmStatusTable::frmStatusTable(AppContext& context, QWidget* parent)
    : DockedChild(parent),
      ctx_(context),
      editor_(grid_, flags_, context.statusTable, context.gRSComm, context.boxes, *this),
      refresh_(grid_, flags_, context.gRSComm, image_)
{
    setObjectName(QStringLiteral("frmStatusTable"));
    setWindowTitle(kCaption);
    // Builds every control first, because HoldControls and the loop's callbacks below work on
    // them.
    BuildControls();
    // Smaller than its controls need, the window scrolls.
    HoldControls(this, QSize(Twips::ToPixelsX(kMargin), Twips::ToPixelsY(kMargin)));

    // Hands refresh_ the main window's comm-mode update, bound to the shared link objects.
    refresh_.UpdateCommMode = [this] { Utilities::UpdateCommMode(ctx_.gRSComm, ctx_.gMSComm, ctx_.mainWindow); };
    // Each pass of the loop is one refresh_.Step, whose result goes back to the loop.
    loop_.SetStep([this] { return refresh_.Step(); });
    // The board is left to whoever holds it: an operation of the link, or board work that holds
    // the background poll off.
    loop_.SetMayRead([this] { return !ctx_.gRSComm.IsBusy() && !(ctx_.poll && ctx_.poll->PollSuspended()); });
    // Every pass reads the rows in view again: one held by another window's loop needs no first pass.
    loop_.SetNest(&ctx_.pollingNest);
    loop_.SetWindow(this);

    // Without a main window there is no MDI area, so the window stands alone at the design size.
    QMdiArea* mdi = ctx_.mainWindow ? ctx_.mainWindow->MdiArea() : nullptr;
    if (mdi) {
        // Closing it only hides it: the window object lives for the run.
        Dock(mdi, kCaption, QSize(Twips::ToPixelsX(kDesignWidth), Twips::ToPixelsY(kDesignHeight)));
    } else {
        resize(Twips::ToPixelsX(kDesignWidth), Twips::ToPixelsY(kDesignHeight));
    }
}

frmStatusTable::~frmStatusTable()
{
    // Stopped first, so that no refresh step runs while the members are being destroyed.
    loop_.Stop();
    // The adapter lets go of the grid model, which goes before the widgets do.
    delete adapter_;
    adapter_ = nullptr;
}

void frmStatusTable::BuildControls()
{
    fraStatus_ = new QGroupBox(kStatusCaption, this);
    Place(fraStatus_, kStatusFrame);
    table_ = new QTableWidget(fraStatus_);
    table_->setObjectName(QStringLiteral("fgStatus"));
    // The grid's design size of 7620 by 5595 twips; LayoutTable resizes it later.
    Place(table_, QRect(kGridLeft, kGridTop, 7620, 5595));
    // The columns fill the grid to the pixel; rounding must not bring up a scroll bar.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The adapter links the grid_ model to the widget and turns twip widths into pixels with the
    // same conversion as the rest of the window.
    adapter_ = new GridAdapter(grid_, table_, [](int twips) { return Twips::ToPixelsX(twips); });
    // Keys, clicks and key presses in the widget go to the editor; only mouse releases, for the
    // popup, are handled here.
    adapter_->KeyDown = [this](int key, Qt::KeyboardModifiers) { return editor_.fgStatus_KeyDown(key); };
    adapter_->KeyPress = [this](int ascii) { editor_.fgStatus_KeyPress(ascii); };
    adapter_->MouseUp = [this](Qt::MouseButton button) { fgStatus_MouseUp(button); };
    adapter_->Click = [this] { editor_.fgStatus_Click(); };
    // The value columns as wide as the largest value of a double word.
    const StatusValue::Columns widest = StatusValue::Widest();
    adapter_->SetWidestValue(StatusValue::kDecimalCol, widest.decimal);
    adapter_->SetWidestValue(StatusValue::kHexCol, widest.hex);
    adapter_->SetWidestValue(StatusValue::kHighCol, widest.high);
    adapter_->SetWidestValue(StatusValue::kLowCol, widest.low);

    lblTargetBoard_ = new QLabel(QStringLiteral("&Target Board:"), this);
    Place(lblTargetBoard_, kTargetBoardLabel);
    cboTargetBoard_ = new QComboBox(this);
    cboTargetBoard_->setObjectName(QStringLiteral("cboTargetBoard"));
    Place(cboTargetBoard_, kTargetBoardList);
    // The buddy lets Alt+T from the label's caption move the focus to the list.
    lblTargetBoard_->setBuddy(cboTargetBoard_);
    lblTargetBoard_->adjustSize();

    fraProgram_ = new QGroupBox(kProgramCaption, this);
    Place(fraProgram_, kProgramFrame);
    cmdSelectProgram_ = new QPushButton(QStringLiteral("Select Program"), fraProgram_);
    chkViewNicNames_ = new QCheckBox(QStringLiteral("View NicNames"), fraProgram_);
    chkViewDescriptions_ = new QCheckBox(QStringLiteral("View Desciptions"), fraProgram_);
    chkViewOffline_ = new QCheckBox(QStringLiteral("View Offline Data"), fraProgram_);
    QWidget* programControls[] = {cmdSelectProgram_, chkViewNicNames_, chkViewDescriptions_, chkViewOffline_};
    // The four controls stack inside the frame at tops of 300, 780, 1260 and 1740 twips, 480
    // apart.
    for (int i = 0; i < 4; ++i)
        Place(programControls[i], QRect(kInFrameLeft, kInFrameTops[i], kButtonWidth, kButtonHeight));

    chkAutoIncrement_ = new QCheckBox(QStringLiteral("&Auto Increment Address"), this);
    Place(chkAutoIncrement_, kAutoIncrement);

    fraStatusTable_ = new QGroupBox(QStringLiteral("Status Table"), this);
    Place(fraStatusTable_, kTableFrame);
    cmdOpenTable_ = new QPushButton(QStringLiteral("Open Status Table"), fraStatusTable_);
    cmdNewTable_ = new QPushButton(QStringLiteral("New Status Table"), fraStatusTable_);
    cmdSaveTable_ = new QPushButton(QStringLiteral("Save Status Table"), fraStatusTable_);
    cmdSaveTableAs_ = new QPushButton(QStringLiteral("Save Status Table As..."), fraStatusTable_);
    QWidget* tableControls[] = {cmdOpenTable_, cmdNewTable_, cmdSaveTable_, cmdSaveTableAs_};
    for (int i = 0; i < 4; ++i)
        Place(tableControls[i], QRect(kInFrameLeft, kInFrameTops[i], kButtonWidth, kButtonHeight));

    // Takes the focus when the grid is left with Esc.
    cmdDefault_ = new DefaultButton(this, QStringLiteral("-"));
    cmdDefault_->move(0, 0);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Set only now, when every control that FitGridWidth moves exists.
    adapter_->ColumnsFitted = [this] { FitGridWidth(); };
    connect(cboTargetBoard_, &QComboBox::currentIndexChanged, this, &frmStatusTable::cboTargetBoard_Click);
    connect(cmdSelectProgram_, &QPushButton::clicked, this, [this] { SelectStatusTableProgram(); });
    connect(cmdNewTable_, &QPushButton::clicked, this, [this] { NewStatusTable(); });
    connect(cmdOpenTable_, &QPushButton::clicked, this, [this] { OpenStatusTable(); });
    connect(cmdSaveTable_, &QPushButton::clicked, this, [this] { SaveStatusTable(); });
    connect(cmdSaveTableAs_, &QPushButton::clicked, this, [this] { SaveStatusTableAs(); });
    // clicked fires on the user's click, not when the program sets the check.
    connect(chkAutoIncrement_, &QCheckBox::clicked, this, [this] { chkAutoIncrement_Click(); });
    // Also when the program sets them, as the off-line view's own checks and the name files do.
    connect(chkViewOffline_, &QCheckBox::toggled, this, [this] { chkViewOffline_Click(); });
    connect(chkViewNicNames_, &QCheckBox::toggled, this, [this] { chkViewNicNames_Click(); });
    connect(chkViewDescriptions_, &QCheckBox::toggled, this, [this] { chkViewDescriptions_Click(); });
}

// ---- Life cycle ----------------------------------------------------------------------------

bool frmStatusTable::IsShown() const
{
    // A docked window is as visible as its MDI sub-window.
    return loaded_ && !(sub_ ? sub_->isHidden() : isHidden());
}

void frmStatusTable::ShowStatusTable()
{
    ShowDocked();
    FocusGrid();
}

void frmStatusTable::Form_Load()
{
    loaded_ = true;
    // Inactive until Form_Activate, so cboTargetBoard_Click does not move the focus meanwhile.
    flags_.mActive = false;
    // The controls as designed: frame captions without titles, the view switches off and disabled.
    fraStatus_->setTitle(kStatusCaption);
    fraProgram_->setTitle(kProgramCaption);
    for (QCheckBox* view : {chkViewNicNames_, chkViewDescriptions_, chkViewOffline_}) {
        // setChecked(false) runs the toggled handlers only for switches that were on; they clear
        // the names or switch the off-line image off.
        view->setChecked(false);
        view->setEnabled(false);
    }
    chkAutoIncrement_->setChecked(false);
    mStatusCaption = fraStatus_->title();
    mProgramCaption = fraProgram_->title();

    {
        // Blocked so that filling the list and selecting its first entry does not run
        // cboTargetBoard_Click; the board code is set directly below.
        const QSignalBlocker quiet(cboTargetBoard_);
        cboTargetBoard_->clear();
        for (const BoardTable::MonitorBoard& board : BoardTable::MonitorBoards())
            cboTargetBoard_->addItem(board.text);
        cboTargetBoard_->setCurrentIndex(0);
    }
    flags_.mBoardCode = 0;
    mTableReady = false;
    image_.SwitchOff();
    NewStatusTable();
}

void frmStatusTable::Form_Activate()
{
    // The shared name flags stay on only where this window's switch is checked.
    if (!chkViewDescriptions_->isChecked())
        ctx_.statusTable.gShowDescriptions = false;
    if (!chkViewNicNames_->isChecked())
        ctx_.statusTable.gShowNicNames = false;
    if (ctx_.mainWindow)
        ctx_.mainWindow->ShowStatusTableItems(true);
    ctx_.gActiveChild = 1;
    flags_.mActive = true;
    activated_ = true;
    // The loop reads from now on, also when another polling window's loop read meanwhile.
    loop_.Start();
}

void frmStatusTable::Form_Deactivate()
{
    activated_ = false;
    if (ctx_.mainWindow)
        ctx_.mainWindow->ShowStatusTableItems(false);
    // The refresh loop goes on: only another polling window's activation holds it.
}

void frmStatusTable::Form_Unload()
{
    flags_.mActive = false;
    activated_ = false;
    loaded_ = false;
    // An unloaded window no longer reads the board.
    loop_.Stop();
    if (ctx_.mainWindow)
        ctx_.mainWindow->ShowStatusTableItems(false);
}

// ---- Layout --------------------------------------------------------------------------------

int frmStatusTable::WindowHeightTwips() const
{
    return Twips::FromPixelsY(FrameSize().height());
}

void frmStatusTable::Form_Resize()
{
    // resizing_ turns away the nested call that the geometry change below can cause.
    if (!IsShown() || resizing_)
        return;
    resizing_ = true;
    QMdiArea* mdi = sub_ ? sub_->mdiArea() : nullptr;
    if (mdi) {
        // The window goes to the right of the routes browser's edge, or to the far left when there
        // are no routes.
        const int left = ctx_.routes ? ctx_.routes->BrowserRightEdge() : 0;
        const QSize inner = mdi->viewport()->size();
        const StatusTableLayout::Window w = StatusTableLayout::FormResize(left, 0, inner.width(), inner.height());
        // A layout without a width keeps the sub-window's current width.
        sub_->setGeometry(w.left, w.top, w.width.value_or(sub_->width()), w.height);
    }
    LayoutTable();
    resizing_ = false;
}

StatusTableLayout::NameColumn frmStatusTable::ShownNames() const
{
    const StatusTableState& state = ctx_.statusTable;
    // NicNames win when both flags are set; a disabled switch shows nothing, whatever the shared
    // flag says.
    if (chkViewNicNames_->isEnabled() && state.gShowNicNames)
        return StatusTableLayout::NameColumn::NicNames;
    if (chkViewDescriptions_->isEnabled() && state.gShowDescriptions)
        return StatusTableLayout::NameColumn::Descriptions;
    return StatusTableLayout::NameColumn::None;
}

StatusTableLayout::NameColumn frmStatusTable::CheckedNames() const
{
    // Goes by the check state alone, NicNames first, whether or not the switches are enabled.
    if (chkViewNicNames_->isChecked())
        return StatusTableLayout::NameColumn::NicNames;
    if (chkViewDescriptions_->isChecked())
        return StatusTableLayout::NameColumn::Descriptions;
    return StatusTableLayout::NameColumn::None;
}

void frmStatusTable::LayoutTable()
{
    // mBaseColWidth goes in and the layout's value comes back, so each layout starts from the last
    // one.
    const auto t = StatusTableLayout::LayoutTable(WindowHeightTwips(), grid_.Cols(), mBaseColWidth, ShownNames());
    // Without a layout, the frame, grid and columns stay as they are.
    if (!t)
        return;
    mBaseColWidth = t->baseColWidth;
    Place(fraStatus_, QRect(kMargin, kMargin, StatusTableLayout::kFrameWidth, t->frameHeight));
    Place(table_, QRect(kGridLeft, kGridTop, t->gridWidth, t->gridHeight));
    for (int c = 0; c < t->colWidths.size(); ++c)
        grid_.SetColWidth(c, t->colWidths[c]);
    if (t->blankNameHeader)
        StatusTableGrid::SetNameHeader(grid_, StatusTableLayout::NameColumn::None);
    // The columns just set may call for a wider grid than the design gives.
    FitGridWidth();
}

void frmStatusTable::FitGridWidth()
{
    // Columns whose values need more room than the design gave them widen the grid and its frame.
    const int design = Twips::ToPixelsX(StatusTableLayout::kFrameWidth - StatusTableLayout::kGridWidthMargin);
    // The grid is never narrower than the design; e.g. values 40 pixels wider than the design make
    // both the grid and its frame 40 pixels wider.
    const int grid = qMax(design, adapter_->WholeWidth());
    table_->resize(grid, table_->height());
    fraStatus_->resize(Twips::ToPixelsX(StatusTableLayout::kFrameWidth) + grid - design, fraStatus_->height());
    const std::pair<QWidget*, QRect> controls[] = {
        {fraStatus_, kStatusFrame},   {lblTargetBoard_, kTargetBoardLabel}, {cboTargetBoard_, kTargetBoardList},
        {fraProgram_, kProgramFrame}, {chkAutoIncrement_, kAutoIncrement},  {fraStatusTable_, kTableFrame},
    };
    QList<DesignFlow::Item> items;
    for (const auto& [control, twips] : controls)
        items.append({Twips::ToScreenPixels(twips), control->width()});
    // New lefts come from the design places and the current widths, with at least 60 twips between
    // controls; only x changes, and the tops stay.
    const QList<int> lefts = DesignFlow::Lefts(items, Twips::ToPixelsX(kLeastGap));
    for (int i = 0; i < items.size(); ++i)
        controls[i].first->move(lefts[i], controls[i].first->y());
    // Holds the controls again along the horizontal only, since only widths and lefts changed.
    HoldControls(this, QSize(Twips::ToPixelsX(kMargin), Twips::ToPixelsY(kMargin)), Qt::Horizontal);
}

// ---- Controls ------------------------------------------------------------------------------

void frmStatusTable::SetBoardList(int boardCode)
{
    const int index = StatusTableBoards::ListIndex(boardCode);
    // If the index changes, the signal runs cboTargetBoard_Click; the code is set here too for
    // when the index was already selected.
    cboTargetBoard_->setCurrentIndex(index);
    // Taken back from the list, so a code the list lacks becomes the code at the index that
    // ListIndex chose.
    flags_.mBoardCode = static_cast<qint16>(StatusTableBoards::CodeOf(index));
}

void frmStatusTable::cboTargetBoard_Click(int index)
{
    flags_.mBoardCode = static_cast<qint16>(StatusTableBoards::CodeOf(index));
    refresh_.ShowRowsOffBoard();
    if (flags_.mActive)
        FocusGrid();
}

void frmStatusTable::chkAutoIncrement_Click()
{
    FocusGrid();
}

void frmStatusTable::chkViewOffline_Click()
{
    if (!chkViewOffline_->isChecked()) {
        image_.SwitchOff();
        FocusGrid();
        return;
    }
    switch (image_.SwitchOn(mLdtFile, mProgramBoard, ctx_.boxes)) {
    case StatusOfflineImage::Switched::On: FocusGrid(); break;
    case StatusOfflineImage::Switched::NoImage:
        // Unchecking runs this handler again through toggled, which switches the image off and
        // focuses the grid; the Failed case below relies on that too.
        chkViewOffline_->setChecked(false);
        chkViewOffline_->setEnabled(false);
        FocusGrid();
        break;
    case StatusOfflineImage::Switched::Failed:
        chkViewOffline_->setEnabled(false);
        chkViewOffline_->setChecked(false);
        break;
    }
}

void frmStatusTable::fgStatus_MouseUp(Qt::MouseButton button)
{
    // Only a right-button release opens the popup, and only when a main window owns the menu.
    if (button != Qt::RightButton || !ctx_.mainWindow)
        return;
    // Copy and its separator are offered in the popup only; the main window hides them again.
    for (int i : {0, 1}) {
        if (QAction* item = ctx_.mainWindow->Action(QStringLiteral("mnuStatusTableItem(%1)").arg(i)))
            item->setVisible(true);
    }
    if (QMenu* menu = ctx_.mainWindow->Menu(QStringLiteral("mnuStatusTable")))
        menu->popup(QCursor::pos());
}

void frmStatusTable::StatusTableCopyClip()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Rows end in CR LF in the clipboard text.
    clipboard->setText(grid_.Clip(QStringLiteral("\r\n")));
}

QString frmStatusTable::CurrentAddress() const
{
    // The address column of the grid's current row.
    return grid_.TextMatrix(grid_.Row(), StatusTableGrid::kAddressCol);
}

void frmStatusTable::ResetEditing()
{
    editor_.mEditing = false;
    editor_.mEscPending = false;
    editor_.mCommitted = false;
    editor_.mSavedText.clear();
    flags_.mEditRow = 0;
}

// ---- What the grid editing asks of the window -----------------------------------------------

void frmStatusTable::FocusGrid()
{
    // A hidden or unloaded window leaves the focus where it is.
    if (IsShown())
        table_->setFocus();
}

void frmStatusTable::FocusDefault()
{
    cmdDefault_->setFocus();
}

bool frmStatusTable::AutoIncrement() const
{
    return chkAutoIncrement_->isChecked();
}

// ---- Names of the program's variables -------------------------------------------------------

void frmStatusTable::LoadNameFiles()
{
    // Reads both name files for the current board code.
    const VarNames::LoadOutcome outcome = names_.LoadNameFiles(mNamFile, mDocFile, flags_.mBoardCode, ctx_.boxes);
    const struct {
        QCheckBox* box;
        VarNames::FileState state;
    } switches[] = {{chkViewNicNames_, outcome.nicNames}, {chkViewDescriptions_, outcome.descriptions}};
    for (const auto& s : switches) {
        // Read enables the switch; Missing unchecks it and leaves it enabled or disabled as it
        // was; NotRead changes neither.
        switch (s.state) {
        case VarNames::FileState::Read: s.box->setEnabled(true); break;
        case VarNames::FileState::Missing: s.box->setChecked(false); break;
        case VarNames::FileState::NotRead: break;
        }
    }
}

void frmStatusTable::chkViewNicNames_Click()
{
    NameSwitchClicked(chkViewNicNames_, chkViewDescriptions_, ctx_.statusTable.gShowNicNames);
}

void frmStatusTable::chkViewDescriptions_Click()
{
    NameSwitchClicked(chkViewDescriptions_, chkViewNicNames_, ctx_.statusTable.gShowDescriptions);
}

void frmStatusTable::NameSwitchClicked(QCheckBox* box, QCheckBox* other, bool& shown)
{
    // Switching off clears the shared flag, lays the table out without the name column and empties
    // the names.
    if (!box->isChecked()) {
        shown = false;
        LayoutTable();
        StatusTableGrid::ClearNames(grid_);
        FocusGrid();
        return;
    }
    other->setChecked(false);  // its own handler runs when it was on
    ShowNameColumn();
}

void frmStatusTable::ShowNameColumn()
{
    StatusTableState& state = ctx_.statusTable;
    const bool nicNames = chkViewNicNames_->isChecked();
    // Descriptions count only when NicNames are off.
    const bool descriptions = !nicNames && chkViewDescriptions_->isChecked();
    // One kind of name at a time, whatever the switches went through.
    if (nicNames || descriptions) {
        // With both switches off, the shared flags keep their old values.
        state.gShowNicNames = nicNames;
        state.gShowDescriptions = descriptions;
    }
    // Row 1 of the name column holds the header for the kind shown.
    grid_.SetTextMatrix(1, StatusGridEditor::kNameCol, VarNames::NameColumnHeader(nicNames, descriptions));
    RefreshNameColumn();
    FocusGrid();
    // Laid out after the header is set, since LayoutTable may blank it again.
    LayoutTable();
}

void frmStatusTable::RefreshNameColumn()
{
    // When the wait display has a RefreshNames job, that display is shown; otherwise the names are
    // filled straight away without progress.
    if (ctx_.waitDisplay && ctx_.waitDisplay->HasJob(frmWaitDisplay::RefreshNames))
        ctx_.waitDisplay->ShowWaitDisplay(frmWaitDisplay::RefreshNames);
    else
        StatusTableGrid::FillNames(grid_, [this](const QString& address) { return Nicname(address); });
}

void frmStatusTable::RefreshNicNames(frmWaitDisplay& w)
{
    w.mProgress = 0;
    // One step per data row, never below 0: e.g. 10 rows under the headers make the bar run from 0
    // to 10.
    w.pbrWaitDisplay->setRange(0, qMax(0, grid_.Rows() - StatusTableGrid::kHeaderRows));
    w.pbrWaitDisplay->setValue(0);
    StatusTableGrid::FillNames(
        grid_, [this](const QString& address) { return Nicname(address); },
        [&w] {
            // Lets the wait display's Cancel be clicked between rows.
            QCoreApplication::processEvents();
            if (w.mCancel) {
                // Cancel stops the filling and is reset for the next run.
                w.mCancel = false;
                return false;
            }
            ++w.mProgress;
            w.pbrWaitDisplay->setValue(static_cast<int>(w.mProgress));
            return true;
        });
}

QString frmStatusTable::Nicname(const QString& address)
{
    // Uses the shared flags, which ShowNameColumn keeps to one kind at a time.
    return names_.Nicname(address, ctx_.statusTable.gShowNicNames, ctx_.statusTable.gShowDescriptions);
}
