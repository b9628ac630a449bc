/*
 * Holds the parts of the block hand-over that need no template, and two helpers for rendering the
 * current view. Start resets the counters before the sub-threads call Enter, and waiting is cut
 * into short polls so that an abort ends it.
 */
#include "block_turns_p.h"

#include <climits>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "plugins/base/filter/error_numbers.h"
#include "plugins/base/filter/filter_shared_state.h"
#include "plugins/base/plugin_services.h"

namespace veyra::colorinfo {
namespace {
constexpr DWORD kAbortPollMs = 50;
}

unsigned int ViewTileWidth() {
  ComPtr<IMemorySettings> memory;
  int w = -1, h = -1;
  if (const ComPtr<IGeneralSettings> settings = plugin::settingsStore())
    if (SUCCEEDED(settings.As(memory.ReleaseAndGetAddressOf())) && memory) memory->GetViewTileSize(&w, &h);
  // Stays -1, and so falls back, when no settings are found.
  return w > 0 ? static_cast<unsigned int>(w) : 3840u;
}

ComPtr<IBlockRenderer> ViewRenderer(IPattern* design) {
  ComPtr<IBlockRenderer> renderer;
  VEYRA_CHECK(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer.ReleaseAndGetAddressOf()), nullptr);
  if (!renderer) VEYRA_THROW(CVeyraException::NullPointer);
  // Frees the model array on each way out, also when an exception leaves the function.
  struct List {
    _ModelPosition* p = nullptr;
    ~List() { delete[] p; }
  } list;
  const unsigned short count = GetArrayForCurrentViewWithoutMask(design, &list.p);
  VEYRA_CHECK(renderer->SetPattern(design, -1, count, list.p), renderer.Get());
  return renderer;
}

void BlockTurns::Start(unsigned int W, unsigned int R) {
  W_ = static_cast<int>(std::min<unsigned int>(W, INT_MAX));
  // A block of 0 lines would never move last_ on, and Enter would loop forever.
  R_ = static_cast<int>(std::clamp<unsigned int>(R, 1, INT_MAX));
  first_.store(0);
  last_.store(-1);
  remaining_.store(0);
  done_.set();
}

void BlockTurns::Wait(Event& event, const CFilterSharedState* aborted) {
  while (!event.wait(kAbortPollMs)) ThrowIfAborted(aborted);
}

void BlockTurns::ThrowIfAborted(const CFilterSharedState* aborted) {
  if (aborted && aborted->IsAborted()) VEYRA_THROW(filter::err::AbortedByOther);
}

}  // namespace veyra::colorinfo
