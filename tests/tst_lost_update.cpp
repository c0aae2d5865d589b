#include <QtTest>
class TestLostUpdate : public QObject { Q_OBJECT };
QTEST_MAIN(TestLostUpdate)
#include "tst_lost_update.moc"
