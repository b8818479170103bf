#include <QtTest>
class TestSelfExe : public QObject { Q_OBJECT private Q_SLOTS: void placeholder() {} };
QTEST_GUILESS_MAIN(TestSelfExe)
#include "TestSelfExe.moc"
