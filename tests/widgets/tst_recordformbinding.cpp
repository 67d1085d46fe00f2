#include "support/Locales.h"
#include "support/TestServer.h"

#include "core/Decimal.h"
#include "database/RecordSet.h"
#include "widgets/LookupCombo.h"
#include "widgets/RecordFormBinding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::test::TestServer;
using tarvix::ui::FormValue;
using tarvix::ui::RecordFormBinding;

namespace {

// One header row of each kind of value, the flag stored as -1 (true as older programs wrote it).
void createFormHeader(const db::Database& db)
{
    db.execScript(QStringLiteral(R"(
CREATE TABLE RF_Monezi (Simbol VARCHAR(3) NOT NULL PRIMARY KEY, Nume VARCHAR(20));
CREATE TABLE RF_Antet (
    Id        INTEGER NOT NULL PRIMARY KEY,
    Numar     VARCHAR(20),
    Data      DATE,
    Curs      NUMERIC(19,6),
    Moneda    VARCHAR(3),
    Gratuit   INTEGER,
    Nota      VARCHAR(40),
    Garant    VARCHAR(20)
);
)"));
    db.exec(QStringLiteral("INSERT INTO RF_Monezi (Simbol, Nume) VALUES ('EUR', 'Euro'), ('USD', 'Dolar')"));
    db.exec(QStringLiteral("INSERT INTO RF_Antet VALUES (1, 'F-7', ?, ?, 'EUR', -1, NULL, 'RO123')"),
            {QDate(2024, 3, 20), Decimal::fromString(QStringLiteral("4.9753"))->toVariant()});
}

// The header row on an engine and its form: a box of each kind, a code list and a check box,
// found by their names as a window's controls are, the row loaded; the guarantor is shown but
// never written.
struct HeaderForm {
    enum Column { Id, Numar, Data, Curs, Moneda, Gratuit, Nota, Garant };

    explicit HeaderForm(Engine engine) : server(engine), db(server.createCommon())
    {
        createFormHeader(db);
        db::RecordSetOptions o;
        o.sql = QStringLiteral("SELECT Id, Numar, Data, Curs, Moneda, Gratuit, Nota, Garant FROM RF_Antet");
        o.table = QStringLiteral("RF_Antet");
        o.keyColumns = {QStringLiteral("Id")};
        header = db::RecordSet::open(db, o);
        auto* currency = new ui::LookupCombo(&window);
        currency->setRows(db.query(QStringLiteral("SELECT Simbol, Nume FROM RF_Monezi ORDER BY Simbol")));
        const struct {
            QWidget* control;
            int column;
            FormValue kind;
            const char* caption;
        } controls[] = {
            {new QLineEdit(&window), Numar, FormValue::Text, "Numar"},
            {new QLineEdit(&window), Data, FormValue::Date, "Data"},
            {new QLineEdit(&window), Curs, FormValue::Number, "Curs"},
            {currency, Moneda, FormValue::Code, "Moneda"},
            {new QCheckBox(&window), Gratuit, FormValue::Flag, "Gratuit"},
            {new QPlainTextEdit(&window), Nota, FormValue::Text, "Nota"},
            {new QLineEdit(&window), Garant, FormValue::Text, "Garant"},
        };
        for (const auto& c : controls) {
            c.control->setObjectName(QString::fromLatin1(c.caption));
            RecordFormBinding::Field& field = form.add(c.control, c.column, c.kind, QString::fromLatin1(c.caption));
            if (c.kind == FormValue::Number)
                field.notPositive = QStringLiteral("Cursul trebuie sa fie mai mare decat 0");
            if (c.column == Garant)
                field.written = false;
        }
        form.load(*header);
    }
    QLineEdit* box(const char* name) const { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    ui::LookupCombo* currency() const { return window.findChild<ui::LookupCombo*>(QStringLiteral("Moneda")); }
    QCheckBox* flag() const { return window.findChild<QCheckBox*>(QStringLiteral("Gratuit")); }
    QPlainTextEdit* note() const { return window.findChild<QPlainTextEdit*>(QStringLiteral("Nota")); }
    QString stored(const char* column) const
    {
        const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM RF_Antet").arg(QString::fromLatin1(column)));
        if (v.isNull())
            return QStringLiteral("NULL");
        if (const auto d = Decimal::fromVariant(v); d && v.typeId() != QMetaType::QString)
            return d->toShortString();
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    }

    TestServer server;
    db::Database db;
    QWidget window;
    std::unique_ptr<db::RecordSet> header;
    RecordFormBinding form;
};

} // namespace

class TestRecordFormBinding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(test::kRomanian); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // The row shows in the user's notation (date, rate with a decimal comma), the code in its
    // list, the flag of -1 ticked; written back untouched it changes nothing on either engine.
    // Off any row the controls are emptied.
    void loadAndWriteBackUnchanged_data() { test::addEngineRows(); }
    void loadAndWriteBackUnchanged()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            HeaderForm f(engine);
            QCOMPARE(f.box("Numar")->text(), QStringLiteral("F-7"));
            QCOMPARE(f.box("Data")->text(), QStringLiteral("20.03.2024"));
            QCOMPARE(f.box("Curs")->text(), QStringLiteral("4,9753"));
            QCOMPARE(f.currency()->valueRow(), 0);
            QVERIFY(f.flag()->isChecked());
            QCOMPARE(f.note()->toPlainText(), QString());
            QCOMPARE(f.form.value(HeaderForm::Data).toDate(), QDate(2024, 3, 20));
            bool changed = true;
            QCOMPARE(f.form.write(*f.header, &changed), QString());
            QVERIFY(!changed);
            QVERIFY(!f.header->isEditing());

            f.header->moveLast();
            f.header->moveNext(); // past the last row
            f.form.load(*f.header);
            QCOMPARE(f.box("Numar")->text(), QString());
            QVERIFY(!f.flag()->isChecked());
            QCOMPARE(f.currency()->value(), QVariant());
        });
    }

    // Where no locale is set (C), a date reads and is typed as dd.MM.yyyy, not "20 Mar 2024".
    void dateWithoutLocale_data() { test::addEngineRows(); }
    void dateWithoutLocale()
    {
        TARVIX_ENGINE();
        QLocale::setDefault(QLocale::c());
        TARVIX_DB({
            HeaderForm f(engine);
            QCOMPARE(f.box("Data")->text(), QStringLiteral("20.03.2024"));
            f.box("Data")->setText(QStringLiteral("05.12.2026"));
            QCOMPARE(f.form.write(*f.header), QString());
            QVERIFY(f.header->update());
            QCOMPARE(f.stored("Data"), QStringLiteral("2026-12-05"));
            f.form.load(*f.header);
            QCOMPARE(f.box("Data")->text(), QStringLiteral("05.12.2026"));
        });
        QLocale::setDefault(test::kRomanian);
    }

    // Typed values go into the row as typed values: the rate read in the user's notation
    // exactly, a blank box as Null, an unticked flag as 0, another code of the list; a code the
    // list does not hold (a list that could not be read) keeps the stored one, and a field only
    // shown keeps its stored value.
    void writesTypedValues_data() { test::addEngineRows(); }
    void writesTypedValues()
    {
        TARVIX_ENGINE();
        TARVIX_DB({
            HeaderForm f(engine);
            f.box("Numar")->setText(QStringLiteral("  "));
            f.box("Data")->setText(QStringLiteral("1.4.2024"));
            f.box("Curs")->setText(QStringLiteral("1.234,567891"));
            f.flag()->setChecked(false);
            f.note()->setPlainText(QStringLiteral("de verificat"));
            f.box("Garant")->setText(QStringLiteral("altul"));
            f.currency()->setList(nullptr);
            f.currency()->setValue(QStringLiteral("EUR"));
            bool changed = false;
            QCOMPARE(f.form.write(*f.header, &changed), QString());
            QVERIFY(changed);
            QVERIFY(f.header->update());
            const QStringList stored{f.stored("Numar"),   f.stored("Data"), f.stored("Curs"),  f.stored("Moneda"),
                                     f.stored("Gratuit"), f.stored("Nota"), f.stored("Garant")};
            QCOMPARE(stored, QStringList({"NULL", "2024-04-01", "1234.567891", "EUR", "0", "de verificat", "RO123"}));
        });
    }

    // A value that cannot be read is refused with its field named, and then nothing at all is
    // written, not even the values read before it.
    void refusals_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const struct {
            const char* control;
            const char* typed;
            const char* refusal;
        } cases[] = {
            {"Data", "32.13.2024", "Data : data nu este valida"},
            {"Data", "ieri", "Data : data nu este valida"},
            {"Curs", "abc", "Curs : nu este un numar"},
            {"Curs", "0", "Cursul trebuie sa fie mai mare decat 0"},
            {"Curs", "-4,5", "Cursul trebuie sa fie mai mare decat 0"},
        };
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (const auto& c : cases)
                QTest::addRow("%s/%s %s", qPrintable(TestServer::engineName(e)), c.control, c.typed)
                    << e << QString::fromLatin1(c.control) << QString::fromUtf8(c.typed)
                    << QString::fromLatin1(c.refusal);
    }
    void refusals()
    {
        TARVIX_ENGINE();
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TARVIX_DB({
            HeaderForm f(engine);
            f.box("Numar")->setText(QStringLiteral("F-8"));
            f.window.findChild<QLineEdit*>(control)->setText(typed);
            bool changed = true;
            QCOMPARE(f.form.write(*f.header, &changed), refusal);
            QVERIFY(!changed);
            QVERIFY(!f.header->isEditing());
            QCOMPARE(f.form.read(*f.header).values.size(), 0);
            QCOMPARE(f.form.value(control == QLatin1String("Data") ? HeaderForm::Data : HeaderForm::Curs), QVariant());
        });
    }
};

QTEST_MAIN(TestRecordFormBinding)
#include "tst_recordformbinding.moc"
