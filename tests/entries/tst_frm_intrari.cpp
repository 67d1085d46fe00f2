#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/EntryFixture.h"
#include "support/ShownTexts.h"

#include "core/Decimal.h"
#include "entries/EntryWindows.h"
#include "entries/Frm_INTRARI.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryEditorRequest.h"
#include "lookup/LookupWindows.h"
#include "widgets/DataGrid.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tarvix;
using tarvix::db::Engine;
using tarvix::entries::EntryEditorRequest;
using tarvix::test::EntryFixture;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;
using tarvix::ui::WindowRegistry;
using L = tarvix::entries::EntryLine::Column;

namespace {

const QDate kEntryDate(2024, 3, 1);

// The entry fixture's firm (warehouse M1, the saved entry IMP-1 of three lines) with two
// articles whose tariff codes the sample tariff holds or that have none: MP1 (units BUC as
// base, BAX of 12; unit weight 0.25 and price 1.5, made in IT) and MP2 (unit M, price 2).
struct EditorSession {
    explicit EditorSession(Engine engine) : session(engine)
    {
        const db::Database& firm = session.firm;
        const QString article = QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, "
                                               "Greutate_Neta, Pret_Unitar, Grupa, Tara_Orig) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, 'MA', ?)");
        firm.exec(article,
                  {QStringLiteral("MP1"), QStringLiteral("Tesatura"), QStringLiteral("Cloth"), QStringLiteral("BUC"),
                   QStringLiteral("85171200000"), number("0.25"), number("1.5"), QStringLiteral("IT")});
        firm.exec(article,
                  {QStringLiteral("MP2"), QStringLiteral("Ata"), QVariant(), QStringLiteral("M"), QVariant(),
                   QVariant(), number("2"), QVariant()});
        const QString unit = QStringLiteral("INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (?, ?, ?, ?)");
        firm.exec(unit, {QStringLiteral("MP1"), QStringLiteral("BUC"), 1, 1});
        firm.exec(unit, {QStringLiteral("MP1"), QStringLiteral("BAX"), 0, 12});
        firm.exec(unit, {QStringLiteral("MP2"), QStringLiteral("M"), 1, 1});
        AppState::instance().LeiRoundingDecimals = 2;
        AppState::instance().CurrencyRoundingDecimals = 2;
        MessageBox::installScript();
    }
    ~EditorSession() { MessageBox::removeScript(); }

    static QVariant number(const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); }

    bool open(EditorMode mode, const db::EntryKey& key = {})
    {
        window = qobject_cast<Frm_INTRARI*>(WindowRegistry::instance().open(EntryEditorRequest{mode, key}));
        grid = window ? window->findChild<DataGrid*>(QStringLiteral("GridContinut")) : nullptr;
        return grid;
    }
    void close()
    {
        window->close();
        QCoreApplication::processEvents();
    }
    QLineEdit* box(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    ui::LookupCombo* combo(const QString& name) const { return window->findChild<ui::LookupCombo*>(name); }
    // Types a code into a header list and leaves it, as the user does.
    bool choose(const QString& name, const QString& code) const
    {
        ui::LookupCombo* list = combo(name);
        list->setEditText(code);
        return list->checkText();
    }
    QString shownText(const QString& name) const { return box(name)->text(); }
    // A stored line's fields, numbers in their shortest notation.
    QString stored(int position, const QString& fields) const
    {
        const db::ResultSet rows = session.firm.query(
            QStringLiteral("SELECT %1 FROM Magazie_Continut WHERE Document_Numar = ? AND Document_Pozitia = ?")
                .arg(fields),
            {QStringLiteral("100"), position});
        if (rows.isEmpty())
            return QStringLiteral("-");
        QStringList out;
        for (int column = 0; column < rows.fieldCount(); ++column) {
            const QVariant v = rows.value(0, column);
            if (v.isNull()) {
                out << QStringLiteral("-");
            } else if (const auto d = Decimal::fromVariant(v); d && v.typeId() != QMetaType::QString) {
                QString t = d->toString();
                while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
                    t.chop(1);
                out << t;
            } else {
                out << v.toString();
            }
        }
        return out.join(QLatin1Char(' '));
    }
    // The user's notation of a decimal number written with a point.
    static QString typed(const QString& point)
    {
        return QString(point).replace(QLatin1Char('.'), QLocale().decimalPoint());
    }

    db::EntryKey key() const { return {QStringLiteral("100"), kEntryDate, QStringLiteral("M1"), QStringLiteral("MA")}; }

    EntryFixture session;
    QPointer<Frm_INTRARI> window;
    DataGrid* grid = nullptr;
};

// Gives the lines grid the focus as the user's click does.
void focusGrid(DataGrid* grid)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(grid, &in);
}

} // namespace

