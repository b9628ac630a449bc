#pragma once
// What the simulation process tree asks of its owner, the simulation parameter dialog's
// process library: one call per request, with the request record (customer, process name and
// a third string of the tree's own) and the answer the tree relies on.
#include <QString>

namespace veyra::outputparams {

struct SimProcRequest {
  QString customer, name, third;
};

// The third string of a refresh after a failure of the tree's own: a failure to refill is
// logged, not shown a second time.
inline constexpr const char* kRefreshAfterFailure = "failed";

// The request numbers, kept as the calls' names.
enum SimProcMessage : unsigned {
  WM_SIMPROC_SELECT = 0x806,
  WM_SIMPROC_DELETE = 0x807,
  WM_SIMPROC_LOAD = 0x808,
  WM_SIMPROC_GETID = 0x80A,
  WM_SIMPROC_SAVE = 0x80B,
  WM_SIMPROC_IMPORT = 0x80D,
  WM_SIMPROC_CHECKNAME = 0x80E,
  WM_SIMPROC_REFRESH = 0x813,
  WM_SIMPROC_EXPORT = 0x815,
};

class SimulationProcessOwner {
 public:
  virtual ~SimulationProcessOwner() = default;
  virtual int OnSelect(const SimProcRequest& r) = 0;     // 0 (-1 after a failure)
  virtual int OnDelete(const SimProcRequest& r) = 0;     // 0 or more: deleted; -1: not deleted
  virtual int OnLoad(const SimProcRequest& r) = 0;       // 0 (-1 after a failure)
  virtual int OnGetId(const SimProcRequest& r) = 0;      // the stored id, -1 for none or a failure
  virtual int OnSave(const SimProcRequest& r) = 0;       // 0: saved; -1: not saved
  virtual int OnImport(const SimProcRequest& r) = 0;     // 0 (-1 after a failure)
  virtual int OnCheckName(const SimProcRequest& r) = 0;  // 0: free; -1: taken
  virtual int OnRefresh(const SimProcRequest& r) = 0;    // 1
  virtual int OnExport(const SimProcRequest& r) = 0;     // 0 (-1 after a failure); names empty: everything
};

}  // namespace veyra::outputparams
