// SPDX-License-Identifier: MIT
#pragma once

// How the player fits the movie into the screensaver's window: the player's ScaleMode and,
// when `setsAlignMode`, its AlignMode (1 left, 2 right, 4 top, 8 bottom, 0 centred).
struct SaverLayout
{
    int scaleMode = 0;
    bool setsAlignMode = false;
    int alignMode = 0;

    bool operator==(const SaverLayout& other) const
    {
        return scaleMode == other.scaleMode && setsAlignMode == other.setsAlignMode && alignMode == other.alignMode;
    }
};

// Scale modes of the player used here: the whole movie with its proportions, or its own size.
constexpr int ScaleShowAll = 0;
constexpr int ScaleNoScale = 3;

// The full-screen layout for a position: 0 shows the whole movie and leaves the alignment
// alone; 1-9 show it at its own size in that cell; any other value only sets its own size.
SaverLayout FullScreenLayout(int position);
// The preview always shows the whole movie, whatever the position.
SaverLayout PreviewLayout();
