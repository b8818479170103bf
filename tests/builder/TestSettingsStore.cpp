#include <QtTest>
class TestSettingsStore : public QObject { Q_OBJECT private Q_SLOTS: void placeholder() {} };
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "TestSettingsStore.moc"
