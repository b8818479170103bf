// SPDX-License-Identifier: MIT
#include "platform/linux/X11WindowWatch.h"

#include <QSignalSpy>
#include <QtTest>

#include <xcb/xcb.h>

namespace {
// A connection of the test's own, standing for the program that owns the watched window.
class XClient
{
public:
    // A null display name means the DISPLAY variable is used; the screen is read only when the
    // connection has no error, so Usable reports a failed connection through the null m_screen.
    XClient() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    ~XClient() { Disconnect(); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Usable() const { return m_connection && m_screen; }

    // A parent of 0 means the root window. The window is mapped and a round trip made, so it
    // exists on the server before its id is returned.
    quint32 CreateWindow(quint32 parent, int width, int height)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, parent ? parent : m_screen->root, 0, 0,
                          quint16(width), quint16(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0,
                          nullptr);
        xcb_map_window(m_connection, window);
        Sync();
        return window;
    }
    // An 8x8 pixmap at the root's depth: an id the server knows, but one that names no window.
    quint32 CreatePixmap()
    {
        const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
        xcb_create_pixmap(m_connection, m_screen->root_depth, pixmap, m_screen->root, 8, 8);
        Sync();
        return pixmap;
    }
    // xcb_configure_window reads the values in the order of the mask's bits, so X|Y with {40, 30}
    // sets x to 40 and y to 30.
    void Configure(quint32 window, quint16 mask, std::initializer_list<quint32> values)
    {
        const std::vector<quint32> list(values);
        xcb_configure_window(m_connection, window, mask, list.data());
        Sync();
    }
    void Destroy(quint32 window)
    {
        xcb_destroy_window(m_connection, window);
        Sync();
    }
    // The server destroys what a client leaves behind when it disconnects.
    void Disconnect()
    {
        // The pointer is cleared afterwards, so the destructor does not disconnect a second time
        // after an explicit Disconnect.
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    // A round trip, so the request has been carried out before the test goes on.
    void Sync() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen = nullptr;
};
} // namespace

class TestWindowWatch : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests whose windows may outlive them; tests that end the owner use a client of
    // their own.
    XClient m_client;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_client.Usable(), "no X display; this test runs under Xvfb"); }

    // Each row's number picks the id: 0 is the id zero itself, 1 the id of a window already
    // destroyed, 2 the id of a pixmap.
    void refusesWhatIsNoWindow_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("zero") << 0;
        QTest::newRow("destroyed window") << 1;
        QTest::newRow("pixmap") << 2;
    }

    void refusesWhatIsNoWindow()
    {
        QFETCH(int, what);
        quint32 id = 0;
        if (what == 1) {
            id = m_client.CreateWindow(0, 10, 10);
            m_client.Destroy(id);
        } else if (what == 2) {
            id = m_client.CreatePixmap();
        }
        X11WindowWatch watch;
        QString error;
        QVERIFY(!watch.Watch(id, &error));
        QVERIFY(!error.isEmpty());
        // A refused watch reports no size at all, not a zero-sized one.
        QCOMPARE(watch.Size(), QSize());
    }

    void refusesAMissingDisplay()
    {
        // A display that is not there: the error names it, so the user sees which display failed.
        X11WindowWatch watch(":4711");
        QString error;
        QVERIFY(!watch.Watch(1, &error));
        QVERIFY2(error.contains(":4711"), qPrintable(error));
    }

    void followsResizes()
    {
        const quint32 window = m_client.CreateWindow(0, 320, 200);
        X11WindowWatch watch;
        QString error;
        QVERIFY2(watch.Watch(window, &error), qPrintable(error));
        QCOMPARE(watch.Size(), QSize(320, 200));

        // The spy is made after Watch, so the size found when watching began is not counted as a
        // resize.
        QSignalSpy resized(&watch, &IWindowWatch::resized);
        // A move alone changes no size and reports nothing; the resize after it does.
        m_client.Configure(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, {40, 30});
        m_client.Configure(window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, {400, 300});
        QVERIFY(resized.wait(30000));
        QCOMPARE(resized.first().first().toSize(), QSize(400, 300));
        QCOMPARE(watch.Size(), QSize(400, 300));

        // Only the width changes; the height stays at 300 from the resize before.
        m_client.Configure(window, XCB_CONFIG_WINDOW_WIDTH, {640});
        QVERIFY(resized.wait(30000));
        // Exactly two reports so far, 400x300 and then 640x300, which shows the move produced
        // none.
        QCOMPARE(resized.size(), 2);
        QCOMPARE(resized.last().first().toSize(), QSize(640, 300));
    }

    void seesTheWindowGo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("destroyed") << "destroyed";
        QTest::newRow("its parent destroyed") << "parent";
        QTest::newRow("its program ended") << "disconnect";
    }

    void seesTheWindowGo()
    {
        QFETCH(QString, how);
        // A client of the test's own, so ending its connection destroys only its windows and
        // leaves m_client intact.
        XClient owner;
        QVERIFY(owner.Usable());
        const quint32 parent = owner.CreateWindow(0, 300, 200);
        // The watched window is a child, so destroying its parent destroys it as well.
        const quint32 window = owner.CreateWindow(parent, 150, 100);
        X11WindowWatch watch;
        QString error;
        QVERIFY2(watch.Watch(window, &error), qPrintable(error));
        QSignalSpy gone(&watch, &IWindowWatch::gone);

        if (how == "destroyed")
            owner.Destroy(window);
        else if (how == "parent")
            owner.Destroy(parent);
        else
            owner.Disconnect();
        QVERIFY(gone.wait(30000));
        // However the window ends, exactly one report arrives.
        QCOMPARE(gone.size(), 1);
        QCOMPARE(watch.Size(), QSize());
        // After the window is gone its id names nothing, so a new Watch on it is refused.
        QVERIFY(!watch.Watch(window));
    }

    void watchingAnotherWindowForgetsTheFirst()
    {
        const quint32 first = m_client.CreateWindow(0, 50, 50);
        const quint32 second = m_client.CreateWindow(0, 60, 60);
        X11WindowWatch watch;
        QVERIFY(watch.Watch(first));
        QVERIFY(watch.Watch(second));
        // Watching the second window replaces the first; its size is the second's, 60x60.
        QCOMPARE(watch.Size(), QSize(60, 60));
        QSignalSpy gone(&watch, &IWindowWatch::gone);
        QSignalSpy resized(&watch, &IWindowWatch::resized);

        // Events reach the watch in order: once the second window's resize is seen, anything
        // the first window's end produced has been handled too.
        m_client.Destroy(first);
        m_client.Configure(second, XCB_CONFIG_WINDOW_HEIGHT, {90});
        QVERIFY(resized.wait(30000));
        // The first window's destruction produced no report, since it is no longer watched.
        QCOMPARE(gone.size(), 0);
        QCOMPARE(watch.Size(), QSize(60, 90));

        m_client.Destroy(second);
        QVERIFY(gone.wait(30000));
    }
};

QTEST_GUILESS_MAIN(TestWindowWatch)
#include "TestWindowWatch.moc"
