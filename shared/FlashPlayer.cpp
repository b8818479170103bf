// SPDX-License-Identifier: MIT
#include "shared/FlashPlayer.h"

#include "shared/NetworkGuard.h"
#include "shared/PlayerBridge.h"
#include "shared/PlayerPage.h"
#include "shared/SceneGraphChoice.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Warning is the default level, so the qCDebug report trace in onReport stays silent unless
// logging rules enable this category's debug output.
Q_LOGGING_CATEGORY(lcFlashPlayer, "orvanel.player", QtWarningMsg)

namespace {

// Counted by apply on each player page. Applies 1 to 50 load the movie into the page in place; the
// 51st builds a fresh page instead, and that page's ready signal applies again with the count
// starting over.
constexpr int MaxLoadsPerPage = 50;

// A missing resource gives an empty string and a warning, so the page is built without that part
// instead of the load failing.
QString ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFlashPlayer) << "missing resource" << path;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Gives the text quoted and escaped, quotes included. For example, a"b becomes ["a\"b"] in the
// array, and stripping the first and last character leaves "a\"b".
QString JsString(const QString& text)
{
    // A JSON document of one string is a valid JavaScript string literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Any value outside 1 to 3, negatives included, falls back to showAll, the same as 0.
QString RuffleScale(int scaleMode)
{
    switch (scaleMode) {
    case 1:
        return QStringLiteral("noBorder");
    case 2:
        return QStringLiteral("exactFit");
    case 3:
        return QStringLiteral("noScale");
    default:
        return QStringLiteral("showAll");
    }
}

// Vertical letters come before horizontal ones. For example, 5 (left plus top) gives "TL" and 10
// (right plus bottom) gives "BR". 0 gives an empty string, which centres the movie. Bits above 8
// are ignored.
QString RuffleAlign(int alignMode)
{
    QString align;
    if (alignMode & 4)
        align += QLatin1Char('T');
    if (alignMode & 8)
        align += QLatin1Char('B');
    if (alignMode & 1)
        align += QLatin1Char('L');
    if (alignMode & 2)
        align += QLatin1Char('R');
    return align;
}

// Only these types reach filterInput; paint, focus and every other event pass through the filter
// untouched.
bool IsInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

// Looks the runtime up itself; the other constructor lets a caller supply one.
FlashPlayer::FlashPlayer(QWidget* parent) : FlashPlayer(RuffleRuntime::Find(), parent) {}

FlashPlayer::FlashPlayer(const RuffleRuntime& runtime, QWidget* parent) : QWidget(parent), m_runtime(runtime)
{
    // Registration lets MovieInfo travel through queued signal connections.
    qRegisterMetaType<MovieInfo>();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));

    // Without the runtime no page, view or event filter exists, so the setters only store their
    // values and OpenPage reports the missing-runtime message.
    if (!m_runtime.isFound()) {
        // Without the runtime the area says so, rather than staying silently blank.
        m_message = new QLabel(m_runtime.missingMessage(), this);
        m_message->setPalette(QPalette(Qt::white));
        m_message->setAutoFillBackground(true);
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setTextFormat(Qt::PlainText);
        layout->addWidget(m_message);
        qCWarning(lcFlashPlayer).noquote() << m_runtime.missingMessage();
        return;
    }
    createView();
    layout->addWidget(m_view);
    // Mouse and keys go to the view's focus proxy, which the view replaces whenever its
    // renderer restarts; only an application-wide filter sees them all.
    qApp->installEventFilter(this);
    // Loaded on the first turn of the event loop, so that the properties a host sets right
    // after construction are already in the page's first paint.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If OpenPage ran before this turn of the loop, the page it opened is kept rather than
            // replaced by the player page.
            if (!m_pageStarted)
                loadPlayerPage();
        },
        Qt::QueuedConnection);
}

