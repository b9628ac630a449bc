#include "import_parameter.h"

#include "framework/interfaces/storage.h"
#include "framework/plugin/plugin_impl.h"

namespace veyra::import {

void CImportParameter::SaveValues() {
  _CmdHandle h = plugIn().ownHandle();
  for (const bool b : {s_.combine, s_.rotate, s_.invert}) plugIn().Fire_SaveBool(h, b ? 1 : 0);
  plugIn().Fire_SaveString(h, s_.customer);
  plugIn().Fire_SaveString(h, s_.calibration);
}

void CImportParameter::LoadValues() {
  _CmdHandle h = plugIn().ownHandle();
  s_.combine = plugIn().Fire_LoadBool(h) != 0;
  s_.rotate = plugIn().Fire_LoadBool(h) != 0;
  s_.invert = plugIn().Fire_LoadBool(h) != 0;
  s_.customer = plugIn().Fire_LoadString(h);
  s_.calibration = plugIn().Fire_LoadString(h);
}

}  // namespace veyra::import
