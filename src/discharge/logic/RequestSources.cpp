#include "RequestSources.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QStringList>

#include <algorithm>

namespace tarvix::discharge {

namespace {

const QString kEntryConsumption = QStringLiteral(
    "c.Consum_Document_Numar = a.Document_Numar AND c.Consum_Document_Data = a.Document_Data "
    "AND c.Consum_Cod_Magazie = a.Cod_Magazie AND c.Consum_Cod_Intrare = a.Cod_Intrare");
const QString kDeliveryConsumption = QStringLiteral(
    "c.Document_Numar = i.Document_Numar AND c.Document_Data = i.Document_Data "
    "AND c.Cod_Magazie_Sursa = i.Cod_Magazie_Sursa AND c.Cod_Intrare_Sursa = i.Cod_Intrare_Sursa");

QString dayText(const QVariant& value)
{
    return db::DbValue::toDate(value).toString(QStringLiteral("dd.MM.yyyy"));
}

// Numbered declarations first (once each, by date then number), then the documents without one.
QString declarationLines(const db::ResultSet& rows, const QString& numbered, const QString& document,
                         const QString& unnumbered)
{
    struct Line {
        QDate date;
        QString number;
        QString text;
    };
    QList<Line> withNumber;
    QList<Line> without;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString number = rows.value(r, 0).toString().trimmed();
        if (!number.isEmpty()) {
            const QString text = numbered + QLatin1Char(' ') + number + QStringLiteral(" / ") + dayText(rows.value(r, 1));
            if (std::none_of(withNumber.begin(), withNumber.end(), [&](const Line& l) { return l.text == text; }))
                withNumber.append({db::DbValue::toDate(rows.value(r, 1)), number, text});
        } else {
            const QString text = document + QLatin1Char(' ') + rows.value(r, 2).toString() + QStringLiteral(" / ")
                + dayText(rows.value(r, 3)) + QLatin1Char(' ') + unnumbered;
            if (std::none_of(without.begin(), without.end(), [&](const Line& l) { return l.text == text; }))
                without.append({db::DbValue::toDate(rows.value(r, 3)), rows.value(r, 2).toString(), text});
        }
    }
    const auto byDate = [](const Line& a, const Line& b) {
        return a.date != b.date ? a.date < b.date : a.number < b.number;
    };
    std::sort(withNumber.begin(), withNumber.end(), byDate);
    std::sort(without.begin(), without.end(), byDate);
    QStringList lines;
    for (const QList<Line>* part : {&withNumber, &without})
        for (const Line& l : *part)
            lines << l.text;
    return lines.join(QStringLiteral("\r\n"));
}

db::DeclarationKey keyParameters(const db::ProcedureParameters& p)
{
    return {p.text(0), p.date(1, u"data declaratiei"), p.text(2)};
}

} // namespace

namespace {

// The declarations on the other side of the consumption rows of `key` (held by `alias`): their
// number, date, document number and date, in the order the FROM clause gives.
db::ResultSet linkedDeclarations(const db::Database& firm, const db::DeclarationKey& key, const QString& alias,
                                 const QString& columns, const QString& from)
{
    const db::SqlCondition where = key.condition(alias);
    return firm.query(QStringLiteral("SELECT DISTINCT ") + columns + QStringLiteral(" FROM ") + from + where.where(),
                      where.params);
}

} // namespace

QString closingsOfDvot(const db::Database& firm, const db::DeclarationKey& dvot)
{
    const db::ResultSet rows = linkedDeclarations(
        firm, dvot, QStringLiteral("a"), QStringLiteral("i.DV_Numar, i.DV_Data, i.Document_Numar, i.Document_Data"),
        QStringLiteral("Magazie_Antet a JOIN Iesiri_Consum c ON ") + kEntryConsumption
            + QStringLiteral(" JOIN Iesiri_Antet i ON ") + kDeliveryConsumption);
    return declarationLines(rows, QStringLiteral("DVE"), QStringLiteral("Iesire"), QStringLiteral("(fara DVE)"));
}

QString dvotsOfDve(const db::Database& firm, const db::DeclarationKey& dve)
{
    const db::ResultSet rows = linkedDeclarations(
        firm, dve, QStringLiteral("i"), QStringLiteral("a.DV_Numar, a.DV_Data, a.Document_Numar, a.Document_Data"),
        QStringLiteral("Iesiri_Antet i JOIN Iesiri_Consum c ON ") + kDeliveryConsumption
            + QStringLiteral(" JOIN Magazie_Antet a ON ") + kEntryConsumption);
    return declarationLines(rows, QStringLiteral("DVOT"), QStringLiteral("Intrare"), QStringLiteral("(fara DVOT)"));
}

