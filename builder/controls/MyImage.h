// SPDX-License-Identifier: MIT
#pragma once

#include "builder/controls/ControlBase.h"

// An image with an active and an inactive picture chosen by code, whose press fires mouse-down,
// mouse-up and click at once and can drag the parent window.
class TMyImage : public ImageBase
{
public:
    explicit TMyImage(QWidget* parent = nullptr);

    QPixmap ActivePic() const { return m_activePic; }
    // Stores the picture only; the shown picture changes at the next SetPic().
    void SetActPicture(const QPixmap& picture) { m_activePic = picture; }
    QPixmap InActivePic() const { return m_inActivePic; }
    void SetInActPicture(const QPixmap& picture) { m_inActivePic = picture; }
    bool EnableDrop() const { return m_enableDrop; }
    void SetEnableDrop(bool enable) { m_enableDrop = enable; }
    // Whether ActivePic is the picture SetPic() showed last.
    bool PicActive() const { return m_picActive; }

    // Shows the active (true) or inactive (false) picture, only when that is a change.
    void SetPic(bool active);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Asks the window manager to move the parent's window; tests record the request instead.
    virtual bool StartParentMove() { return StartParentWindowMove(this); }

private:
    QPixmap m_activePic;
    QPixmap m_inActivePic;
    bool m_enableDrop = false;
    bool m_picActive = false;
    ParentWindowDrag m_drag;
};
