/*
 * Builds and fills a modal window that shows a PLS file of the current program, either as
 * captioned configuration values (frame 0 or 1) or as a three-column channel grid (frame 2). The
 * constructor builds all three frames hidden and lays out the caption and value lines once,
 * widening the value column and the window when the font's captions need it. ShowMe stores the
 * file's suffix and board code, then calls Form_Load, which reads the record, picks and fills one
 * frame and positions the window. exec then raises a non-spontaneous show event whose ResizeView
 * sizes the window, the OK button and the frames. Only after that does DisplayChannels fill the
 * grid, because the row count depends on the frame's final height.
 */
#include "pls/frmplsview.h"

#include "link/boardtable.h"
#include "link/utilities.h"
#include "platform/twips.h"
#include "pls/plsfilereader.h"
#include "shell/appcontext.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// Every length below is in twips, converted to pixels at the screen's logical DPI through Px or
// Twips.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 120;
constexpr int kWindowWidth = 5595;
constexpr int kWindowHeight = 5235;
constexpr int kTopBelowMain = 1240;
constexpr int kLeftBesideBrowser = 100;
constexpr int kBrowserHeightLess = 40;
constexpr int kOkAboveBottom = 855;
constexpr int kFramesAboveOk = 285;
constexpr int kGridBelowFrame = 435;
constexpr int kGridMargin = 120;
constexpr int kGridTop = 240;
constexpr int kGridLoadRows = 72;
constexpr int kMinRowHeight = 260;
constexpr int kPositionColumn = 900;
constexpr int kColumnMargin = 200;
constexpr int kOkWidth = 1215;
constexpr int kOkHeight = 375;
constexpr int kCaptionLeft = 240;
constexpr int kCaptionWidth = 3480;
constexpr int kValueLeft = 3840;
constexpr int kValueWidth = 1200;
constexpr int kCaptionGap = 120;
constexpr int kLineTop = 300;
constexpr int kLineStep = 300;  // twelve lines fit the frame of the design's window
constexpr int kLineHeight = 255;
constexpr int kLineGap = 45;           // the least room between two lines
constexpr int kLinesAboveFrameEnd = 120;  // below the last line, inside the frame

// Placeholder text of every value label until Form_Load writes a record's values.
const QString kDesignValue = QStringLiteral("XXXX");

QRect Px(int left, int top, int width, int height)
{
    // The rectangle is converted as a whole, so left and width use the horizontal DPI and top and
    // height the vertical one.
    return Twips::ToScreenPixels(QRect(left, top, width, height));
}

int RowHeightTwips(const QTableWidget* grid)
{
    // The grid's default row height read back in twips, never less than 260 twips, so the
    // visible-row count in DisplayChannels cannot divide by a tiny height.
    return std::max(kMinRowHeight, Twips::FromPixelsY(grid->verticalHeader()->defaultSectionSize()));
}

}  // namespace

