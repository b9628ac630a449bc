#pragma once
// Compaction of the system database during the conversion: the connection is closed,
// a compacted copy is written and checked and then renamed over the database in one
// step (the database is never deleted first), and the connection is opened again, also
// when the compaction fails.
#include "conversion_env_p.h"
#include "framework/interfaces/veyra_db_rec_set.h"

namespace veyra::sysdb {

// The copy's name: "_tmp" before the file's ".mdb" extension (appended without one).
QString compactionCopyPath(const QString& databaseFile);

// On the given record set, whose connection is the process's.
void compactSystemDatabase(IVeyraDBRecSet* recSet, const ConversionEnv& env);
// On a record set of its own, with the wait cursor up until it is done (the last
// compaction of the conversion, which may take a while on a grown database).
void compactSystemDatabaseAlone(const ConversionEnv& env);

}  // namespace veyra::sysdb
