/*
 * Declares an ordered container of embedded objects that takes part in the design as COM object,
 * observer and tag at once. Objects enter by append, insert or load and are given the list's
 * pattern on the way in. They leave either by a plain removal, which only drops the reference, or
 * by a destroying call, which ends them. The deep sizes add up the list's body and all objects
 * behind it, and the saves write in that same order.
 */
#pragma once
// The embedded objects of one design in order, their tags behind the list's own tag, and
// their re-creation by class id when the design is loaded.
#include <vector>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::designdata {

class CZizEmbeddedObjList : public ComObject<CZizEmbeddedObjList, IZizEmbeddedObjList, IVeyraCreate, CQVErrorImpl,
                                             CObserverImpl<CZizEmbeddedObjList>, CTagObjectFrame<CZizEmbeddedObjList>> {
 public:
  static constexpr short kMainID = 24384;
  // A 4-byte count and the 8-byte file position of the first object: 4 + 8 = 12. The objects
  // themselves are counted only in the deep sizes.
  static constexpr std::uint64_t kBodyBytes = 12;

  CZizEmbeddedObjList();
  ~CZizEmbeddedObjList() override;

  HRESULT Create(unsigned char* info, unsigned int bytes) override;

  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** out) override;
  HRESULT Destroy() override;
  HRESULT Clone(IZizEmbeddedObjList** out) override;
  HRESULT CopyTo(IZizEmbeddedObjList* dest) override;
  HRESULT AppendObject(IZizEmbeddedObject* obj) override;
  HRESULT GetNrOfObjects(unsigned int* count) override;
  HRESULT GetObject(unsigned int idx, IZizEmbeddedObject** out) override;
  HRESULT RemoveObject(unsigned int idx) override;
  HRESULT RemoveAllObjects() override;
  HRESULT DestroyObject(unsigned int idx) override;
  HRESULT GetIndexOfObject(IZizEmbeddedObject* obj, unsigned int* idx) override;
  HRESULT InsertObject(IZizEmbeddedObject* obj, unsigned int idx) override;
  HRESULT FindObject(unsigned int start, CLSID clsid, IZizEmbeddedObject** out, unsigned int* idx) override;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // The objects' tags follow the list's own tag: the saves write them right behind it.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  // No difference is needed for the list itself, because saveObjects asks each object which entry
  // point to use.
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;

  void UpdateMainID(short use64BitLength) override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  // The body is the same in both versions; only the heads differ in length.
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { SaveAsTagObj(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return kBodyBytes; }
  std::uint64_t GetDeepSavedBytes() override { return deepBytes(VersionToSave_Current); }
  std::uint64_t GetDeepSavedBytes_3_00() override { return deepBytes(VersionToSave_3_00); }

 private:
  using Slot = ComPtr<IZizEmbeddedObject>;

  void checkSlot(unsigned int idx) const;
  void clearSlots();
  void endAllObjects();
  std::uint32_t storedCount() const;
  std::uint64_t deepBytes(_EVersionToSave v) const;
  // The 3.00 head is a fixed 14 bytes; otherwise the length follows the list's current main id.
  unsigned headBytes(_EVersionToSave v) const { return v == VersionToSave_3_00 ? 14u : GetTagLength(); }
  void saveObjects(CBinFileArchiver* a, _EVersionToSave v);
  // The caller must have sized slots_ beyond j. A false result leaves slot j empty, while failures
  // after the bounds test throw.
  bool loadObject(CBinFileArchiver* a, std::uint32_t j, std::uint64_t at);

  // May contain null entries after RemoveAllObjects or an incomplete load, so test a slot before
  // using it.
  std::vector<Slot> slots_;
  std::uint64_t firstObjectAt_ = 0;
  // Kept in step with the observer registration: Create sets up both, and Destroy or the pattern's
  // own end undoes both. It is null before and after, and changes then mark nothing as modified.
  ComPtr<IPattern> pattern_;
};

}  // namespace veyra::designdata
