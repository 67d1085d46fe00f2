/*
 * Builds the data that delivery tests start from and offers ways to change and read it back. The
 * constructor works on top of the rows EntryFixture has made: it registers the procedures, stores
 * the operation kinds in the common database, puts the entry under a suspensive kind, inserts
 * articles, units and prices into the firm database, and ends with a saved delivery. The kinds
 * must exist first, because the entry and the delivery copy their customs fields from them through
 * kindValues. Headers and lines of deliveries go through record sets, while the marking, counting
 * and column helpers use SQL built from the document key's condition.
 */
#include "DeliveryFixture.h"

#include "OperationKindFixture.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryLineRules.h"
#include "deliveries/logic/DeliveryProcedures.h"
#include "deliveries/logic/DeliveryRecords.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryRecords.h"
#include "reference/logic/OperationKinds.h"

#include <stdexcept>

namespace tarvix::test {

namespace {

using DH = deliveries::DeliveryHeader::Column;
using DL = deliveries::DeliveryLine::Column;

// Gives a decimal literal as a value that can be bound or put in a record set. The text must parse
// as a number, since the result is dereferenced without a check.
QVariant deliveryNumber(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

// A null cell becomes an empty optional, so the line rules can tell a missing number from a zero.
std::optional<Decimal> decimalOf(const QVariant& value)
{
    return db::DbValue::isNull(value) ? std::nullopt : Decimal::fromVariant(value);
}

// One delivery line as the delivery editor stores it: the base quantity and the value follow
// the unit, the quantity in it and the price (the line rules).
void addDeliveryLine(db::RecordSet& lines, const QVariantList& cells)
{
    // position, article, origin, tariff code, name, quantity in unit, unit, ratio, base unit,
    // unit price, English name
    lines.addNew();
    // The cells are read by position, so a row must hold all eleven in the order above; a null
    // variant can stand for a missing value, but a shorter list cannot.
    lines.setValue(DL::Pozitia, cells.at(0));
    lines.setValue(DL::CodMaPf, cells.at(1));
    lines.setValue(DL::TaraOrigine, cells.at(2));
    lines.setValue(DL::CodVamal, cells.at(3));
    lines.setValue(DL::Denumire, cells.at(4));
    lines.setValue(DL::CantitateSupl, cells.at(5));
    lines.setValue(DL::UmSupl, cells.at(6));
    lines.setValue(DL::Raport, cells.at(7));
    lines.setValue(DL::Um, cells.at(8));
    lines.setValue(DL::PretUnitar, cells.at(9));
    lines.setValue(DL::Denumire1, cells.at(10));
    // The base quantity comes from ratio and quantity in unit: 3 CUT at ratio 12 make 36 BUC.
    const Decimal base = deliveries::deliveryBaseQuantity(decimalOf(cells.at(7)), decimalOf(cells.at(5)));
    lines.setValue(DL::Cantitate, base.toVariant());
    // The price is per base unit, not per unit delivered, so the value is worked out from the base
    // quantity: 36 BUC at 2 give 72, not 3 times 2.
    lines.setValue(DL::ValoareValuta, deliveries::deliveryLineValue(decimalOf(cells.at(9)), base).toVariant());
    // Without the update the new row would stay pending in the record set; a refusal stops the
    // test's setup here rather than in a later assertion.
    if (!lines.update())
        throw std::runtime_error("the delivery line was not stored");
}

} // namespace

DeliveryFixture::DeliveryFixture(db::Engine engine) : EntryFixture(engine)
{
    deliveries::registerDeliveryProcedures(db::ProcedureRegistry::instance());

    // The last argument is the suspensive flag that kindValues reads back. These rows come before
    // chooseEntryKind and addDelivery below, which throw when the kind they ask for is not there.
    addOperationKind(common, activeProcessingKind(), QStringLiteral("Perfectionare activa"), QStringLiteral("IM5"),
                     QStringLiteral("5100"), true);
    addOperationKind(common, temporaryAdmissionKind(), QStringLiteral("Admitere temporara"), QStringLiteral("IM5"),
                     QStringLiteral("5300"), true);
    addOperationKind(common, freeCirculationKind(), QStringLiteral("Import definitiv"), QStringLiteral("IM4"),
                     QStringLiteral("4000"), false);
    addOperationKind(common, reExportKind(), QStringLiteral("Reexport dupa perfectionare activa"),
                     QStringLiteral("EX3"), QStringLiteral("3151"), true);
    addOperationKind(common, reExportTemporaryKind(), QStringLiteral("Reexport dupa admitere temporara"),
                     QStringLiteral("EX3"), QStringLiteral("3153"), true);
    addOperationKind(common, definitiveExportKind(), QStringLiteral("Export definitiv"), QStringLiteral("EX1"),
                     QStringLiteral("1000"), false);
    // The entry's stock is under active processing (5100), which the delivery's 3151 consumes.
    chooseEntryKind(entryKey(), activeProcessingKind());

    // B1 is the recipient saveDelivery writes and also the one with a labour price of its own.
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Tara_Partener) VALUES (?, ?, ?), "
                             "(?, ?, ?)"),
              {"B1", "Beneficiar Unu SRL", "DE", "B2", "Beneficiar Doi SA", "AT"});
    firm.exec(QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Grupa) "
                             "VALUES (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)"),
              {"PF-1", "Tricou", "T-shirt", "BUC", "61091000000", "PF", "PF-2", "Parfum", "Perfume", "BUC",
               "33030010000", "PF"});
    // The third column marks the base unit, whose ratio is 1. PF-1 also has CUT with ratio 12, the
    // ratio its delivery line carries.
    firm.exec(
        QStringLiteral("INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (?, ?, 1, ?), (?, ?, 0, ?), "
                       "(?, ?, 1, ?)"),
        {"PF-1", "BUC", deliveryNumber("1"), "PF-1", "CUT", deliveryNumber("12"), "PF-2", "BUC", deliveryNumber("1")});
    // The first price has its recipient as a literal NULL, so it binds four values and the second
    // binds five. The periods overlap on purpose of the data: on 20.03.2024 both the general 1.5
    // and B1's own 2 cover PF-1.
    firm.exec(QStringLiteral("INSERT INTO PF_Manopera (Cod_MA_PF, Data_Inceput, Data_Sfarsit, Pret_Unitar, "
                             "Cod_Beneficiar) VALUES (?, ?, ?, ?, NULL), (?, ?, ?, ?, ?)"),
              {"PF-1", QDate(2024, 1, 1), QDate(2024, 12, 31), deliveryNumber("1.5"), "PF-1", QDate(2024, 3, 1),
               QDate(2024, 6, 30), deliveryNumber("2"), "B1"});

    // Comes last because saving the delivery looks up the kind EX3-PA stored above.
    addDelivery(deliveryKey());
}

