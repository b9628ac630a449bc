#include "global_interface_table.h"

#include <mutex>
#include <unordered_map>

#include "class_table.h"

namespace veyra {
namespace {

class CGlobalInterfaceTable : public ComObject<CGlobalInterfaceTable, IGlobalInterfaceTable> {
 public:
  HRESULT RegisterInterfaceInGlobal(IUnknown* unk, REFIID riid, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!unk) return E_INVALIDARG;
    IUnknown* held = nullptr;
    const HRESULT hr = unk->QueryInterface(riid, reinterpret_cast<void**>(&held));
    if (FAILED(hr)) return hr;
    std::lock_guard g(lock_);
    do {
      ++next_;
    } while (next_ == 0 || entries_.contains(next_));  // never 0, never one in use
    entries_.emplace(next_, held);
    *cookie = next_;
    return S_OK;
  }

  HRESULT RevokeInterfaceFromGlobal(DWORD cookie) override {
    IUnknown* held = nullptr;
    {
      std::lock_guard g(lock_);
      auto it = entries_.find(cookie);
      if (it == entries_.end()) return E_INVALIDARG;
      held = it->second;
      entries_.erase(it);
    }
    held->Release();  // outside the lock: the last release may use the table again
    return S_OK;
  }

  HRESULT GetInterfaceFromGlobal(DWORD cookie, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    ComPtr<IUnknown> held;
    {
      std::lock_guard g(lock_);
      auto it = entries_.find(cookie);
      if (it == entries_.end()) return E_INVALIDARG;
      held = it->second;
    }
    return held->QueryInterface(riid, ppv);
  }

 private:
  std::mutex lock_;
  DWORD next_ = 0;
  std::unordered_map<DWORD, IUnknown*> entries_;  // each holds one reference
};

HRESULT createTable(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  return globalInterfaceTable()->QueryInterface(riid, ppv);
}

[[maybe_unused]] const bool registered =
    ClassTable::instance().registerClass({CLSID_StdGlobalInterfaceTable, {}, {}, {}, &createTable, {}});

}  // namespace

IGlobalInterfaceTable* globalInterfaceTable() {
  // Never destroyed: objects still registered at exit may live in libraries that are
  // already gone, so their last release must not run during static destruction.
  static IGlobalInterfaceTable* table = [] {
    auto* t = new CGlobalInterfaceTable;
    t->AddRef();
    return t;
  }();
  return table;
}

}  // namespace veyra
