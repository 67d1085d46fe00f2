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
    // Creates the standard folders under <data>/System (Logo, ListOrder, Layout, Registry, Default …).
    static void ensureStandardFolders();

    // The common database opened and brought to the current schema version. When it is
    // missing and mayCreateCommon() allows it, it is created first, with its installation data.
    // Every call completes what an interrupted earlier one left: a database without its schema
    // gets it, and a common database that lists no firm gets the sample firm (see ensureFirm),
    // so that a first login reaches a firm. Throws db::DbError, also for a missing common
    // database that may not be created here, and, naming it, for a damaged one.
    static db::Database prepareCommonDatabase(const db::Server& server, const db::Credentials& who,
                                              const QString& commonName);
    // A missing common database is created by the login only on the embedded server "(local)"
    // (first run) and on PostgreSQL (where the login's rights decide); on any other folder a
    // missing database is a mistyped name and is reported instead.
    static bool mayCreateCommon(const db::Server& server);
    // A firm database opened with the common one reachable and brought to the current version.
    // `storedFile`: the DataBaseFile of the firm's row of Firme, which names its file.
    static db::Database openFirmDatabase(const db::Server& server, const db::Credentials& who,
                                         const QString& firmName, const QString& commonName,
                                         const QString& storedFile);

    // A common database that lists no firm gets the sample firm when the login may create
    // databases; a login that may not is told, in a db::DbError, to ask the administrator.
    static void ensureFirm(const db::Server& server, const db::Credentials& who, const db::Database& common);

    // The sample firm of a new server. Completes one that an interrupted start left half made.
    static QString sampleFirmDatabase() { return QStringLiteral("Exemplu_Data"); }
    static QString sampleFirmFiscalCode() { return QStringLiteral("RO99999990"); }
    static void createSampleFirm(const db::Server& server, const db::Credentials& who, const db::Database& common);
};

} // namespace tarvix
