#pragma once

#include "database/SchemaScripts.h"

#include <QString>

namespace tarvix::test::templates {

// Fresh test databases are copies of databases installed once with the current schema, not
// installed again for every test.
//   SQLite: a common and a firm database file installed once per test process, in a temporary
//   folder of its own; a test's database is a copy of the file.
//   PostgreSQL: a database of the test cluster holding the installed common schema (and, in the
//   second template, a firm schema besides it), named after the schema scripts' digest so that
//   a changed schema gets a template of its own. The first test program that needs it builds it
//   under a name of its own and renames it when complete, under an advisory lock: programs that
//   start together wait for one build and never copy a half-built template. A test's database
//   is made from it by CREATE DATABASE … TEMPLATE. The templates hold no group roles and no
//   grants (a test that hands out rights does so on its own copy, whose group names come from
//   the copy's database name); the installer's own tests still start from an empty server.

// False when TARVIX_TEST_TEMPLATES=0: every test database is then installed step by step, to
// compare the two or to follow an installation.
bool enabled();

// The digest of every schema step (both kinds), 16 hexadecimal digits.
QString schemaDigest();

// The installed SQLite database file of that kind.
QString sqliteFile(db::SchemaKind kind);

// The name of the PostgreSQL template: the common schema ComunTarv, with `withFirm` also a
// firm schema named firmSchema().
QString postgresTemplate(bool withFirm);
// The firm schema of the template with a firm; the copy renames it to the firm's name.
QString firmSchema();

} // namespace tarvix::test::templates
