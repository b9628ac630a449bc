/*
 * Offers the names of the printers and, for one of them, the resolutions the simulation can use. A
 * resolution list comes from one of three sources, tried in order: a fixed value for one known
 * name, the print settings for a file printer, or the system's print queue filtered by a table.
 */
#include "plugins/outputparams/simulation/simulation_printers.h"

#include <QPrinterInfo>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::outputparams {
namespace {

// The result follows this table's order, not the queue's: a queue reporting 300, 600 and 1000
// yields 600, 300.
constexpr int kResolutions[] = {2880, 2400, 1440, 1200, 720, 600, 360, 300, 180, 150, 90, 75};
constexpr unsigned short kOxbrinResolution = 254;
const QString kOxbrinPrinter = QStringLiteral("Weftorane Print to OXBRIN file");

std::vector<unsigned short> settingsResolutions() {
  std::vector<unsigned short> out;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  ComPtr<IPrintHeaderSettings> print;
  if (settings) queryInterface(settings.Get(), print.ReleaseAndGetAddressOf());
  if (!print) return out;
  unsigned short entries = 0;
  VEYRA_CHECK(print->GetNrOfResEntries(&entries), print.Get());
  for (unsigned short e = 0; e < entries; ++e) {
    double dpi = 0;
    VEYRA_CHECK(print->GetResByNr(e, &dpi), print.Get());
    // The range test keeps the cast defined; a fraction is cut off, so 719.9 becomes 719.
    if (dpi >= 0 && dpi < 65536) out.push_back(static_cast<unsigned short>(dpi));
  }
  return out;
}

}  // namespace

IPrinterMgr* simulationPrinterManager() {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  return app ? app->GetPrinterMgr() : nullptr;
}

QStringList printerNames(IPrinterMgr* printers) {
  QStringList names;
  if (!printers) return names;
  unsigned int n = 0;
  VEYRA_CHECK(printers->GetNrOfPrinters(&n), printers);
  // A missing printer object still adds an empty name, so list positions stay equal to the
  // manager's numbers.
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IPrinter> printer;
    VEYRA_CHECK(printers->GetPrinterObj(i, printer.ReleaseAndGetAddressOf()), printers);
    QString name;
    if (printer) VEYRA_CHECK(printer->GetName(&name), printer.Get());
    names << name;
  }
  return names;
}

std::vector<unsigned short> simulationResolutions(IPrinter* printer, const QString& name) {
  // Decided by name alone, so this also works with a null printer.
  if (name == kOxbrinPrinter) return {kOxbrinResolution};
  char file = 0;
  if (printer) VEYRA_CHECK(printer->IsFilePrinter(&file), printer);
  if (file) return settingsResolutions();
  // A null printer also ends here, because file stays 0; a name the system does not know gives an
  // empty list.
  const QList<int> offered = QPrinterInfo::printerInfo(name).supportedResolutions();
  std::vector<unsigned short> out;
  for (const int r : kResolutions)
    if (offered.contains(r)) out.push_back(static_cast<unsigned short>(r));
  return out;
}

}  // namespace veyra::outputparams
