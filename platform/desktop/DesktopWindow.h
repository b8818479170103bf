// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class CShockwaveFlash;
class QScreen;

// One screen's share of the live background: a frameless window covering the screen,
// marked for the window manager as the desktop (below everything, on every workspace, in
// no task list), playing the wallpaper page.
class DesktopWindow : public QWidget
{
    Q_OBJECT

public:
    DesktopWindow(QScreen* screen, bool muted);

    // Shows `pagePath`; when it cannot be read, the plain background colour instead. False,
    // with the reason, in that case.
    bool OpenPage(const QString& pagePath, QString* error = nullptr);
    // Follows the screen's geometry and goes back below all other windows.
    void FitScreen();
    QScreen* TargetScreen() const { return m_screen; }
    CShockwaveFlash* Player() const { return m_player; }

private:
    QScreen* m_screen;
    CShockwaveFlash* m_player;
};

// Marks `window` (created, not yet shown) as a desktop window below all others. False,
// with the reason, when the windowing system is not X11.
bool MarkAsDesktopWindow(QWidget* window, QString* error = nullptr);
