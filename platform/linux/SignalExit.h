// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>

class QSocketNotifier;

// Turns termination signals into a clean end of the event loop with exit code 0, so that
// windows, the web view and its helper processes are torn down in order. xscreensaver ends
// the programs it runs with SIGTERM, where Windows closed the screensaver's window.
class SignalExit : public QObject
{
    Q_OBJECT

public:
    explicit SignalExit(QObject* parent = nullptr);
    // Restores the handlers that were in place before Install.
    ~SignalExit() override;

    // Catches `signalNumbers` from now on. One object per process may be installed; false,
    // with the reason, when another one is or the handlers cannot be set.
    bool Install(std::initializer_list<int> signalNumbers, QString* error = nullptr);

Q_SIGNALS:
    // A caught signal, reported from the event loop just before it is told to exit.
    void received(int signalNumber);

private:
    void Drain();
    void Uninstall();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct Saved;
    Saved* m_saved = nullptr;
};
