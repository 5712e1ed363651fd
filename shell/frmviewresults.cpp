/*
 * Shows the compile errors or search results of the current program in a read-only monospaced text
 * box, with Ok and Clear buttons placed in twips from the frame's size. DisplayResults picks a
 * results file by mode and reads it, waiting once if the file is still empty. It hands the lines
 * to ResultsText, which builds the text shown and updates the search results and text kept in the
 * application context for a later mode-2 call. Activating the viewer in the MDI area shows the
 * print-results menu item, and deactivating or closing it hides that item again. An event filter
 * remembers the last selection, so Ctrl+C copies it even after it is deselected.
 */
#include "shell/frmviewresults.h"

#include "link/utilities.h"
#include "platform/clock.h"
#include "platform/errorbox.h"
#include "platform/installfolder.h"
#include "platform/messageboxes.h"
#include "platform/plaintext.h"
#include "platform/printersetup.h"
#include "platform/programprinter.h"
#include "platform/twips.h"
#include "shell/appcontext.h"
#include "shell/resultstext.h"
#include "shell/textprinter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kTitle = QStringLiteral("DisplayResults");
// The time ReadResults lets the user interface run before reading a file it found empty. The wait
// is cut into slices of kWaitSliceMs so that events keep being handled.
constexpr int kRefillWaitMs = 1000;
constexpr int kWaitSliceMs = 50;
// Lengths of the layout, in twips.
constexpr int kMargin = 240;
// Each "Less" value is subtracted from the frame's width or height in twips. For example, a frame
// 6000 twips wide gets a text box 5420 wide, Ok at left 4000 and Clear at left 2500.
constexpr int kTextWidthLess = 580;
constexpr int kTextHeightLess = 1600;
constexpr int kButtonTopLess = 1020;
constexpr int kOkLeftLess = 2000;
constexpr int kClearLeftOfOk = 1500;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// Errors of the original reader, where the file layer has none.
constexpr int kFileNotFound = 53;
constexpr int kPastEndOfFile = 62;
constexpr int kPrinterError = 482;

