// Edit protection of an apply: which pixel values each model's screen protects, the
// stroke's state model (0 not classified, 1 free, 2 protected) and the classification of
// the rows a First or Single call paints.
#include <algorithm>
#include <memory>

#include "engines/repeater/apply_p.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::repeater {

namespace {

struct TaskMemFree {
  void operator()(void* p) const { CoTaskMemFree(p); }
};
template <class T>
using TaskArray = std::unique_ptr<T[], TaskMemFree>;

constexpr unsigned char kFree = 1, kProtected = 2, kInk = 4;

// A screen's flags over every value of a model of `bytes` per pixel: a two-entry table
// (two-level screen) protects the full value by its entry 1; values past a table are free.
// Value 0 is never protected.
std::vector<unsigned char> widened(const char* flags, int size, int bytes) {
  const std::size_t range = bytes == 1 ? 256 : 4096;
  std::vector<unsigned char> t(range, 0);
  if (size == 2) {
    std::fill(t.begin(), t.end(), static_cast<unsigned char>(flags[0] != 0));
    t.back() = flags[1] != 0;
  } else {
    const std::size_t n = std::min(range, static_cast<std::size_t>(std::max(size, 0)));
    for (std::size_t v = 0; v < n; ++v) t[v] = flags[v] != 0;
  }
  t[0] = 0;
  return t;
}

struct Screens {
  ComPtr<IScreenInfoHeader> header;
  ComPtr<IScreenInfo> info;
  std::vector<char> shows;  // per screen of package 0
};

// One model's pixel size and table; a failure leaves the model without them.
void readTable(const Screens& s, IImageModelContainer* container, unsigned short package, int m, Protection& pr) {
  try {
    ComPtr<IImageModel> model;
    VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(m)), container);
    VEYRA_REQUIRE_IN(model.Get());
    int bytes = 0;
    VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());
    pr.bytes[static_cast<std::size_t>(m)] = bytes;
    pr.models[static_cast<std::size_t>(m)] = model;
    short screen = -1;
    VEYRA_CHECK(s.header->GetScreenNrFromPosition(static_cast<unsigned short>(m), package, &screen), s.header.Get());
    if (screen <= 0 || static_cast<std::size_t>(screen) >= s.shows.size() || !s.shows[std::size_t(screen)]) return;
    if (bytes != 1 && bytes != 2) return;
    int size = 0;
    char* raw = nullptr;
    VEYRA_CHECK(s.info->GetProtect(static_cast<unsigned short>(screen), 1, &size, &raw), s.info.Get());
    const TaskArray<char> flags(raw);
    if (raw && size > 0) pr.tables[static_cast<std::size_t>(m)] = widened(raw, size, bytes);
  } catch (const CVeyraException&) {
    pr.bytes[static_cast<std::size_t>(m)] = 0;
    pr.models[static_cast<std::size_t>(m)].Reset();
    pr.tables[static_cast<std::size_t>(m)].clear();
  }
}

template <class T>
std::vector<T> taskCopy(T* raw, unsigned short count) {
  const TaskArray<T> owned(raw);
  return raw ? std::vector<T>(raw, raw + count) : std::vector<T>{};
}

// The state model: a temporary 8-bit model of the package that is none of the lines the
// column holds besides it (a model lends a line once).
void takeStateModel(IImageModelContainer* container, int index, unsigned short models, ApplyWork& a) {
  Protection& pr = a.protection;
  if (index < 0 || index >= models || index == a.target.index || index == a.source.index)
    VEYRA_THROW(err::NotAvailable);
  const auto i = static_cast<std::size_t>(index);
  if (i >= pr.properties.size() || !pr.properties[i].boTemporary) VEYRA_THROW(err::NotAvailable);
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(index)), container);
  VEYRA_REQUIRE_IN(model.Get());
  int bytes = 0;
  VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());
  if (bytes != 1) VEYRA_THROW(err::NotAvailable);
  pr.states.model = model;
  pr.states.index = index;
  pr.states.bytes = 1;
}

// What one model's values say of the rows' states; a later model overwrites an earlier one.
// Written as selects: the values of a design's models do not follow a pattern a branch
// predictor learns.
struct Marks {
  const unsigned char* table;
  std::size_t tableSize;
  bool background, flagged;

  template <class P>
  void apply(const P* v, unsigned char* st, std::int64_t count) const {
    if (table) {
      const bool freeWithInk = !background || flagged;
      for (std::int64_t j = 0; j < count; ++j) {
        const bool guarded = v[j] < tableSize && table[v[j]];
        const bool free = freeWithInk && v[j] != 0;
        st[j] = guarded ? kProtected : free ? kFree : st[j];
      }
    } else if (background) {
      if (!flagged) return;
      for (std::int64_t j = 0; j < count; ++j) st[j] = v[j] ? kFree : st[j];
    } else {
      for (std::int64_t j = 0; j < count; ++j) st[j] |= v[j] ? kInk : 0;
    }
  }
};

}  // namespace

