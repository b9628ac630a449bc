#pragma once
// A line filter on the filter base that inverts one 8-bit model of the current package, and
// the test's handle on its dialog instance. Its settings are its parameters, so the job's
// own instance learns them through the parameter storage; what a job did is reported for
// every instance of the module.
#include <QString>
#include <set>

#include "framework/interfaces/cmd_types.h"
#include "platform/unknown.h"

#define HOSTTEST_INVERT_FILTER_CLSID "{E41B7C2D-6A93-4F05-B8D1-3C72A9E5F604}"
inline constexpr int kHostTestInvertFilterNr = 4205;

struct InvertSettings {
  int model = 0;  // the model of the current package the filter inverts
  int subThreads = 1;
  bool temporary = false;      // work on a temporary copy of the model
  bool quickMask = false;      // use the design's quick mask
  bool newDesign = false;      // write the result into a new design (saved at the end of the run)
  bool writeDirectly = false;  // the new design's lines go into its file as the run goes
  int slowMs = 0;              // a pause after each line
  QString dstPath;             // the explicit destination path; empty: the default
};

// What the last job of any instance of the module did.
struct InvertReport {
  unsigned int jobId = 0xFFFFFFFFu;
  InvertSettings settings;  // as the job's instance loaded them
  QString dstPath;          // the destination path the job's instance answered
  std::set<unsigned int> subThreadsSeen;
  int lines = 0;
  int runs = 0;
};

struct ITestInvertFilter : IUnknown {
  VEYRA_INTERFACE(ITestInvertFilter, IUnknown, "{5C0E93A7-1B4D-4E82-9F36-A7D2C18B4E59}")
  virtual void setSettings(const InvertSettings& settings) = 0;
  // Fires OnOk with the mode; the fired job id.
  virtual HRESULT pressOk(_ECmdMode mode, unsigned int* firedId) = 0;
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
  virtual InvertReport lastJob() = 0;
};
