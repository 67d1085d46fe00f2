#pragma once

#include "ReportLayout.h"
#include "ReportRequest.h"
#include "ReportSession.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvix::reports {

// A report ready to lay out: what the report window shows, prints and exports.
struct BuiltReport {
    ReportDefinition definition;
    ReportData data;
    // The window's caption.
    QString caption;
    // The HTML and PDF exports' file names start with it (made safe for a file name there).
    QString exportBaseName;
    // The rows "Exporta Excel" writes, one workbook each, in this order; none: the item does
    // nothing.
    QList<std::shared_ptr<const db::ResultSet>> excelSources;
};

// Builds a printout from its request and the session. Throws (std::exception: a
// ReportDefinitionError, a db::DbError …) when it cannot: the report window shows the error.
using ReportBuilder = std::function<BuiltReport(const ReportRequest& request, const ReportSession& session)>;

// The built-in printouts by code. Codes compare without regard to case ("fisa_magazie" finds
// "FISA_MAGAZIE"). Each printout registers itself through its register function, which
// registerAllReports (ReportRegistration.h) calls for the engine's own and a subsystem's
// registration entry for the subsystem's.
class BuiltInReports {
public:
    static BuiltInReports& instance();

    // Adds or replaces the builder of `code`.
    void add(const QString& code, ReportBuilder builder);
    bool contains(const QString& code) const;
    // Nullptr when no printout has that code.
    const ReportBuilder* find(const QString& code) const;
    // The codes as registered, sorted.
    QStringList codes() const;

private:
    struct Entry {
        QString code;
        ReportBuilder builder;
    };
    QHash<QString, Entry> m_entries; // by upper-case code
};

} // namespace tarvix::reports
