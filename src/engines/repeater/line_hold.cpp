// The lines a thread keeps borrowed between its block reads.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engines/repeater/line_hold_p.h"
#include "framework/interfaces/line_data.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra::repeater {

namespace {

// The most bytes of lines one thread keeps: a run of tiles zoomed far out covers many
// columns, and a held line stays in the model's memory.
constexpr std::uint64_t kHoldBudget = std::uint64_t{16} << 20;

struct Key {
  IImageModel* model;
  int x;
  bool secondary;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  std::size_t operator()(const Key& k) const noexcept {
    const auto m = reinterpret_cast<std::uintptr_t>(k.model);
    return static_cast<std::size_t>((m >> 4) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(k.x) << 1) ^
           static_cast<std::size_t>(k.secondary);
  }
};

struct LineHold {
  int depth = 0;
  std::uint64_t bytes = 0;
  std::unordered_map<Key, ILineData*, KeyHash> lines;
  std::vector<ComPtr<IImageModel>> models;  // one reference for each model lending here

  void keepModel(IImageModel* m) {
    for (const auto& held : models)
      if (held.Get() == m) return;
    models.emplace_back(m);
  }
  void giveBackAll() noexcept {
    for (auto& [k, line] : lines) {
      line->Release();
      if (k.secondary)
        k.model->DiscardLinesFromSecondaryPackages(k.x, 1);
      else
        k.model->DiscardLines(k.x, 1);
    }
    lines.clear();
    models.clear();
    bytes = 0;
  }
};

thread_local LineHold t_hold;

std::uint64_t bytesOf(ILineData* line) {
  unsigned int used = 0;
  short pixel = 1;
  if (FAILED(line->GetUsedSize(&used)) || FAILED(line->GetBytesPerPixel(&pixel))) return kHoldBudget;
  return std::uint64_t{used} * static_cast<std::uint64_t>(pixel > 0 ? pixel : 1);
}

}  // namespace

void beginLineHold() { ++t_hold.depth; }

void endLineHold() noexcept {
  if (t_hold.depth == 0 || --t_hold.depth > 0) return;
  t_hold.giveBackAll();
}

ILineData* heldLine(IImageModel* model, bool secondary, int x) {
  LineHold& h = t_hold;
  if (h.depth == 0) return nullptr;
  const Key key{model, x, secondary};
  if (auto it = h.lines.find(key); it != h.lines.end()) return it->second;
  if (h.bytes >= kHoldBudget) return nullptr;
  ILineData* line = nullptr;
  const HRESULT hr = secondary ? model->ReadLinesFromSecondaryPackages(x, 1, &line) : model->ReadLines(x, 1, &line);
  if (FAILED(hr) || !line) ::MakeException(FAILED(hr) ? hr : E_POINTER, model, VEYRA_SOURCE_FILE, __LINE__);
  h.keepModel(model);
  h.lines.emplace(key, line);
  h.bytes += bytesOf(line);
  return line;
}

}  // namespace veyra::repeater
