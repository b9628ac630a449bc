#pragma once
// A screen's image model of a design and the pixels of its first lines, for the tests that check
// what a pixel job wrote (header only).
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "platform/com_ptr.h"

namespace veyra::test {

// The image model of the screen in the package; none when the design has no such model.
inline ComPtr<IImageModel> modelOfScreen(IPattern* design, unsigned short screen, unsigned short package = 0) {
  ComPtr<IScreenInfo> info;
  design->GetScreenInfo(info.ReleaseAndGetAddressOf());
  short position = -1;
  if (info) info->GetImageModelPosition(screen, package, &position);
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> model;
  if (container && position >= 0)
    container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position));
  return model;
}

// Pixel k of line x at x × L + k, for the first W lines of L pixels, as values of 8 or 12 bits;
// empty when a line cannot be read.
inline std::vector<int> modelPixels(IImageModel* model, unsigned int W, unsigned int L) {
  int bytes = 0;
  EXPECT_EQ(model->GetBytesPerPixel(&bytes), S_OK);
  std::vector<int> out;
  out.reserve(std::size_t{W} * L);
  for (unsigned int x = 0; x < W; ++x) {
    ComPtr<ILineData> line;
    EXPECT_EQ(model->ReadLines(static_cast<int>(x), 1, line.ReleaseAndGetAddressOf()), S_OK);
    if (!line) return {};
    line->Uncompress();
    void* data = nullptr;
    line->GetLine(&data);
    for (unsigned int k = 0; k < L; ++k)
      out.push_back(bytes == 2 ? static_cast<const unsigned short*>(data)[k]
                               : static_cast<const unsigned char*>(data)[k]);
    model->DiscardLines(static_cast<int>(x), 1);
  }
  return out;
}

}  // namespace veyra::test