// Lets the user interface run until `ms` have passed on the clock.
void WaitRunning(const Clock& clock, int ms)
{
    const qint64 start = clock.NowMs();
    // The time left is recomputed from the clock after each slice, so a slice that runs long
    // shortens the next one. With ms of 0 or less the body never runs.
    for (qint64 left = ms; left > 0; left = ms - (clock.NowMs() - start)) {
        // A nested event loop keeps repaints and input going, so the user can act on other windows
        // during the wait, including closing this viewer.
        QEventLoop loop;
        // Each slice is at most 50 ms: with 1000 ms left the slice is 50, and with 30 ms left it
        // is 30.
        QTimer::singleShot(static_cast<int>(qMin<qint64>(left, kWaitSliceMs)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The lines of a results file. A file still empty when it is first opened (the tool may not have
// written it yet) is read again a second later; a file of fewer than two lines has no heading.
FileResult ReadResults(const Clock& clock, const QString& path, QStringList* lines)
{
    // A missing file is reported at once; only a file that exists but is empty is waited for.
    if (!QFileInfo(path).isFile())
        return {false, kFileNotFound, QStringLiteral("File not found: ") + path};
    // Only one wait is made. A file still empty after it is read as it is and left to the heading
    // check below.
    if (QFileInfo(path).size() == 0)
        WaitRunning(clock, kRefillWaitMs);
    const FileResult read = TextFile::ReadLines(path, lines);
    if (!read.ok)
        return read;
    // A file with fewer lines than the heading needs is reported as past its end, so a caller sees
    // ok only when the heading lines are present.
    if (lines->size() < ResultsText::kHeadingLines)
        return {false, kPastEndOfFile, QStringLiteral("Input past end of file: ") + path};
    return {};
}

// A results file of the current program, found whatever the case of its name.
QString ResultsFile(const QString& program, const QString& extension)
{
    const QFileInfo file(Utilities::ChangeFileExt(program, extension));
    // The folder and file name are passed separately, so InstallFolder::Resolve can match the name
    // within that folder.
    return InstallFolder::Resolve(file.path(), file.fileName());
}

// Line ends as the text box keeps them (in one pass, for files of any size), and no control characters.
QString ShownForm(const QString& text)
{
    QString lines;
    lines.reserve(text.size());
    const qsizetype n = text.size();
    // A CR LF pair and a lone CR both become LF, and a lone LF is kept. For example, "a\r\nb\rc"
    // becomes "a\nb\nc".
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != QLatin1Char('\r')) {
            lines += text[i];
            continue;
        }
        // Skipping the LF that follows a CR keeps a CR LF pair from turning into two line breaks.
        if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        lines += QLatin1Char('\n');
    }
    // Newline and tab are the only control characters passed as kept, so line breaks and
    // indentation survive the stripping.
    return PlainText::WithoutControls(lines, QStringLiteral("\n\t"));
}

// Called only for ShortcutOverride and KeyPress events, both of which are key events, so the cast
// to QKeyEvent holds. Control held together with other modifiers still counts.
bool IsCtrlC(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier);
}

}  // namespace

frmViewResults::frmViewResults(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context)
{
    setObjectName(QStringLiteral("frmViewResults"));
    setWindowTitle(QStringLiteral("View Results"));

    txtViewErrors_ = new QPlainTextEdit(this);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    txtViewErrors_->setFont(courier);
    txtViewErrors_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The viewer never saves its text, so it is not edited either; it is still selected and copied.
    txtViewErrors_->setReadOnly(true);
    txtViewErrors_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The box itself is filtered for key events and its viewport for mouse releases, because a
    // QPlainTextEdit receives mouse events through its viewport.
    txtViewErrors_->installEventFilter(this);
    txtViewErrors_->viewport()->installEventFilter(this);

    cmdOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    cmdClear_ = new QPushButton(QStringLiteral("&Clear"), this);
    connect(cmdOk_, &QPushButton::clicked, this, &frmViewResults::cmdOk_Click);
    connect(cmdClear_, &QPushButton::clicked, this, &frmViewResults::cmdClear_Click);

    // Without a main window the viewer stays a plain widget, and Frame() returns the widget
    // itself.
    if (ctx_.mainWindow) {
        QMdiArea* area = ctx_.mainWindow->MdiArea();
        frame_ = area->addSubWindow(this);
        // Activating this frame runs Form_Activate. Another window activating, or no window while
        // this frame is hidden or not current, runs Form_Deactivate, and only once, because
        // active_ must still be true.
        connect(area, &QMdiArea::subWindowActivated, this, [this, area](QMdiSubWindow* window) {
            if (window && window == frame_)
                Form_Activate();
            else if (active_ && (window || !frame_->isVisible() || area->currentSubWindow() != frame_))
                Form_Deactivate();
        });
    }
}

QWidget* frmViewResults::Frame() const
{
    return frame_ ? static_cast<QWidget*>(frame_) : const_cast<frmViewResults*>(this);
}

void frmViewResults::DisplayResults(int Mode)
{
    txtViewErrors_->clear();
    // mLines is reset to a single empty line and keeps that value whenever no results file is
    // named.
    mLines = QStringList{QString()};
    QString file;
    // Mode 0 hides Clear and the other modes show it. Any mode other than 0 or 1 reads no file and
    // shows the last search text kept in the context.
    switch (Mode) {
    case 0:
        file = ResultsFile(ctx_.gCurrentKpfFile, QStringLiteral("err"));
        cmdClear_->hide();
        break;
    case 1:
        file = ResultsFile(ctx_.gCurrentKpfFile, QStringLiteral("gbl"));
        cmdClear_->show();
        break;
    default:
        cmdClear_->show();
        break;
    }
    const Clock& clock = ctx_.clock;
    MessageBoxes& boxes = ctx_.boxes;
    // The QPointer becomes null if this widget is destroyed during processEvents or during the
    // wait in ReadResults, and the check after reading relies on that.
    QPointer<frmViewResults> alive(this);
    // Lets the text box, just cleared, repaint before a read that may wait.
    QCoreApplication::processEvents();
    QStringList lines;
    if (!file.isEmpty()) {
        const FileResult read = ReadResults(clock, file, &lines);
        if (!read.ok) {
            // On a failed read the box stays cleared and mLines stays a single empty line.
            ErrorBox::Show(boxes, kTitle, read.errorNumber, read.description, BoxIcon::Information, BoxButtons::Ok);
            return;
        }
    }
    // The user may have closed the viewer while the file was awaited.
    if (!alive)
        return;
    if (!file.isEmpty())
        mLines = lines;
    // completeBaseName drops only the last extension: "a.b.kpf" gives "a.b".
    const QString base = QFileInfo(ctx_.gCurrentKpfFile).completeBaseName();
    switch (Mode) {
    case 0: Show(ResultsText::CompileErrors(mLines)); break;
    case 1: {
        // Mode 1 shows the merged search text, stores the updated list of kept searches, and keeps
        // the shown text so that mode 2 can show it again without reading a file.
        const QString shown = ResultsText::SearchShown(base, mLines, ctx_.gSearchResults);
        Show(shown);
        ctx_.gSearchResults = ResultsText::SearchKept(base, mLines, ctx_.gSearchResults);
        ctx_.gResultsText = shown;
        break;
    }
    default: Show(ctx_.gResultsText); break;
    }
}

void frmViewResults::Show(const QString& text)
{
    txtViewErrors_->setPlainText(ShownForm(text));
}

void frmViewResults::PrintResults()
{
    // Nothing is printed without a printer or a printer set-up, or when the set-up's Show returns
    // false.
    if (!ctx_.printer || !ctx_.printerSetup || !ctx_.printerSetup->Show(*ctx_.printer))
        return;
    // Only the family and size of the box's font are carried over. Bold, italic and underline are
    // forced off for the printout.
    QFont font(txtViewErrors_->font().family());
    font.setPointSizeF(txtViewErrors_->font().pointSizeF());
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    if (!TextPrinter::Print(ctx_.printer->NewDocument(), txtViewErrors_->toPlainText(), font))
        ErrorBox::Show(ctx_.boxes, QStringLiteral("Print Results"), kPrinterError, QStringLiteral("Printer error"),
                       BoxIcon::Information, BoxButtons::Ok);
}

void frmViewResults::ShowPrintItem(bool show)
{
    if (!ctx_.mainWindow)
        return;
    // The item is looked up by its control name on every call; a main window without that item
    // leaves nothing to change.
    if (QAction* item = ctx_.mainWindow->Action(QStringLiteral("mnuFilePrintResults")))
        item->setVisible(show);
}

void frmViewResults::Form_Activate()
{
    active_ = true;
    ShowPrintItem(true);
    ctx_.gActiveChild = 2;
    txtViewErrors_->setFocus();
}

void frmViewResults::Form_Deactivate()
{
    active_ = false;
    ShowPrintItem(false);
}

void frmViewResults::Form_Unload()
{
    // Only the menu item is hidden here; active_ keeps its value.
    ShowPrintItem(false);
}

void frmViewResults::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmViewResults::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmViewResults::Form_Resize()
{
    QWidget* frame = Frame();
    // A hidden frame is not laid out; the next resize while it is visible does the layout.
    if (!frame->isVisible())
        return;
    // docking_ keeps a resize raised by the setGeometry below from re-entering this block.
    // Minimized and maximized frames keep their geometry.
    if (frame_ && !docking_ && !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        docking_ = true;
        // The frame fills the MDI viewport to the right of the program browser. A browser edge at
        // 200 px and a viewport of 900×600 give a frame at (200,0) sized 700×600; without routes
        // the frame starts at 0.
        const int left = ctx_.routes ? ctx_.routes->BrowserRightEdge() : 0;
        const QWidget* client = frame_->mdiArea()->viewport();
        frame_->setGeometry(left, 0, qMax(0, client->width() - left), client->height());
        docking_ = false;
    }
    const int width = Twips::FromPixelsX(frame->width());
    const int height = Twips::FromPixelsY(frame->height());
    txtViewErrors_->setGeometry(Twips::ToScreenPixels(
        QRect(kMargin, kMargin, qMax(0, width - kTextWidthLess), qMax(0, height - kTextHeightLess))));
    // The buttons sit 1020 twips above the bottom. Clear is 1500 twips left of Ok, so with buttons
    // 1215 wide there are 285 twips between them.
    const int top = height - kButtonTopLess;
    const int okLeft = width - kOkLeftLess;
    cmdOk_->setGeometry(Twips::ToScreenPixels(QRect(okLeft, top, kButtonWidth, kButtonHeight)));
    cmdClear_->setGeometry(Twips::ToScreenPixels(QRect(okLeft - kClearLeftOfOk, top, kButtonWidth, kButtonHeight)));
}

void frmViewResults::cmdOk_Click()
{
    // Ok only hides the frame; the widget, its text and mLines remain.
    Frame()->hide();
}

void frmViewResults::cmdClear_Click()
{
    if (ctx_.boxes.Show(QStringLiteral("Clear Results"), QStringLiteral("Do you wish to clear the contents of this page?"),
                        BoxIcon::Question, BoxButtons::YesNo)
        != BoxAnswer::Yes)
        return;
    // The context's kept search text is emptied as well, so a later mode-2 display shows nothing.
    txtViewErrors_->clear();
    ctx_.gSearchResults.clear();
    ctx_.gResultsText.clear();
}

bool frmViewResults::eventFilter(QObject* watched, QEvent* event)
{
    // QTextCursor::selectedText separates paragraphs with U+2029; these are turned into newlines
    // before the text is kept or copied.
    const auto selection = [this] {
        QString selected = txtViewErrors_->textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return selected;
    };
    // A left-button release on the viewport, or any key release on the box, records the selection
    // when it is not empty. An empty selection leaves the previous one in place.
    if (watched == txtViewErrors_->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (!selection().isEmpty())
            mSelText = selection();
    } else if (watched == txtViewErrors_) {
        switch (event->type()) {
        case QEvent::KeyRelease:
            if (!selection().isEmpty())
                mSelText = selection();
            break;
        case QEvent::ShortcutOverride:
            // Accepting ShortcutOverride for Ctrl+C makes the key arrive here as a KeyPress
            // instead of firing a shortcut.
            if (IsCtrlC(event)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // The copy is of the last selection made, even when it has been removed since.
            if (IsCtrlC(event)) {
                if (!mSelText.isEmpty()) {
                    QApplication::clipboard()->clear();
                    QApplication::clipboard()->setText(mSelText);
                }
                // Ctrl+C is consumed even when nothing was ever selected, so the box's own copy
                // never runs.
                return true;
            }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
