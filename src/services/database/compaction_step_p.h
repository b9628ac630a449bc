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

void compactSystemDatabase(IVeyraDBRecSet* recSet, const ConversionEnv& env);

}  // namespace veyra::sysdb
