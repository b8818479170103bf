// SPDX-License-Identifier: MIT
#include "shared/PlayerPage.h"

#include "shared/NetworkGuard.h"

#include <QLoggingCategory>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

// Info and debug lines here stay silent unless logging rules enable this category, since its
// default threshold is warning.
Q_LOGGING_CATEGORY(lcPlayerPage, "orvanel.player.page", QtWarningMsg)

PlayerPage::PlayerPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    // Nothing a page asks for is granted: no camera, location, notifications, files, quota or
    // protocol handlers, and no full screen (the host decides the window's size).
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this, [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

bool PlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Subframes skip the flag: they need only a local scheme, and a clicked link is refused even
    // to a local URL.
    if (isMainFrame) {
        // The flag is cleared by every main-frame request, accepted or not, so one
        // expectNavigation() admits one navigation; any later one, such as a redirect, is refused,
        // as is a non-local scheme even when expected.
        const bool accept = m_navigationExpected && NetworkGuard::IsLocalScheme(url.scheme());
        m_navigationExpected = false;
        if (!accept)
            qCInfo(lcPlayerPage) << "refused navigation to" << url.toDisplayString(QUrl::RemoveQuery);
        return accept;
    }
    // Frames inside a page may show local content only; links never lead anywhere.
    return type != NavigationTypeLinkClicked && NetworkGuard::IsLocalScheme(url.scheme());
}

QWebEnginePage* PlayerPage::createWindow(WebWindowType)
{
    // Returning no page refuses every request for a new window or tab.
    return nullptr;
}

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                          const QString& source)
{
    // Only errors are logged with source and line, at info level; every other message goes to
    // debug.
    if (level == ErrorMessageLevel)
        qCInfo(lcPlayerPage).noquote() << "page error:" << message << "at" << source << line;
    else
        qCDebug(lcPlayerPage).noquote() << "page:" << message;
}
