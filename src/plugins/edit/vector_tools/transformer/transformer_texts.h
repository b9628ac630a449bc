#pragma once
// The transformer's texts from its module resources, in the user's language.
#include <QString>

namespace veyra::vector_tools {

// Empty when the module has no such text; English without a settings store.
QString TransformerText(int id);

}  // namespace veyra::vector_tools
