// The printer component's classes, registered while the library loads.
#include "file_printer.h"
#include "platform/class_table.h"
#include "printer_mgr.h"
#include "queue_printer.h"

using veyra::print::CFilePrinter;
using veyra::print::CPrinter;
using veyra::print::CPrinterMgr;

// Each entry ties a class to its class id, a versioned name and a version-independent name. Code
// that creates objects by these strings relies on them, so they must stay unique and unchanged.
VEYRA_REGISTER_CLASS(CPrinterMgr, "{D929352E-1D10-11D5-8967-00104B4A123F}", "Kestrum.PrinterMgr.1",
                     "Kestrum.PrinterMgr", "")
VEYRA_REGISTER_CLASS(CPrinter, "{D9293533-1D10-11D5-8967-00104B4A123F}", "Kestrum.Printer.1", "Kestrum.Printer", "")
VEYRA_REGISTER_CLASS(CFilePrinter, "{0CC9CA1D-3DC4-488A-9343-7EB692B40D5C}", "Kestrum.FilePrinter.1",
                     "Kestrum.FilePrinter", "")