FlashPlayer::~FlashPlayer()
{
    // The widget may outlive the application object, in which case qApp is already null.
    if (qApp)
        qApp->removeEventFilter(this);
    // The page must go before its profile, or the profile's browser context outlives nothing.
    if (m_view)
        m_view->setPage(nullptr);
    delete m_page;
    delete m_profile;
}

void FlashPlayer::createView()
{
    // Called before the profile and view exist, so its choice is in place when the first web view
    // is created.
    SceneGraphChoice::Apply();

    // A private off-the-record profile: no cache, cookies or storage shared with anything else.
    m_profile = new QWebEngineProfile();
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    // Every request from this profile's pages goes through the guard before it is made.
    m_guard = new NetworkGuard(m_profile);
    m_profile->setUrlRequestInterceptor(m_guard);
    // Downloads are cancelled as soon as they are requested, so no file is written from the page.
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });

    m_page = new PlayerPage(m_profile);
    QWebEngineSettings* s = m_page->settings();
    // The page's base is a file: URL in the runtime folder, so file access is needed for
    // ruffle.js, its wasm and local movies, while remote URLs stay closed.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // Flash movies start with their sound; nobody clicks a wallpaper to allow it.
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    m_page->setBackgroundColor(Qt::black);
    // Only abnormal ends reload. The reload is queued so that it runs after this signal has
    // returned, and reloadAfterCrash rebuilds whichever mode was showing.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                qCWarning(lcFlashPlayer) << "the player's renderer ended" << status << code << "- reloading";
                QMetaObject::invokeMethod(this, &FlashPlayer::reloadAfterCrash, Qt::QueuedConnection);
            });

    m_bridge = new PlayerBridge(this);
    m_channel = new QWebChannel(this);
    // The page script reaches this object under the name "bridge" through qwebchannel.js.
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    // A ready signal in Page mode is ignored. In Movie mode it marks the page usable and sends the
    // settings stored so far, which covers any apply that was refused while the page was loading.
    connect(m_bridge, &PlayerBridge::ready, this, [this] {
        if (m_mode != Mode::Movie)
            return;
        m_pageReady = true;
        apply();
        m_view->show();
    });
    connect(m_bridge, &PlayerBridge::reported, this, &FlashPlayer::onReport);

    m_view = new QWebEngineView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(m_page);
    // Until a page has painted, the view would show black; the widget's own colour shows instead.
    m_view->hide();
    // Page mode has no bridge to say when it is ready, so the view appears once the load finishes.
    // A failed load leaves the view hidden over the widget's own colour.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_mode == Mode::Page && ok)
            m_view->show();
    });
}

