#include "transformer_texts.h"

#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"

namespace veyra::vector_tools {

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

}  // namespace veyra::vector_tools
