// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

// The object the player page talks to over the web channel: it only relays what the
// page reports, so the widget decides what each report means.
class PlayerBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public Q_SLOTS:
    void pageReady() { Q_EMIT ready(); }
    void report(int id, const QString& kind, const QString& text) { Q_EMIT reported(id, kind, text); }

Q_SIGNALS:
    void ready();
    void reported(int id, const QString& kind, const QString& text);
};
