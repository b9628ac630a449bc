// Any bytes as a line record: the check must stay inside the buffer and, repairing,
// leave a line that decodes to its uncompressed size.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"

namespace {
template <class T>
void run(ILineData* line, const std::uint8_t* data, std::size_t size, std::uint8_t flags, std::uint32_t n) {
  const std::size_t count = size / sizeof(T);
  line->InitLine(0, 0);
  line->Expand(static_cast<unsigned>(count ? count : 1), 0, 1);
  void* b = nullptr;
  line->GetLine(&b);
  std::memcpy(b, data, count * sizeof(T));
  unsigned alloc = 0;
  line->GetAllocSize(&alloc);
  line->SetUsedSize(static_cast<unsigned>(count));
  line->SetUncompressedSize(n);
  line->SetCompressed(flags & 1);
  // The buffer's true size: the alloc size may only claim less.
  if (flags & 2) line->SetAllocSize(static_cast<unsigned>(count / 2));
  unsigned mem = 0, sz = 0, rle = 0;
  std::uint64_t illegal = 0;
  static std::vector<char> table(65536, 1);
  line->Check((flags >> 2) & 1, 0, &mem, &sz, &rle, &illegal, (flags & 8) ? table.data() : nullptr);
  if (SUCCEEDED(line->Check(1, 1, &mem, &sz, &rle, &illegal, nullptr))) {
    unsigned u = 0;
    line->GetUncompressedSize(&u);
    std::vector<T> px(u);
    line->GetUncompressedPart(0, px.data(), 0, u);
    char empty = 0;
    line->IsEmptyLine(&empty);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::uint32_t n = 1u + (std::uint32_t{data[1]} | std::uint32_t{data[2]} << 8) % 4096;
  const int widths[3] = {1, 2, 4};
  const int bpp = widths[(flags >> 4) % 3];
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_LineData);
  _LineDataCreateInfo info{bpp, 1};
  if (!create || FAILED(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info))) return 0;
  ComPtr<ILineData> line = create.As<ILineData>();
  data += 3;
  size -= 3;
  if (bpp == 1) run<std::uint8_t>(line.Get(), data, size, flags, n);
  if (bpp == 2) run<std::uint16_t>(line.Get(), data, size, flags, n);
  if (bpp == 4) run<std::uint32_t>(line.Get(), data, size, flags, n);
  return 0;
}
