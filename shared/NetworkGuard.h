// SPDX-License-Identifier: MIT
#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Refuses every request of the player's web profile that could leave the machine: only
// local schemes pass, so neither a page nor a movie reaches the network, by HTTP or by
// WebSocket.
class NetworkGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    static bool IsLocalScheme(const QString& scheme);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
