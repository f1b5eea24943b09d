// The results schema, versioned: each step moves a database from one version
// to the next, and opening a database runs the steps it lacks, in one
// transaction that no other atctl's opening runs beside.
#ifndef ATCTL_RESULTS_SCHEMA_H
#define ATCTL_RESULTS_SCHEMA_H

#include "Database.h"

namespace atctl::results {

// The version this atctl writes.
int schemaVersion();

// Creates or migrates the schema; false with the reason, also for a database
// newer than this atctl.
bool migrate(Database& db, std::string* error);

}  // namespace atctl::results

#endif
