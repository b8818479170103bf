// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IWindowWatch.h"

#include <QByteArray>

class QSocketNotifier;
class QTimer;
struct xcb_connection_t;

// Watches another program's X11 window over a connection of its own: structure events give
// resizes and destruction at once, and a poll every second catches a window that vanished
// without its event reaching us.
class X11WindowWatch : public IWindowWatch
{
    Q_OBJECT

public:
    // `display` as in $DISPLAY; empty means $DISPLAY itself.
    explicit X11WindowWatch(const QByteArray& display = QByteArray(), QObject* parent = nullptr);
    ~X11WindowWatch() override;

    bool Watch(quint32 window, QString* error = nullptr) override;
    QSize Size() const override { return m_size; }

    // How often the window's existence is checked besides the events (1 s unless changed).
    void SetPollInterval(int milliseconds);

private:
    bool Connect(QString* error);
    void Stop();
    void ProcessEvents();
    void Poll();
    void Lost();
    void SizeSeen(QSize size);

    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_poll = nullptr;
    quint32 m_window = 0;
    QSize m_size;
};
