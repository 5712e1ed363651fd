#include "platform/designflow.h"

#include <algorithm>
#include <numeric>

namespace {

bool ShareARow(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

}  // namespace

QList<int> DesignFlow::Lefts(const QList<Item>& items, int gap)
{
    QList<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return items[a].design.left() < items[b].design.left(); });
    QList<int> lefts(items.size());
    for (int k = 0; k < order.size(); ++k) {
        const QRect& design = items[order[k]].design;
        int left = design.left();
        for (int j = 0; j < k; ++j) {
            const Item& before = items[order[j]];
            const int designGap = design.left() - (before.design.right() + 1);
            if (designGap >= 0 && ShareARow(before.design, design))
                left = std::max(left, lefts[order[j]] + before.width + std::min(gap, designGap));
        }
        lefts[order[k]] = left;
    }
    return lefts;
}

int DesignFlow::Growth(const QList<Item>& items, const QList<int>& lefts, int designWidth, int gap)
{
    int needed = designWidth;
    for (int i = 0; i < items.size(); ++i) {
        const int designMargin = std::max(0, designWidth - (items[i].design.right() + 1));
        needed = std::max(needed, lefts[i] + items[i].width + std::min(gap, designMargin));
    }
    return needed - designWidth;
}
