/*
 * Computes the status table's frame, grid and column sizes and its docked window place as plain
 * arithmetic. RoundHalfEven rounds both column widths.
 */
#include "monitor/statustablelayout.h"

#include <cmath>

int StatusTableLayout::RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double rest = value - floor;
    double whole = floor;
    // A half goes up only from an odd floor: 1262.5 gives 1262, 1263.5 gives 1264.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0))
        whole = floor + 1;
    return static_cast<int>(whole);
}

std::optional<StatusTableLayout::Table> StatusTableLayout::LayoutTable(int windowHeight, int columns, int baseColWidth,
                                                                       NameColumn names, int frameWidth)
{
    // Two columns at least, because the width of the other columns divides by columns - 1.
    if (windowHeight <= kFrameMargin || columns < 2)
        return std::nullopt;
    Table t;
    t.frameHeight = windowHeight - kFrameMargin;
    t.gridWidth = frameWidth - kGridWidthMargin;
    t.gridHeight = t.frameHeight - kGridHeightMargin;
    t.baseColWidth = baseColWidth;
    if (t.baseColWidth == 0)
        t.baseColWidth = RoundHalfEven(static_cast<double>(t.gridWidth) / columns - kFirstColumnTrim);

    int first = t.baseColWidth;
    if (names == NameColumn::Descriptions)
        first = 2 * t.baseColWidth;
    t.blankNameHeader = names == NameColumn::None;
    t.colWidths << first;
    // With NicNames and a base of 1262: (7635 - 1262) / 5 - 50 = 1224.6, which rounds to 1225.
    // With Descriptions the first column is 2524 and the rest 972.
    const int rest = RoundHalfEven(static_cast<double>(t.gridWidth - first) / (columns - 1) - kColumnTrim);
    for (int c = 1; c < columns; ++c)
        t.colWidths << rest;
    return t;
}

StatusTableLayout::Window StatusTableLayout::FormResize(int browserLeft, int browserWidth, int innerWidth,
                                                        int innerHeight)
{
    Window w;
    w.top = 0;
    w.left = browserLeft + browserWidth;
    // In 32 bits: a wide screen's twips do not fit 16.
    if (innerWidth - w.left > 0)
        w.width = innerWidth - w.left;
    w.height = innerHeight;
    return w;
}
