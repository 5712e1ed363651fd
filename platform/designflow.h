#pragma once

#include <QList>
#include <QRect>

// Controls placed at a design's rectangles that came out wider in the screen's font than the
// design allowed. A control that grew into the one right of it pushes that one right, as far as it
// takes to keep `gap` between them (or the design's gap, where that was smaller); the container
// grows where its contents come that close to its right edge. A control moves only for those it
// shares a row with (their design rectangles' vertical spans meet); nothing moves where nothing grew.
class DesignFlow {
public:
    struct Item {
        QRect design;  // where the design puts it
        int width;     // the width it has now
    };
    // The left edge of each item, in the order given.
    static QList<int> Lefts(const QList<Item>& items, int gap);
    // How much wider than its design width the container must be to hold the items at those left
    // edges.
    static int Growth(const QList<Item>& items, const QList<int>& lefts, int designWidth, int gap);
};
