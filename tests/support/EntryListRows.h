/*
 * Adds further entries to a firm and drives the entries list that shows them. The sample builds on
 * the entry fixture, whose supplier, warehouses and first entry it takes as present. A test adds
 * its rows, opens the list with a filter, and then reads or selects rows through the helpers,
 * which find the grid inside the window and pass it to the general document list functions.
 */
#pragma once

#include "support/DocumentListProbe.h"

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "entries/Frm_Lista_Intrari.h"
#include "entries/logic/EntryListRequest.h"
#include "widgets/WindowRegistry.h"

#include <QDate>

namespace tarvix::test {

// The header fields of a listed entry besides its key.
struct ListedEntry {
    // The defaults describe an open import without a declaration: number and date start empty and
    // are stored as Null.
    QString provenienta = QStringLiteral("IM");
    int validat = 0;
    QString dvNumar;
    QDate dvData;
    QString regim = QStringLiteral("4000");
    QString docTransport = QStringLiteral("CMR 1");
    QString codVama = QStringLiteral("ROCT");
};

inline void addListedEntry(const db::Database& firm, const db::EntryKey& key, const ListedEntry& e = {})
{
    // An empty number or invalid date is bound as a typed Null, so an entry without a declaration
    // does not hold an empty text. Supplier, currency, rate 5 and kind IM4 are the same for each
    // entry added here.
    firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Provenienta, Cod_Furnizor, Moneda, Curs_Schimb, Validat, DV_Numar, DV_Data, Regim, "
                             "Doc_Transport, Cod_Vama, Fel_Import, CostSuplimentar) "
                             "VALUES (?, ?, ?, ?, ?, 'F1', 'EUR', 5, ?, ?, ?, ?, ?, ?, 'IM4', 0)"),
              {key.Document_Numar, key.Document_Data, key.Cod_Magazie, key.Cod_Intrare, e.provenienta, e.validat,
               e.dvNumar.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e.dvNumar),
               e.dvData.isValid() ? QVariant(e.dvData) : QVariant(QMetaType(QMetaType::QDate)), e.regim, e.docTransport,
               e.codVama});
}

// Besides the entry fixture's IMP-1 (15.03.2024, M1, MA, import, open): IMP-2 (02.05.2024, M1,
// PF, domestic, declaration 9/03.05.2024), IMP-3 (30.11.2023, M2, goods kind DV: neither MA nor
// PF) and IMP-4 (10.01.2023, M1, MA, validated, declaration 7/12.01.2023, regime 5300). In the
// entry order: IMP-2, IMP-1, IMP-3, IMP-4.
inline void addEntryListSample(const db::Database& firm)
{
    // IMP-3 is filed under this goods kind, so its row goes in first.
    firm.exec(QStringLiteral("INSERT INTO Cod_Intrare (Cod_Intrare, Descriere_Intrare) VALUES (?, ?)"),
              {QStringLiteral("DV"), QStringLiteral("Diverse")});
    // The second braces fill ListedEntry by position, and fields left out at the end keep their
    // defaults. Reordering the struct's fields would change what these rows mean.
    addListedEntry(firm, {QStringLiteral("IMP-2"), QDate(2024, 5, 2), QStringLiteral("M1"), QStringLiteral("PF")},
                   {QStringLiteral("RO"), 0, QStringLiteral("9"), QDate(2024, 5, 3), QStringLiteral("1000")});
    addListedEntry(firm, {QStringLiteral("IMP-3"), QDate(2023, 11, 30), QStringLiteral("M2"), QStringLiteral("DV")});
    addListedEntry(firm, {QStringLiteral("IMP-4"), QDate(2023, 1, 10), QStringLiteral("M1"), QStringLiteral("MA")},
                   {QStringLiteral("IM"), 1, QStringLiteral("7"), QDate(2023, 1, 12), QStringLiteral("5300")});
}

// The result is null if the registry returns no window or one of another class.
inline Frm_Lista_Intrari* openEntryList(const db::DocumentListFilter& filter = {})
{
    return qobject_cast<Frm_Lista_Intrari*>(ui::WindowRegistry::instance().open(entries::EntryListRequest{filter}));
}

// Searches all descendants by object name and gives null if there is no such grid. The list itself
// must not be null.
inline ui::DataGrid* entryGrid(const QWidget* list)
{
    return list->findChild<ui::DataGrid*>(QStringLiteral("ListaIntrari"));
}

inline QStringList entryNumbersShown(const QWidget* list)
{
    return documentNumbersShown(entryGrid(list));
}

// Without a grid no numbers are found, so this returns false before the grid is used.
inline bool selectEntryRow(const QWidget* list, const QString& number)
{
    return selectDocumentRow(entryGrid(list), number);
}

} // namespace tarvix::test
