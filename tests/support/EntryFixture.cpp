/*
 * Stores a small firm with one import entry and offers the steps tests use to change it and read
 * it back. The constructor registers the entry procedures, then writes the reference rows, the
 * header and its lines, in that order. consume() and setValidated() write plain SQL, while
 * retypeHeader() goes through the entry's record set. Wherever a key selects rows, its condition()
 * supplies both the WHERE text and the matching parameters, which must be used together. Column
 * values are returned as text made by shortNumber(), which derived fixtures share.
 */
#include "EntryFixture.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/EntryProcedures.h"
#include "entries/logic/EntryRecords.h"

namespace tarvix::test {

namespace {

// The order is binding: the four entry key columns, then twenty line columns in the order of the
// value lists in the constructor. A column added here needs a value at the same place in each
// list.
const QString kLineColumns = QStringLiteral(
    "Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, Art_DV, Tara_Origine, Cod_MA_PF, "
    "Cod_Vamal, Denumire, UM_Supl, Raport, Cantitate_Supl, Cantitate, Cantitate_ramasa, UM, PretUnitar_Valuta, "
    "Valoare_Valuta, Brut, Net, Net_Unitar, Colete, Scutire, ASY_Aditional");

// Takes point notation that must parse; the result is dereferenced without a check.
QVariant number(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

} // namespace

EntryFixture::EntryFixture(db::Engine engine) : FirmDatabases(engine)
{
    // The registry is a single instance, so each fixture built in the same process registers into
    // the same one.
    entries::registerEntryProcedures(db::ProcedureRegistry::instance());

    firm.exec(QStringLiteral("INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie) VALUES (?, ?), (?, ?)"),
              {"M1", "Magazie centrala", "M2", "Magazie Cluj"});
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Tara_Partener) VALUES (?, ?, ?)"),
              {"F1", "Furnizor Test GmbH", "DE"});
    const QList<QVariantList> articles = {
        {"MAT-1", "Otel laminat", "Rolled steel", "KG", "72085120000", "MA", "DE"},
        {"MAT-2", "Surub M8", "Screw M8", "BUC", "73181500000", "MA", "IT"},
        {"MAT-3", "Cablu", "Cable", "M", "85444920000", "MA", "FR"},
    };
    for (const QVariantList& a : articles)
        firm.exec(QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Grupa, "
                                 "Tara_Orig) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  a);
    // Article, unit, base flag and ratio to the base unit. T is the only unit here that is not a
    // base: 1 T of MAT-1 is 1000 KG.
    const QList<QVariantList> units = {
        {"MAT-1", "KG", 1, number("1")},
        {"MAT-1", "T", 0, number("1000")},
        {"MAT-2", "BUC", 1, number("1")},
        {"MAT-3", "M", 1, number("1")},
    };
    for (const QVariantList& u : units)
        firm.exec(QStringLiteral("INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (?, ?, ?, ?)"), u);

    const db::EntryKey key = entryKey();
    // All the flags start at 0, Validat among them, so the entry begins open and setValidated()
    // can close it.
    firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                             "Provenienta, Cod_Furnizor, Moneda, Curs_Schimb, Proprietate, Livrare_Gratuita, "
                             "CostSuplimentar, OP_SUSPENSIVA, RESTITUIRE_TOTALA, Validat) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"),
              {key.Document_Numar, key.Document_Data, key.Cod_Magazie, key.Cod_Intrare, "IM", "F1", "EUR",
               number("4.9735")});
    const QList<QVariantList> lines = {
        {1, 1, "DE", "MAT-1", "72085120000", "Otel laminat", "T", number("1000"), number("2.5"), number("2500"),
         number("2500"), "KG", number("400"), number("1000"), number("2600"), number("2500"), number("1000"), 5, 0,
         "000"},
        {2, 2, "IT", "MAT-2", "73181500000", "Surub M8", "BUC", number("1"), number("10"), number("10"), number("10"),
         "BUC", number("25"), number("250"), number("22"), number("20"), number("2"), 1, 0, "000"},
        {3, 3, "FR", "MAT-3", "85444920000", "Cablu", "M", number("1"), number("3"), number("3"), number("3"), "M",
         number("33.333333"), number("100"), number("31"), number("30"), number("10"), 1, 0, "000"},
    };
    // Key and line values are joined into one list, and the placeholders are counted from it: 4 +
    // 20 values give 24 question marks. A count differing from kLineColumns makes the statement
    // fail.
    for (const QVariantList& line : lines) {
        QVariantList values = {key.Document_Numar, key.Document_Data, key.Cod_Magazie, key.Cod_Intrare};
        values += line;
        firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (%1) VALUES (%2)")
                      .arg(kLineColumns, QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  values);
    }
}

