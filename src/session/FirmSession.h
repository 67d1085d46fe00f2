#pragma once

#include "database/Server.h"
#include "session/LoginService.h"

#include <QString>

namespace tarvix {

struct AppState;

// What the firm opening needs: the server, who logs in, the common connection of the login
// and the chosen firm.
struct FirmSessionRequest {
    db::Server server{db::ServerLocation{}};
    db::Credentials who;
    db::Database common;
    QString commonName;
    QString firmDatabase;
    QString fiscalCode;
    QString loginUserName;
    QString loginPassword; // empty with operating-system security
};

// A firm session built aside: the connections, the firm's row and its letterhead. It becomes
// the program's session only through commit(), after every step succeeded, so that a failed
// or cancelled firm change leaves the previous session as it was.
struct FirmSession {
    db::Database common;
    db::Database firm;
    db::ResultSet firmRow;
    QString firmDatabase;
    QString firmDatabaseFile;
    QString loginUserName;
    QString loginPassword;
    bool osSecurity = false;
    QString serverName;
    bool hasLetterhead = false;
    QString note; // what the user is told once the firm is open (a letterhead that was skipped)

    // Reads the firm's row, opens the firm database where the row's DataBaseFile places it
    // (bringing its schema to the current version), writes its letterhead file (skipped, with a note, when the fiscal code cannot name a
    // file) and prepares the consumption trigger. A superuser's two connections then work as
    // the full logins' group (db::ServerGroups::workAsWriter). Throws LoginError.
    static FirmSession open(const FirmSessionRequest& request);
    // Makes this the program's session.
    void commit(AppState& state) const;

    // The consumption trigger of the firm database is switched off for the session; hand
    // edits of consumption rows switch it on around their own write.
    static void disableConsumptionTrigger(const db::Database& firm);
};

} // namespace tarvix
