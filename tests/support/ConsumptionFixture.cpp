/*
 * Builds stock, needs and filters for deliveries through the program's own record sets and rules,
 * then reads back what a closing wrote. addStock returns the line key that remaining and
 * takeFromStock work with. A delivery needs its product line before addNeed, and takeFromStock
 * shows the full order on a second delivery: delivery, need, filter, the extra filter row,
 * closing. The methods pass nothing to each other in memory, only through rows stored in the firm
 * database. Refused input and writes that report failure end in exceptions.
 */
#include "ConsumptionFixture.h"

#include "ArticleFixture.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/logic/ConsumptionFilterRecords.h"
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/ConsumptionProcedures.h"
#include "deliveries/logic/MaterialNeedRecords.h"
#include "deliveries/logic/NeedEditRules.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryRecords.h"

#include <stdexcept>

namespace tarvix::test {

namespace {

// A decimal text the windows take; anything else is no value a window stores.
Decimal decimalText(const QString& text)
{
    const std::optional<Decimal> number = Decimal::fromString(text);
    if (!number)
        throw std::invalid_argument("not a decimal: " + text.toStdString());
    return *number;
}

} // namespace

// Unlike decimalText, this takes an empty text and turns it into Null, for columns that a test
// wants left empty.
QVariant decimalValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    return Decimal::fromString(text)->toVariant();
}

ConsumptionFixture::ConsumptionFixture(db::Engine engine) : DeliveryFixture(engine)
{
}

db::EntryLineKey ConsumptionFixture::addStock(const QString& number, const QDate& documentDate,
                                              const QDate& declarationDate, int position, const QString& material,
                                              const QString& quantity, const QString& kind) const
{
    using H = entries::EntryHeader::Column;
    using L = entries::EntryLine::Column;
    const Decimal typed = decimalText(quantity);
    // The quantity is checked before the first write, so a refused one leaves neither an article
    // nor an entry header behind.
    if (!entries::EntryLineRules::quantityAccepted(typed))
        throw std::invalid_argument("the entry editor takes quantities above 0 only");
    // An article that exists already is used as it stands, with its own name and units; a new one
    // gets KG as its base unit with ratio 1.
    if (firm.scalar(QStringLiteral("SELECT COUNT(*) FROM MA_PF WHERE Cod_MA_PF = ?"), {material}).toInt() == 0) {
        addArticle(firm, ArticleGroup::RawMaterial, material, material + QStringLiteral(" denumire"),
                   QStringLiteral("KG"), QStringLiteral("72085120000"));
        addArticleUnit(firm, material, QStringLiteral("KG"), true, QStringLiteral("1"));
    }

    const db::EntryKey entry{number, documentDate, QStringLiteral("M1"), QStringLiteral("MA")};
    // The document date is part of the key, so the same number with another date makes a second
    // entry. For an entry already saved, the declaration date and the kind passed in are not used:
    // they only shape a new header.
    const bool saved = headerCount(entry) > 0;
    entries::EntryRecords records =
        entries::EntryRecords::open(firm, entry, saved ? EditorMode::Modify : EditorMode::Add);
    db::RecordSet& header = *records.header;
    if (!saved) {
        // A new entry as the editor starts it, with the fields typed.
        header.addNew();
        for (int field : {int(H::Proprietate), int(H::LivrareGratuita), int(H::CostSuplimentar), int(H::OpSuspensiva),
                          int(H::RestituireTotala)})
            header.setValue(field, 0);
        header.setValue(H::DocumentNumar, number);
        header.setValue(H::DocumentData, documentDate);
        header.setValue(H::CodMagazie, entry.Cod_Magazie);
        header.setValue(H::CodIntrare, entry.Cod_Intrare);
        header.setValue(H::Provenienta, QStringLiteral("IM"));
        header.setValue(H::CodFurnizor, QStringLiteral("F1"));
        header.setValue(H::Moneda, QStringLiteral("EUR"));
        header.setValue(H::CursSchimb, decimalText(QStringLiteral("4.9735")).toVariant());
        header.setValue(H::DvNumar, QStringLiteral("DV-") + number);
        // An invalid date is stored as Null instead of being bound as a date.
        header.setValue(H::DvData, declarationDate.isValid() ? QVariant(declarationDate) : QVariant());
        if (!header.update())
            throw std::runtime_error("the entry header was not stored");
        chooseEntryKind(entry, kind);
        // The kind is chosen on the stored header, so the records are opened again afterwards to
        // work on the entry as it now stands. The line set is taken only after this, because a
        // reference into the earlier records would not follow the new ones.
        records = entries::EntryRecords::open(firm, entry, EditorMode::Modify);
    }

    // The line as the editor stores it: its defaults and codes, then its base and remaining
    // quantity (a new line: both Raport x quantity).
    db::RecordSet& lines = *records.lines;
    lines.addNew();
    entries::EntryLineRules::LineCells cells(L::Count);
    // The cells start from what the new row already holds, so values the record set has put there
    // are kept unless replaced below.
    for (int column = 0; column < L::Count; ++column)
        cells[column] = lines.value(column);
    cells[L::DocumentPozitia] = position;
    cells[L::CodMaPf] = material;
    cells[L::Denumire] = material + QStringLiteral(" denumire");
    cells[L::TaraOrigine] = QStringLiteral("DE");
    cells[L::CodVamal] = QStringLiteral("72085120000");
    cells[L::UmSupl] = QStringLiteral("KG");
    cells[L::Um] = QStringLiteral("KG");
    cells[L::Raport] = Decimal(1).toVariant();
    cells[L::CantitateSupl] = typed.toVariant();
    cells[L::ValoareValuta] = typed.toVariant();
    // The defaults and codes are worked out after the typed cells are in place, because both calls
    // work on those cells.
    entries::EntryLineRules::fillLineDefaults(cells, QStringLiteral("IM"));
    entries::EntryLineRules::settleLineCodes(cells, QString());
    // With Raport 1 a typed quantity of 12.5 gives 12.5 both as quantity and as remaining
    // quantity; the two empty arguments say that there are no earlier figures.
    const entries::EntryLineRules::Stock stock =
        entries::EntryLineRules::stockOnSave(Decimal(1), typed, std::nullopt, std::nullopt);
    cells[L::Cantitate] = stock.quantity.toVariant();
    cells[L::CantitateRamasa] = stock.remaining.toVariant();
    // Columns before DocumentPozitia are left to the record set, and Null cells are skipped so
    // that they do not overwrite what the row has.
    for (int column = L::DocumentPozitia; column < L::Count; ++column)
        if (!db::DbValue::isNull(cells.at(column)))
            lines.setValue(column, cells.at(column));
    if (!lines.update())
        throw std::runtime_error("the entry line was not stored");

    db::EntryLineKey line;
    // The cast assigns just the entry part of the line key; the position is added separately.
    static_cast<db::EntryKey&>(line) = entry;
    line.Document_Pozitia = position;
    return line;
}

