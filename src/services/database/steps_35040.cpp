// Steps from 35040: the project identification of `prjs` as the text the designs carry, and an
// index behind every foreign key.
#include "conversion_steps_p.h"

namespace veyra::sysdb {

// `prj_id` was a counter; designs name their project by its identification, "{…}" in upper
// case (38 characters). A number already there stays as its decimal text.
void step35040(StepContext& c) {
  c.schema.alterColumns(QStringLiteral("prjs"), {{QStringLiteral("prj_id"), QStringLiteral("{NVARCHAR(38)}"), {}}});
}

// Every cascade and every look-up by a foreign key searches the referring table by the key's
// column: without an index leading with it, each deleted parent row scans the table, and
// deleting a colour book cost the square of the database's size. The step indexes each key
// whose column leads no index yet (the tables of the calibrations too); tables and columns
// stay as they are.
void step35041(StepContext& c) {
  for (const UnindexedKey& k : c.schema.unindexedForeignKeys())
    c.db.exec(QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%2)").arg(k.table, k.column));
}

}  // namespace veyra::sysdb
