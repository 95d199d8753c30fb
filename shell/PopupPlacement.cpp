#include "PopupPlacement.h"

#include <algorithm>

namespace {

// `start` moved so that [start, start + length) lies in [low, high); a panel
// longer than the range starts at its low end.
int keepWithin(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint PopupPlacement::below(const QRect& button, const QSize& panel, const QRect& window, const QRect& available)
{
    int x = button.left() - button.width();
    int y = button.bottom() + 1;
    x = keepWithin(x, panel.width(), window.left(), window.right() + 1);
    y = keepWithin(y, panel.height(), window.top(), window.bottom() + 1);
    if (available.isValid()) {
        x = keepWithin(x, panel.width(), available.left(), available.right() + 1);
        y = keepWithin(y, panel.height(), available.top(), available.bottom() + 1);
    }
    return {x, y};
}