// Looks the kind up by its code in the common database and throws when it is missing, so a
// mistyped code cannot leave a document with blank customs fields.
DeliveryFixture::KindValues DeliveryFixture::kindValues(const QString& kind) const
{
    const db::ResultSet rows = common.query(
        QStringLiteral("SELECT Operatiune, Regim, OP_SUSPENSIVA FROM FEL_INTRARI_ANTET WHERE COD_INTERN = ?"), {kind});
    if (rows.isEmpty())
        throw std::runtime_error("no such operation kind");
    // Operation and regime are passed on as read, without conversion; the flag counts as set for
    // any number other than zero, and a null reads as not suspensive.
    return {rows.value(0, 0), rows.value(0, 1), rows.value(0, 2).toInt() != 0};
}

// Copies the kind's values into the stored header instead of just linking to the kind, so a later
// change of the kind's row does not reach this entry by itself.
void DeliveryFixture::chooseEntryKind(const db::EntryKey& entry, const QString& kind) const
{
    using H = entries::EntryHeader::Column;
    // Read before the entry is opened, so an unknown kind throws with the header untouched.
    const KindValues values = kindValues(kind);
    entries::EntryRecords records = entries::EntryRecords::open(firm, entry, EditorMode::Modify);
    // The header belongs to `records`, which must therefore stay alive while this reference is
    // used.
    db::RecordSet& header = *records.header;
    if (header.rowCount() == 0)
        throw std::runtime_error("no such entry");
    header.setValue(H::FelImport, kind);
    header.setValue(H::FelOp, values.operation);
    header.setValue(H::Regim, values.regime);
    header.setValue(H::OpSuspensiva, values.suspensive ? 1 : 0);
    // Free delivery and ownership are opposites derived from the same flag: IM5-PA gives 1 and 0,
    // IM4-LC gives 0 and 1.
    header.setValue(H::LivrareGratuita, values.suspensive ? 1 : 0);
    header.setValue(H::Proprietate, values.suspensive ? 0 : 1);
    if (!header.update())
        throw std::runtime_error("the entry header was not stored");
}

// The delivery must already be stored under `key`, as the header is reopened for modification. The
// kind's suspensive flag lands here as the mark that the delivery consumes suspensive stock: 1 for
// EX3-PA, 0 for EX1-DEF.
void DeliveryFixture::chooseDeliveryKind(const QString& kind, const db::DeliveryKey& key) const
{
    const KindValues values = kindValues(kind);
    deliveries::DeliveryRecords records = deliveries::DeliveryRecords::open(firm, key, EditorMode::Modify);
    db::RecordSet& header = *records.header;
    if (header.rowCount() == 0)
        throw std::runtime_error("no such delivery");
    header.setValue(DH::FelImport, kind);
    header.setValue(DH::FelOp, values.operation);
    header.setValue(DH::Regim, values.regime);
    header.setValue(DH::ConsumaOpSuspensiva, values.suspensive ? 1 : 0);
    if (!header.update())
        throw std::runtime_error("the delivery header was not stored");
}

void DeliveryFixture::setDeclaration(const QString& number, const QDate& date, const QString& office,
                                     const db::DeliveryKey& key) const
{
    deliveries::DeliveryRecords records = deliveries::DeliveryRecords::open(firm, key, EditorMode::Modify);
    db::RecordSet& header = *records.header;
    // The checks stop at the first failure, so the update is not reached when there is no header
    // or a field refuses its value.
    if (header.rowCount() == 0 || !header.setValue(DH::DvNumar, number) || !header.setValue(DH::DvData, date)
        || !header.setValue(DH::CodVama, office) || !header.update())
        throw std::runtime_error("the delivery's declaration was not stored");
}