void ConsumptionFixture::takeFromStock(const db::EntryLineKey& line, const QString& material,
                                       const QString& quantity, const QString& delivery) const
{
    const db::DeliveryKey other{delivery.isEmpty() ? QStringLiteral("ALTA-") + line.Document_Numar : delivery,
                                line.Document_Data,
                                line.Cod_Magazie, line.Cod_Intrare};
    addDelivery(other);
    // The need is hung on the product line PF-1, so addNeed throws if the new delivery has no such
    // line. With no waste and a rate of 100, the material asked for is the quantity given.
    addNeed(QStringLiteral("PF-1"), material, quantity, QStringLiteral("0"), false, QStringLiteral("100"), other);
    // The filter is made before the extra row is added, since makeFilter does nothing for a
    // delivery that already has one. The extra row then narrows the stock to the entry of the
    // line.
    makeFilter(other);
    addFilterRow(QStringLiteral("Document_Numar"), QStringLiteral("Magazie_Antet"), QStringLiteral("Text"),
                 QStringLiteral("="), line.Document_Numar, other);
    const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, other, false);
    if (!closed.Succeeded)
        throw std::runtime_error("the other delivery was not closed: " + closed.message.toStdString());
}

void ConsumptionFixture::addFilterRow(const QString& field, const QString& table, const QString& type,
                                      const QString& sign, const QString& value, const db::DeliveryKey& key) const
{
    using F = deliveries::ConsumptionFilterRecords::Field;
    const deliveries::ConsumptionFilterRecords records = deliveries::ConsumptionFilterRecords::open(firm, key);
    db::RecordSet& rows = *records.rows;
    rows.addNew();
    rows.setValue(F::FieldName, field);
    rows.setValue(F::TableName, table);
    rows.setValue(F::FieldType, type);
    // Implicit 0 marks the row as the user's own, apart from the rows that makeFilter derives.
    rows.setValue(F::Implicit, 0);
    rows.setValue(F::Semn, sign);
    rows.setValue(F::Valoare, value);
    rows.setValue(F::ConsumMarfuriRo, 0);
    if (!rows.update())
        throw std::runtime_error("the filter row was not stored");
    // The condition is written again once the row is stored; the text written earlier would not
    // contain it.
    deliveries::ConsumptionFilterRecords::writeCondition(firm, key, false);
}

