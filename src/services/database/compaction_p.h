#pragma once
// Compaction inside the record-set component: the embedded database is copied compacted
// into the destination file and the copy is checked before anyone may rename it over
// the database it was copied from; a server database is vacuumed in place.
#include "connection_string_p.h"

namespace veyra::sysdb {

// Throws CVeyraException 3 when the copy cannot be written or fails its check (the
// failed copy is removed; the source is never touched).
void compactDatabase(const ConnectionSpec& source, const ConnectionSpec& destination);

}  // namespace veyra::sysdb
