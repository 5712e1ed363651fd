/*
 * Measures Qt widgets for layout tests: whether children fit their holders and overlap, whether a
 * window can be scrolled fully into view, and the text room of line edits, table cells, headers
 * and title bars against what a text needs. Misplaced walks down from the window into group boxes
 * and plain QWidget containers, collecting a description of each child that lies outside its
 * holder or over a visible sibling. The Room functions fill in style options and ask the widget's
 * style for the rectangles, so each Room can be set against its matching Need.
 */
#include "tests/support/layoutchecks.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>

namespace {

constexpr int kLineEditTextMargin = 2;  // a line edit's own room left and right of its text

QString NameOf(const QWidget* widget)
{
    // An unnamed control falls back to its class name, so it still shows up in messages.
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString Describe(const QWidget* control)
{
    const QRect r = control->geometry();
    const QWidget* holder = control->parentWidget();
    // Gives, for example, "okButton (10,20 80x24 in QWidget 300x200)".
    return QStringLiteral("%1 (%2,%3 %4x%5 in %6 %7x%8)")
        .arg(NameOf(control))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(NameOf(holder))
        .arg(holder->width())
        .arg(holder->height());
}

bool LookInto(const QWidget* control)
{
    // Only group boxes and widgets whose class is exactly QWidget are gone into. Subclasses such
    // as tables or scroll areas are not entered.
    return qobject_cast<const QGroupBox*>(control) || control->metaObject() == &QWidget::staticMetaObject;
}

void Check(const QWidget* window, const QWidget* holder, QStringList& misplaced)
{
    QList<const QWidget*> shown;
    for (const QWidget* control : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Windows, and children with zero width or height, are skipped.
        if (control->isWindow() || control->geometry().isEmpty())
            continue;
        // The bounds check applies to hidden children too. Only the overlap check needs the
        // control to be visible.
        if (!holder->rect().contains(control->geometry()))
            misplaced << Describe(control);
        // Each visible control is compared with the visible siblings before it, so each
        // overlapping pair is reported once.
        if (control->isVisibleTo(window)) {
            for (const QWidget* other : shown) {
                if (other->geometry().intersects(control->geometry()))
                    misplaced << Describe(control) + QStringLiteral(" over ") + Describe(other);
            }
            shown << control;
        }
        // Containers are gone into even when they are hidden.
        if (LookInto(control))
            Check(window, control, misplaced);
    }
}

}  // namespace

QStringList LayoutChecks::Misplaced(const QWidget* window)
{
    QStringList misplaced;
    Check(window, window, misplaced);
    return misplaced;
}

bool LayoutChecks::OutOfReach(const QWidget* window)
{
    // The window is expected to sit in a view widget whose parent may be a scroll area.
    const QWidget* view = window->parentWidget();
    const auto* area = view ? qobject_cast<const QScrollArea*>(view->parentWidget()) : nullptr;
    if (!area)
        return view && !view->contentsRect().contains(window->geometry());
    // Reach is the viewport plus how far each scroll bar can move: a viewport 400 wide with a
    // horizontal maximum of 100 reaches 500 pixels.
    const QSize reach = area->viewport()->size()
        + QSize(area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
    return window->width() > reach.width() || window->height() > reach.height();
}

int LayoutChecks::TextRoom(const QLineEdit* box)
{
    // As the box lays out its text: the style's contents rectangle less the text margins.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    // A frameless box gets a line width of zero, so the style leaves no room for a frame.
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // For example, contents 100 wide with text margins of 3 and 3 leave 100 - 6 - 4 = 90.
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin;
}

int LayoutChecks::TextNeed(const QLineEdit* box, const QString& text)
{
    return box->fontMetrics().horizontalAdvance(text) + 1;
}

int LayoutChecks::CellTextRoom(const QTableView* table, int column)
{
    // An item view keeps a margin inside the cell left and right of the text, and the grid line.
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    // For example, a focus frame margin of 2 gives a margin of 3, so a column 100 wide with the
    // grid shown leaves 100 - 6 - 1 = 93.
    return table->columnWidth(column) - 2 * margin - (table->showGrid() ? 1 : 0);
}

int LayoutChecks::HeaderTextRoom(const QHeaderView* header, int width)
{
    // The header margin counts on both sides: a width of 80 with a margin of 4 leaves 72.
    return width - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

int LayoutChecks::CellTextNeed(const QTableView* table, const QString& text)
{
    return table->fontMetrics().horizontalAdvance(text);
}

int LayoutChecks::HeaderTextNeed(const QHeaderView* header, const QString& text)
{
    return header->fontMetrics().horizontalAdvance(text);
}

int LayoutChecks::CaptionRoom(const QWidget* window)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.titleBarFlags = window->windowFlags();
    bar.text = window->windowTitle();
    // The title bar rectangle spans the frame's full width at the style's title bar height. The
    // label sub-rectangle within it is the room the caption gets.
    bar.rect = QRect(0, 0, window->frameGeometry().width(),
                     window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    return window->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, window).width();
}

int LayoutChecks::CaptionNeed(const QWidget* window)
{
    // Measured in the application's font for QMdiSubWindowTitleBar, made bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle());
}
