#include "modaldialogscript.h"

#include "ui/publish/frmdoexport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

// The export dialog as the author meets it: the box that publishes can only be set once there
// is a server to publish to.
class TestExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void boxFollowsTheServer_data();
    void boxFollowsTheServer();
};

void TestExportDialog::boxFollowsTheServer_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("shownChecked");
    QTest::newRow("a server, publishing on") << true << true << true;
    QTest::newRow("a server, publishing off") << true << false << false;
    QTest::newRow("no server yet, publishing on by default") << false << true << false;
}

void TestExportDialog::boxFollowsTheServer()
{
    QFETCH(bool, server);
    QFETCH(bool, stored);
    QFETCH(bool, shownChecked);
    bool checked = !shownChecked;
    bool enabled = !server;
    QString tip;
    const auto script = ModalDialogScript::expect<TfrmDoExport>(QStringLiteral("frmDoExport"), [&](TfrmDoExport *shown) {
        auto *box = shown->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
        checked = box->isChecked();
        enabled = box->isEnabled();
        tip = box->toolTip();
        // Space on the focused box would tick it; a box that cannot be set stays as it is.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        shown->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    ExportDialogState state;
    state.serverConfigured = server;
    state.putToFtp = stored;
    QVERIFY(TfrmDoExport(nullptr).edit(state));
    QVERIFY(script->verifyShown());
    QCOMPARE(checked, shownChecked);
    QCOMPARE(enabled, server);
    QCOMPARE(tip.contains(QStringLiteral("Настройки")), !server);
    QCOMPARE(state.putToFtp, server ? !shownChecked : false);
}

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
