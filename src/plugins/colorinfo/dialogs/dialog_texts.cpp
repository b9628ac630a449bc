/*
 * Fetches texts by number: singles and error messages through a text manager asked for anew on
 * each call, module strings from the colour-information module's resources. Without a manager, or
 * without such a module string, the lookups give an empty QString.
 */
#include "dialog_texts_p.h"

#include "framework/interfaces/text_manager.h"
#include "plugins/base/module_resources.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/service_registry.h"

namespace veyra::colorinfo::texts {

namespace {
ComPtr<ITextManager> manager() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  return t;
}
}  // namespace

QString single(int number) {
  QString text;
  if (ComPtr<ITextManager> t = manager()) t->GetString(number, &text);
  return text;
}

QString module(int number) { return plugin::loadModuleString(kColorInfoModuleNr, number, 0).value_or(QString()); }

void showError(int number) {
  if (ComPtr<ITextManager> t = manager()) t->SetErrorDialog(number);
}

}  // namespace veyra::colorinfo::texts
