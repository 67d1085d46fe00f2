#include "PackageFixture.h"

#include "support/Click.h"
#include "support/TempInstallation.h"

#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "updater/Frm_Update.h"
#include "updater/logic/VersionCompare.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::test;
using settings::SettingsCatalogue;
using settings::SettingsStore;

namespace {

QString boxText(const QWidget& w, const char* name)
{
    const auto* box = w.findChild<QLineEdit*>(QLatin1String(name));
    return box ? box->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

void writeSettings(settings::SettingsBackend& b, const QString& server, const QString& common, const QString& user,
                   const QString& reports)
{
    for (const QString& key : {SettingsCatalogue::productKey(), SettingsCatalogue::serverKey(), SettingsCatalogue::miscKey()})
        b.SettingsCreateKey(SettingsCatalogue::Root, key);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("ServerName"), server, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::serverKey(), QStringLiteral("DataBaseName"), common, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("UserName"), user, 1);
    b.SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::miscKey(), QStringLiteral("ReportDefinitionPath"), reports, 1);
}

} // namespace

class TestFrmUpdate : public QObject {
    Q_OBJECT

private slots:
    // The boxes show the settings of the store the main program chose, never the other's.
    void startsWithTheChosenStore_data()
    {
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("loginEnabled");
        QTest::newRow("native store, database server") << true << true;
        QTest::newRow("local file, server of files") << false << false;
    }
    void startsWithTheChosenStore()
    {
        QFETCH(bool, native);
        QFETCH(bool, loginEnabled);
        TempInstallation inst;
        const SettingsStore& store = SettingsStore::instance();
        store.native().SettingsCreateKey(SettingsCatalogue::Root, SettingsCatalogue::productKey());
        store.native().SettingsSetValue(SettingsCatalogue::Root, SettingsCatalogue::productKey(), QStringLiteral("Drepturi"),
                                        native ? 1 : 0, 4);
        const QString server = loginEnabled ? QStringLiteral("postgresql://srv:5432/tarvix") : QStringLiteral("(local)");
        writeSettings(native ? store.native() : store.localFile(), server, QStringLiteral("ComunX"), QStringLiteral("ana"),
                      QStringLiteral("/srv/rapoarte"));
        writeSettings(native ? store.localFile() : store.native(), QStringLiteral("altul"), QStringLiteral("Alta"),
                      QStringLiteral("ion"), QStringLiteral("/alt"));

        Frm_Update w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Actualizare Tarvix"));
        QCOMPARE(boxText(w, "TxtServerName"), server);
        QCOMPARE(boxText(w, "TXTComunDataBaseName"), QStringLiteral("ComunX"));
        QCOMPARE(boxText(w, "TxtUserName"), QStringLiteral("ana"));
        QCOMPARE(boxText(w, "TXTRapoartePath"), QStringLiteral("/srv/rapoarte"));
        QCOMPARE(boxText(w, "TxtPassword"), QString());
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->isEnabled(), loginEnabled);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->isEnabled(), loginEnabled);
        QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->isHidden());
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->isHidden());
    }

    // "Doar actualizare locala": no connection is tried, the local part alone runs.
    void localOnlyRunsTheLocalPart()
    {
        TempInstallation inst;
        QTemporaryDir install;
        QTemporaryDir package;
        const QString program = QDir(install.path()).filePath(QStringLiteral("TarvixDesk"));
        putFile(program, "old program");
        updater::writeVersionMarker(program, QStringLiteral("3.0.0.9"));
        const updater::SigningKeyPair key = updater::generateSigningKeyPair();
        writeSignedPackage(package.path(), {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")}},
                           QStringLiteral("3.0.0.10"), key.privateKey);

        Frm_Update w;
        w.setPublicKey(key.publicKey);
        w.show();
        w.findChild<QLineEdit*>(QStringLiteral("TxtServerName"))->setText(QStringLiteral("postgresql://nicaieri:1/x"));
        w.findChild<QLineEdit*>(QStringLiteral("TxtEXEPath"))->setText(install.path());
        w.findChild<QLineEdit*>(QStringLiteral("TxtPachetPath"))->setText(package.path());
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        ui::MessageBox::clearLog();
        click(w, QStringLiteral("CmdUpdate"));

        QStringList shown;
        for (const auto& m : ui::MessageBox::log())
            shown << m.text;
        QCOMPARE(shown, QStringList{QStringLiteral("LOCAL - Actualizare Terminata")});
        QCOMPARE(fileBytes(program), QByteArrayLiteral("new program"));
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("CmdUpdate"))->isHidden());
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("CmdIesire"))->isHidden());
    }
};

QTEST_MAIN(TestFrmUpdate)
#include "tst_frmupdate.moc"
