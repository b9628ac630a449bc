/*
 * Keeps a window's tile columns borrowed from one window to the next. Each call of hold first
 * gives back the columns the new window does not name and then borrows the missing ones, so a
 * column common to both is not read again. finish gives the rest back and raises on a failure; the
 * destructor does the same quietly, for a scope left by an exception.
 */
#include "held_columns_p.h"

#include <algorithm>

#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"

namespace veyra::repeater {

HeldColumns::~HeldColumns() {
  for (const Held& h : held_) giveBack(h, false);
}

void HeldColumns::giveBack(const Held& h, bool raise) {
  // The lent line carries the borrower's reference, dropped before the line goes back.
  h.line->Release();
  const HRESULT hr = model_->DiscardLines(static_cast<int>(h.column), 1);
  if (raise && FAILED(hr)) ::MakeException(hr, model_, VEYRA_SOURCE_FILE, __LINE__);
}

void HeldColumns::hold(const std::vector<std::int64_t>& columns, std::vector<ILineData*>& lines) {
  const auto wanted = [&](std::int64_t c) { return std::find(columns.begin(), columns.end(), c) != columns.end(); };
  for (auto it = held_.begin(); it != held_.end();) {
    if (wanted(it->column)) {
      ++it;
      continue;
    }
    // Taken out of the list before the give-back: if that raises, the destructor does not discard
    // this column a second time.
    const Held gone = *it;
    it = held_.erase(it);
    giveBack(gone, true);
  }
  lines.resize(columns.size());
  for (std::size_t a = 0; a < columns.size(); ++a) {
    const std::int64_t c = columns[a];
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.column == c; });
    if (it == held_.end()) {
      ILineData* line = nullptr;
      const HRESULT hr = model_->ReadLines(static_cast<int>(c), 1, &line);
      if (FAILED(hr) || !line) ::MakeException(FAILED(hr) ? hr : E_POINTER, model_, VEYRA_SOURCE_FILE, __LINE__);
      held_.push_back({c, line});
      it = held_.end() - 1;
    }
    // Columns 5, 6, 5 borrow two lines, and lines[0] and lines[2] are then the same pointer.
    lines[a] = it->line;
  }
}

void HeldColumns::finish() {
  std::vector<Held> all;
  all.swap(held_);
  // A give-back that fails still returns the lines after it, quietly.
  std::size_t next = 0;
  const ScopeExit rest([&] {
    for (std::size_t j = next; j < all.size(); ++j) giveBack(all[j], false);
  });
  while (next < all.size()) giveBack(all[next++], true);
}

}  // namespace veyra::repeater