class TestFrmIntrari : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerEntryWindows(WindowRegistry::instance());
        lookup::registerLookupWindows(WindowRegistry::instance());
    }

    // A new entry from an empty header to three lines: the header is stored when the grid is
    // entered, each line's country, article and tariff code are checked, an 8-character code
    // is completed with "000", a unit the article lacks is refused, a zero quantity and a text
    // in the quantity are refused; the lines are stored with their base and remaining
    // quantities; closing recalculates the entry.
    void newEntryWithThreeLines_data() { test::addEngineRows(); }
    void newEntryWithThreeLines()
    {
        TARVIX_ENGINE();
        EditorSession s(engine);
        QVERIFY(s.open(EditorMode::Add));
        QCOMPARE(s.window->windowTitle(), QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE"));
        QCOMPARE(s.grid->recordCount(), 0);

        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(QStringLiteral("100"));
        s.box(QStringLiteral("GEN_TXT_DocumentData"))->setText(kEntryDate.toString(Qt::ISODate));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodMagazie"), QStringLiteral("m1")));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
        QVERIFY(s.choose(QStringLiteral("GEN_Combo_Moneda"), QStringLiteral("EUR")));
        s.box(QStringLiteral("GEN_TXT_Curs"))->setText(EditorSession::typed(QStringLiteral("0")));
        MessageBox::clearLog();
        QVERIFY(!s.window->saveHeader());
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Cursul de schimb trebuie sa fie mai mare decat 0")});
        s.box(QStringLiteral("GEN_TXT_Curs"))->setText(EditorSession::typed(QStringLiteral("4.9750")));
        focusGrid(s.grid);
        QCOMPARE(s.session.firm.scalar(QStringLiteral("SELECT Cod_Magazie FROM Magazie_Antet WHERE Document_Numar = "
                                                      "'100'")),
                 QVariant(QStringLiteral("M1")));

        MessageBox::clearLog();
        // Line 1: MP1 brings its name, unit, tariff code, unit weight and price; 8 units of BAX.
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::DocumentPozitia, QStringLiteral("1")));
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::CodMaPf, QStringLiteral("mp1")));
        QCOMPARE(
            s.window->findChild<QLabel*>(QStringLiteral("Lbl_Mesaj"))->text(),
            QStringLiteral(
                "VALOARE GASITA: 85171200000  -  Telefoane pentru retele celulare sau pentru alte retele fara fir"));
        QCOMPARE(s.grid->cellValue(0, L::Denumire).toString(), QStringLiteral("Tesatura"));
        QCOMPARE(s.grid->cellValue(0, L::CodVamal).toString(), QStringLiteral("85171200000"));
        QCOMPARE(s.grid->cellValue(0, L::UmSupl).toString(), QStringLiteral("BUC"));
        // The country typed over the article's.
        QCOMPARE(s.grid->cellValue(0, L::TaraOrigine).toString(), QStringLiteral("IT"));
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::TaraOrigine, QStringLiteral("de")));
        QCOMPARE(s.grid->cellValue(0, L::TaraOrigine).toString(), QStringLiteral("DE"));
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::UmSupl, QStringLiteral("KG")));
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Selectati o valoare din lista")});
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::UmSupl, QStringLiteral("bax")));
        MessageBox::clearLog();
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("0")));
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("-2")));
        QVERIFY(!test::enterIntoCell(*s.grid, 0, L::CantitateSupl, QStringLiteral("doi")));
        QCOMPARE(test::shownTexts().mid(0, 2),
                 (QStringList{QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0"),
                              QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0")}));
        QCOMPARE(test::shownTexts().size(), 3);
        QVERIFY(test::enterIntoCell(*s.grid, 0, L::CantitateSupl, EditorSession::typed(QStringLiteral("8"))));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));

        // Line 2: an 8-character tariff code typed over the article's goes with "000".
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::DocumentPozitia, QStringLiteral("2")));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::CodMaPf, QStringLiteral("MP2")));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::CodVamal, QStringLiteral("02011000")));
        QCOMPARE(s.grid->cellValue(1, L::CodVamal).toString(), QStringLiteral("02011000000"));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::CantitateSupl, EditorSession::typed(QStringLiteral("2.5"))));
        QVERIFY(test::enterIntoCell(*s.grid, 1, L::Denumire, QStringLiteral("Ata alba")));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));

        // Line 3: a name left empty refuses the line until it is typed.
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::DocumentPozitia, QStringLiteral("3")));
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::CodMaPf, QStringLiteral("MP1")));
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::CantitateSupl, QStringLiteral("3")));
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::Denumire, QString()));
        MessageBox::clearLog();
        QVERIFY(!s.grid->commitEdits());
        QCOMPARE(test::shownTexts(), QStringList{QStringLiteral("Denumire  -  Obligatoriu de completat !")});
        QVERIFY(test::enterIntoCell(*s.grid, 2, L::Denumire, QStringLiteral("Tesatura fina")));
        QVERIFY2(s.grid->commitEdits(), qPrintable(test::shownTexts().join('|')));

        // Quantity, unit, ratio, base and remaining quantity, net, value, country, tariff code.
        const QString fields = QStringLiteral("Cantitate_Supl, UM_Supl, Raport, Cantitate, Cantitate_ramasa, Net, "
                                              "Valoare_Valuta, Tara_Origine, Cod_Vamal, Art_DV");
        QCOMPARE(s.stored(1, fields), QStringLiteral("8 BAX 12 96 96 2 12 DE 85171200000 1"));
        QCOMPARE(s.stored(2, fields), QStringLiteral("2.5 M 1 2.5 2.5 0 5 RO 02011000000 2"));
        QCOMPARE(s.stored(3, fields), QStringLiteral("3 BUC 1 3 3 0.75 4.5 IT 85171200000 3"));
        QCOMPARE(s.window->findChild<DataGrid*>(QStringLiteral("GridContinut"))->footerText(L::ValoareValuta),
                 s.grid->footerText(L::ValoareValuta));

        // Closing recalculates the stored entry: value = quantity x unit price, lei at 4.975.
        s.close();
        QVERIFY(!s.window);
        const db::EntryKey key = s.key();
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei"), key), (QStringList{"59.7", "24.88", "22.39"}));

        // Opened again to view: nothing can be written, and closing recalculates nothing.
        QVERIFY(s.open(EditorMode::View, key));
        QCOMPARE(s.window->windowTitle(),
                 QStringLiteral("INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE - DOAR VIZUALIZARE"));
        QCOMPARE(s.grid->recordCount(), 3);
        QVERIFY(!s.grid->allowUpdate() && !s.grid->allowAddNew() && !s.grid->allowDelete());
        QCOMPARE(s.box(QStringLiteral("GEN_TXT_Curs"))->text(), EditorSession::typed(QStringLiteral("4.975")));
        s.box(QStringLiteral("GEN_TXT_DocumentNumar"))->setText(QStringLiteral("101"));
        MessageBox::clearLog();
        test::click(s.window, QStringLiteral("CmdUpdate"));
        test::click(s.window, QStringLiteral("CmdRefresh"));
        QCOMPARE(test::shownTexts(),
                 (QStringList{QStringLiteral("Doar Vizualizare"), QStringLiteral("Doar Vizualizare")}));
        QCOMPARE(s.session.headerCount(key), 1);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Lei = 1"));
        s.close();
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei"), key), (QStringList{"1", "1", "1"}));
    }

    // The closing recalculation follows the mode the editor was opened with and the entry as
    // stored; an entry opened to view, or a validated one (any non-zero flag), keeps its values,
    // and a validated entry opens to view only.
    void closingRecalculation_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("validated");
        QTest::addColumn<bool>("recalculated");
        QTest::addColumn<bool>("viewOnly");
        for (Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            const QByteArray e = test::TestServer::engineName(engine).toLatin1();
            QTest::newRow(e + " modify") << engine << int(EditorMode::Modify) << 0 << true << false;
            QTest::newRow(e + " view") << engine << int(EditorMode::View) << 0 << false << true;
            QTest::newRow(e + " modify validated 1") << engine << int(EditorMode::Modify) << 1 << false << true;
            QTest::newRow(e + " modify validated -1") << engine << int(EditorMode::Modify) << -1 << false << true;
        }
    }
    void closingRecalculation()
    {
        QFETCH(Engine, engine);
        QFETCH(int, mode);
        QFETCH(int, validated);
        QFETCH(bool, recalculated);
        QFETCH(bool, viewOnly);
        TARVIX_REQUIRE_ENGINE(engine);
        EditorSession s(engine);
        s.session.setValidated(validated);
        s.session.firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Valoare_Lei = NULL"));
        QVERIFY(s.open(EditorMode(mode), EntryFixture::entryKey()));
        QCOMPARE(s.window->windowTitle().endsWith(QStringLiteral(" - DOAR VIZUALIZARE")), viewOnly);
        QCOMPARE(s.grid->allowUpdate(), !viewOnly);
        // What the header shows unsaved plays no part.
        s.box(QStringLiteral("GEN_TXT_Curs"))->setText(QStringLiteral("9"));
        MessageBox::clearLog();
        s.close();
        QCOMPARE(test::shownTexts(), QStringList());
        const QStringList expected =
            recalculated ? QStringList{"4973.5", "1243.38", "497.35"} : QStringList{"-", "-", "-"};
        QCOMPARE(s.session.column(QStringLiteral("Valoare_Lei")), expected);
    }
};

QTEST_MAIN(TestFrmIntrari)
#include "tst_frm_intrari.moc"
