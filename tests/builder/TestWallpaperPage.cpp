#include <QtTest>
class TestWallpaperPage : public QObject { Q_OBJECT private Q_SLOTS: void placeholder() {} };
QTEST_GUILESS_MAIN(TestWallpaperPage)
#include "TestWallpaperPage.moc"
