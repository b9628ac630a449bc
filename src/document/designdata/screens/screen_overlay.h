#pragma once
// An overlay record of older design files: densities and indices of pixel values over a
// group of screens. It is only ever read.
#include <cstdint>
#include <vector>

#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

class ScreenOverlay : public CTagFileObject {
 public:
  static constexpr short kMainID = 17184;
  ScreenOverlay() : CTagFileObject(kMainID & ~kLength64Flag, 0, 100) {}

  std::uint64_t GetSavedBytes() override;
  void SaveAsTagObj(CBinFileArchiver*) override {}
  void LoadAsTagObj(CBinFileArchiver* a) override;

  std::vector<std::uint16_t> screens, pixelValues, densities, indices;
  std::uint32_t nextOffset = 0;
};

}  // namespace veyra::designdata
