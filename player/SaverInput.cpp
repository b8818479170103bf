// SPDX-License-Identifier: MIT
#include "player/SaverInput.h"
#include "shared/OutputRecords.h"

#include <QEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace {
SaverInputEvent::Button ButtonOf(const QEvent& event)
{
    switch (static_cast<const QMouseEvent&>(event).button()) {
    case Qt::LeftButton:
        return SaverInputEvent::Button::Left;
    case Qt::RightButton:
        return SaverInputEvent::Button::Right;
    case Qt::MiddleButton:
        return SaverInputEvent::Button::Middle;
    default:
        return SaverInputEvent::Button::Other;
    }
}
} // namespace

SaverInputEvent SaverInputEvent::FromQt(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove:
        return {Kind::MouseMove, Button::None};
    case QEvent::MouseButtonPress:
        return {Kind::ButtonDown, ButtonOf(event)};
    case QEvent::MouseButtonRelease:
        return {Kind::ButtonUp, ButtonOf(event)};
    case QEvent::MouseButtonDblClick:
        return {Kind::DoubleClick, ButtonOf(event)};
    case QEvent::Wheel:
        return {Kind::Wheel, Button::None};
    // Windows told system keys (with Alt) from others; both end the screensaver alike.
    case QEvent::KeyPress:
        return {Kind::KeyDown, Button::None};
    case QEvent::KeyRelease:
        return {Kind::KeyUp, Button::None};
    default:
        return {Kind::Other, Button::None};
    }
}

SaverInputFilter::SaverInputFilter(QPoint cursorAtStart, quint32 options, bool ignoreInput)
    : m_bIgnoreInput(ignoreInput ? 1 : 0), m_ptLast(cursorAtStart), m_nOptions(options)
{
}

SaverInputVerdict SaverInputFilter::Filter(const SaverInputEvent& event, QPoint cursor)
{
    using Kind = SaverInputEvent::Kind;
    using Button = SaverInputEvent::Button;
    // A preview sits inside another program's window: it never ends on input and its movie
    // is never steered from there, whatever kind of input it is.
    if (m_bIgnoreInput)
        return {0, false};

    const bool terminates = (m_nOptions & SSO_NO_TERMINATE) == 0;
    const bool controls = (m_nOptions & SSO_NO_CONTROL) == 0;
    SaverInputVerdict verdict;
    switch (event.kind) {
    case Kind::MouseMove:
        // Compared with the previous move, not with the start: steps of 3 pixels never end
        // it, however many there are.
        if (terminates && std::abs(cursor.x() - m_ptLast.x()) > 3)
            ++verdict.closeRequests;
        if (terminates && std::abs(cursor.y() - m_ptLast.y()) > 3)
            ++verdict.closeRequests;
        m_ptLast = cursor;
        verdict.reachesMovie = controls;
        return verdict;
    case Kind::ButtonDown:
    case Kind::ButtonUp:
        if (event.button != Button::Left && event.button != Button::Right)
            return verdict;
        verdict.closeRequests = terminates ? 1 : 0;
        verdict.reachesMovie = controls;
        return verdict;
    case Kind::KeyDown:
    case Kind::KeyUp:
        verdict.closeRequests = 1;
        return verdict;
    case Kind::DoubleClick:
    case Kind::Wheel:
    case Kind::Other:
        return verdict;
    }
    return verdict;
}
