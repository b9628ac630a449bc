#pragma once
// Whether a package holds pixels of its own: one of its models is kept, not temporary, not
// virtual and not an alpha mask.
struct IImageModelContainer;

namespace veyra::pattern {
bool isPackageVirtual(IImageModelContainer* c);
}  // namespace veyra::pattern
