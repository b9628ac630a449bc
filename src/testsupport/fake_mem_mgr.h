#pragma once
#include "framework/interfaces/mem_mgr.h"
#include "platform/com_object.h"

namespace veyra::test {

// A memory manager that answers every query with the figures set here and counts the calls.
class CFakeMemMgr : public ComObject<CFakeMemMgr, IMemMgr> {
 public:
  HRESULT AddMemObject(_MemoryObject) override {
    ++added;
    return S_OK;
  }
  HRESULT QueryMemObject(unsigned long, unsigned int want, _EPriorityLevel, char, unsigned int* avail,
                         unsigned int* over) override {
    asked = want;
    *avail = grantAll ? want : available;
    *over = overloaded;
    return S_OK;
  }
  HRESULT UpdateMemObject() override {
    ++updates;
    return S_OK;
  }
  HRESULT RemoveMemObject(unsigned long) override {
    ++removed;
    return S_OK;
  }
  HRESULT ChangePriority(unsigned long, _EPriorityLevel) override { return S_OK; }
  HRESULT ReorganizeMemory() override { return S_OK; }
  HRESULT GetAvailableContinuousMemoryFromLA(unsigned long*) override { return E_NOTIMPL; }
  // The free memory in MB when set (not 0).
  HRESULT GetAvailableMemory(unsigned long* mb) override {
    if (freeMB == 0) return E_NOTIMPL;
    *mb = freeMB;
    return S_OK;
  }

  bool grantAll = false;
  unsigned int available = 0, overloaded = 0, asked = 0;
  int added = 0, removed = 0, updates = 0;
  unsigned long freeMB = 0;
};

}  // namespace veyra::test
