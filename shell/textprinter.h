#pragma once

#include <QString>

class QFont;
class QPrinter;

// Prints a plain text on a printer in one font, line by line from the left edge of the printable
// area, the first page no higher than half an inch from the top of the paper. A line wider than the
// page breaks at a blank where it can, else where it must, so that nothing is cut off; a text longer
// than a page goes on onto further pages, each from the top of its printable area.
class TextPrinter {
public:
    static constexpr double kTopInches = 0.5;

    // False when the printer could not be used.
    static bool Print(QPrinter& printer, const QString& text, const QFont& font);
};
