// SPDX-License-Identifier: MIT
#pragma once

#include "shared/RuffleRuntime.h"

#include <QMetaType>
#include <QString>
#include <QWidget>

class QEvent;
class QLabel;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class NetworkGuard;
class PlayerBridge;
class PlayerPage;

// What the header of a movie that loaded says about it.
struct MovieInfo
{
    QString path;
    int width = 0; // stage size in pixels
    int height = 0;
    double frameRate = 0;
    int frameCount = 0;
    int swfVersion = 0;
    bool actionScript3 = false;
};
Q_DECLARE_METATYPE(MovieInfo)

// The Flash player control all four programs embed: the pinned Ruffle in a web view that
// cannot reach the network, driven through the operations of the Windows control.
class FlashPlayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE SetScaleMode)
    Q_PROPERTY(int AlignMode READ AlignMode WRITE SetAlignMode)
    Q_PROPERTY(bool Menu READ Menu WRITE SetMenu)

public:
    explicit FlashPlayer(QWidget* parent = nullptr);
    FlashPlayer(const RuffleRuntime& runtime, QWidget* parent);
    ~FlashPlayer() override;

    // Plays the movie at path from its first frame, looping; an empty path unloads it.
    // Layer is always 0 here, as it was for every caller of the Windows control.
    void LoadMovie(int layer, const QString& path);

    // 0x00RRGGBB; fills the stage's background and the area around it. Until it is set,
    // a movie shows its own background colour.
    quint32 BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(quint32 rgb);
    // 0 shows the whole movie scaled to fit, 1 fills the area cropping the movie, 2 stretches
    // it, 3 keeps its own size.
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    // Sum of 1 left, 2 right, 4 top, 8 bottom; 0 centres.
    int AlignMode() const { return m_alignMode; }
    void SetAlignMode(int mode);
    // Whether a right button press may reach the movie (the player's own menu never shows).
    bool Menu() const { return m_menu; }
    void SetMenu(bool allowed) { m_menu = allowed; }

    void SetMuted(bool muted);
    bool IsMuted() const { return m_muted; }

    // Shows an ordinary HTML page (a wallpaper page with an <object> movie) with the Flash
    // runtime injected before the page's own scripts; the file itself is not changed.
    bool OpenPage(const QString& pagePath, QString* error = nullptr);

    QString moviePath() const { return m_moviePath; }
    const RuffleRuntime& runtime() const { return m_runtime; }
    // The web view; null when the runtime is missing and the message shows instead.
    QWebEngineView* view() const { return m_view; }

    // Checks that path is a readable file with a Flash signature (FWS, CWS or ZWS).
    static bool CheckMovieFile(const QString& path, QString* error = nullptr);

Q_SIGNALS:
    void movieLoaded(const MovieInfo& info);
    void movieFailed(const QString& path, const QString& reason);
    // The first frame of the loaded movie has been drawn by the page.
    void moviePainted();

protected:
    // Sees every mouse, wheel, key and context-menu event addressed to the view before the
    // movie does; returning true keeps the event from the movie.
    virtual bool filterInput(QEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode
    {
        Movie,
        Page
    };

    void createView();
    void loadPlayerPage();
    void reloadAfterCrash();
    void scheduleApply();
    void apply();
    void onReport(int id, const QString& kind, const QString& text);
    QString configJson() const;
    QString backgroundCss() const;
    void runScript(const QString& script);
    bool isInsideView(QObject* object) const;

    RuffleRuntime m_runtime;
    QWebEngineProfile* m_profile = nullptr;
    NetworkGuard* m_guard = nullptr;
    PlayerPage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    PlayerBridge* m_bridge = nullptr;
    QWebEngineView* m_view = nullptr;
    QLabel* m_message = nullptr;

    Mode m_mode = Mode::Movie;
    QString m_pagePath;
    QString m_moviePath;
    quint32 m_backgroundColor = 0;
    bool m_hasBackgroundColor = false;
    int m_scaleMode = 0;
    int m_alignMode = 0;
    bool m_menu = false;
    bool m_muted = false;
    bool m_pageStarted = false;
    bool m_pageReady = false;
    bool m_applyQueued = false;
    int m_loadId = 0;
    int m_loadsOnPage = 0;
};
