// SPDX-License-Identifier: MIT
#pragma once

#include <QWebEnginePage>

// The player's web page: it goes only where the widget sends it and opens nothing else.
class PlayerPage : public QWebEnginePage
{
    Q_OBJECT

public:
    PlayerPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // Lets the next main-frame navigation through; every other one is refused.
    void expectNavigation() { m_navigationExpected = true; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    bool m_navigationExpected = false;
};
