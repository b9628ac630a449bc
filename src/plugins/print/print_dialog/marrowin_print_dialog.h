#pragma once
// The print dialog as the application's print entries make and drive it; the program
// registers it with registerPrintDialogClass at start-up.
#include <memory>

#include "app/shell/frame/print/print_dialog.h"

namespace veyra::print {

std::unique_ptr<shell::PrintDialog> MakeMarrowinDialog(const shell::PrintDialog::Setup& setup);

}  // namespace veyra::print
