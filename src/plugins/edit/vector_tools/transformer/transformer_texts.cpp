/*
 * Looks up a module text by id and turns a missing one into an empty string.
 */
#include "transformer_texts.h"

#include "plugins/base/module_resources.h"

namespace veyra::vector_tools {

QString TransformerText(int id) {
  constexpr int kModuleNr = 4709;
  return plugin::loadModuleText(kModuleNr, id).value_or(QString());
}

}  // namespace veyra::vector_tools
