/*
 * Looks up a module string by id in the current language; language 0 is used if the settings
 * throw, and a missing text gives an empty string.
 */
#include "transformer_texts.h"

#include "framework/plugin/module_resources.h"
#include "framework/plugin/plugin_services.h"

namespace veyra::shapewright {

QString TransformerText(int id) {
  constexpr int kModuleNr = 4709;
  unsigned short language = 0, sub = 0;
  try {
    plugin::settingsStore()->GetLanguage(&language, &sub);
  } catch (const CVeyraException&) {
    // The English texts serve.
  }
  return plugin::loadModuleString(kModuleNr, id, language).value_or(QString());
}

}  // namespace veyra::shapewright
