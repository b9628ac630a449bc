#pragma once
// Areas as the texture transform uses them: their shape, new float areas, and the pointers
// of their lines, fetched once per call so that threads on disjoint ranges never wait for
// the area's lock line by line.
#include <cstdint>
#include <vector>

#include "framework/interfaces/area.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra::screening::texture {

struct AreaShape {
  unsigned int width = 0;   // lines
  unsigned int height = 0;  // pixels a line
  _EPixmapType type = PixmapType_None;
  bool squareEven() const { return width == height && width >= 2 && width % 2 == 0; }
};

// Error 6 unless the area is square with an even side.
void requireSquare(const AreaShape& s);

AreaShape shapeOf(IArea* area);
// An area of width lines of height pixels of bytesPerPixel bytes, through the area class.
ComPtr<IArea> makeArea(unsigned int width, unsigned int height, unsigned int bytesPerPixel);
// Destroys the area's storage and lets go of it.
void destroyArea(ComPtr<IArea>& area) noexcept;

template <class T>
std::vector<T*> linesOf(IArea* area, unsigned int count) {
  std::vector<T*> lines(count);
  for (unsigned int i = 0; i < count; ++i) {
    void* line = nullptr;
    VEYRA_CHECK(area->GetLine(i, &line), area);
    lines[i] = static_cast<T*>(line);
  }
  return lines;
}

// Frees an area's storage when the scope ends, also when a transform fails.
class TemporaryArea {
 public:
  TemporaryArea(unsigned int width, unsigned int height) : area_(makeArea(width, height, 4)) {}
  TemporaryArea(const TemporaryArea&) = delete;
  TemporaryArea& operator=(const TemporaryArea&) = delete;
  ~TemporaryArea() { destroyArea(area_); }
  IArea* get() const { return area_.Get(); }

 private:
  ComPtr<IArea> area_;
};

}  // namespace veyra::screening::texture
