#pragma once
// The transformer's texts from its module resources, in the user's language.
#include <QString>

namespace veyra::vector_tools {

// Empty when the module has no such text; English without a settings store.
QString TransformerText(int id);

// The changes the undo list names after the tool (module texts, ours).
inline constexpr int kChangeMove = 21540, kChangeScale = 21541, kChangeRotation = 21542, kChangeMirror = 21543,
                     kChangeIntoRepeat = 21544, kChangeAttributes = 21545;

}  // namespace veyra::vector_tools
