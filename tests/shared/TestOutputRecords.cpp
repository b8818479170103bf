#include <QtTest>
class TestOutputRecords : public QObject { Q_OBJECT private Q_SLOTS: void placeholder() {} };
QTEST_GUILESS_MAIN(TestOutputRecords)
#include "TestOutputRecords.moc"
