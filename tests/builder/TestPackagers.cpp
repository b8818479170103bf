#include <QtTest>
class TestPackagers : public QObject { Q_OBJECT private Q_SLOTS: void placeholder() {} };
QTEST_GUILESS_MAIN(TestPackagers)
#include "TestPackagers.moc"
