#pragma once

#include "support/TestServer.h"

#include "core/Decimal.h"
#include "database/Dialect.h"
#include "lookup/Frm_CautareTabele.h"
#include "lookup/logic/LookupRequest.h"
#include "session/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tarvix::test {

using namespace tarvix::db;
using namespace tarvix::lookup;
using tarvix::ui::DataGrid;
using tarvix::ui::MessageBox;

// The columns of the small document line the tests fill.
enum LineColumn { Preference, Country, Article, Name, Unit, Tariff, Price, Group, NameEn, NetWeight, Origin, Columns };

inline const QString articleColumns =
    QStringLiteral("Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Pret_Unitar, Grupa, Denumire_EN, Greutate_Neta, Tara_Orig");

// A common and a firm database as the session's connections, a firm table of articles with
// Romanian letters in their codes, and a grid of one document line: the grid a lookup fills.
struct LookupFixture {
    TestServer ts;
    Database common;
    Database firm;
    QStandardItemModel model{1, Columns};
    DataGrid grid;

    explicit LookupFixture(Engine engine) : ts(engine)
    {
        std::tie(common, firm) = ts.createCommonAndFirm(QStringLiteral("Proba"));
        AppState::instance().CommonConnection = common;
        AppState::instance().FirmConnection = firm;
        firm.execScript(QStringLiteral(
            "CREATE TABLE Articole_Proba (Cod_MA_PF CI_TEXT NOT NULL PRIMARY KEY, Denumire_RO CI_TEXT, UM CI_TEXT, "
            "Cod_Vamal CI_TEXT, Pret_Unitar NUMERIC(19,6), Grupa CI_TEXT, Denumire_EN CI_TEXT, Greutate_Neta "
            "NUMERIC(19,6), "
            "Tara_Orig CI_TEXT);"));
        const QList<QVariantList> articles = {
            {QStringLiteral("ȘURUB-1"), QStringLiteral("Șurub oțel"), "BUC", "73181500000", 2.5, "MA", "Steel screw",
             QVariant(), QVariant()},
            {QStringLiteral("PIULIȚĂ"), QStringLiteral("Piuliță"), "BUC", "73181600000", 0.4, "MA", "Nut", 0.01, "IT"},
            {QStringLiteral("PIULIȚĂ-2"), QStringLiteral("Piuliță mare"), "BUC", "73181600000", 0.9, "PF", "Big nut",
             0.02, "FR"},
        };
        for (const QVariantList& a : articles)
            firm.exec(QStringLiteral("INSERT INTO Articole_Proba (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(articleColumns),
                      a);

        model.setItem(0, Origin, new QStandardItem(QStringLiteral("DE")));
        model.setItem(0, NetWeight, new QStandardItem(QStringLiteral("5")));
        model.setItem(0, Country, new QStandardItem(QStringLiteral("FR")));
        grid.setSourceModel(&model);
        grid.setCurrentCell(0, 0);
        MessageBox::installScript();
        MessageBox::clearLog();
    }
    ~LookupFixture()
    {
        MessageBox::removeScript();
        MessageBox::clearLog();
        ui::WindowRegistry::instance().closeAll();
        AppState::instance().CommonConnection = Database();
        AppState::instance().FirmConnection = Database();
    }

    // The requests of the line's cells, as a document grid builds them.
    LookupRequest country(const QString& typed, bool narrowed = true) const
    {
        LookupRequest r;
        r.value = typed;
        r.sql = QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari");
        if (narrowed) {
            r.sql += QStringLiteral(" WHERE ") + codeEquals(common.dialect(), QStringLiteral("Tara_COD"));
            r.params = {typed};
        }
        r.sql += QStringLiteral(" ORDER BY Tara_COD");
        r.pairs = {{Country, 0}};
        return r;
    }
    LookupRequest article(const QString& typed) const
    {
        LookupRequest r;
        r.value = typed;
        r.onFirmDatabase = true;
        r.sql = QStringLiteral("SELECT %1 FROM Articole_Proba WHERE %2 AND Grupa = ?")
                    .arg(articleColumns, codeEquals(firm.dialect(), QStringLiteral("Cod_MA_PF")));
        r.params = {typed, QStringLiteral("MA")};
        // The eighth pair brings the origin and keeps the cell's when the article has none.
        r.pairs = {{Article, 0}, {Name, 1},   {Unit, 2},   {Tariff, 3},   {Price, 4},
                   {Group, 5},   {NameEn, 6}, {Origin, 8}, {NetWeight, 7}};
        return r;
    }
    static LookupRequest tariff(const QString& typed, const QDate& date)
    {
        LookupRequest r;
        r.value = tariffLookupCode(typed);
        r.tariffMode = true;
        r.tariffDate = date;
        r.pairs = {{Tariff, 0}};
        return r;
    }

    // The line's cells as texts, numbers in their shortest point notation, Null as "-".
    QStringList cells() const
    {
        QStringList texts;
        for (int column = 0; column < Columns; ++column) {
            const QVariant v = grid.cellValue(0, column);
            if (v.isNull() || !v.isValid()) {
                texts << QStringLiteral("-");
            } else if (const auto d = Decimal::fromVariant(v); d && v.typeId() != QMetaType::QString) {
                QString t = d->toString();
                while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
                    t.chop(1);
                texts << t;
            } else {
                texts << v.toString();
            }
        }
        return texts;
    }
};

// Types a text into a cell's editor and commits it, as the user does.
inline bool typeIntoCell(DataGrid& grid, int column, const QString& text)
{
    grid.setCurrentCell(0, column);
    grid.edit(grid.viewIndex(0, column));
    auto* editor = qobject_cast<QLineEdit*>(grid.cellEditor());
    if (!editor)
        return false;
    editor->setText(text);
    return grid.commitEdits();
}

// Acts in the pick list once it shows; the action must close it (a list left open fails the
// test and is closed).
inline void inPickList(std::function<void(Frm_CautareTabele&)> act)
{
    QTimer::singleShot(0, [act] {
        QPointer<Frm_CautareTabele> list =
            qobject_cast<Frm_CautareTabele*>(ui::WindowRegistry::instance().find(QStringLiteral("Frm_CautareTabele")));
        QVERIFY(list && list->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(list.data()));
        act(*list);
        if (list && list->isVisible()) {
            QTest::qFail("the pick list stayed open", __FILE__, __LINE__);
            list->reject();
        }
    });
}

} // namespace tarvix::test