void DeliveryFixture::addDelivery(const db::DeliveryKey& key) const
{
    // Base quantity and value are not among the cells; addDeliveryLine derives them, 36 and 72 for
    // the first line, 10 and 55 for the second.
    saveDelivery(key,
                 {{1, "PF-1", "RO", "61091000000", "Tricou", deliveryNumber("3"), "CUT", deliveryNumber("12"), "BUC",
                   deliveryNumber("2"), "T-shirt"},
                  {2, "PF-2", "RO", "33030010000", "Parfum", deliveryNumber("10"), "BUC", deliveryNumber("1"), "BUC",
                   deliveryNumber("5.5"), "Perfume"}});
}

// Works in three passes over the same key: the header is added, its kind chosen, then the lines
// added. An empty list of lines leaves a delivery with a header alone.
void DeliveryFixture::saveDelivery(const db::DeliveryKey& key, const QList<QVariantList>& lines) const
{
    deliveries::DeliveryRecords records = deliveries::DeliveryRecords::open(firm, key, EditorMode::Add);
    db::RecordSet& header = *records.header;
    header.addNew();
    // The general flags go in first, so the fields set explicitly below have the last word.
    for (const auto& [field, value] : deliveries::newDeliveryFlags())
        header.setValue(field, value);
    // These four fields make up the key by which the next two steps find the header again.
    header.setValue(DH::DocumentNumar, key.Document_Numar);
    header.setValue(DH::DocumentData, key.Document_Data);
    header.setValue(DH::CodMagazieSursa, key.Cod_Magazie_Sursa);
    header.setValue(DH::CodIntrareSursa, key.Cod_Intrare_Sursa);
    header.setValue(DH::CodDestinatar, QStringLiteral("B1"));
    header.setValue(DH::Moneda, QStringLiteral("EUR"));
    header.setValue(DH::CursSchimb, deliveryNumber("4.97"));
    if (!header.update())
        throw std::runtime_error("the delivery header was not stored");
    // Opens the delivery by itself, so the header has to be stored before this call.
    chooseDeliveryKind(reExportKind(), key);
    // Opened anew after the kind is stored, so the lines are added to the delivery as it now
    // stands rather than through the record sets of the Add step.
    deliveries::DeliveryRecords saved = deliveries::DeliveryRecords::open(firm, key, EditorMode::Modify);
    for (const QVariantList& line : lines)
        addDeliveryLine(*saved.lines, line);
}

db::DeliveryKey DeliveryFixture::deliveryKey()
{
    return {QStringLiteral("LIV-1"), QDate(2024, 3, 20), QStringLiteral("M1"), QStringLiteral("MA")};
}

void DeliveryFixture::markConsumed(const db::DeliveryKey& key) const
{
    // One consumption row of nothing taken from the entry's first line: the delivery counts as
    // consumed and the stock stays as it is.
    const db::EntryLineKey line = lineKey(1);
    // The key's parameters fill the first four placeholders, so this relies on their order being
    // number, date, warehouse and goods kind. The six values added next complete the ten; both
    // quantities are literal zeros.
    QVariantList values = key.condition().params;
    values += QVariantList{line.Document_Numar, line.Document_Data,    line.Cod_Magazie,
                           line.Cod_Intrare,    line.Document_Pozitia, "MAT-1"};
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, "
                             "Consum_Cod_Intrare, Consum_Document_Pozitia, Consum_Cod_MA_PF, Consum_Cantitate, "
                             "Consum_Cantitate_Rebuturi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
              values);
}

void DeliveryFixture::setDeliveryValidated(int flag) const
{
    const db::SqlCondition where = deliveryKey().condition();
    // The flag precedes the key's parameters because its placeholder stands before the WHERE
    // clause.
    QVariantList params = {flag};
    params += where.params;
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = ?") + where.where(), params);
}

QStringList DeliveryFixture::deliveryColumn(const QString& field, const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    // A column name cannot be bound as a parameter, so `field` is put into the text and must be a
    // real column of Iesiri_Continut.
    const db::ResultSet rows = firm.query(QStringLiteral("SELECT %1 FROM Iesiri_Continut").arg(field) + where.where()
                                              + QStringLiteral(" ORDER BY Pozitia"),
                                          where.params);
    QStringList values;
    // For LIV-1 the column Cantitate yields 36 and then 10; a delivery without lines yields an
    // empty list.
    for (int i = 0; i < rows.rowCount(); ++i)
        values << shortNumber(rows.value(i, 0));
    return values;
}

// Counts rather than reads, so a delivery that does not exist gives 0 instead of an error.
int DeliveryFixture::deliveryHeaders(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet") + where.where(), where.params).toInt();
}

// Counted apart from the header, so a test can tell whether lines remain after their header is
// gone.
int DeliveryFixture::deliveryLines(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Continut") + where.where(), where.params).toInt();
}

} // namespace tarvix::test
