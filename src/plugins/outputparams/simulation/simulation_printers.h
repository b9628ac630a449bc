#pragma once
// The proof printers the simulation may take and the resolutions each offers it: the queues
// the printer manager lists (the resolutions of the table the queue supports, best first),
// the file printers (the resolutions of the print settings) and the OXBRIN file printer (254).
#include <QString>
#include <QStringList>
#include <vector>

struct IPrinter;
struct IPrinterMgr;

namespace veyra::outputparams {

// The application's printer manager, or null.
IPrinterMgr* simulationPrinterManager();
QStringList printerNames(IPrinterMgr* printers);
std::vector<unsigned short> simulationResolutions(IPrinter* printer, const QString& name);

}  // namespace veyra::outputparams
