#include <QtTest>
// Placeholder: the real cases arrive with the feature.
class Placeholder : public QObject { Q_OBJECT private slots: void nothingYet() {} };
QTEST_MAIN(Placeholder)
#include "tst_orgchart.moc"