std::optional<JustificationSource> justificationSource(const db::Database& firm, const db::DeclarationKey& dvot)
{
    // The rows of Intrari_Suma_Lei's declaration, one per line: its lines' values are summed here,
    // as Decimal, not by SQLite's reals; the authorisation is the greatest of its entries'.
    const db::SqlCondition where = dvot.condition(QStringLiteral("a"));
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT c.Valoare_Lei, MAX(a.Autorizatie_Nr) OVER () FROM Magazie_Antet a "
                       "JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar "
                       "AND c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie "
                       "AND c.Cod_Intrare = a.Cod_Intrare WHERE a.DV_Numar IS NOT NULL AND (")
            + where.sql + QStringLiteral(")"),
        where.params);
    if (rows.isEmpty())
        return std::nullopt;
    JustificationSource source;
    for (int i = 0; i < rows.rowCount(); ++i)
        if (const std::optional<Decimal> value = db::DbValue::isNull(rows.value(i, 0))
                                                     ? std::nullopt
                                                     : Decimal::fromVariant(rows.value(i, 0)))
            source.totalLei = source.totalLei.value_or(Decimal()) + *value;
    source.authorisation = rows.value(0, 1).toString();
    return source;
}

QString customsValueText(const std::optional<Decimal>& totalLei)
{
    return totalLei ? totalLei->toString(2, Decimal::Rounding::HalfAwayFromZero) : QStringLiteral("0");
}

std::optional<QString> customsOfficeAddressee(const db::Database& common, const QString& officeCode)
{
    const db::ResultSet rows = common.query(QStringLiteral("SELECT Vama_Desc FROM Vami WHERE Vama_Cod = ?"), {officeCode});
    if (rows.isEmpty())
        return std::nullopt;
    return QStringLiteral("BIROUL VAMAL ") + rows.value(0, 0).toString();
}

QString admissionTariffCode(const QString& code)
{
    return code.left(8);
}

db::ResultSet admissionGoods(const db::Database& firm, const db::DvGroupKey& group)
{
    db::DvGroupKey withoutNumber = group;
    withoutNumber.DV_Numar.reset();
    const db::SqlCondition where = withoutNumber.condition(firm.dialect(), QStringLiteral("a"));
    db::ResultSet rows = firm.query(
        QStringLiteral("SELECT c.Cod_Vamal, c.Denumire, c.Cantitate, c.UM, c.Valoare_Valuta, a.Regim AS regim, "
                       "a.Termen, a.DV_Data FROM Magazie_Antet a JOIN Magazie_Continut c "
                       "ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data "
                       "AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare")
            + where.where()
            + QStringLiteral(" ORDER BY a.Document_Data, a.Document_Numar, a.Cod_Magazie, a.Cod_Intrare, "
                             "c.Document_Pozitia"),
        where.params);
    // The same values on both engines: the dates as dates (SQLite gives their text).
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (!db::DbValue::isNull(rows.value(r, 0)))
            rows.setValue(r, 0, admissionTariffCode(rows.value(r, 0).toString()));
        for (int c : {6, 7})
            if (!db::DbValue::isNull(rows.value(r, c)))
                rows.setValue(r, c, db::DbValue::toDate(rows.value(r, c)));
    }
    return rows;
}

void registerRequestProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("DVOT_Return_Lista_DVE"), 4, [](const db::Database& firm, db::ProcedureParameters& p) {
        p.set(3, closingsOfDvot(firm, keyParameters(p)));
        return db::ResultSet();
    });
    registry.add(QStringLiteral("DVE_Return_Lista_DVOT"), 4, [](const db::Database& firm, db::ProcedureParameters& p) {
        p.set(3, dvotsOfDve(firm, keyParameters(p)));
        return db::ResultSet();
    });
    registry.add(QStringLiteral("IMP_Retur_AdmTM_Noua"), 6, [](const db::Database& firm, db::ProcedureParameters& p) {
        db::DvGroupKey group{p.text(0), p.text(1), p.text(2), p.optionalDate(3, u"data declaratiei").value_or(QDate()),
                             p.text(4), p.text(5), std::nullopt};
        return admissionGoods(firm, group);
    });
}

} // namespace tarvix::discharge
