// SPDX-License-Identifier: MIT
#include "platform/linux/SignalExit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end for the handler; a signal handler may only touch data of this kind.
volatile sig_atomic_t g_writeFd = -1;

// Only async-signal-safe work here: one byte into the socket; the event loop does the rest.
void OnSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const ssize_t written = ::write(g_writeFd, &byte, 1);
    (void)written; // a full socket already holds a wake-up
    errno = savedErrno;
}

QString Errno(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

struct SignalExit::Saved
{
    std::vector<std::pair<int, struct sigaction>> actions;
};

SignalExit::SignalExit(QObject* parent) : QObject(parent) {}

SignalExit::~SignalExit()
{
    Uninstall();
}

bool SignalExit::Install(std::initializer_list<int> signalNumbers, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (g_writeFd != -1)
        return fail(QStringLiteral("termination signals are already being caught"));
    // Close-on-exec, so the web engine's helper processes do not inherit the socket;
    // non-blocking, so the handler never waits.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
        return fail(Errno("cannot create the signal socket"));
    g_writeFd = m_fds[0];
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalExit::Drain);

    m_saved = new Saved;
    for (const int number : signalNumbers) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction previous;
        if (::sigaction(number, &action, &previous) != 0) {
            const QString why = Errno("cannot catch a signal");
            Uninstall();
            return fail(why);
        }
        m_saved->actions.emplace_back(number, previous);
    }
    return true;
}

void SignalExit::Drain()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    int last = 0;
    while ((count = ::read(m_fds[1], bytes, sizeof bytes)) > 0)
        last = bytes[count - 1];
    if (last == 0)
        return;
    Q_EMIT received(last);
    // exit() rather than quit(): a quit request can be turned down (it was, while our window
    // sat inside another program's window), and exit() also ends a modal loop that runs.
    QCoreApplication::exit(0);
}

void SignalExit::Uninstall()
{
    if (m_saved) {
        for (const auto& [number, previous] : m_saved->actions)
            ::sigaction(number, &previous, nullptr);
        delete m_saved;
        m_saved = nullptr;
    }
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fds[0] != -1) {
        g_writeFd = -1;
        ::close(m_fds[0]);
        ::close(m_fds[1]);
        m_fds[0] = m_fds[1] = -1;
    }
}