void FlashPlayer::loadPlayerPage()
{
    // Resets the per-page state. m_loadsOnPage starts over here, and the view stays hidden until
    // the bridge reports ready. Scripts injected by OpenPage are removed, and the channel it
    // detached is attached again.
    m_mode = Mode::Movie;
    m_pageStarted = true;
    m_pageReady = false;
    m_loadsOnPage = 0;
    m_view->hide();
    m_page->scripts().clear();
    m_page->setWebChannel(m_channel);

    const QString hiddenUi = ReadResource(QStringLiteral(":/orvanel/player/hidden-ui.css"));
    QString html = ReadResource(QStringLiteral(":/orvanel/player/player.html"));
    // Each placeholder in player.html is replaced by generated text. The hidden-UI stylesheet is
    // passed in as a quoted JavaScript string so that its contents cannot break the script around
    // it.
    html.replace(QStringLiteral("/*BACKGROUND*/"), backgroundCss());
    html.replace(QStringLiteral("/*QWEBCHANNEL*/"), ReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")));
    html.replace(QStringLiteral("/*PLAYER*/"),
                 QStringLiteral("window.orvanelHiddenUi = %1;\n").arg(JsString(hiddenUi)) +
                     ReadResource(QStringLiteral(":/orvanel/player/player.js")));
    // The page's address is the runtime's folder, so ruffle.js and its wasm load as local
    // files and movies on disk are reachable through file: URLs.
    m_page->expectNavigation();
    m_page->setHtml(html, QUrl::fromLocalFile(m_runtime.folder() + QLatin1Char('/')));
}

bool FlashPlayer::OpenPage(const QString& pagePath, QString* error)
{
    // The file is checked before anything changes, so a missing page leaves the current mode and
    // movie as they are.
    const QFileInfo info(pagePath);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = QStringLiteral("cannot read the page %1").arg(pagePath);
        return false;
    }
    if (!m_page) {
        if (error)
            *error = m_runtime.missingMessage();
        return false;
    }
    m_mode = Mode::Page;
    m_pageStarted = true;
    m_pagePath = info.absoluteFilePath();
    m_moviePath.clear();
    m_pageReady = false;
    // Raising the id makes any report, or any queued movieFailed, from an earlier movie load fail
    // its id check and be dropped.
    ++m_loadId;
    m_view->hide();
    m_page->setWebChannel(nullptr);

    // Starts from the movie-mode configuration, parsed back into an object so that keys can be
    // overridden and removed.
    QJsonObject config = QJsonDocument::fromJson(configJson().toUtf8()).object();
    config.insert(QStringLiteral("publicPath"), QUrl::fromLocalFile(m_runtime.folder() + QLatin1Char('/')).toString());
    // Polyfills are off in the movie mode's configuration and on here, so that the runtime takes
    // over the Flash content the page itself contains.
    config.insert(QStringLiteral("polyfills"), true);
    // A page's own wmode and movie placement stand; only the safety settings are forced.
    config.remove(QStringLiteral("scale"));
    config.remove(QStringLiteral("salign"));
    config.remove(QStringLiteral("forceScale"));
    config.remove(QStringLiteral("forceAlign"));
    config.remove(QStringLiteral("backgroundColor"));
    config.remove(QStringLiteral("letterbox"));

    QString prelude = ReadResource(QStringLiteral(":/orvanel/player/page-prelude.js"));
    prelude.replace(QStringLiteral("/*CONFIG*/"),
                    JsString(QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))));
    prelude.replace(QStringLiteral("/*HIDDENUI*/"),
                    JsString(ReadResource(QStringLiteral(":/orvanel/player/hidden-ui.css"))));
    // The runtime script is read from disk rather than loaded by URL, because it is prepended to
    // the page as source code.
    QFile ruffle(m_runtime.scriptPath());
    if (!ruffle.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(ruffle.fileName(), ruffle.errorString());
        return false;
    }
    QWebEngineScript script;
    script.setName(QStringLiteral("orvanel-ruffle"));
    // Injected at document creation, in the page's own JavaScript world and in every frame, so the
    // runtime and prelude exist before any script of the page runs.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(prelude + QLatin1Char('\n') + QString::fromUtf8(ruffle.readAll()) + QLatin1Char('\n') +
                         ReadResource(QStringLiteral(":/orvanel/player/page-epilogue.js")));
    // Clearing first keeps exactly one injected script, even when OpenPage is called several
    // times.
    m_page->scripts().clear();
    m_page->scripts().insert(script);
    m_page->expectNavigation();
    m_page->load(QUrl::fromLocalFile(m_pagePath));
    return true;
}

void FlashPlayer::reloadAfterCrash()
{
    if (!m_page)
        return;
    // A page reload reuses the injected script still installed. The player page is instead rebuilt
    // from scratch and loads the movie again once it reports ready.
    if (m_mode == Mode::Page) {
        m_view->hide();
        m_page->expectNavigation();
        m_page->load(QUrl::fromLocalFile(m_pagePath));
    } else {
        loadPlayerPage();
    }
}

void FlashPlayer::LoadMovie(int /*layer*/, const QString& path)
{
    m_moviePath = path;
    // Leaving Page mode needs the player page back. That page reads m_moviePath when its bridge
    // reports ready, so no separate apply is needed.
    if (m_mode == Mode::Page && m_page) {
        loadPlayerPage();
        return;
    }
    scheduleApply();
}