void ConsumptionFixture::addNeed(const QString& product, const QString& material, const QString& net,
                                 const QString& waste, bool wholeUnits, const QString& rate,
                                 const db::DeliveryKey& key) const
{
    using P = deliveries::MaterialNeedRecords::ProductLine;
    using N = deliveries::MaterialNeedRecords::NeedRow;
    // Keeps three cases apart for the rules: Null or an unreadable value gives no answer, 0 gives
    // false, another number gives true.
    const auto flag = [](const QVariant& value) -> std::optional<bool> {
        const std::optional<Decimal> number = db::DbValue::isNull(value) ? std::nullopt : Decimal::fromVariant(value);
        return number ? std::optional<bool>(!number->isZero()) : std::nullopt;
    };
    deliveries::MaterialNeedRecords records = deliveries::MaterialNeedRecords::open(firm, key);
    db::RecordSet& products = *records.products;
    bool found = false;
    // The scan ends at the first line of the product, and moveTo makes that line current. The
    // reads of products.value without a row number below depend on it.
    for (int row = 0; row < products.rowCount() && !found; ++row)
        if (products.value(row, P::CodMaPf).toString() == product)
            found = products.moveTo(row);
    if (!found)
        throw std::invalid_argument("the delivery has no product line " + product.toStdString());
    // The rules decide on the values before a row is added, so a refusal stores nothing. A product
    // line with a Null quantity counts as 0.
    const deliveries::NeedRow outcome = deliveries::needRowBeforeStore(
        decimalText(rate), decimalText(net), decimalText(waste), wholeUnits,
        Decimal::fromVariant(products.value(P::Cantitate)).value_or(Decimal()), flag(products.value(P::LineObtinerePf)),
        flag(products.value(P::ObtinereDeseuri)));
    if (!outcome.refusal.isEmpty())
        throw std::invalid_argument(outcome.refusal.toStdString());
    db::RecordSet& need = *records.need;
    need.addNew();
    need.setValue(N::NecesarTip, QStringLiteral("S"));
    need.setValue(N::NecesarCodMaPf, material);
    need.setValue(N::NecesarDenumire, material + QStringLiteral(" denumire"));
    need.setValue(N::NecesarUm, QStringLiteral("KG"));
    // From here the row takes its figures from the outcome and not from the arguments, so that it
    // holds what the rules settled on.
    need.setValue(N::Unitar, outcome.wholeUnits ? 1 : 0);
    need.setValue(N::NecesarRata, outcome.rate.toVariant());
    need.setValue(N::NecesarCantitate, outcome.net.toVariant());
    need.setValue(N::NecesarCantitateRebuturi, outcome.waste.toVariant());
    need.setValue(N::NecesarPeUnitar, outcome.perUnit.toVariant());
    if (!need.update())
        throw std::runtime_error("the need row was not stored");
}

void ConsumptionFixture::makeFilter(const db::DeliveryKey& key) const
{
    // The flags are read from the stored delivery, so it must be in its final state before the
    // filter is made.
    deliveries::ensureConsumptionFilter(firm, key, deliveries::deliveryPreparationFlags(firm, key), true);
}

QString ConsumptionFixture::remaining(const db::EntryLineKey& line) const
{
    // The text and the parameters come from one condition and have to be passed together, as the
    // placeholders are bound in order.
    const db::SqlCondition where = line.condition();
    return shortNumber(
        firm.scalar(QStringLiteral("SELECT Cantitate_ramasa FROM Magazie_Continut") + where.where(), where.params));
}

QStringList ConsumptionFixture::consumption(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT Consum_Document_Numar, Consum_Document_Pozitia, Consum_Cantitate, "
                                  "Consum_Cantitate_Rebuturi, Cantitate_Inainte FROM Iesiri_Consum")
                       + where.where() + QStringLiteral(" ORDER BY ID"),
                   where.params);
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // A Null counts as 0 in the sum only; the separate net and waste figures still go through
        // shortNumber as stored.
        const Decimal net = Decimal::fromVariant(rows.value(i, 2)).value_or(Decimal());
        const Decimal waste = Decimal::fromVariant(rows.value(i, 3)).value_or(Decimal());
        // A row of entry 12, position 1, with net 3, waste 0.5 and 10 before reads "12/1 3.5 3 0.5
        // 10": the first figure is the sum of the next two.
        out << QStringLiteral("%1/%2 %3 %4 %5 %6")
                   .arg(rows.value(i, 0).toString(), rows.value(i, 1).toString(), (net + waste).toShortString(),
                        shortNumber(rows.value(i, 2)), shortNumber(rows.value(i, 3)), shortNumber(rows.value(i, 4)));
    }
    return out;
}

int ConsumptionFixture::validated(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    // A Null flag reads as 0, so a test cannot tell it from a stored 0 here.
    return firm.scalar(QStringLiteral("SELECT Validat FROM Iesiri_Antet") + where.where(), where.params).toInt();
}

int ConsumptionFixture::quantityAnomalies() const
{
    // The count covers the whole firm database, not one delivery, so other deliveries made by the
    // test count too.
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM DiferenteConsum")).toInt();
}

} // namespace tarvix::test
