#pragma once
// Compaction of the system database in place, on the user's wish (the setup sheet): on a
// record set of its own, a checked compacted copy renamed over the file (VACUUM on a
// database server). The database is never missing; a failure reopens the connection and is
// thrown (CVeyraException).
namespace veyra::sysdb {
void CompactSystemDatabase();
}
