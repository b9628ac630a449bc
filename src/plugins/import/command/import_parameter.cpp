/*
 * Moves the import options to and from the plug-in's parameter storage as a plain sequence of
 * three booleans and two strings. No name goes with a value, so SaveValues and LoadValues must
 * keep the same order and types; a change in one alone would give values to the wrong options.
 */
#include "import_parameter.h"

#include "framework/interfaces/storage.h"
#include "plugins/base/plugin_impl.h"

namespace veyra::import {
namespace {

// The booleans go through the storage's own bool fields.
void saveBool(CPlugInImpl& plugIn, bool value) {
  _CmdHandle h = plugIn.ownHandle();
  fireFirstSink(plugIn.connectionPoint<IParameterStorage>(),
                [&](IParameterStorage* s) { return s->SaveBool(&h, value ? 1 : 0); });
}

bool loadBool(CPlugInImpl& plugIn) {
  _CmdHandle h = plugIn.ownHandle();
  // Stays 0 when no storage writes to it, so the option then loads as false.
  char value = 0;
  fireFirstSink(plugIn.connectionPoint<IParameterStorage>(),
                [&](IParameterStorage* s) { return s->LoadBool(&h, &value); });
  return value != 0;
}

}  // namespace

void CImportParameter::SaveValues() {
  for (const bool b : {s_.combine, s_.rotate, s_.invert}) saveBool(plugIn(), b);
  plugIn().Fire_SaveString(plugIn().ownHandle(), s_.customer);
  plugIn().Fire_SaveString(plugIn().ownHandle(), s_.calibration);
}

void CImportParameter::LoadValues() {
  s_.combine = loadBool(plugIn());
  s_.rotate = loadBool(plugIn());
  s_.invert = loadBool(plugIn());
  s_.customer = plugIn().Fire_LoadString(plugIn().ownHandle());
  s_.calibration = plugIn().Fire_LoadString(plugIn().ownHandle());
}

}  // namespace veyra::import