// The layout built here is kept for every ShowMe. Only texts, the shown frame and the window
// geometry change per load.
frmPLSView::frmPLSView(AppContext& context, QWidget* parent) : QDialog(parent), ctx_(context)
{
    setObjectName(QStringLiteral("frmPLSView"));
    setModal(true);
    // Frames 0 and 1 share one caption. Frame 2 holds the channel grid.
    const QString captions[kFrames] = {QStringLiteral("PLS Configuration:"), QStringLiteral("PLS Configuration:"),
                                       QStringLiteral("Timing Setpoints:")};
    for (int i = 0; i < kFrames; ++i) {
        fraPLS_[static_cast<std::size_t>(i)] = new QGroupBox(captions[i], this);
        fraPLS_[static_cast<std::size_t>(i)]->setVisible(false);
    }
    // Lines as tall as the font needs, and no closer than it allows.
    lineHeight_ = std::max(kLineHeight, Twips::FromPixelsY(fontMetrics().height()));
    // The step between line tops grows with the font: with a 270-twip line height the step becomes
    // max(300, 315) = 315.
    const int lineStep = std::max(kLineStep, lineHeight_ + kLineGap);
    for (int frame : {0, 1}) {
        const QList<PLSViewContent::Line>& lines = frame == 0 ? PLSViewContent::Lines4096() : PLSViewContent::Lines512();
        QList<QLabel*>& captionLabels = frame == 0 ? captions4096_ : captions512_;
        for (int k = 0; k < lines.size(); ++k) {
            const int top = kLineTop + k * lineStep;
            // linesHeight_ ends as the bottom of the lowest line of either frame plus its margin.
            // For twelve lines at the design step that is 300 + 11*300 + 255 + 120 = 3975.
            linesHeight_ = std::max(linesHeight_, top + lineHeight_ + kLinesAboveFrameEnd);
            auto* caption = new QLabel(lines[k].caption, fraPLS_[static_cast<std::size_t>(frame)]);
            caption->setTextFormat(Qt::PlainText);
            caption->setGeometry(Px(kCaptionLeft, top, kCaptionWidth, lineHeight_));
            captionLabels << caption;
            // A line with a negative value index is a caption alone.
            if (lines[k].valueLabel < 0)
                continue;
            auto* value = new QLabel(kDesignValue, fraPLS_[static_cast<std::size_t>(frame)]);
            value->setTextFormat(Qt::PlainText);
            value->setGeometry(Px(kValueLeft, top, kValueWidth, lineHeight_));
            // valueLabel indexes the shared array, so the 512 lines' indices sit at and after
            // kFirst512Value and every one of the 22 slots must be filled for the loops below.
            lblPCFValue_[static_cast<std::size_t>(lines[k].valueLabel)] = value;
        }
    }

    fgPLSChannels_ = new QTableWidget(fraPLS_[2]);
    fgPLSChannels_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgPLSChannels_->setSelectionMode(QAbstractItemView::NoSelection);
    fgPLSChannels_->setFocusPolicy(Qt::NoFocus);
    fgPLSChannels_->verticalHeader()->setVisible(false);
    fgPLSChannels_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fgPLSChannels_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fgPLSChannels_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int minRow = Twips::ToPixelsY(kMinRowHeight);
    // Rows are at least the minimum height, or the font's height plus 4 pixels of padding.
    fgPLSChannels_->verticalHeader()->setDefaultSectionSize(std::max(minRow, fontMetrics().height() + 4));

    // Captions set in a wider font than the twips layout was made for push the values right
    // (and the window wider) rather than being cut.
    int widest = 0;
    for (const QList<QLabel*>* captions : {&captions4096_, &captions512_}) {
        for (const QLabel* caption : *captions)
            widest = std::max(widest, Twips::FromPixelsX(caption->fontMetrics().horizontalAdvance(caption->text()) + 4));
    }
    // Example: a widest caption of 3600 twips gives valueLeft_ = max(3840, 240 + 3600 + 120) =
    // 3960.
    valueLeft_ = std::max(kValueLeft, kCaptionLeft + widest + kCaptionGap);
    for (const QList<QLabel*>* captions : {&captions4096_, &captions512_}) {
        for (QLabel* caption : *captions)
            caption->setGeometry(
                Px(kCaptionLeft, Twips::FromPixelsY(caption->y()), valueLeft_ - kCaptionLeft - kCaptionGap, lineHeight_));
    }
    for (QLabel* value : lblPCFValue_)
        value->setGeometry(Px(valueLeft_, Twips::FromPixelsY(value->y()), kValueWidth, lineHeight_));
    // Continuing the example: max(5595, 3960 + 1200 + 240 + 240) = 5640. The design's own columns
    // give 5520, so the design width stays.
    windowWidth_ = std::max(kWindowWidth, valueLeft_ + kValueWidth + 2 * kFrameLeft + kCaptionLeft);

    cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &frmPLSView::cmdOk_Click);
}

