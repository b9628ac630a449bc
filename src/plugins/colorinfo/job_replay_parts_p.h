#pragma once
// The readers of the replayed jobs, by group: each reads its job's fields and answers what
// it does to the design.
#include "job_replay_p.h"

struct IBaseColor;

namespace veyra::colorinfo {
class JobReader;
}

namespace veyra::colorinfo::replay {

using JobRead = JobAction (*)(JobReader&);

// Screens, their colours, names and order; null for a code of another group.
JobRead screenJob(int code);
// Masks, colorways and packages; null for a code of another group.
JobRead otherJob(int code);

// A base colour stored as its own record at the reader's position.
ComPtr<IBaseColor> baseColor(JobReader& r);
// Error 6 for a number beyond what the design holds.
[[noreturn]] void outOfRange(const char* what, unsigned int nr, unsigned int count);

}  // namespace veyra::colorinfo::replay
