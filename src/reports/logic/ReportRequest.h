#pragma once

#include "database/ResultSet.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <any>
#include <memory>

namespace tarvix::reports {

// What a built-in printout takes from the window that asks for it, taken when the request is
// made: named texts (the window's boxes and labels), flags (its check boxes), dates, typed
// values, rows (the results or record set rows its grids show, shared and never changed), and
// optionally one typed struct of the printout's own (`detail`). Never the window's controls:
// the requester may change or close them while the report stays open.
struct ReportPayload {
    QHash<QString, QString> texts;
    QHash<QString, bool> flags;
    QHash<QString, QDate> dates;
    QHash<QString, QVariant> values;
    QHash<QString, std::shared_ptr<const db::ResultSet>> rows;
    // A printout's own typed input, e.g. `payload.detail = ImportRequestInput{…}`; read with as<T>().
    std::any detail;

    // Empty text, false, a null date, an invalid value or nullptr when the name is absent.
    QString text(const QString& name) const { return texts.value(name); }
    bool flag(const QString& name) const { return flags.value(name, false); }
    QDate date(const QString& name) const { return dates.value(name); }
    QVariant value(const QString& name) const { return values.value(name); }
    std::shared_ptr<const db::ResultSet> rowsNamed(const QString& name) const { return rows.value(name); }
    // The typed struct, or nullptr when `detail` holds none of type T.
    template <class T>
    const T* as() const
    {
        return std::any_cast<T>(&detail);
    }

    // Rows handed over as a shared, read-only snapshot (RecordSet::rows(), a procedure's result).
    static std::shared_ptr<const db::ResultSet> share(db::ResultSet rows)
    {
        return std::make_shared<const db::ResultSet>(std::move(rows));
    }
};

// A request for the report window (Frm_Report). The window copies it when it loads, so a later
// request or a requester that closes never changes an open report; a new request while the
// window is open rebuilds it.
//
// Catalogue report: code "0", `number` the catalogue's REP_ID (32 bits: 99997 works), element i
// of `parameters` is parameter i+1 of the report's data procedure (only as many as the
// catalogue's parameter count are used). The window opens modal.
// Built-in printout: any other code (compared without regard to case, e.g. "STOC_INTRARI"),
// looked up in BuiltInReports; its input is the payload. The window opens modeless.
//
// Open it with `ui::WindowRegistry::instance().open(request)` (the requester includes only
// this header) or, from src/reports, `reports::openReport(request)`.
struct ReportRequest {
    static constexpr char window[] = "Frm_Report";

    QString code = QStringLiteral("0");
    qint32 number = 0;
    QVariantList parameters;
    ReportPayload payload;

    bool isCatalogue() const { return code.trimmed() == QLatin1String("0"); }

    static ReportRequest catalogue(qint32 reportNumber, QVariantList values = {})
    {
        ReportRequest r;
        r.number = reportNumber;
        r.parameters = std::move(values);
        return r;
    }
    static ReportRequest builtIn(const QString& printoutCode, ReportPayload input = {})
    {
        ReportRequest r;
        r.code = printoutCode;
        r.payload = std::move(input);
        return r;
    }
};

} // namespace tarvix::reports
