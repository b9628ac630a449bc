#pragma once
// The print job's parameter record, which carries the job from the user-interface thread to the
// command's worker: after the destination path, the five strings (UTF-16 with their NUL), seven
// doubles, seven flags, the logo orientation, the five arrays (count, then the elements when
// there are any) and the printer as a cookie of the global interface table, which the load
// revokes.
#include "framework/interfaces/printer_mgr.h"
#include "platform/com_ptr.h"
#include "plugins/base/parameter.h"
#include "print_job_archive.h"

namespace veyra::print {

class CSorlettParameter final : public CParameter {
 public:
  using CParameter::CParameter;
  ~CSorlettParameter() override;

  PrintJobValues values;
  ComPtr<IPrinter> printer;

 private:
  void SaveValues() override;
  void LoadValues() override;
  void revokeCookie();

  DWORD cookie_ = 0;  // the printer's entry in the global interface table, while a record holds it
};

}  // namespace veyra::print
