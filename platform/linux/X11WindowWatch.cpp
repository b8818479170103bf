// SPDX-License-Identifier: MIT
#include "platform/linux/X11WindowWatch.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace {
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

QString Hex(quint32 window)
{
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// Asks for the window's size. `exists` is false when the server says there is no such
// window; a pixmap or other drawable is refused as well.
bool QueryWindow(xcb_connection_t* connection, quint32 window, QSize* size, int* errorCode)
{
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const auto geometryCookie = xcb_get_geometry(connection, window);
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, &rawError));
    XcbPtr<xcb_generic_error_t> attributesError(rawError);
    rawError = nullptr;
    XcbPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, &rawError));
    XcbPtr<xcb_generic_error_t> geometryError(rawError);
    if (!attributes || !geometry) {
        const xcb_generic_error_t* error = attributesError ? attributesError.get() : geometryError.get();
        *errorCode = error ? error->error_code : -1;
        return false;
    }
    *size = QSize(geometry->width, geometry->height);
    return true;
}
} // namespace

std::unique_ptr<IWindowWatch> CreateWindowWatch()
{
    return std::make_unique<X11WindowWatch>();
}

X11WindowWatch::X11WindowWatch(const QByteArray& display, QObject* parent)
    : IWindowWatch(parent), m_display(display), m_poll(new QTimer(this))
{
    m_poll->setInterval(1000);
    connect(m_poll, &QTimer::timeout, this, &X11WindowWatch::Poll);
}

X11WindowWatch::~X11WindowWatch()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

void X11WindowWatch::SetPollInterval(int milliseconds)
{
    m_poll->setInterval(milliseconds);
}

bool X11WindowWatch::Connect(QString* error)
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    delete m_notifier;
    m_notifier = nullptr;
    if (m_connection)
        xcb_disconnect(m_connection);
    // A connection of our own, apart from the toolkit's: the watch works before any window
    // of ours exists, and its event mask on the foreign window does not disturb the toolkit's.
    m_connection = xcb_connect(m_display.isEmpty() ? nullptr : m_display.constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        if (error)
            *error = QStringLiteral("cannot connect to the X display \"%1\"")
                         .arg(QString::fromLocal8Bit(m_display.isEmpty() ? qgetenv("DISPLAY") : m_display));
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11WindowWatch::ProcessEvents);
    return true;
}

bool X11WindowWatch::Watch(quint32 window, QString* error)
{
    Stop();
    if (!Connect(error))
        return false;
    if (window == 0) {
        if (error)
            *error = QStringLiteral("0 is not a window");
        return false;
    }
    // Structure events first, then the size: a resize between the two is then not lost.
    const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    XcbPtr<xcb_generic_error_t> selectError(xcb_request_check(
        m_connection, xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask)));
    QSize size;
    int code = 0;
    if (selectError || !QueryWindow(m_connection, window, &size, &code)) {
        if (error)
            *error = QStringLiteral("there is no window %1 (X error %2)")
                         .arg(Hex(window))
                         .arg(selectError ? int(selectError->error_code) : code);
        return false;
    }
    m_window = window;
    m_size = size;
    m_poll->start();
    // Events that arrived while we waited for the replies sit in the queue already.
    QTimer::singleShot(0, this, &X11WindowWatch::ProcessEvents);
    return true;
}

void X11WindowWatch::Stop()
{
    if (m_window && m_connection && !xcb_connection_has_error(m_connection)) {
        const quint32 none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_EVENT_MASK, &none);
        xcb_flush(m_connection);
    }
    m_poll->stop();
    m_window = 0;
    m_size = QSize();
}

void X11WindowWatch::ProcessEvents()
{
    if (!m_connection)
        return;
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        if (!m_window)
            continue;
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
            if (configure->window == m_window)
                SizeSeen(QSize(configure->width, configure->height));
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == m_window) {
                Lost();
                return;
            }
            break;
        default:
            break;
        }
    }
    // Without a display there is nothing left to draw into.
    if (m_window && xcb_connection_has_error(m_connection))
        Lost();
}

void X11WindowWatch::Poll()
{
    ProcessEvents();
    if (!m_window)
        return;
    QSize size;
    int code = 0;
    const bool exists = QueryWindow(m_connection, m_window, &size, &code);
    // Events queued while we waited for the reply are older than it: they go first.
    ProcessEvents();
    if (!m_window)
        return;
    if (!exists) {
        Lost();
        return;
    }
    SizeSeen(size);
}

void X11WindowWatch::SizeSeen(QSize size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT resized(size);
}

void X11WindowWatch::Lost()
{
    m_poll->stop();
    m_window = 0;
    m_size = QSize();
    Q_EMIT gone();
}
