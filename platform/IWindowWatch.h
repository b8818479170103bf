// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

// Watches a window that belongs to another program (a screensaver host's preview pane or
// drawing window): whether it exists, its size, when it is resized and when it goes away.
class IWindowWatch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~IWindowWatch() override = default;

    // Starts watching `window` (replacing any earlier one); false, with the reason, when no
    // such window exists or the display cannot be reached.
    virtual bool Watch(quint32 window, QString* error = nullptr) = 0;
    // The watched window's size as last seen; empty when nothing is watched.
    virtual QSize Size() const = 0;

Q_SIGNALS:
    // The watched window has a new size.
    void resized(QSize size);
    // The watched window was destroyed (or the display went away); emitted once, after which
    // nothing is watched. Receivers that delete the watch use deleteLater().
    void gone();
};

// The watch for this platform's windowing system.
std::unique_ptr<IWindowWatch> CreateWindowWatch();
