#pragma once
// What Orvalis offers beside the class it registers: the hook through which new colour
// transform managers reach the application's printer manager.
#include "framework/interfaces/printer_mgr.h"

namespace veyra::icc {

// Installed by the application with its interface object; null removes it.
void SetPrinterMgrAccessor(PrinterMgrAccessor accessor);

}  // namespace veyra::icc
