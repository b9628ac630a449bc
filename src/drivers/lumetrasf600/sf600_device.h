// The driver of the Datacolor SpectroFlash 600 on a serial port: 40-value reflectance spectra
// from 360 to 750 nm, CIELAB from them, the instrument calibration in three or five operator
// steps, kept in a data file while the measuring geometry stays the same.
#pragma once

#include <string>

#include "drivers/lumetrasf600/lumetra_base.h"
#include "drivers/lumetrasf600/sf600_files.h"
#include "drivers/lumetrasf600/sf600_link_p.h"

namespace veyra::lumetrasf600 {

class Lumetra_SF600 : public Lumetra_BASE {
 public:
  static constexpr const char* kDescription = "Spectrophotometer Datacolor SpectroFlash 600";
  static constexpr const char* kType = "Datacolor SF600";

  explicit Lumetra_SF600(Sf600Timing timing = instrumentTiming(), Sf600Folders folders = defaultFolders());
  ~Lumetra_SF600() override;

  void getType(LumetraText* type) override;
  void open(const char* options) override;
  void close() override;
  void interruptWaits() override;
  void read(bool* measured, float* lab, int32_t* count) override;
  void getNumberOfReflections(int32_t* count) override;
  void readSpectrum(bool* measured, LumetraSpectrum* spectrum, int32_t* count) override;
  void isCalibrated(bool* calibrated) override;
  void calibrate(int32_t* record) override;
  void getOptionMasks(int32_t* masks) override;
  void setOptions(const LumetraOptions* options) override;
  void getStatus(LumetraOptions* options) override;

  // For tests: the calibration state (0 to 5) and the tables it holds.
  int state() const { return state_; }
  const Sf600Calibration& calibration() const { return tables_; }
  const LumetraOptions& options() const { return options_; }

 private:
  // The instrument's own calibration flags in its status (lost when it is switched off and on).
  bool instrumentCalibrated();
  void requireOpen() const;
  // A white tile file that is not there: which one, and the folder it belongs in.
  [[noreturn]] void missingFile(const char* name) const;
  void openPort(const char* options);
  void restoreOrWake();
  int runStep(int step);
  void referenceStep();
  void blackStep();
  void whiteStep();
  void areaWhiteStep();
  void areaBlackStep();
  void complete();

  Sf600Link link_;
  Sf600Folders folders_;
  int state_ = 0;
  LumetraOptions options_{0, 0, 0};
  std::string dataFile_;
  Sf600Calibration tables_{};
};

}  // namespace veyra::lumetrasf600
