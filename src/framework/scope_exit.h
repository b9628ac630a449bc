#pragma once
// A clean-up that runs when its scope ends, unless dismissed: the RAII form of
// `catch (...) { undo; throw; }` (dismiss once the work is whole).
#include <utility>

namespace veyra {

template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() {
    if (armed_) f_();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  void dismiss() noexcept { armed_ = false; }

 private:
  F f_;
  bool armed_ = true;
};

}  // namespace veyra
