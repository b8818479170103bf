// SPDX-License-Identifier: MIT
#include "player/SaverLayout.h"

SaverLayout FullScreenLayout(int position)
{
    // Top left, top centre, top right, centre left, centre, centre right, bottom left,
    // bottom centre, bottom right.
    static constexpr int AlignModes[9] = {5, 4, 6, 1, 0, 2, 9, 8, 10};
    if (position == 0)
        return {ScaleShowAll, false, 0};
    if (position >= 1 && position <= 9)
        return {ScaleNoScale, true, AlignModes[position - 1]};
    return {ScaleNoScale, false, 0};
}

SaverLayout PreviewLayout()
{
    return {ScaleShowAll, false, 0};
}
