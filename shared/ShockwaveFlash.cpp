// SPDX-License-Identifier: MIT
#include "shared/ShockwaveFlash.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

// Right button mouse events and context-menu events are held back from the movie unless Menu is
// set.
bool TShockwaveFlash::filterInput(QEvent* event)
{
    // While Menu is true nothing is filtered, so right clicks reach the movie.
    if (Menu())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool CShockwaveFlash::filterInput(QEvent* event)
{
    // With no filter set, every event reaches the movie.
    return m_inputFilter && m_inputFilter(event);
}
