// Pre-scan of the stored model properties for the memory estimate of a load.
#include "model_prescan.h"

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models {
namespace {
// A container tag starts with 14 bytes of head and an 8-byte file position, so at least 22 bytes
// must follow a package's offset.
constexpr std::uint64_t kTagHead = 14;
constexpr std::uint64_t kPropsAt = 46;  // behind the picture name and the three model counters
// Sum of the seven fields loaded per model: 2 + 2 + 2 + 8 + 2 + 1 + 1 bytes.
constexpr std::uint64_t kPropBytes = 18;
}  // namespace

std::vector<ModelMemoryItem> prescanStoredModels(CBinFileArchiver* a, const PackageTable& t, short headerVersion,
                                                 const std::function<_EHalftoneMode(int, int)>& halftone) {
  std::vector<ModelMemoryItem> items;
  const std::uint64_t length = a->GetLength();
  for (int i = 0; i < t.count; ++i) {
    const PackageEntry& e = t.entries[i];
    // The offset is compared first because the unsigned difference would wrap to a huge number for
    // an offset beyond the length.
    if (e.offset > length || length - e.offset < kTagHead + 8)
      VEYRA_THROW_TEXT(err::DamagedPackageTable, QStringLiteral("package %1 lies beyond the file").arg(i));
    a->Seek(static_cast<std::int64_t>(e.offset + kTagHead), 0);
    unsigned long long d = 0;
    a->LoadValue(d);
    if (d > length || length - d < kPropsAt + kPropBytes * e.models)
      VEYRA_THROW_TEXT(err::DamagedPackageTable, QStringLiteral("the models of package %1 lie beyond the file").arg(i));
    // d counts from the start of the file, not from the package's offset.
    a->Seek(static_cast<std::int64_t>(d + kPropsAt), 0);
    // The records are read one after another without a new seek, so each field is loaded even for
    // a model that is then skipped, and halftone must leave the archiver's position alone.
    for (int m = 0; m < e.models; ++m) {
      unsigned short position = 0, type = 0, modelType = 0, opacity = 0;
      unsigned long long size = 0;
      unsigned char state = 0, temporary = 0;
      a->LoadValue(position);
      a->LoadValue(type);
      a->LoadValue(modelType);
      a->LoadValue(size);
      a->LoadValue(opacity);
      a->LoadValue(state);
      a->LoadValue(temporary);
      // A state byte of 1 means loaded under version 107; under 105 its bit 1 is clear and the
      // model is skipped.
      const bool loaded = packedStateByte(headerVersion) ? (state & 2) != 0 : state != 0;
      if (!loaded || temporary) continue;
      ModelMemoryItem it;
      it.package = static_cast<unsigned short>(i);
      it.type = static_cast<_EPixmapType>(type);  // an unknown type weighs nothing in the estimate
      it.size = size;
      it.halftone = halftone ? halftone(i, m) : HalftoneMode_256;
      it.width = e.width;
      it.height = e.height;
      items.push_back(it);
    }
  }
  return items;
}

}  // namespace veyra::models
