#pragma once
// The import command's parameters: after the destination path, combine, rotate and invert as
// booleans, then the customer and calibration names.
#include <QString>

#include "plugins/base/parameter.h"

namespace veyra::import {

struct ImportSettings {
  bool combine = false, rotate = false, invert = false;
  QString customer, calibration;
};

class CImportParameter final : public CParameter {
 public:
  CImportParameter(CPlugInImpl& plugIn, ImportSettings& settings) : CParameter(plugIn), s_(settings) {}

 private:
  void SaveValues() override;
  void LoadValues() override;
  ImportSettings& s_;
};

}  // namespace veyra::import
