/*
 * Creates three sets of line objects up front, for 1, 2 and 4 bytes per pixel, and hands them out
 * as plain pointer arrays. The owning vectors keep each line alive while the arrays point to it.
 */
#include "host/storage/line_buffers_p.h"

#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::storage {

LineBuffers::LineBuffers(unsigned int width) : width_(width) {
  // The width is passed on as a signed 32-bit value, which sets the upper limit. A width of zero
  // would keep the strip loops of the block store from advancing.
  if (width_ == 0 || width_ > 0x7FFFFFFFu) VEYRA_THROW(CVeyraException::OutOfMemory);
  for (int bytes : {1, 2, 4}) {
    ComPtr<IVeyraCreate> set = createInstance<IVeyraCreate>(CLSID_LineData);
    if (!set) VEYRA_THROW(CVeyraException::OutOfMemory);
    _LineDataCreateInfo info{bytes, static_cast<std::int32_t>(width_)};
    VEYRA_CHECK(set->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), set.Get());
    ComPtr<IQueryLine> query;
    VEYRA_CHECK(set.As(&query), set.Get());
    const auto s = static_cast<std::size_t>(slot(bytes));
    owned_[s].reserve(width_);
    lines_[s].reserve(width_);
    for (unsigned int i = 0; i < width_; ++i) {
      ComPtr<ILineData> line;
      VEYRA_CHECK(query->QueryLine(&line, static_cast<int>(i)), query.Get());
      // The plain pointer is taken first, because the move below empties `line`.
      lines_[s].push_back(line.Get());
      owned_[s].push_back(std::move(line));
    }
  }
}

int LineBuffers::slot(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
  }
}

ILineData** LineBuffers::lines(int bytesPerPixel) {
  const int s = slot(bytesPerPixel);
  return s < 0 ? nullptr : lines_[static_cast<std::size_t>(s)].data();
}

}  // namespace veyra::storage