int frmPLSView::ShownFrame() const
{
    // isHidden is each frame's own flag, so this answers even before the dialog itself is shown.
    for (int i = 0; i < kFrames; ++i) {
        if (!fraPLS_[static_cast<std::size_t>(i)]->isHidden())
            return i;
    }
    return -1;
}

// Form_Load must run before exec: the show event that exec raises sizes the window from the frame
// Form_Load chose.
void frmPLSView::ShowMe(const QString& OpenFile)
{
    mFileExt = QFileInfo(OpenFile).suffix();
    mBoardType = Utilities::GetBoardCode(OpenFile);
    Form_Load();
    exec();
}

void frmPLSView::Form_Load()
{
    // The view's own record: the program being edited in gPLS stays as it is.
    PLSFileReader::ReadPLSFileData(ctx_.gCurrentKpfFile, mRecord, ctx_.boxes);

    for (QGroupBox* frame : fraPLS_)
        frame->setVisible(false);
    // Values go back to the placeholder so that nothing from a previous file stays on a label this
    // load does not fill.
    for (QLabel* value : lblPCFValue_)
        value->setText(kDesignValue);
    view_ = PLSViewContent::ViewFor(mFileExt, mBoardType);
    int shown = -1;
    if (view_ == PLSViewContent::View::Channels) {
        shown = 2;
    } else if (view_ == PLSViewContent::View::Configuration4096) {
        shown = 0;
        const QStringList values = PLSViewContent::Values4096(mRecord);
        for (int k = 0; k < values.size(); ++k)
            lblPCFValue_[static_cast<std::size_t>(k)]->setText(values[k]);
    } else if (view_ == PLSViewContent::View::Configuration512) {
        shown = 1;
        const QStringList values = PLSViewContent::Values512(mRecord);
        for (int k = 0; k < values.size(); ++k)
            lblPCFValue_[static_cast<std::size_t>(PLSViewContent::kFirst512Value + k)]->setText(values[k]);
    }
    if (shown >= 0) {
        // Only the position is set here. ResizeView gives every frame its size once the window's
        // chrome is known.
        fraPLS_[static_cast<std::size_t>(shown)]->move(Px(kFrameLeft, kFrameTop, 0, 0).topLeft());
        fraPLS_[static_cast<std::size_t>(shown)]->setVisible(true);
    }

    // clear also drops the header items, so they are rebuilt below. The 71 rows stand until
    // DisplayChannels sets the count from the frame's height.
    fgPLSChannels_->clear();
    fgPLSChannels_->setColumnCount(3);
    fgPLSChannels_->setRowCount(kGridLoadRows - 1);
    const PLSViewContent::Row& header = PLSViewContent::Header();
    for (int col = 0; col < 3; ++col) {
        auto* item = new QTableWidgetItem(header[static_cast<std::size_t>(col)]);
        item->setTextAlignment(col == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        fgPLSChannels_->setHorizontalHeaderItem(col, item);
    }

    setWindowTitle(QFileInfo(ctx_.gCurrentKpfFile).completeBaseName() + QStringLiteral(" - ")
                   + BoardTable::TargetboardName(mBoardType));
    // The main window is found through its MDI area. Without one the window is placed from the
    // screen origin.
    QWidget* main = ctx_.mainWindow && ctx_.mainWindow->MdiArea() ? ctx_.mainWindow->MdiArea()->window() : nullptr;
    const QPoint origin = main ? main->frameGeometry().topLeft() : QPoint();
    const int browserWidth = ctx_.routes ? ctx_.routes->BrowserRightEdge() : 0;
    // The window stands to the right of the browser's edge and below the main window's top.
    move(origin.x() + browserWidth + Twips::ToPixelsX(kLeftBesideBrowser), origin.y() + Twips::ToPixelsY(kTopBelowMain));
    resize(Twips::ToPixelsX(windowWidth_), Twips::ToPixelsY(kWindowHeight));
}

void frmPLSView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows that the application asked for, such as the one exec raises, lay the window out.
    // A show that the window system reports on its own does not.
    if (!event->spontaneous())
        Form_Activate();
}

