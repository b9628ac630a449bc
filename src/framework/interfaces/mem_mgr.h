#pragma once
// The memory manager: shares the memory of the process between the large memory
// consumers (chiefly the pixel storage of open designs). All amounts are megabytes.
#include "platform/unknown.h"

enum _EPriorityLevel : int {
  PriorityLevel_High = 10,  // never shrunk by the manager
  PriorityLevel_Medium = 20,
  PriorityLevel_Low = 30,
};

// A consumer of memory, as the memory manager sees it.
struct IMemObject : IUnknown {
  VEYRA_INTERFACE(IMemObject, IUnknown, "{F9EB5B09-FDEA-47AD-8589-73C91D696D89}")
  virtual HRESULT GetPriority(_EPriorityLevel* u_pePriorityLevel) = 0;
  virtual HRESULT SetPriority(_EPriorityLevel u_ePriorityLevel) = 0;
  virtual HRESULT GetMaxMemDemand(unsigned int* u_puiMaxMem) = 0;
  virtual HRESULT GetLowMemDemand(unsigned int* u_puiLowMem) = 0;
  virtual HRESULT GetMemoryAmount(unsigned int* u_puiMemAmount) = 0;
  virtual HRESULT ChangeToLowMemDemand() = 0;
  // 0 asks the consumer to find its own fit; the out value is written -1 first.
  virtual HRESULT UpdateMemoryDemand(unsigned int u_uiMemDemand, long long* u_pllExtraMem) = 0;

 protected:
  ~IMemObject() = default;
};

// The registration record of a consumer, passed by value.
struct _MemoryObject {
  IMemObject* pIMemoryObj = nullptr;  // the manager holds a reference while registered
  unsigned long ulUniqueID = 0;
  _EPriorityLevel ePriorityLevel = PriorityLevel_Medium;
  unsigned int uiMemoryAmount = 0;
  unsigned int uiLowMemory = 0;
};

struct IMemMgr : IUnknown {
  VEYRA_INTERFACE(IMemMgr, IUnknown, "{547A9AF3-0953-11D4-BBCB-0008C7D3BA5C}")
  // An id that is registered already changes nothing.
  virtual HRESULT AddMemObject(_MemoryObject u_structMemObj) = 0;
  // How much of u_uiMaxMem the consumer may take now; with u_boImmediatelyUnload others
  // are made to shrink first.
  virtual HRESULT QueryMemObject(unsigned long u_ulUniqueID, unsigned int u_uiMaxMem, _EPriorityLevel u_ePrioLevel,
                                 char u_boImmediatelyUnload, unsigned int* u_puiAvailMem,
                                 unsigned int* u_puiOverloadMem) = 0;
  virtual HRESULT UpdateMemObject() = 0;
  virtual HRESULT RemoveMemObject(unsigned long u_ulUniqueID) = 0;
  virtual HRESULT ChangePriority(unsigned long u_ulUniqueID, _EPriorityLevel u_ePrioLevel) = 0;
  virtual HRESULT ReorganizeMemory() = 0;
  virtual HRESULT GetAvailableContinuousMemoryFromLA(unsigned long* u_puiAvailableMemMB) = 0;
  virtual HRESULT GetAvailableMemory(unsigned long* u_puiAvailableMemMB) = 0;

 protected:
  ~IMemMgr() = default;
};

// Work the application runs when it is idle; false: done, drop it.
struct IIdleObject : IUnknown {
  VEYRA_INTERFACE(IIdleObject, IUnknown, "{8EF87F5E-10C4-4390-90A6-2B81654C557A}")
  virtual bool Execute(int u_inArg) = 0;

 protected:
  ~IIdleObject() = default;
};

constexpr CLSID CLSID_MemMgr = GUID::parse("{FE51E482-094C-11D4-BBCB-0008C7D3BA5C}");
