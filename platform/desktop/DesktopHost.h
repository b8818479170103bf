// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class DesktopWindow;
class QScreen;

// The live desktop background: one desktop window per screen, all showing the same page,
// following screens as they are added and removed.
class DesktopHost : public QObject
{
    Q_OBJECT

public:
    explicit DesktopHost(bool muted, QObject* parent = nullptr);
    ~DesktopHost() override;

    // Shows `pagePath` on every screen. A page that cannot be read leaves the background
    // colour showing; false, with the reason, then.
    bool ShowPage(const QString& pagePath, QString* error = nullptr);
    QString Page() const { return m_page; }
    int WindowCount() const { return int(m_windows.size()); }
    DesktopWindow* WindowOn(QScreen* screen) const;

private:
    void AddScreen(QScreen* screen);
    void RemoveScreen(QScreen* screen);
    void Report(const QString& why) const;

    bool m_muted;
    QString m_page;
    std::map<QScreen*, std::unique_ptr<DesktopWindow>> m_windows;
};
