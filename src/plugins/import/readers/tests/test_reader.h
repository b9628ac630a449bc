/*
 * Drives CImportFilterBase from a TestFile held in memory: the overrides answer the base's
 * questions about size, screens and combining from spec_, while the public accessors let a test
 * look at state the base keeps.
 */
#pragma once
// A reader of the tests: its header, screens and lines are what the test gives it, and it
// counts the calls it received.
#include <QString>
#include <vector>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/line_data.h"
#include "plugins/import/readers/reader_base.h"

namespace veyra::import::test {

struct TestFile {
  unsigned int width = 16, height = 8;
  // Both lists are indexed by the same screen number and need equal lengths: the count comes from
  // the colours alone, and at() throws for a screen without shades.
  std::vector<unsigned int> screenColours = {0xE0E0E0, 0xC02020};  // index 0 the background
  std::vector<unsigned short> shades = {256, 256};
  bool combine = true;
};

class CTestReader : public CImportFilterBase {
 public:
  CTestReader(CImportFilter& owner, const QString& path, TestFile file = {})
      : CImportFilterBase(owner, path), spec_(std::move(file)) {}

  QString path() const { return path_; }
  bool fileOpen() const { return file_.IsOpen(); }
  QString customer() const { return customerName_; }
  QString calibration() const { return calibrationName_; }
  bool calibrationSet() const { return calibrationSet_; }

 protected:
  void OnReadImportHeader() override {
    width_ = spec_.width;
    height_ = spec_.height;
    // The resolution is the same for every test file; only the size comes from the spec.
    resX_ = resY_ = 2.0;
  }
  bool SupportsCombine() override { return spec_.combine; }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short) override {
    VEYRA_CHECK(colour->SetRGBColor(spec_.screenColours.at(screen)), colour);
  }
  unsigned short GetNrOfFileScreens() override { return static_cast<unsigned short>(spec_.screenColours.size()); }
  unsigned short GetFileScreenShades(unsigned short screen) override { return spec_.shades.at(screen); }

 private:
  TestFile spec_;
};

}  // namespace veyra::import::test
