#include "AdminFixture.h"
#include "database/EngineDialect.h"
#include "database/Dialect.h"
#include "support/ChildProcess.h"
#include "support/Click.h"
#include "support/TempInstallation.h"

#include "administration/AdministrationWindows.h"
#include "administration/CitirePicture.h"
#include "administration/logic/FirmCreation.h"
#include "session/AppState.h"
#include "session/InstallationData.h"
#include "administration/Frm_Creare_Firma.h"
#include "administration/logic/FirmRecordStore.h"
#include "administration/MaintenanceCommands.h"
#include "startup/Frm_Selectie_Firma.h"
#include "support/MainWindowProbe.h"
#include "startup/StartupWindows.h"
#include "database/DbValue.h"
#include "database/NewDatabase.h"
#include "database/SchemaInstaller.h"
#include "widgets/WindowRegistry.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

using namespace tarvix;
using namespace tarvix::test;
using ui::MessageBox;
using ui::WindowRegistry;

namespace {

const QString required = QStringLiteral("  -  Obligatoriu de completat !");

Frm_Creare_Firma* openEditor(bool create)
{
    auto* w = qobject_cast<Frm_Creare_Firma*>(WindowRegistry::instance().open(FirmEditorRequest{create}));
    Q_ASSERT(w);
    return w;
}

QLineEdit* box(QWidget* w, const QString& name)
{
    auto* e = w->findChild<QLineEdit*>(name);
    Q_ASSERT(e);
    return e;
}

void type(QWidget* w, const QString& name, const QString& text)
{
    QLineEdit* e = box(w, name);
    e->setText(text);
    emit e->editingFinished();
}

// The firm, the database name and, on PostgreSQL, the administrator of the test cluster (who
// needs no password there; the box must not be empty all the same).
void fillNewFirm(QWidget* w, db::Engine engine, const QString& code, const QString& database)
{
    type(w, QStringLiteral("Firma_CF"), code);
    type(w, QStringLiteral("Firma_Nume"), QStringLiteral("Firma ") + code);
    type(w, QStringLiteral("Firma_Oras"), QStringLiteral("Brasov"));
    type(w, QStringLiteral("NumeBazaDeDate"), database);
    if (db::Dialect::of(engine).hasRoles()) {
        box(w, QStringLiteral("Txt_SA"))->setText(qEnvironmentVariable("TARVIX_PG_USER"));
        box(w, QStringLiteral("Txt_Sa_Pass"))->setText(QStringLiteral("x"));
    }
}

// Tables and views of a firm database, by lower-case name, found as the program finds it:
// through its row of Firme.
QStringList objectsOf(const TestServer& ts, const QString& database)
{
    const QString file = ts.server().openCommon(ts.credentials())
                             .scalar(QStringLiteral("SELECT DataBaseFile FROM Firme WHERE DataBaseName = ?"), {database})
                             .toString();
    const db::Database d = ts.server().openFirm(database, ts.credentials(), QStringLiteral("ComunTarv"), file);
    QStringList names;
    for (const QString& name : d.engineDialect().tablesOf(d) + d.engineDialect().viewsOf(d))
        names << name.toLower();
    names.sort();
    return names;
}

int firmRows(const db::Database& common, const QString& code)
{
    return common.scalar(QStringLiteral("SELECT COUNT(*) FROM Firme WHERE Cod_Fiscal = ?"), {code}).toInt();
}

QString picture(const QTemporaryDir& dir, const QString& name, Qt::GlobalColor colour)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// Makes every insert (or update) of Firme fail on the server.
void refuseFirmeWrites(const db::Database& common, const QString& event)
{
    if (common.engine() == db::Engine::Sqlite) {
        common.exec(QStringLiteral("CREATE TRIGGER refuza BEFORE %1 ON Firme BEGIN SELECT RAISE(ABORT, 'scriere refuzata'); END")
                        .arg(event));
        return;
    }
    common.exec(QStringLiteral("CREATE FUNCTION refuza() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION 'scriere refuzata'; END$$"));
    common.exec(QStringLiteral("CREATE TRIGGER refuza BEFORE %1 ON Firme FOR EACH ROW EXECUTE FUNCTION refuza()").arg(event));
}

admin::FirmCreationRequest requestFor(const QString& code, const QString& database)
{
    admin::FirmCreationRequest request;
    request.firm.insert(QStringLiteral("Cod_Fiscal"), code);
    request.firm.insert(QStringLiteral("Nume_Firma"), QStringLiteral("Firma ") + code);
    request.databaseName = database;
    request.fileName = database + QStringLiteral("_Data");
    return request;
}

// Files a creation builds in before they take their name.
QStringList unfinishedFiles(const TestServer& ts)
{
    if (!ts.server().dialect().databasesAreFiles())
        return {};
    return QDir(ts.server().location().folder).entryList({QStringLiteral("*.creare*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestFirmCreation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAdministrationWindows(WindowRegistry::instance());
        registerStartupWindows(WindowRegistry::instance());
    }
    void cleanup() { Frm_Creare_Firma::chooseFile = nullptr; }

    void createsFirmDatabaseRowAndLetterhead_data() { addEngineRows(); }
    void createsFirmDatabaseRowAndLetterhead()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        QTemporaryDir pictures;
        const QString logo = picture(pictures, QStringLiteral("antet.bmp"), Qt::red);
        Frm_Creare_Firma::chooseFile = [logo](QWidget*) { return logo; };

        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, QStringLiteral("RO200"), QStringLiteral("Firma_Noua"));
        click(w, QStringLiteral("CmdLogo"));
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("FIRMA A FOST CREATA")});
        QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("MESAJ"));

        // The database has every object of a firm made by the installer.
        QVERIFY(ts.server().databaseExists(QStringLiteral("Firma_Noua"), ts.credentials(), QStringLiteral("Firma_Noua_Data")));
        if (db::Dialect::of(engine).databasesAreFiles())
            QVERIFY(QFile::exists(ts.server().databaseFile(QStringLiteral("Firma_Noua"), QStringLiteral("Firma_Noua_Data"))));
        QCOMPARE(objectsOf(ts, QStringLiteral("Firma_Noua")), objectsOf(ts, session.firmName));
        QVERIFY(objectsOf(ts, QStringLiteral("Firma_Noua")).contains(QStringLiteral("sheet3")));

        const QString folder = box(w, QStringLiteral("PathBazaDeDate"))->text();
        QVERIFY(!folder.isEmpty());
        const db::ResultSet row = session.common.query(
            QStringLiteral("SELECT DataBaseName, DataBaseFile, MultiFirma, Oras_Firma, Antet FROM Firme WHERE Cod_Fiscal = ?"),
            {QStringLiteral("RO200")});
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.value(0, 0).toString(), QStringLiteral("Firma_Noua"));
        // DataBaseFile locates the database itself: the SQLite file, or the server and schema.
        if (db::Dialect::of(engine).databasesAreFiles()) {
            const QString file = QDir::fromNativeSeparators(row.value(0, 1).toString());
            QCOMPARE(file, ts.server().databaseFile(QStringLiteral("Firma_Noua"), QStringLiteral("Firma_Noua_Data")));
            QVERIFY(QFileInfo(file).isFile());
        } else {
            QCOMPARE(row.value(0, 1).toString(),
                     ts.server().location().toServerName() + QStringLiteral("/firma_noua"));
        }
        QCOMPARE(row.value(0, 2).toInt(), 0);
        QCOMPARE(row.value(0, 3).toString(), QStringLiteral("Brasov"));
        QCOMPARE(QImage::fromData(row.value(0, 4).toByteArray()).pixelColor(0, 0), QColor(Qt::red));

        // The window stays filled in; a second OK is refused by the fiscal code.
        MessageBox::clearLog();
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Exista deja firma cu codul fiscal : RO200")});
        QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("EROARE"));
    }

    // The file name box names the firm's file on SQLite (in the server's folder); the firm then
    // opens from the firm list and its maintenance works on that file. PostgreSQL keeps a
    // schema of the database's name whatever the box says.
    void chosenFileHoldsTheFirm_data() { addEngineRows(); }
    void chosenFileHoldsTheFirm()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, QStringLiteral("RO900"), QStringLiteral("Firma_Fisier"));
        QCOMPARE(box(w, QStringLiteral("FisierBazaDeDate"))->text(), QStringLiteral("Firma_Fisier_Data"));
        type(w, QStringLiteral("FisierBazaDeDate"), QStringLiteral("Dosar_Vamal"));
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("FIRMA A FOST CREATA")});
        const QString stored = session.common.scalar(QStringLiteral("SELECT DataBaseFile FROM Firme WHERE Cod_Fiscal = ?"),
                                                     {QStringLiteral("RO900")}).toString();
        QString place;
        if (db::Dialect::of(engine).databasesAreFiles()) {
            const QDir folder(ts.server().location().folder);
            place = folder.filePath(QStringLiteral("Dosar_Vamal.sqlite"));
            QVERIFY(QFileInfo(place).isFile());
            QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Firma_Fisier.sqlite"))));
            QCOMPARE(QDir::fromNativeSeparators(stored), place);
        } else {
            place = QStringLiteral("firma_fisier");
            QCOMPARE(stored, ts.server().location().toServerName() + QStringLiteral("/firma_fisier"));
        }
        w->close();

        // Opened through the firm list, as a user does.
        AppState& state = AppState::instance();
        test::MainWindowProbe::install();
        const QString& module = test::MainWindowProbe::openedModule();
        auto* list = WindowRegistry::instance().load<Frm_Selectie_Firma>(QStringLiteral("Frm_Selectie_Firma"));
        list->show();
        if (db::Dialect::of(engine).hasRoles()) {
            list->findChild<QLineEdit*>(QStringLiteral("TxtUserName"))->setText(ts.credentials().user);
            list->findChild<QLineEdit*>(QStringLiteral("TxtPassword"))->setText(QStringLiteral("x"));
        }
        MessageBox::clearLog();
        QVERIFY(list->login());
        auto* firms = list->findChild<QComboBox*>(QStringLiteral("Cmb_Firma"));
        firms->setCurrentIndex(firms->findText(QStringLiteral("Firma RO900")));
        list->findChild<QComboBox*>(QStringLiteral("Cmb_Meniu"))->setCurrentText(QStringLiteral("IMPORT"));
        list->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        QVERIFY2(MessageBox::log().isEmpty(), qPrintable(shownTexts().join(QStringLiteral(" | "))));
        QCOMPARE(module, QStringLiteral("IMPORT"));
        QCOMPARE(state.FirmDatabaseName, QStringLiteral("Firma_Fisier"));
        QCOMPARE(state.FirmConnection.storageName(), place);

        // Maintenance opens the firm's own file again.
        admin::MaintenanceCommands::reindex();
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY2(MessageBox::log().at(0).text.startsWith(QStringLiteral("Tabele REINDEXATE : ")),
                 qPrintable(MessageBox::log().at(0).text));
        QVERIFY(MessageBox::log().at(0).text != QStringLiteral("Tabele REINDEXATE : 0"));
        if (db::Dialect::of(engine).databasesAreFiles())
            QVERIFY(!QFile::exists(ts.server().sqliteFile(QStringLiteral("Firma_Fisier"))));
    }

    // A firm whose file went missing still owns its name: a new firm is not given that file,
    // where the old firm would open it as its own.
    void fileOfAFirmIsNotGivenAgain_data() { addEngineRows(); }
    void fileOfAFirmIsNotGivenAgain()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        session.common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName, DataBaseFile, MultiFirma) "
                                           "VALUES (?, ?, ?, ?, 0)"),
                            {QStringLiteral("RO901"), QStringLiteral("Firma Mutata"), QStringLiteral("Firma_Mutata"),
                             QStringLiteral("D:\\Date\\Fisier_Mutat.sqlite")});
        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, QStringLiteral("RO902"), QStringLiteral("Firma_Noua"));
        type(w, QStringLiteral("FisierBazaDeDate"), QStringLiteral("fisier_mutat"));
        click(w, QStringLiteral("CmdCreazaFirma"));
        if (db::Dialect::of(engine).databasesAreFiles()) {
            QCOMPARE(shownTexts().size(), 1);
            QVERIFY2(shownTexts().at(0).startsWith(QStringLiteral("Exista deja fisierul bazei de date : ")),
                     qPrintable(shownTexts().at(0)));
            QCOMPARE(firmRows(session.common, QStringLiteral("RO902")), 0);
            QVERIFY(!ts.server().databaseExists(QStringLiteral("Firma_Noua"), ts.credentials(), QStringLiteral("fisier_mutat")));
        } else {
            QCOMPARE(shownTexts(), QStringList{QStringLiteral("FIRMA A FOST CREATA")});
        }
    }

    // An installation whose common database has another name: the firm's row goes there.
    void newFirmRowGoesToTheSessionsCommonDatabase_data() { addEngineRows(); }
    void newFirmRowGoesToTheSessionsCommonDatabase()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        db::Database other;
        TARVIX_DB({
            ts.server().createDatabase(QStringLiteral("ComunAlta"), ts.credentials());
            other = ts.server().openCommon(ts.credentials(), QStringLiteral("ComunAlta"));
            db::SchemaInstaller::upgrade(other, db::SchemaKind::Common);
        });
        AppState::instance().CommonDatabaseName = QStringLiteral("ComunAlta");
        AppState::instance().CommonConnection = other;

        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, QStringLiteral("RO400"), QStringLiteral("Firma_Alta"));
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("FIRMA A FOST CREATA")});
        QCOMPARE(firmRows(other, QStringLiteral("RO400")), 1);
        QCOMPARE(firmRows(session.common, QStringLiteral("RO400")), 0);
        // The new firm opens with that common database.
        TARVIX_DB(ts.server().openFirm(QStringLiteral("Firma_Alta"), ts.credentials(), QStringLiteral("ComunAlta"),
                                       other.scalar(QStringLiteral("SELECT DataBaseFile FROM Firme WHERE Cod_Fiscal = ?"),
                                                    {QStringLiteral("RO400")}).toString()));
    }

    void databaseNameRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("points and hyphens") << QStringLiteral(" Firma.Noua-2008") << QStringLiteral("FirmaNoua2008")
                                            << QStringLiteral("FirmaNoua2008_Data");
        QTest::newRow("all removed") << QStringLiteral(" .,!@%$/\\+-*&;: ") << QString() << QStringLiteral("_Data");
        QTest::newRow("blank and apostrophe stay") << QStringLiteral("O'Neil Firma") << QStringLiteral("O'Neil Firma")
                                                   << QStringLiteral("O'Neil Firma_Data");
    }
    void databaseNameRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, file);
        TempInstallation inst;
        Frm_Creare_Firma* w = openEditor(true);
        type(w, QStringLiteral("FisierBazaDeDate"), QStringLiteral("altceva"));
        type(w, QStringLiteral("NumeBazaDeDate"), typed);
        QCOMPARE(box(w, QStringLiteral("NumeBazaDeDate"))->text(), name);
        QCOMPARE(box(w, QStringLiteral("FisierBazaDeDate"))->text(), file);
    }

    void refusals_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("firmName");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file"); // null: as the window proposes it
        QTest::addColumn<QStringList>("texts");
        const QString nameRule = QStringLiteral("nu este valid");
        const QString fileRule = QStringLiteral("Numele fisierului bazei de date");
        const QString fileTaken = QStringLiteral("Exista deja fisierul bazei de date : ");
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QString n = TestServer::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "all missing")) << e << QString() << QString() << QString() << QString()
                << QString() << QStringList{QStringLiteral("Nume Baza De Date") + required, QStringLiteral("Nume Firma") + required,
                               QStringLiteral("Cod Fiscal") + required};
            QTest::newRow(qPrintable(n + "only removed characters")) << e << QStringLiteral("RO7") << QStringLiteral("X")
                << QStringLiteral("-.-") << QString() << QString() << QStringList{QStringLiteral("Nume Baza De Date") + required};
            QTest::newRow(qPrintable(n + "blank inside")) << e << QStringLiteral("RO7") << QStringLiteral("X")
                << QStringLiteral("Firma Noua") << QString() << QString() << QStringList{nameRule};
            QTest::newRow(qPrintable(n + "apostrophe")) << e << QStringLiteral("RO7") << QStringLiteral("X")
                << QStringLiteral("Firma'); DROP TABLE Firme; --") << QString() << QString() << QStringList{nameRule};
            QTest::newRow(qPrintable(n + "digit first")) << e << QStringLiteral("RO7") << QStringLiteral("X")
                << QStringLiteral("2008Firma") << QString() << QString() << QStringList{nameRule};
            QTest::newRow(qPrintable(n + "fiscal code as a path")) << e << QStringLiteral("../../RO7") << QStringLiteral("X")
                << QStringLiteral("Firma7") << QString() << QString() << QStringList{QStringLiteral("nu poate fi folosit")};
            QTest::newRow(qPrintable(n + "another folder")) << e << QStringLiteral("RO7") << QStringLiteral("X")
                << QStringLiteral("Firma7") << QStringLiteral("/tmp/altundeva/") << QString() << QStringList{QStringLiteral("se pastreaza in")};
            QTest::newRow(qPrintable(n + "fiscal code taken")) << e << QStringLiteral("RO100") << QStringLiteral("X")
                << QStringLiteral("Firma7") << QString() << QString() << QStringList{QStringLiteral("Exista deja firma cu codul fiscal : RO100")};
            QTest::newRow(qPrintable(n + "database taken")) << e << QStringLiteral("RO7") << QStringLiteral("X")
                << QStringLiteral("firma_test") << QString() << QString() << QStringList{QStringLiteral("Exista baza de date cu numele : firma_test")};
            if (!db::Dialect::of(e).databasesAreFiles())
                continue;
            // On SQLite the file name box names a file in the server's folder, and nothing else.
            const struct {
                const char* row;
                QString file;
                QString text;
            } files[] = {
                {"file in another folder", QStringLiteral("../Firma7"), fileRule},
                {"file with a drive path", QStringLiteral("C:\\Date\\Firma7"), fileRule},
                {"file named two dots", QStringLiteral(".."), fileRule},
                {"file name with NUL", QStringLiteral("Firma") + QChar(0) + QStringLiteral("7"), fileRule},
                {"file name with a wildcard", QStringLiteral("Firma*"), fileRule},
                {"file name empty", QStringLiteral(""), fileRule},
                {"file of another firm", QStringLiteral("Firma_Test"), fileTaken},
                {"file of the common database", QStringLiteral("comuntarv.sqlite"), fileTaken},
            };
            for (const auto& f : files)
                QTest::newRow(qPrintable(n + QLatin1String(f.row))) << e << QStringLiteral("RO7") << QStringLiteral("X")
                    << QStringLiteral("Firma7") << QString() << f.file << QStringList{f.text};
        }
    }
    void refusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, code);
        QFETCH(QString, firmName);
        QFETCH(QString, database);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const QDir serverFolder(ts.server().location().folder);
        const QStringList filesBefore = serverFolder.entryList(QDir::Files);
        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, code, database);
        box(w, QStringLiteral("Firma_Nume"))->setText(firmName);
        box(w, QStringLiteral("PathBazaDeDate"))->setText(folder);
        if (!file.isNull())
            box(w, QStringLiteral("FisierBazaDeDate"))->setText(file);
        click(w, QStringLiteral("CmdCreazaFirma"));
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(shown.at(i).contains(texts.at(i)), qPrintable(shown.at(i)));
        QCOMPARE(session.common.scalar(QStringLiteral("SELECT COUNT(*) FROM Firme")).toInt(), 1);
        QCOMPARE(objectsOf(ts, session.firmName).isEmpty(), false);
        QVERIFY(!ts.server().databaseExists(QStringLiteral("Firma7"), ts.credentials()));
        if (db::Dialect::of(engine).databasesAreFiles())
            QCOMPARE(serverFolder.entryList(QDir::Files), filesBefore);
    }

    // The administrator's login is asked only of a server with logins: there empty boxes are
    // refused, a login the server refuses makes nothing, and with operating-system security the
    // boxes are not looked at. A server without logins makes the firm with the boxes empty.
    void administratorLoginWhereTheServerHasLogins_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("made");
        QTest::newRow("sqlite") << db::Engine::Sqlite << QStringList{QStringLiteral("FIRMA A FOST CREATA")} << true;
        QTest::newRow("postgres") << db::Engine::Postgres
                                  << QStringList{QStringLiteral("Parola sa") + required, QStringLiteral("Nume sa") + required}
                                  << false;
    }
    void administratorLoginWhereTheServerHasLogins()
    {
        TARVIX_ENGINE();
        QFETCH(QStringList, shown);
        QFETCH(bool, made);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, QStringLiteral("RO8"), QStringLiteral("Firma8"));
        box(w, QStringLiteral("Txt_SA"))->clear();
        box(w, QStringLiteral("Txt_Sa_Pass"))->clear();
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(shownTexts(), shown);
        QCOMPARE(firmRows(session.common, QStringLiteral("RO8")), made ? 1 : 0);
        if (made) {
            QVERIFY(!objectsOf(ts, QStringLiteral("Firma8")).isEmpty());
            return;
        }
        QVERIFY(!ts.server().databaseExists(QStringLiteral("Firma8"), ts.credentials()));
        // A login the server refuses: the error, and nothing is made.
        MessageBox::clearLog();
        box(w, QStringLiteral("Txt_SA"))->setText(QStringLiteral("nu_exista_admin"));
        box(w, QStringLiteral("Txt_Sa_Pass"))->setText(QStringLiteral("x"));
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare: ")));
        QVERIFY(!ts.server().databaseExists(QStringLiteral("Firma8"), ts.credentials()));
        // With operating-system security the two boxes are not looked at.
        MessageBox::clearLog();
        box(w, QStringLiteral("Txt_SA"))->clear();
        box(w, QStringLiteral("Txt_Sa_Pass"))->clear();
        w->findChild<QCheckBox*>(QStringLiteral("UseWinNT"))->setChecked(true);
        QVERIFY(!box(w, QStringLiteral("Txt_SA"))->isEnabled());
        click(w, QStringLiteral("CmdCreazaFirma"));
        QVERIFY(!shownTexts().join(QString()).contains(required));
    }

    void failureHalfWayLeavesNothing_data() { addEngineRows(); }
    void failureHalfWayLeavesNothing()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        TARVIX_DB(refuseFirmeWrites(session.common, QStringLiteral("INSERT")));
        Frm_Creare_Firma* w = openEditor(true);
        fillNewFirm(w, engine, QStringLiteral("RO300"), QStringLiteral("Firma_Esuata"));
        click(w, QStringLiteral("CmdCreazaFirma"));
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare: ")));
        QVERIFY(MessageBox::log().at(0).text.contains(QStringLiteral("scriere refuzata")));
        QCOMPARE(MessageBox::log().at(0).title, MessageBox::programTitle());
        QVERIFY(!ts.server().databaseExists(QStringLiteral("Firma_Esuata"), ts.credentials()));
        if (db::Dialect::of(engine).databasesAreFiles()) {
            QVERIFY(!QFile::exists(ts.server().sqliteFile(QStringLiteral("Firma_Esuata"))));
            QVERIFY(!QFile::exists(ts.server().databaseFile(QStringLiteral("Firma_Esuata"), QStringLiteral("Firma_Esuata_Data"))));
        }
        QCOMPARE(firmRows(session.common, QStringLiteral("RO300")), 0);
    }

    // A creation killed at any step leaves either the whole firm (its row and a database with
    // every object) or a free name that a new creation takes.
    void killedCreationLeavesWholeFirmOrFreeName_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("point");
        for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres}) {
            for (const char* point : {"firm-database-begun", "firm-schema-installed", "database-registered",
                                      "database-placed", "database-committed"})
                QTest::newRow(qPrintable(TestServer::engineName(e) + QLatin1Char(' ') + QLatin1String(point)))
                    << e << QString::fromLatin1(point);
        }
    }
    void killedCreationLeavesWholeFirmOrFreeName()
    {
        TARVIX_ENGINE();
        QFETCH(QString, point);
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const db::Server& server = ts.server();
        const db::Credentials who = ts.credentials();
        const admin::FirmCreationRequest request = requestFor(QStringLiteral("RO500"), QStringLiteral("Firma_Ucisa"));
        const ChildOutcome outcome = runInChild([&] {
            const db::Database common = server.openCommon(who);
            admin::FirmCreation::create(server, who, common, request);
        }, point);
        QVERIFY2(outcome.killed || outcome.exitCode == 0, qPrintable(outcome.describe()));

        if (firmRows(session.common, QStringLiteral("RO500")) == 0) {
            QVERIFY(outcome.killed);
            QCOMPARE(admin::FirmCreation::checkExisting(server, who, session.common, request), QString());
            TARVIX_DB(admin::FirmCreation::create(server, who, session.common, request));
            QCOMPARE(firmRows(session.common, QStringLiteral("RO500")), 1);
        }
        TARVIX_DB(QCOMPARE(objectsOf(ts, QStringLiteral("Firma_Ucisa")), objectsOf(ts, session.firmName)));
    }

    // A killed creation's temporary files go at the next start of the program, but only when no
    // creation is running: one running in another process keeps its file meanwhile.
    void killedCreationFilesGoAtNextStart_data() { addEngineRows(); }
    void killedCreationFilesGoAtNextStart()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const db::Server& server = ts.server();
        const db::Credentials who = ts.credentials();
        const QString commonName = session.common.databaseName();
        const auto start = [&] { InstallationData::prepareCommonDatabase(server, who, commonName); };
        std::optional<db::NewDatabase> running;
        TARVIX_DB(running.emplace(server, QStringLiteral("Firma_Vie"), who, commonName));
        const QStringList runningFiles = unfinishedFiles(ts);

        const ChildOutcome killed = runInChild([&] {
            const db::Database common = server.openCommon(who);
            admin::FirmCreation::create(server, who, common, requestFor(QStringLiteral("RO510"), QStringLiteral("Firma_Ucisa")));
        }, QStringLiteral("firm-schema-installed"));
        QVERIFY(killed.killed);
        const QStringList withKilled = unfinishedFiles(ts);
        if (server.dialect().databasesAreFiles())
            QVERIFY(withKilled.size() > runningFiles.size());
        QCOMPARE(runInChild(start).exitCode, 0);
        QCOMPARE(unfinishedFiles(ts), withKilled);
        TARVIX_DB(running->connection().exec(QStringLiteral("CREATE TABLE Proba (ID INTEGER)")));

        running.reset();
        QCOMPARE(runInChild(start).exitCode, 0);
        QCOMPARE(unfinishedFiles(ts), QStringList());
        if (server.dialect().databasesAreFiles())
            QVERIFY(!runningFiles.isEmpty());
    }

    // Two workstations create the same name at the same moment: one makes the firm, the other
    // is refused, in words, and removes only what it made itself.
    void twoWorkstationsCreatingOneName_data() { addEngineRows(); }
    void twoWorkstationsCreatingOneName()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const db::Server& server = ts.server();
        const db::Credentials who = ts.credentials();
        QTemporaryDir starts;
        for (int round = 0; round < 10; ++round) {
            const QString name = QStringLiteral("Firma_Disputata%1").arg(round);
            const QString go = starts.filePath(QString::number(round));
            const QStringList codes{QStringLiteral("RO6%1").arg(round), QStringLiteral("RO7%1").arg(round)};
            QList<qint64> children;
            for (const QString& code : codes) {
                children << startChild([&, code] {
                    while (!QFile::exists(go))
                        QThread::usleep(100);
                    const db::Database common = server.openCommon(who);
                    try {
                        admin::FirmCreation::create(server, who, common, requestFor(code, name));
                    } catch (const db::DbError& e) {
                        QFile refusal(go + code);
                        if (refusal.open(QIODevice::WriteOnly))
                            refusal.write(e.message().toUtf8());
                        throw;
                    }
                });
            }
            QFile(go).open(QIODevice::WriteOnly);
            const ChildOutcome first = waitChild(children.at(0));
            const ChildOutcome second = waitChild(children.at(1));
            QCOMPARE(QSet<int>({first.exitCode, second.exitCode}), QSet<int>({0, 1}));
            const QString winner = codes.at(first.exitCode == 0 ? 0 : 1);
            QFile refusal(go + codes.at(first.exitCode == 0 ? 1 : 0));
            QVERIFY(refusal.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(refusal.readAll()), QStringLiteral("Exista baza de date cu numele : ") + name);
            const db::ResultSet rows =
                session.common.query(QStringLiteral("SELECT Cod_Fiscal FROM Firme WHERE DataBaseName = ?"), {name});
            QCOMPARE(rows.rowCount(), 1);
            QCOMPARE(rows.value(0, 0).toString(), winner);
            TARVIX_DB(QCOMPARE(objectsOf(ts, name), objectsOf(ts, session.firmName)));
            QCOMPARE(unfinishedFiles(ts), QStringList());
        }
    }

    void editSavesRowAndSession_data() { addEngineRows(); }
    void editSavesRowAndSession()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        session.common.exec(QStringLiteral("UPDATE Firme SET Cod_Declarant = 'D1', Functie_1 = 'Sef', Oras_Firma = 'Iasi' "
                                           "WHERE Cod_Fiscal = 'RO100'"));
        Frm_Creare_Firma* w = openEditor(false);
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("CmdCreazaFirma"))->isVisible());
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("CmdRetine"))->isVisible());
        QCOMPARE(box(w, QStringLiteral("Firma_CF"))->text(), QStringLiteral("RO100"));
        QVERIFY(!box(w, QStringLiteral("Firma_CF"))->isEnabled());
        QCOMPARE(box(w, QStringLiteral("Firma_Oras"))->text(), QStringLiteral("Iasi"));
        QCOMPARE(box(w, QStringLiteral("Cod_declarant"))->text(), QStringLiteral("D1"));

        box(w, QStringLiteral("Firma_Nume"))->setText(QStringLiteral("Firma Redenumita"));
        box(w, QStringLiteral("Cod_declarant"))->clear();
        box(w, QStringLiteral("Functie_1"))->clear();
        box(w, QStringLiteral("Nume_2"))->setText(QStringLiteral("Ion Pop"));
        click(w, QStringLiteral("CmdRetine"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Actualizare Terminata")});
        QCOMPARE(MessageBox::log().at(0).title, MessageBox::programTitle());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Creare_Firma")));

        const AppState& s = AppState::instance();
        QCOMPARE(s.CurrentFirmDeclarantCode, QStringLiteral("XXX"));
        QCOMPARE(s.CurrentFirmDeclarantName, QStringLiteral("XXX"));
        QCOMPARE(s.SignatoryFunction1, QStringLiteral("Director"));
        QCOMPARE(s.SignatoryName2, QStringLiteral("Ion Pop"));
        const db::ResultSet row = session.common.query(
            QStringLiteral("SELECT Nume_Firma, Cod_Declarant, Oras_Firma FROM Firme WHERE Cod_Fiscal = 'RO100'"));
        QCOMPARE(row.value(0, 0).toString(), QStringLiteral("Firma Redenumita"));
        QVERIFY(db::DbValue::isNull(row.value(0, 1)));
        QCOMPARE(row.value(0, 2).toString(), QStringLiteral("Iasi"));
    }

    // A row with an empty text and texts longer than their boxes: they show whole, a save of
    // other values keeps them as they are (the empty text is no Null), and an edited text that
    // is still too long is refused with a message instead of being cut.
    void editKeepsEmptyAndLongTexts_data() { addEngineRows(); }
    void editKeepsEmptyAndLongTexts()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        const QString declarant = QStringLiteral("Ionescu-Popescu Maria Alexandra, director general"); // 50
        const QString code = QString(40, QLatin1Char('D'));
        const QString signatory = QStringLiteral("ș").repeated(120);
        TARVIX_DB(session.common.exec(QStringLiteral("UPDATE Firme SET Adresa_Firma = '', Nume_Declarant = ?, "
                                                     "Cod_Declarant = ?, Nume_1 = ? WHERE Cod_Fiscal = 'RO100'"),
                                      {declarant, code, signatory}));
        const QString row = QStringLiteral("SELECT Adresa_Firma, Nume_Declarant, Cod_Declarant, Nume_1, Tel_Firma, "
                                           "Functie_2 FROM Firme WHERE Cod_Fiscal = 'RO100'");

        Frm_Creare_Firma* w = openEditor(false);
        QCOMPARE(box(w, QStringLiteral("Nume_Declarant"))->text(), declarant);
        QCOMPARE(box(w, QStringLiteral("Cod_declarant"))->text(), code);
        QCOMPARE(box(w, QStringLiteral("Nume_1"))->text(), signatory);
        // The boxes take the widths of their columns.
        QCOMPARE(box(w, QStringLiteral("Firma_Oras"))->maxLength(), 80);
        QCOMPARE(box(w, QStringLiteral("Nume_Declarant"))->maxLength(), 200);
        QCOMPARE(box(w, QStringLiteral("Functie_2"))->maxLength(), 100);

        box(w, QStringLiteral("Firma_Telefon"))->setText(QStringLiteral("0744"));
        click(w, QStringLiteral("CmdRetine"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Actualizare Terminata")});
        db::ResultSet saved = session.common.query(row);
        QVERIFY(!db::DbValue::isNull(saved.value(0, 0)));
        QCOMPARE(saved.value(0, 0).toString(), QString());
        QCOMPARE(saved.value(0, 1).toString(), declarant);
        QCOMPARE(saved.value(0, 2).toString(), code);
        QCOMPARE(saved.value(0, 3).toString(), signatory);
        QCOMPARE(saved.value(0, 4).toString(), QStringLiteral("0744"));
        QCOMPARE(AppState::instance().CurrentFirmDeclarantName, declarant);

        // An edit that leaves the text longer than its column is refused, nothing is written.
        MessageBox::clearLog();
        w = openEditor(false);
        QString edited = signatory;
        edited[0] = QChar(u'Ș');
        box(w, QStringLiteral("Nume_1"))->setText(edited);
        box(w, QStringLiteral("Functie_2"))->setText(QStringLiteral("Contabil"));
        click(w, QStringLiteral("CmdRetine"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Textul din \"Nume 1\" are 120 de caractere; incap cel mult 100.")});
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Creare_Firma")));
        QCOMPARE(box(w, QStringLiteral("Nume_1"))->text(), edited);
        saved = session.common.query(row);
        QCOMPARE(saved.value(0, 3).toString(), signatory);
        QVERIFY(db::DbValue::isNull(saved.value(0, 5)));
    }

    void editFailureKeepsTheEdits_data() { addEngineRows(); }
    void editFailureKeepsTheEdits()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        TARVIX_DB(refuseFirmeWrites(session.common, QStringLiteral("UPDATE")));
        AppState::instance().CurrentFirmDeclarantCode = QStringLiteral("VECHI");
        Frm_Creare_Firma* w = openEditor(false);
        box(w, QStringLiteral("Cod_declarant"))->setText(QStringLiteral("NOU"));
        click(w, QStringLiteral("CmdRetine"));
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Eroare: ")));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Creare_Firma")));
        QCOMPARE(box(w, QStringLiteral("Cod_declarant"))->text(), QStringLiteral("NOU"));
        QCOMPARE(AppState::instance().CurrentFirmDeclarantCode, QStringLiteral("VECHI"));
    }

    // Another user changes the row after the window read it: the save is refused, the edits
    // stay and the other user's change shows in the boxes left alone; a second OK then writes
    // the edits without undoing that change.
    void editConflictKeepsTheEdits_data() { addEngineRows(); }
    void editConflictKeepsTheEdits()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        AppState::instance().CurrentFirmDeclarantCode = QStringLiteral("VECHI");
        Frm_Creare_Firma* w = openEditor(false);
        box(w, QStringLiteral("Firma_Nume"))->setText(QStringLiteral("Nume Nou"));
        box(w, QStringLiteral("Cod_declarant"))->setText(QStringLiteral("NOU"));

        TARVIX_DB({
            const db::Database second = ts.server().openCommon(ts.credentials());
            second.exec(QStringLiteral("UPDATE Firme SET Oras_Firma = 'Cluj' WHERE Cod_Fiscal = 'RO100'"));
        });
        click(w, QStringLiteral("CmdRetine"));
        QCOMPARE(MessageBox::log().size(), 1);
        QVERIFY(MessageBox::log().at(0).text.startsWith(QStringLiteral("Randul din Firme a fost modificat sau sters de alt utilizator")));
        QCOMPARE(MessageBox::log().at(0).title, QStringLiteral("EROARE"));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Frm_Creare_Firma")));
        QCOMPARE(box(w, QStringLiteral("Firma_Nume"))->text(), QStringLiteral("Nume Nou"));
        QCOMPARE(box(w, QStringLiteral("Cod_declarant"))->text(), QStringLiteral("NOU"));
        QCOMPARE(box(w, QStringLiteral("Firma_Oras"))->text(), QStringLiteral("Cluj"));
        QCOMPARE(AppState::instance().CurrentFirmDeclarantCode, QStringLiteral("VECHI"));
        const QString row = QStringLiteral("SELECT Nume_Firma, Oras_Firma, Cod_Declarant FROM Firme WHERE Cod_Fiscal = 'RO100'");
        QCOMPARE(session.common.query(row).value(0, 0).toString(), QStringLiteral("Firma Test SRL"));
        QVERIFY(db::DbValue::isNull(session.common.query(row).value(0, 2)));

        MessageBox::clearLog();
        click(w, QStringLiteral("CmdRetine"));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Actualizare Terminata")});
        const db::ResultSet saved = session.common.query(row);
        QCOMPARE(saved.value(0, 0).toString(), QStringLiteral("Nume Nou"));
        QCOMPARE(saved.value(0, 1).toString(), QStringLiteral("Cluj"));
        QCOMPARE(saved.value(0, 2).toString(), QStringLiteral("NOU"));
        QCOMPARE(AppState::instance().CurrentFirmDeclarantCode, QStringLiteral("NOU"));
    }

    void letterhead_data() { addEngineRows(); }
    void letterhead()
    {
        TARVIX_ENGINE();
        TempInstallation inst;
        TestServer ts(engine);
        AdminSession session(ts);
        QTemporaryDir dir;
        const db::Database& common = session.common;
        const QString code = QStringLiteral("RO100");
        QVERIFY(admin::CitirePicture::LoadLetterhead(common, code).isNull());

        for (const char* file : {"a.bmp", "a.jpg", "a.gif"}) {
            const QString path = picture(dir, QLatin1String(file), Qt::blue);
            if (QImage(path).isNull())
                continue; // a format this Qt cannot write
            QVERIFY(admin::CitirePicture::StoreLetterhead(common, code, path));
            QVERIFY(!admin::CitirePicture::LoadLetterhead(common, code).isNull());
        }
        const QByteArray kept = common.scalar(QStringLiteral("SELECT Antet FROM Firme WHERE Cod_Fiscal = ?"), {code}).toByteArray();

        // Not a picture: the message, and the previous letterhead stays.
        QFile text(dir.filePath(QStringLiteral("nu_imagine.bmp")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("nu este o imagine");
        text.close();
        QString why;
        QVERIFY(!admin::CitirePicture::StoreLetterhead(common, code, text.fileName(), &why));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("Invalid Picture File!")});
        QCOMPARE(common.scalar(QStringLiteral("SELECT Antet FROM Firme WHERE Cod_Fiscal = ?"), {code}).toByteArray(), kept);

        // No such firm: false, nothing shown, the reason for the caller.
        MessageBox::clearLog();
        QVERIFY(!admin::CitirePicture::StoreLetterhead(common, QStringLiteral("RO999"), picture(dir, "b.bmp", Qt::red), &why));
        QVERIFY(MessageBox::log().isEmpty());
        QVERIFY(!why.isEmpty());
    }
};

QTEST_MAIN(TestFirmCreation)
#include "tst_firmcreation.moc"
