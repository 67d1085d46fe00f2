#pragma once

#include "takeover/logic/PackageRow.h"

#include "core/CodePage.h"
#include "database/Database.h"

#include <QFile>
#include <QLocale>
#include <QString>


#include <memory>

namespace tarvix::takeover::package {

// The list of the deliveries a package run committed (System/LIV_Preluate.txt): in the code
// page of the setting, a TAB after every field, CR LF after every line; line 1 the columns of
// Iesiri_Antet, then one line per delivery with its row as saved, dates and numbers as the
// workstation's regional settings show them, Null as nothing. The file is made anew with its
// first line when the run starts and each delivery's line is appended and handed to the system
// (flushed) right after its document was committed, so that the file lists every delivery
// committed so far, also when the run is stopped.
class DeliveryListFile {
public:
    DeliveryListFile(db::Database firm, QString path, CodePage codePage, QLocale locale = QLocale());

    // Nothing happens and nothing fails when the path is empty. The first failure to write is
    // kept in error() and ends the writing; the run goes on.
    void start();
    // The delivery's header row as saved, every column in the table's order.
    void append(const db::ResultSet& savedHeader);
    const QString& error() const { return m_error; }

private:
    void write(const QString& line);

    db::Database m_firm;
    QString m_path;
    CodePage m_codePage;
    QLocale m_locale;
    TableColumns m_columns;
    QString m_error;
    std::unique_ptr<QFile> m_file;
};

} // namespace tarvix::takeover::package
