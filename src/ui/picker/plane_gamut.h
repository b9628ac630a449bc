#pragma once
// The gamuts a Lab plane outlines at one lightness: the last used printer's (a table of
// slices for an own printer profile, else traced through its ICC profile when it prints Lab),
// the monitor's, and that of a device profile held in memory (traced by a round trip through
// it). Failures of the colour objects throw CVeyraException; UI thread only.
#include <QPoint>
#include <QString>
#include <vector>

#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "platform/com_ptr.h"

namespace veyra::picker {

using Outline = std::vector<QPoint>;  // thousandths of a* and b*, truncated

class CPlaneGamut {
 public:
  CPlaneGamut() = default;
  ~CPlaneGamut();
  CPlaneGamut(const CPlaneGamut&) = delete;
  CPlaneGamut& operator=(const CPlaneGamut&) = delete;

  // The test object and its profile reader; once.
  void create();
  bool created() const { return bool(test_); }
  // Takes the manager's last used printer. False when its number and profile path are the
  // ones loaded already (nothing changed).
  bool loadPrinter(IPrinterMgr* printers);
  // A device profile from memory (copied). Nothing for an empty name, no data or a name
  // already held; a profile that does not load leaves no profile held, then throws.
  void setProfile(const QString& name, const void* data, int size);
  const QString& profileName() const { return profileName_; }
  bool hasProfile() const { return bool(forward_) && bool(backward_); }

  bool printerAvailable() const;
  bool monitorAvailable() const;
  bool ownPrinterProfile() const { return ownPrinter_; }
  bool printsLab() const { return printsLab_; }

  // An own printer profile's gamut table: L, a, b triples and each slice's first value. A
  // table whose slices start outside it or go back is dropped (logged, no printer outline).
  bool takeTable(std::vector<double> values, std::vector<unsigned int> starts, const QString& path);

  // c1 is the plane's normalised lightness.
  Outline printerOutline(double c1, double tolerance) const;
  Outline monitorOutline(double L, double tolerance) const;
  Outline profileOutline(double L, double tolerance) const;
  // The round trip through the device profile; out of gamut without one.
  bool outOfProfile(const double lab[3], double tolerance) const;

  // Lets every colour object go (ReleaseAllInterfaces first).
  void release();

 private:
  void clearTable();

  ComPtr<IICC> test_, forward_, backward_;
  ComPtr<ITREVOProfileIO> reader_;
  std::vector<double> values_;        // L, a, b triples
  std::vector<unsigned int> starts_;  // index of each slice's first value
  int printer_ = -1;
  QString printerPath_;
  QString profileName_;
  bool ownPrinter_ = false, printsLab_ = false;
};

}  // namespace veyra::picker
