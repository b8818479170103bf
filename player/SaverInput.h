// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QtGlobal>

class QEvent;

// An input event addressed to the player, as far as the screensaver's rules tell them apart.
struct SaverInputEvent
{
    enum class Kind
    {
        MouseMove,
        ButtonDown,
        ButtonUp,
        DoubleClick,
        Wheel,
        KeyDown,
        KeyUp,
        Other, // touch, context-menu requests, shortcut probes and the like
    };
    enum class Button
    {
        None,
        Left,
        Right,
        Middle,
        Other,
    };

    Kind kind = Kind::Other;
    Button button = Button::None;

    // Classifies a Qt event; non-input events come out as Other.
    static SaverInputEvent FromQt(const QEvent& event);
};

// What the rules decided for one event: how many close requests to post to the window (a
// move may post two), and whether the movie gets the event.
struct SaverInputVerdict
{
    int closeRequests = 0;
    bool reachesMovie = true;

    bool EndsSaver() const { return closeRequests > 0; }
};

// The screensaver's input rules, decided per event before the movie sees it: keys always
// end the full-screen screensaver; mouse moves of more than 3 pixels on an axis since the
// previous move and left or right clicks end it unless SSO_NO_TERMINATE; SSO_NO_CONTROL keeps
// mouse moves and clicks from the movie; the middle button and the wheel end nothing. With
// input ignored (the previews) nothing ends it and nothing reaches the movie.
class SaverInputFilter
{
public:
    // `cursorAtStart` is where the cursor was when the program started: the first move is
    // compared with it, so the move the system sends when the window appears under a resting
    // cursor ends nothing.
    SaverInputFilter(QPoint cursorAtStart, quint32 options, bool ignoreInput);

    // `cursor` is the cursor's current position on the screen; the position an event
    // carries is not used.
    SaverInputVerdict Filter(const SaverInputEvent& event, QPoint cursor);

    quint32 Options() const { return m_nOptions; }
    bool IgnoresInput() const { return m_bIgnoreInput != 0; }

private:
    int m_bIgnoreInput;
    QPoint m_ptLast;
    quint32 m_nOptions;
};
