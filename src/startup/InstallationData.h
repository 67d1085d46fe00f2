#pragma once

#include "database/Server.h"

#include <QString>

namespace tarvix {

// What an installation needs besides the program: the data folder's standard subfolders, the
// files shipped with the program (report definitions, pictures) and, on a new server, the
// common database with its schema and installation data.
class InstallationData {
public:
    // The folder of the files shipped with the program ("data" beside the program file).
    static QString shippedDataFolder();
    // Copies every shipped file that the data folder lacks; files already there are kept.
    static void copyShippedData(const QString& from = shippedDataFolder());
    // Creates the standard folders under <data>/System (Logo, ListOrder, Layout, Registry …).
    static void ensureStandardFolders();

    // The common database opened and brought to the current schema version. When it is
    // missing and mayCreateCommon() allows it, it is created first, with its installation data;
    // the embedded server then also gets the sample firm, so that a first run reaches the main
    // window. A creation that fails half-way removes what it made. Throws db::DbError, also for
    // a missing common database that may not be created here.
    static db::Database prepareCommonDatabase(const db::Server& server, const db::Credentials& who,
                                              const QString& commonName);
    // A missing common database is created by the login only on the embedded server "(local)"
    // (first run) and on PostgreSQL (where the login's rights decide); on any other folder a
    // missing database is a mistyped name and is reported instead.
    static bool mayCreateCommon(const db::Server& server);
    // A firm database opened with the common one reachable and brought to the current version.
    static db::Database openFirmDatabase(const db::Server& server, const db::Credentials& who,
                                         const QString& firmName, const QString& commonName);

    // The sample firm of a new embedded server.
    static QString sampleFirmDatabase() { return QStringLiteral("Exemplu_Data"); }
    static QString sampleFirmFiscalCode() { return QStringLiteral("RO99999990"); }
    static void createSampleFirm(const db::Server& server, const db::Credentials& who, const db::Database& common);
};

} // namespace tarvix
