#pragma once
// Objects of other components embedded in a design (IZizEmbeddedObject) and the design's
// list of them (IZizEmbeddedObjList), which stores each as a tag of its own behind the
// list's tag and re-creates it by class id when the design is loaded.
//
// An embedded object answers ITagObject and IObserverSink too and ends with the
// final-destroy protocol. Its tag body starts with its class id (16 bytes, the CLSID
// fields in the file's byte order) followed by the 64-bit absolute position of the next
// object's tag (0 for the last), also in the file's byte order.
#include <cstdint>

#include <QString>

#include "platform/unknown.h"

struct IPattern;
struct IFinalDestroy;

struct IZizEmbeddedObject : IUnknown {
  VEYRA_INTERFACE(IZizEmbeddedObject, IUnknown, "{6D2A770F-A9E7-411C-82DF-D5E5559D74E8}")
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetCLSID(CLSID* u_pClsid) = 0;
  virtual HRESULT SetPattern(IPattern* u_pIPattern) = 0;
  virtual HRESULT SetOffsetToNext(std::uint64_t u_ui64Offset) = 0;
  virtual HRESULT GetOffsetToNext(std::uint64_t* u_pui64Offset) = 0;
  virtual HRESULT ChangeFileExt(QString* u_pbstrExt, unsigned int* u_puiPriority) = 0;
  // True selects the non-thread-safe save and load of ITagObject.
  virtual HRESULT UseNonThreadSafeArchiver(char* u_pboNonThreadSafe) = 0;
};

struct IZizEmbeddedObjList : IUnknown {
  VEYRA_INTERFACE(IZizEmbeddedObjList, IUnknown, "{F4C5501A-2CE3-400D-984F-6212E1BD4E14}")
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT Destroy() = 0;
  // A new list without a design sharing this list's objects.
  virtual HRESULT Clone(IZizEmbeddedObjList** u_ppIClone) = 0;
  virtual HRESULT CopyTo(IZizEmbeddedObjList* u_pIDest) = 0;
  virtual HRESULT AppendObject(IZizEmbeddedObject* u_pIObj) = 0;
  // Empty slots included.
  virtual HRESULT GetNrOfObjects(unsigned int* u_puiCount) = 0;
  // Null for an empty slot.
  virtual HRESULT GetObject(unsigned int u_uiIdx, IZizEmbeddedObject** u_ppIObj) = 0;
  virtual HRESULT RemoveObject(unsigned int u_uiIdx) = 0;
  // Ends every object; the slots stay, empty.
  virtual HRESULT RemoveAllObjects() = 0;
  virtual HRESULT DestroyObject(unsigned int u_uiIdx) = 0;
  virtual HRESULT GetIndexOfObject(IZizEmbeddedObject* u_pIObj, unsigned int* u_puiIdx) = 0;
  virtual HRESULT InsertObject(IZizEmbeddedObject* u_pIObj, unsigned int u_uiIdx) = 0;
  // From slot u_uiStart on, the first object of the class; index 0xFFFFFFFF when none.
  virtual HRESULT FindObject(unsigned int u_uiStart, CLSID u_clsid, IZizEmbeddedObject** u_ppIObj,
                             unsigned int* u_puiIdx) = 0;
};

// The creation record of the list (IVeyraCreate::Create): the design it belongs to.
struct _ZizEmbeddedObjListCreateInfo {
  IPattern* pPattern;
};

constexpr CLSID CLSID_ZizEmbeddedObjList = GUID::parse("{73CD2227-4ADD-4AEE-9895-09ED58C64448}");