void FlashPlayer::SetBackgroundColor(quint32 rgb)
{
    // Keeps the low 24 bits, so 0xFF123456 becomes 0x123456. The widget's palette shows the colour
    // at once, before the page has painted anything.
    m_backgroundColor = rgb & 0xFFFFFFu;
    m_hasBackgroundColor = true;
    setPalette(QPalette(QColor::fromRgb(QRgb(m_backgroundColor))));
    if (m_page)
        m_page->setBackgroundColor(QColor::fromRgb(QRgb(m_backgroundColor)));
    scheduleApply();
}

void FlashPlayer::SetScaleMode(int mode)
{
    // Setting the same value again does nothing. Without a movie the value is only stored, and
    // configJson picks it up at the next load.
    if (m_scaleMode == mode)
        return;
    m_scaleMode = mode;
    if (!m_moviePath.isEmpty())
        scheduleApply();
}

void FlashPlayer::SetAlignMode(int mode)
{
    if (m_alignMode == mode)
        return;
    m_alignMode = mode;
    if (!m_moviePath.isEmpty())
        scheduleApply();
}

void FlashPlayer::SetMuted(bool muted)
{
    m_muted = muted;
    if (m_page)
        m_page->setAudioMuted(muted);
}

// Only the header is checked, not the whole file.
bool FlashPlayer::CheckMovieFile(const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("the movie %1 does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the movie %1: %2").arg(path, file.errorString()));
    // Eight bytes are required: the three-byte signature plus the bytes after it. A seven-byte
    // file fails even when its signature is correct.
    const QByteArray head = file.read(8);
    const QByteArray signature = head.left(3);
    if (head.size() < 8 || (signature != "FWS" && signature != "CWS" && signature != "ZWS"))
        return fail(QStringLiteral("%1 is not a Flash movie (no FWS, CWS or ZWS signature)").arg(path));
    return true;
}

// Several property changes in a row (the builder unloads, sets the colour and loads) end
// in one reload of the movie: the runtime reads its settings only when a movie loads.
void FlashPlayer::scheduleApply()
{
    // Any number of calls before the event loop turns produce one apply. The flag is cleared
    // before apply runs, so calls made during that apply queue a new one.
    if (m_applyQueued || !m_page)
        return;
    m_applyQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_applyQueued = false;
            apply();
        },
        Qt::QueuedConnection);
}

void FlashPlayer::apply()
{
    // Refused until the bridge reports ready; the ready handler calls apply itself, so nothing set
    // in the meantime is lost.
    if (!m_pageReady || m_mode != Mode::Movie)
        return;
    // Wasm memory never shrinks while its page lives; a fresh page now and then keeps a
    // preview that reloads on every change from growing without end.
    if (++m_loadsOnPage > MaxLoadsPerPage) {
        loadPlayerPage();
        return;
    }
    // Every load gets a new id. Reports and failures that carry an older id are ignored.
    const int id = ++m_loadId;
    runScript(QStringLiteral("orvanel.setBackground(%1);").arg(JsString(backgroundCss())));
    QString url;
    if (!m_moviePath.isEmpty()) {
        QString reason;
        if (CheckMovieFile(m_moviePath, &reason)) {
            // Encoded fully: raw paths with '#', '%' or blanks do not load.
            url = QUrl::fromLocalFile(QFileInfo(m_moviePath).absoluteFilePath()).toString(QUrl::FullyEncoded);
        } else {
            const QString path = m_moviePath;
            // The failure is queued, and is emitted only if no newer load has started by the time
            // it runs. The load below is still sent, with an empty URL, just as for an unloaded
            // movie.
            QMetaObject::invokeMethod(
                this,
                [this, path, reason, id] {
                    if (id == m_loadId)
                        Q_EMIT movieFailed(path, reason);
                },
                Qt::QueuedConnection);
        }
    }
    // The arguments are the id, the quoted URL and the configuration as a JSON object literal.
    runScript(QStringLiteral("orvanel.load(%1, %2, %3);").arg(id).arg(JsString(url), configJson()));
}

