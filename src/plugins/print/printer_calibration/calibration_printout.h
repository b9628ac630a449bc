#pragma once
// The print-out of an RGB calibration: pages 1 … 11 (blue level p − 1) of 11 × 11 patches
// (columns green, rows red), each filled with its device RGB and named in the gap below it,
// under a header of the application, printer, media, date, page and user. Drawn through the
// print surface: in process for a file printer, on the spooler's side otherwise.
#include <QString>

#include "calibration_geometry.h"
#include "calibration_patches.h"
#include "page_list.h"

struct IPrinter;

namespace veyra::print::printer_calibration {

// The display of a running print-out: told the percentage after each patch, answers true
// when the user asked to stop.
class PrintoutProgress {
 public:
  virtual ~PrintoutProgress() = default;
  virtual bool Update(unsigned int percent) = 0;
};

struct PrintoutHeader {
  QString application, date, user, computer;
  QString media;  // of the calibration
};

// The application's name, today's date (the system locale's short form), the login and the
// computer's name.
PrintoutHeader CurrentHeader(const QString& media);

// Prints the selected pages of the 1331 patches on the printer; true when every page went
// out, false when the user stopped it (the document is ended after the current patch). A
// failure of the printer or the surface throws CVeyraException.
bool PrintCalibrationPages(IPrinter* printer, const PatchList& patches, const PageFlags& pages,
                           const PrintoutHeader& header, PrintoutProgress& progress);

}  // namespace veyra::print::printer_calibration
