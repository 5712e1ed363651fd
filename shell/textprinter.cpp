/*
 * Prints plain text through a QPainter: the text is split into lines, each line is laid out at the
 * printable width so that a long one wraps into rows, and the rows are drawn down the page, with a
 * new page started when the next row would cross the bottom.
 */
#include "shell/textprinter.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

bool TextPrinter::Print(QPrinter& printer, const QString& text, const QFont& font)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(font);
    // The painter's origin is the top left of the printable area.
    const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
    // For example, at 600 dpi half an inch is 300 pixels; if the printable area starts 100 pixels
    // below the paper's edge, the first row starts at 200. A margin already deeper than half an
    // inch gives 0.
    const qreal top = qMax<qreal>(0, kTopInches * printer.resolution() - printable.top());
    const qreal width = printable.width();
    const qreal bottom = printable.height();

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = top;
    qreal pageTop = top;  // only the first page starts lower
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // For example, "a\nb\n" splits into "a", "b" and "".
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        lines.removeLast();  // the last line end ends a line and starts none
    for (const QString& line : std::as_const(lines)) {
        QTextLayout layout(line, font, &printer);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            row.setPosition(QPointF(0, 0));  // each row is placed when it is drawn
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine row = layout.lineAt(i);
            // The y > pageTop test lets a row taller than a whole page be drawn at the top of a
            // page instead of starting new pages without end.
            if (y + row.height() > bottom && y > pageTop) {
                if (!printer.newPage())
                    return false;
                pageTop = 0;
                y = pageTop;
            }
            row.draw(&painter, QPointF(0, y));
            y += row.height();
        }
    }
    // Fails when ending the painter failed or the printer reports an error.
    return painter.end() && printer.printerState() != QPrinter::Error;
}
