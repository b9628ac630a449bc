// Steps from 35040: the project identification of `prjs` as the text the designs carry.
#include "conversion_steps_p.h"

namespace veyra::sysdb {

// `prj_id` was a counter; designs name their project by its identification, "{…}" in upper
// case (38 characters). A number already there stays as its decimal text.
void step35040(StepContext& c) {
  c.schema.alterColumns(QStringLiteral("prjs"), {{QStringLiteral("prj_id"), QStringLiteral("{NVARCHAR(38)}"), {}}});
}

}  // namespace veyra::sysdb
