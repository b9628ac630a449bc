// The lines a thread keeps borrowed between its block reads.
#include <array>
#include <cstdint>
#include <memory>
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

// The held lines of one model (and package kind) by column, in pages of columns made as
// they are first used: found by indexing (a hash table's look-ups took a third of what the
// borrowing they replaced had taken).
class ModelLines {
 public:
  static constexpr int kPage = 256;
  ModelLines(IImageModel* m, bool s) : model(m), secondary(s), reference_(m) {}

  ILineData*& at(int x) {
    const auto page = static_cast<std::size_t>(x / kPage);
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<std::array<ILineData*, kPage>>(), pages_[page]->fill(nullptr);
    return (*pages_[page])[static_cast<std::size_t>(x % kPage)];
  }
  ILineData* find(int x) const {
    const auto page = static_cast<std::size_t>(x / kPage);
    return page < pages_.size() && pages_[page] ? (*pages_[page])[static_cast<std::size_t>(x % kPage)] : nullptr;
  }
  void giveBackAll() noexcept {
    for (std::size_t p = 0; p < pages_.size(); ++p) {
      if (!pages_[p]) continue;
      for (int k = 0; k < kPage; ++k) {
        ILineData* line = (*pages_[p])[static_cast<std::size_t>(k)];
        if (!line) continue;
        const int x = static_cast<int>(p) * kPage + k;
        line->Release();
        if (secondary)
          model->DiscardLinesFromSecondaryPackages(x, 1);
        else
          model->DiscardLines(x, 1);
      }
    }
    pages_.clear();
  }

  IImageModel* const model;
  const bool secondary;

 private:
  ComPtr<IImageModel> reference_;  // the model stays until its lines are given back
  std::vector<std::unique_ptr<std::array<ILineData*, kPage>>> pages_;
};

struct LineHold {
  int depth = 0;
  std::uint64_t bytes = 0;
  std::vector<std::unique_ptr<ModelLines>> models;
  ModelLines* last = nullptr;  // the model of the last look-up: a tile reads screen by screen

  ModelLines& of(IImageModel* m, bool secondary) {
    if (last && last->model == m && last->secondary == secondary) return *last;
    for (const auto& held : models)
      if (held->model == m && held->secondary == secondary) return *(last = held.get());
    models.push_back(std::make_unique<ModelLines>(m, secondary));
    return *(last = models.back().get());
  }
  void giveBackAll() noexcept {
    for (const auto& held : models) held->giveBackAll();
    models.clear();
    last = nullptr;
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
  if (h.depth == 0 || x < 0) return nullptr;
  ModelLines& lines = h.of(model, secondary);
  if (ILineData* kept = lines.find(x)) return kept;
  if (h.bytes >= kHoldBudget) return nullptr;
  ILineData*& slot = lines.at(x);  // made before the borrowing: nothing can fail after it
  ILineData* line = nullptr;
  const HRESULT hr = secondary ? model->ReadLinesFromSecondaryPackages(x, 1, &line) : model->ReadLines(x, 1, &line);
  if (FAILED(hr) || !line) ::MakeException(FAILED(hr) ? hr : E_POINTER, model, VEYRA_SOURCE_FILE, __LINE__);
  slot = line;
  h.bytes += bytesOf(line);
  return line;
}

}  // namespace veyra::repeater
