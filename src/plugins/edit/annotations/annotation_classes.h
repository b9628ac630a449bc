#pragma once
// The two annotation classes of the module, the note and the line, with their constants.
#include "plugins/edit/vectorbase/vector_class.h"

namespace veyra::annotations {

inline constexpr CLSID CLSID_VeyraAnnNote = GUID::parse("{86A8DE13-1531-4B18-8873-1E7B8AAD5FBF}");
inline constexpr CLSID CLSID_VeyraAnnLine = GUID::parse("{B2AD15DD-0D76-45D1-80F1-36BA0183463A}");

const vector::VectorClassInfo& noteClass();
const vector::VectorClassInfo& lineClass();

}  // namespace veyra::annotations
