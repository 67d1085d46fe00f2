#pragma once

#include "support/FirmDatabases.h"
#include "support/RecordingWindow.h"

#include "invoices/InvoiceListWindows.h"
#include "invoices/InvoiceRequests.h"
#include "invoices/logic/ExportInvoiceRecords.h"

#include "core/Decimal.h"
#include "database/RecordSet.h"
#include "session/AppState.h"
#include "widgets/WindowRegistry.h"

#include <QDate>
#include <QVariantMap>

namespace tarvix::test {

// Stands in for the lines window and the take-over: keeps the requests the header sends.
class InvoiceLinesStandIn : public test::RecordingWindow {
public:
    using Request = invoices::ExportInvoiceLinesRequest;
    InvoiceLinesStandIn() : test::RecordingWindow(QStringLiteral("Frm_Factura_Export_Continut")) { }
    void apply(const Request& request) { received() << request; }
    static QList<Request>& received()
    {
        static QList<Request> requests;
        return requests;
    }
};

class InvoiceTakeOverStandIn : public test::RecordingWindow {
public:
    using Request = invoices::ExportInvoiceTakeOverRequest;
    InvoiceTakeOverStandIn() : test::RecordingWindow(QStringLiteral("Frm_Fact_Exp_Preluare")) { }
    void apply(const Request& request) { received() << request; }
    static QList<Request>& received()
    {
        static QList<Request> requests;
        return requests;
    }
};

// A firm with export invoices made as the header window makes them: a new row through
// startNewInvoice, the values a window can give (codes of the lists, typed dates and numbers),
// stored through storeInvoiceHeader.
struct InvoiceFirm : FirmDatabases {
    explicit InvoiceFirm(db::Engine engine) : FirmDatabases(engine, QStringLiteral("RO100"))
    {
        AppState& state = AppState::instance();
        state.CurrentFirmName = QStringLiteral("EXPORTATOR SRL");
        state.CurrentFirmAddress = QStringLiteral("Str. Portului 4");
        state.CurrentFirmPostalCode = QStringLiteral("900100");
        state.CurrentFirmTown = QStringLiteral("Constanta");
        state.CurrentFirmCountry = QStringLiteral("Romania");
        state.CurrentFirmRegisterNumber = QStringLiteral("J13/1/2000");
        state.CurrentFirmPhone = QStringLiteral("0241-1");
        state.CurrentFirmFax = QStringLiteral("0241-2");
        state.ExchangeCodePage = QStringLiteral("1250");
        registerExportInvoiceWindows(ui::WindowRegistry::instance());
    }

    // A stored invoice: number and date, and any other columns by name.
    db::ExportInvoiceKey addInvoice(const QString& number, const QDate& date, const QVariantMap& values = {}) const
    {
        auto header = invoices::openInvoiceHeader(firm, std::nullopt, true);
        invoices::startNewInvoice(*header, AppState::instance().CurrentFirmFiscalCode);
        header->setValue(QStringLiteral("Document_Numar"), number);
        header->setValue(QStringLiteral("Document_Data"), date);
        header->setValue(QStringLiteral("Fel_Op"), QStringLiteral("EX1"));
        header->setValue(QStringLiteral("Moneda"), QStringLiteral("EUR"));
        header->setValue(QStringLiteral("Curs_Schimb"), Decimal::fromString(QStringLiteral("4.9750"))->toVariant());
        header->setValue(QStringLiteral("Cond_Livrare"), QStringLiteral("EXW"));
        header->setValue(QStringLiteral("Loc_Livrare"), QStringLiteral("Constanta"));
        header->setValue(QStringLiteral("Vanzator"), QStringLiteral("EXPORTATOR SRL"));
        header->setValue(QStringLiteral("Destinatar"), QStringLiteral("CLIENT GMBH"));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            header->setValue(it.key(), it.value());
        invoices::storeInvoiceHeader(*header);
        return {number, date};
    }

    // A goods line as the lines grid writes it, through a record set over the invoice's lines.
    void addLine(const db::ExportInvoiceKey& key, int position) const
    {
        db::RecordSetOptions options;
        options.sql = QStringLiteral("SELECT Document_Numar, Document_Data, Pozitia, Cod_MA_PF, Denumire, Cantitate, UM, "
                                     "Valoare FROM Factura_Export_Continut WHERE 1 = 0");
        options.table = QStringLiteral("Factura_Export_Continut");
        options.keyColumns = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                              QStringLiteral("Pozitia")};
        auto lines = db::RecordSet::open(firm, options);
        lines->addNew();
        lines->setValue(QStringLiteral("Document_Numar"), key.Document_Numar);
        lines->setValue(QStringLiteral("Document_Data"), key.Document_Data);
        lines->setValue(QStringLiteral("Pozitia"), position);
        lines->setValue(QStringLiteral("Denumire"), QStringLiteral("Marfa"));
        lines->setValue(QStringLiteral("Cantitate"), Decimal::fromString(QStringLiteral("2"))->toVariant());
        lines->setValue(QStringLiteral("UM"), QStringLiteral("BUC"));
        lines->setValue(QStringLiteral("Valoare"), Decimal::fromString(QStringLiteral("10"))->toVariant());
        lines->update();
    }

    int count(const QString& table, const db::ExportInvoiceKey& key) const
    {
        const db::SqlCondition where = key.condition();
        return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + where.where(), where.params).toInt();
    }

    QVariant stored(const db::ExportInvoiceKey& key, const QString& field) const
    {
        const db::SqlCondition where = key.condition();
        return firm.scalar(QStringLiteral("SELECT %1 FROM Factura_Export_Antet").arg(field) + where.where(),
                           where.params);
    }
};

// Closes a window as the user does and lets it go at once, so that the next opening loads it
// afresh; false when its close work refused.
inline bool closeAndForget(QWidget* window)
{
    const bool closed = window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
}

} // namespace tarvix::test