void prepareProtection(IPattern* design, IImageModelContainer* container, const ApplyCall& c, ApplyWork& a) {
  const _BufferApplyPara& p = *c.para;
  Protection& pr = a.protection;
  if (p.protectionModel == -1 || (a.target.bytes != 1 && a.target.bytes != 2)) return;
  Screens s;
  VEYRA_CHECK(design->GetScreenInfoHeader(s.header.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(s.header.Get());
  char anything = 0;
  VEYRA_CHECK(s.header->IsAnythingProtected(&anything), s.header.Get());
  if (!anything) return;
  pr.active = true;
  char overlay = 1;  // a design that leaves it unset protects across its models
  VEYRA_CHECK(design->GetOverlayProtection(&overlay), design);
  unsigned short models = 0, screens = 0;
  VEYRA_CHECK(container->GetNrOfModels(&models), container);
  VEYRA_CHECK(s.header->GetNrOfScreens(0, &screens), s.header.Get());
  VEYRA_CHECK(design->GetScreenInfo(s.info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(s.info.Get());
  s.shows.assign(screens, 0);
  for (unsigned short k = 0; k < screens; ++k) VEYRA_CHECK(s.info->GetShowProtect(k, &s.shows[k]), s.info.Get());
  pr.background = screens > 0 && s.shows[0];
  unsigned short count = 0;
  _ModelProperties* props = nullptr;
  VEYRA_CHECK(container->GetModelsProperties(&count, &props), container);
  pr.properties = taskCopy(props, count);
  char* ui = nullptr;
  count = 0;
  VEYRA_CHECK(design->GetUIStates(c.package, &count, &ui), design);
  pr.uiStates = taskCopy(ui, count);

  if (overlay)
    for (int m = 0; m < models; ++m) pr.range.push_back(m);
  else
    pr.range.push_back(a.target.index);
  if (a.mode == BufferApplyMode_TransferTone &&
      std::find(pr.range.begin(), pr.range.end(), a.source.index) == pr.range.end()) {
    pr.range.push_back(a.source.index);
    std::sort(pr.range.begin(), pr.range.end());
  }
  const int last = pr.range.empty() ? -1 : pr.range.back();
  const auto entries = static_cast<std::size_t>(std::max<int>(models, last + 1));
  pr.tables.assign(entries, {});
  pr.bytes.assign(entries, 0);
  pr.models.assign(entries, {});
  for (int m : pr.range) readTable(s, container, c.package, m, pr);
  takeStateModel(container, p.protectionModel, models, a);
}

void classify(const ApplyWork& a, std::int64_t x, std::int64_t r, std::int64_t n, const void* targetPixels,
              const void* sourcePixels, unsigned char* states) {
  const Protection& pr = a.protection;
  const std::int64_t k = std::find(states, states + n, 0) - states;
  if (k == n) return;
  std::vector<unsigned char> read;
  for (int m : pr.range) {
    const auto i = static_cast<std::size_t>(m);
    // A model the design tells nothing about protects nothing.
    if (i >= pr.properties.size() || i >= pr.uiStates.size()) continue;
    const _ModelProperties& mp = pr.properties[i];
    const int bytes = pr.bytes[i];
    if (mp.boTemporary || mp.boVirtual || mp.usPixmapType == 5 || mp.usPixmapType == 6) continue;
    if (bytes != 1 && bytes != 2) continue;
    const void* pixels = m == a.target.index ? targetPixels : m == a.source.index ? sourcePixels : nullptr;
    std::int64_t first = k;
    if (!pixels) {
      ModelColumn column(pr.models[i].Get(), a.block.background);
      ILineData* line = column.read(x);
      unsigned length = 0;
      short width = 0;
      VEYRA_CHECK(line->GetUncompressedSize(&length), line);
      VEYRA_CHECK(line->GetBytesPerPixel(&width), line);
      if (width != bytes || r + n > length) VEYRA_THROW(err::LineDoesNotFit);
      read.resize(static_cast<std::size_t>(n - k) * static_cast<std::size_t>(bytes));
      VEYRA_CHECK(line->GetUncompressedPart(static_cast<unsigned>(r + k), read.data(), 0, static_cast<unsigned>(n - k)),
                  line);
      column.finish();
      pixels = read.data();
      first = 0;
    }
    const Marks marks{pr.tableOf(m), pr.tables[i].size(), pr.background, pr.uiStates[i] != 0};
    if (bytes == 1)
      marks.apply(static_cast<const unsigned char*>(pixels) + first, states + k, n - k);
    else
      marks.apply(static_cast<const unsigned short*>(pixels) + first, states + k, n - k);
  }
  for (std::int64_t j = k; j < n; ++j)
    states[j] = states[j] == 0 ? (pr.background ? kProtected : kFree) : static_cast<unsigned char>(states[j] & 3);
}

}  // namespace veyra::repeater