void frmPLSView::Form_Activate()
{
    ResizeView();
}

QSize frmPLSView::Chrome() const
{
    // The difference between the outer frame and the client area. It is zero before the window
    // system has framed the window.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.height() > 0)
        return frame;
    // No frame known (yet, or none drawn): the title bar that the window's height counts in.
    return {0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)};
}

void frmPLSView::ResizeView()
{
    int height = kWindowHeight;
    if (!fraPLS_[2]->isHidden()) {
        const QMdiArea* area = ctx_.mainWindow ? ctx_.mainWindow->MdiArea() : nullptr;
        const int browserHeight = area ? Twips::FromPixelsY(area->height()) : 0;
        // The channel view is as tall as the MDI area less 40 twips, never below the design
        // height.
        height = std::max(kWindowHeight, browserHeight - kBrowserHeightLess);
    } else {
        // Taller where the font's lines need more than the frame of the design.
        height = std::max(height, linesHeight_ + kFramesAboveOk + kOkAboveBottom);
    }
    // The heights are the window's outside; its title bar and borders come off the inside.
    const QSize chrome = Chrome();
    const int inside = height - Twips::FromPixelsY(chrome.height());
    resize(Twips::ToPixelsX(windowWidth_) - chrome.width(), Twips::ToPixelsY(inside));
    // Normally 855 twips above the bottom, but never so low that the button leaves the inside.
    // Example: height 5235 with a chrome of 450 twips gives inside 4785 and okTop = min(4380,
    // 4410) = 4380.
    const int okTop = std::min(height - kOkAboveBottom, inside - kOkHeight);
    cmdOk_->setGeometry(Px((windowWidth_ - kOkWidth) / 2, okTop, kOkWidth, kOkHeight));
    const int frameWidth = windowWidth_ - 2 * kFrameLeft;
    for (QGroupBox* frame : fraPLS_)
        frame->setGeometry(Px(kFrameLeft, kFrameTop, frameWidth, okTop - kFramesAboveOk));
    if (!fraPLS_[2]->isHidden())
        DisplayChannels();
}

void frmPLSView::DisplayChannels()
{
    const int frameHeight = Twips::FromPixelsY(fraPLS_[2]->height());
    // The grid stands 240 twips down and leaves 195 twips below. A frame too small gives a zero
    // height rather than a negative one.
    const int gridHeight = std::max(0, frameHeight - kGridBelowFrame);
    const int gridWidth = Twips::FromPixelsX(fraPLS_[2]->width()) - 2 * kGridMargin;
    fgPLSChannels_->setGeometry(Px(kGridMargin, kGridTop, gridWidth, gridHeight));
    // The first column takes what the two position columns and the margin leave.
    fgPLSChannels_->setColumnWidth(0, Twips::ToPixelsX(gridWidth - kColumnMargin - 2 * kPositionColumn));
    fgPLSChannels_->setColumnWidth(1, Twips::ToPixelsX(kPositionColumn));
    fgPLSChannels_->setColumnWidth(2, Twips::ToPixelsX(kPositionColumn));

    // Rows that fit, less the header row. Example: a 3660-twip grid with 260-twip rows gives 14.08
    // - 1, rounded to 13.
    const double visible = static_cast<double>(gridHeight) / RowHeightTwips(fgPLSChannels_) - 1.0;
    const QList<PLSViewContent::Row> rows =
        PLSViewContent::ChannelRows(mRecord, mBoardType, static_cast<int>(std::nearbyint(visible)));
    // Row 0 of the content is the header row of the grid.
    fgPLSChannels_->setRowCount(static_cast<int>(rows.size()) - 1);
    for (int r = 1; r < rows.size(); ++r) {
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(rows[r][static_cast<std::size_t>(col)]);
            item->setTextAlignment(col == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            fgPLSChannels_->setItem(r - 1, col, item);
        }
    }
}

void frmPLSView::cmdOk_Click()
{
    // Ends exec, so ShowMe returns.
    accept();
}
