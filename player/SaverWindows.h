// SPDX-License-Identifier: MIT
#pragma once

#include "player/SaverInput.h"
#include "player/SaverLayout.h"
#include "player/SaverModes.h"

#include <QWidget>

#include <memory>

class CShockwaveFlash;
class IWindowWatch;
class QEventLoop;
class QWindow;

// The full-screen screensaver: a frameless window on top of everything on the primary
// screen, playing the movie until the input rules of its options end it.
class CSaverDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CSaverDlg(const SaverSettings& settings, QPoint cursorAtStart, QWidget* parent = nullptr);
    ~CSaverDlg() override;

    // Shows the window and returns when it has ended.
    void RunModal();
    CShockwaveFlash* Player() const { return m_player; }
    const SaverInputFilter& InputFilter() const { return m_filter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Windows posted WM_CLOSE from the player's message filter; a queued call keeps the
    // request behind the event being handled.
    void PostClose();

    CShockwaveFlash* m_player = nullptr;
    SaverInputFilter m_filter;
    bool m_cursorHidden = false;
    QEventLoop* m_loop = nullptr;
};

// The screensaver inside another program's window: the display settings' preview, or
// xscreensaver's window. It takes no input, follows the window's size and ends the program
// when that window goes away.
class CPreviewDlg : public QWidget
{
    Q_OBJECT

public:
    CPreviewDlg(const SaverSettings& settings, const SaverLayout& layout, std::unique_ptr<IWindowWatch> watch);
    ~CPreviewDlg() override;

    // Places the window inside `parentWindow`; false when that window does not exist.
    bool Embed(quint32 parentWindow, QString* error = nullptr);
    CShockwaveFlash* Player() const { return m_player; }

private:
    CShockwaveFlash* m_player = nullptr;
    SaverInputFilter m_filter;
    std::unique_ptr<IWindowWatch> m_watch;
    QWindow* m_foreign = nullptr;
};

// The screensaver's modes with real windows.
class SaverWindows : public ISaverModes
{
public:
    explicit SaverWindows(QPoint cursorAtStart) : m_cursorAtStart(cursorAtStart) {}
    ~SaverWindows() override;

    void RunFullScreen(const SaverSettings& settings) override;
    void ShowConfiguration() override;
    bool StartPreview(quint32 parentWindow, const SaverSettings& settings) override;
    bool StartXScreensaverWindow(quint32 window, const SaverSettings& settings) override;

    // Deletes the embedded window (and with it the web view) while the application still
    // exists, so the player's helper processes end with the program.
    void Close();

private:
    bool Embed(quint32 window, const SaverSettings& settings, const SaverLayout& layout);

    QPoint m_cursorAtStart;
    std::unique_ptr<CPreviewDlg> m_embedded;
};

// Applies a layout to the player: the scale mode, then the alignment where the layout sets one.
void ApplySaverLayout(CShockwaveFlash& player, const SaverLayout& layout);