db::EntryKey EntryFixture::entryKey()
{
    return {QStringLiteral("IMP-1"), QDate(2024, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};
}

// The line key derives from the entry key, so the cast assigns just that base part and the
// position is added afterwards. Positions 1 to 3 exist; others give a key that matches no row.
db::EntryLineKey EntryFixture::lineKey(int position)
{
    db::EntryLineKey key;
    static_cast<db::EntryKey&>(key) = entryKey();
    key.Document_Pozitia = position;
    return key;
}

// The quantity is in the line's base unit, the one Cantitate is kept in: consuming 500 of position
// 1 leaves 2000 of its 2500 KG. The row is selected from the line itself, so a position that does
// not exist inserts nothing and raises no error here.
void EntryFixture::consume(int position, const Decimal& quantity) const
{
    // A consumption row naming the line, as a closing writes it: the firm schema's consumption
    // trigger takes its quantity from the line's remaining quantity, so initial = remaining +
    // consumed holds (DiferenteConsum stays empty).
    const db::EntryLineKey line = lineKey(position);
    // The two leading markers, document number and quantity, come before those of the WHERE part,
    // so their values must come first in the list. The consumption takes the entry's own date, and
    // scrap is 0.
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Consum_Cod_MA_PF, Consum_Cantitate, Consum_Cantitate_Rebuturi, "
                             "Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare, "
                             "Consum_Document_Pozitia) "
                             "SELECT ?, Document_Data, Cod_Magazie, Cod_Intrare, Cod_MA_PF, ?, 0, Document_Numar, "
                             "Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia FROM Magazie_Continut")
                  + line.condition().where(),
              QVariantList{QStringLiteral("CONSUM-%1").arg(position), quantity.toVariant()} + line.condition().params);
}

// The flag goes before the key's parameters because SET precedes WHERE in the statement.
void EntryFixture::setValidated(int flag) const
{
    const db::SqlCondition where = entryKey().condition();
    QVariantList params = {flag};
    params += where.params;
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Validat = ?") + where.where(), params);
}

// The key is a parameter, so a derived fixture's further entries can be changed too. A refused
// value skips update(), and either failure throws, so a test cannot go on with an unsaved header.
void EntryFixture::retypeHeader(const db::EntryKey& key, const QString& column, const QString& text) const
{
    const entries::EntryRecords records = entries::EntryRecords::open(firm, key, EditorMode::Modify);
    if (!records.header->setValue(column, text) || !records.header->update())
        throw db::DbError(QStringLiteral("the header of %1 was not saved").arg(key.Document_Numar));
}

// The field becomes part of the SQL text, so it must be a column or expression of the line table.
// A key without lines gives an empty list.
QStringList EntryFixture::column(const QString& field, const db::EntryKey& key) const
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows = firm.query(QStringLiteral("SELECT %1 FROM Magazie_Continut").arg(field) + where.where()
                                              + QStringLiteral(" ORDER BY Document_Pozitia"),
                                          where.params);
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << shortNumber(rows.value(i, 0));
    return values;
}

// Gives 0 when no header has the key, which lets a test check that an entry is gone or was stored
// under another key.
int EntryFixture::headerCount(const db::EntryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet") + where.where(), where.params).toInt();
}

// Counts in the line table alone, without joining the header, so lines left behind by a removed
// header still show.
int EntryFixture::lineCount(const db::EntryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Continut") + where.where(), where.params).toInt();
}

// The order of the tests matters. Null is handled first, and text is returned before a decimal is
// tried, so a code such as "000" keeps its zeros. Only then is a number shortened, 2.500000 to
// "2.5" for example; a value that is no decimal falls back to its own text.
QString shortNumber(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return QStringLiteral("-");
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const auto number = Decimal::fromVariant(value);
    if (!number)
        return value.toString();
    return number->toShortString();
}

} // namespace tarvix::test