void FlashPlayer::onReport(int id, const QString& kind, const QString& text)
{
    qCDebug(lcFlashPlayer) << "report" << id << kind << text << "current" << m_loadId;
    // For example, while load 4 is current, a late "loaded" from load 3 is dropped. Every report
    // is also dropped in Page mode.
    if (id != m_loadId || m_mode != Mode::Movie)
        return;
    if (kind == QLatin1String("loaded")) {
        // Keys missing from the report's JSON read as 0 or false in MovieInfo. Report kinds other
        // than these three are ignored.
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        MovieInfo info;
        info.path = m_moviePath;
        info.width = o.value(QStringLiteral("width")).toInt();
        info.height = o.value(QStringLiteral("height")).toInt();
        info.frameRate = o.value(QStringLiteral("frameRate")).toDouble();
        info.frameCount = o.value(QStringLiteral("frameCount")).toInt();
        info.swfVersion = o.value(QStringLiteral("swfVersion")).toInt();
        info.actionScript3 = o.value(QStringLiteral("actionScript3")).toBool();
        Q_EMIT movieLoaded(info);
    } else if (kind == QLatin1String("failed")) {
        Q_EMIT movieFailed(m_moviePath, text);
    } else if (kind == QLatin1String("painted")) {
        Q_EMIT moviePainted();
    }
}

QString FlashPlayer::backgroundCss() const
{
    // Gives "#rrggbb"; without a set colour the page background is black.
    return m_hasBackgroundColor ? QColor::fromRgb(QRgb(m_backgroundColor)).name() : QStringLiteral("#000000");
}

QString FlashPlayer::configJson() const
{
    QJsonObject config{
        {QStringLiteral("autoplay"), QStringLiteral("on")},
        {QStringLiteral("unmuteOverlay"), QStringLiteral("hidden")},
        {QStringLiteral("splashScreen"), false},
        {QStringLiteral("contextMenu"), QStringLiteral("off")},
        {QStringLiteral("warnOnUnsupportedContent"), false},
        {QStringLiteral("showSwfDownload"), false},
        {QStringLiteral("allowFullscreen"), false},
        {QStringLiteral("allowScriptAccess"), false},
        {QStringLiteral("allowNetworking"), QStringLiteral("internal")},
        {QStringLiteral("openUrlMode"), QStringLiteral("deny")},
        {QStringLiteral("upgradeToHttps"), false},
        {QStringLiteral("polyfills"), false},
        {QStringLiteral("letterbox"), QStringLiteral("off")},
        {QStringLiteral("quality"), QStringLiteral("high")},
        {QStringLiteral("logLevel"), QStringLiteral("error")},
        {QStringLiteral("scale"), RuffleScale(m_scaleMode)},
        {QStringLiteral("forceScale"), true},
        {QStringLiteral("salign"), RuffleAlign(m_alignMode)},
        {QStringLiteral("forceAlign"), true},
    };
    // The key is left out until a colour is set, so the movie's own background shows.
    if (m_hasBackgroundColor)
        config.insert(QStringLiteral("backgroundColor"), backgroundCss());
    return QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
}

void FlashPlayer::runScript(const QString& script)
{
    if (m_page)
        m_page->runJavaScript(script);
}

bool FlashPlayer::isInsideView(QObject* object) const
{
    // Covers the view and every widget under it, such as the focus proxy that the view replaces
    // when its renderer restarts.
    if (!m_view || !object->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(object);
    return widget == m_view || m_view->isAncestorOf(widget);
}

bool FlashPlayer::filterInput(QEvent*)
{
    // Lets every event through; subclasses override it to keep input from the movie.
    return false;
}

bool FlashPlayer::eventFilter(QObject* watched, QEvent* event)
{
    // Input addressed to widgets outside the view, like all other events, goes to the default
    // handling.
    if (IsInputEvent(event->type()) && isInsideView(watched))
        return filterInput(event);
    return QWidget::eventFilter(watched, event);
}
