// SPDX-License-Identifier: MIT
#include "shared/NetworkGuard.h"

#include <QLoggingCategory>

// The default threshold is warning, so the info line for each blocked request stays silent unless
// logging rules enable this category.
Q_LOGGING_CATEGORY(lcNetworkGuard, "orvanel.player.network", QtWarningMsg)

bool NetworkGuard::IsLocalScheme(const QString& scheme)
{
    // Lowercased first, so "FILE" counts as local; http, https, ws and wss do not.
    const QString s = scheme.toLower();
    return s == QLatin1String("file") || s == QLatin1String("qrc") || s == QLatin1String("data") ||
           s == QLatin1String("blob") || s == QLatin1String("about");
}

void NetworkGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (IsLocalScheme(info.requestUrl().scheme()))
        return;
    qCInfo(lcNetworkGuard).noquote() << "blocked" << info.requestUrl().toDisplayString(QUrl::RemoveQuery);
    info.block(true);
}
