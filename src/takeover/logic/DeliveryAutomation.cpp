#include "takeover/logic/DeliveryAutomation.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"

#include <algorithm>
#include "deliveries/logic/ConsumptionPreparation.h"
#include "deliveries/logic/DeliveryClosing.h"

namespace tarvix::takeover {

using db::DeliveryKey;
using State = DeliveryAutomationItem::State;

namespace {

const QString kNothingToConsumeText = QStringLiteral("Nimic de consumat");

QString automationErrorText(const QString& code, const QString& description)
{
    return QStringLiteral("Eroare: %1\r\n%2").arg(code.isEmpty() ? QStringLiteral("0") : code, description);
}

QString deliveryName(const DeliveryKey& key)
{
    return key.Document_Numar + QStringLiteral(" din ") + key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"));
}

// What the chain reads of the delivery's header.
struct AutomatedHeader {
    bool closed = false;
    QString regime;
    QString recipient;
};

AutomatedHeader automatedHeader(const db::Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rs =
        firm.query(QStringLiteral("SELECT Validat, Regim, Cod_Destinatar FROM Iesiri_Antet") + where.where(), where.params);
    if (rs.isEmpty())
        throw db::DbError(QStringLiteral("Iesirea %1 nu exista.").arg(deliveryName(key)));
    const QVariant validated = rs.value(0, 0);
    return {!db::DbValue::isNull(validated) && validated.toInt() != 0, rs.value(0, 1).toString(),
            rs.value(0, 2).toString()};
}

// The supplier row: stock of import entries whose supplier is the delivery's recipient. Its value
// is bound here and reaches the closing only through the filter built from the rows, which binds
// it again; an empty recipient gives an empty value, which the filter's rules refuse.
void writeSupplierRow(const db::Database& firm, const DeliveryKey& key, const QString& recipient)
{
    QVariantList values = key.condition().params;
    values += QVariantList{QStringLiteral("Cod_Furnizor"), QStringLiteral("Magazie_Antet"), QStringLiteral("Text"), 1,
                           QStringLiteral("="), recipient, QStringLiteral("0"), 0};
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Filtru_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, FieldName, TableName, FieldType, Implicit, Semn, Valoare, "
                             "Expresie_SQL, Consum_Marfuri_RO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values);
}

// "Consum marfuri proprii" is the delivery's own flag too: its closing rebuilds the filter with
// the flag the header holds and checks it against the stored condition.
void writeDomesticFlag(const db::Database& firm, const DeliveryKey& key, bool domesticGoods)
{
    const db::SqlCondition where = key.condition();
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Consum_Marfuri_Interne = ?") + where.where(),
              QVariantList{domesticGoods ? 1 : 0} + where.params);
}

DeliveryAutomationItem automateDelivery(const db::Database& firm, const DeliveryKey& key,
                                        const DeliveryAutomationOptions& options,
                                        const deliveries::ClosingProgress& closingProgress)
{
    DeliveryAutomationItem item;
    item.key = key;
    try {
        db::TransactionGuard transaction(firm);
        const AutomatedHeader header = automatedHeader(firm, key);
        if (header.closed) {
            item.state = State::AlreadyClosed;
            return item;
        }
        if (options.finishedProducts)
            deliveries::generateProductNeed(firm, key);
        else
            deliveries::generateReturnNeed(firm, key);
        deliveries::writeImplicitFilter(firm, key, options.consumesReleases, header.regime,
                                        options.consumesReleases && options.domesticGoods);
        if (options.supplierFilter)
            writeSupplierRow(firm, key, header.recipient);
        writeDomesticFlag(firm, key, options.domesticGoods);
        deliveries::writeConsumptionFilter(firm, key, options.domesticGoods);
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, key, true, closingProgress);
        if (!closed.Succeeded) {
            item.message = closed.message;
            return item; // the transaction goes back whole
        }
        transaction.commit();
        item.state = closed.message.isEmpty() ? State::Closed : State::LeftOpen;
        item.message = closed.message;
    } catch (const db::DbError& e) {
        item.state = State::Failed;
        item.message = automationErrorText(e.nativeCode(), e.message());
    } catch (const std::exception& e) {
        item.state = State::Failed;
        item.message = automationErrorText({}, QString::fromUtf8(e.what()));
    }
    return item;
}

} // namespace

int DeliveryAutomationResult::count(State state) const
{
    return int(std::count_if(items.begin(), items.end(), [state](const auto& item) { return item.state == state; }));
}

QString DeliveryAutomationResult::summary() const
{
    if (items.isEmpty())
        return QStringLiteral("Nimic de operat automat");
    QStringList lines{QStringLiteral("OPERARE AUTOMATA FINALIZATA"),
                      QStringLiteral("Livrari inchise: %1").arg(count(State::Closed)),
                      QStringLiteral("Livrari ramase deschise (%1): %2").arg(kNothingToConsumeText).arg(count(State::LeftOpen)),
                      QStringLiteral("Livrari cu erori: %1").arg(count(State::Failed))};
    if (const int before = count(State::AlreadyClosed))
        lines << QStringLiteral("Livrari inchise deja: %1").arg(before);
    for (const DeliveryAutomationItem& item : items) {
        if (item.state == State::LeftOpen || item.state == State::Failed)
            lines << deliveryName(item.key) + QStringLiteral(" : ")
                    + QString(item.message).replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
    }
    return lines.join(QStringLiteral("\r\n"));
}

DeliveryAutomationResult runDeliveryAutomation(const db::Database& firm, const QList<DeliveryKey>& deliveries,
                                               const DeliveryAutomationOptions& options,
                                               const DeliveryAutomationProgress& progress)
{
    DeliveryAutomationResult result;
    const int total = int(deliveries.size());
    for (int i = 0; i < total; ++i) {
        const DeliveryKey& key = deliveries.at(i);
        if (progress)
            progress(i + 1, total, QStringLiteral("Operare automata: livrarea %1 (%2 din %3)")
                                       .arg(deliveryName(key))
                                       .arg(i + 1)
                                       .arg(total));
        deliveries::ClosingProgress closing;
        if (progress)
            closing = [&progress, i, total](int, int, const QString& caption) { progress(i + 1, total, caption); };
        result.items << automateDelivery(firm, key, options, closing);
    }
    return result;
}

} // namespace tarvix::takeover
