/*
 * Manages an ordered row of embedded objects and writes them as a chain of tags behind the list's
 * own small tag. The list's body gives the object count and the file position of the first object;
 * each object then carries the position of the next. Loading follows that chain, creates each
 * object from the class id at the start of its body and lets it read its own tag. The list also
 * observes its pattern, so the objects are ended when the pattern goes. A slot may be null, and
 * the code that walks the slots has to allow for that.
 */
#include "embedded_obj_list.h"

#include "document/designdata/class_registration_p.h"
#include "document/designdata/designinfo/design_info_p.h"
#include "document/designdata/designinfo/embedded_obj_stored_p.h"
#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

namespace {

// Index reported when nothing was found.
constexpr unsigned int kNoIndex = 0xFFFFFFFF;

// Ends the object through CFinalDestroyPtr instead of merely dropping this reference. A null
// pointer is ignored, which lets callers pass empty slots.
void endObject(ComPtr<IZizEmbeddedObject> obj) {
  if (obj) CFinalDestroyPtr<IZizEmbeddedObject>(std::move(obj)).reset();
}

// An object without the tag interface cannot be saved or loaded, so this throws instead of
// returning null. A call that succeeds but yields no pointer is reported as E_NOINTERFACE.
ComPtr<ITagObject> tagOf(IZizEmbeddedObject* obj) {
  ComPtr<ITagObject> tag;
  const HRESULT hr = queryInterface(obj, &tag);
  if (FAILED(hr) || !tag) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, obj, VEYRA_SOURCE_FILE, __LINE__);
  return tag;
}

// The object itself says which pair of save and load entry points it wants; saveObjects and
// loadObject both ask here.
bool nonThreadSafe(IZizEmbeddedObject* obj) {
  char flag = 0;
  VEYRA_CHECK(obj->UseNonThreadSafeArchiver(&flag), obj);
  return flag != 0;
}

unsigned long observerIdOf(IUnknown* obj) {
  ComPtr<IObserverSink> sink;
  const HRESULT hr = queryInterface(obj, &sink);
  if (FAILED(hr) || !sink) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, obj, VEYRA_SOURCE_FILE, __LINE__);
  unsigned long id = 0;
  VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

// The three numeric parts are read as values so that the archiver can apply the file's byte order;
// the last 8 are plain bytes. Reading all 16 as one block would give a wrong id in one of the two
// orders.
CLSID loadClassId(CBinFileArchiver* a) {
  CLSID id{};
  a->LoadValue(id.Data1);
  a->LoadValue(id.Data2);
  a->LoadValue(id.Data3);
  if (a->LoadBuffer(reinterpret_cast<char*>(id.Data4.data()), 8) != 8) VEYRA_THROW(veyra::tagfile::err::EndOfFile);
  return id;
}

void logMissingClass() {
  VEYRA_LOG(veyra::LogLevel::Error,
            QStringLiteral("Error: Try to open a scene file but texture mapping plugin not registered !"));
}

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CZizEmbeddedObjList, "{73CD2227-4ADD-4AEE-9895-09ED58C64448}",
                                 "Dravint.ZizEmbeddedObjList.1", "Dravint.ZizEmbeddedObjList")

CZizEmbeddedObjList::CZizEmbeddedObjList() : ComObject(kMainID, static_cast<short>(0), static_cast<short>(100)) {
  GetObserver();
  holdSelf();
}

CZizEmbeddedObjList::~CZizEmbeddedObjList() { endAllObjects(); }

HRESULT CZizEmbeddedObjList::Create(unsigned char* info, unsigned int) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(info);
  // Copied out of the caller's byte buffer, which need not be aligned for the structure.
  _ZizEmbeddedObjListCreateInfo ci{};
  std::memcpy(&ci, info, sizeof ci);
  VEYRA_REQUIRE_IN(ci.pPattern);
  // Registered before the pattern is stored: if this throws, pattern_ does not yet name a pattern
  // that the list is not observing.
  AddObserverTo(ci.pPattern, 0);
  pattern_ = ComPtr<IPattern>(ci.pPattern);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::GetFinalDestroy(IFinalDestroy** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = this;
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Throws for a bad index, so it has to be called inside the COM try block that turns the exception
// into a result code.
void CZizEmbeddedObjList::checkSlot(unsigned int idx) const {
  if (idx >= slots_.size()) VEYRA_THROW(err::IndexOutOfRange);
}

// Moving out of a slot leaves it null, so a second pass, such as the destructor after Destroy,
// does not end an object twice.
void CZizEmbeddedObjList::endAllObjects() {
  for (Slot& s : slots_) endObject(std::move(s));
}

// The slots stay, empty: a following append adds behind them.
void CZizEmbeddedObjList::clearSlots() {
  // The pattern's observers hear of it first, while the objects still exist. Without a pattern, or
  // with one that cannot be observed, the objects are ended without notice.
  ComPtr<IObserving> observing;
  if (pattern_ && SUCCEEDED(queryInterface(pattern_.Get(), &observing)) && observing)
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_DestroySceneObject, nullptr, 0), observing.Get());
  endAllObjects();
}

// The slots are cleared first because that step needs the pattern to send its notice. The pattern
// is let go last, after this list's own observers were told.
HRESULT CZizEmbeddedObjList::Destroy() {
  VEYRA_COM_TRY
  clearSlots();
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
  if (pattern_) {
    RemoveObserverFrom(pattern_.Get(), 1);
    pattern_ = nullptr;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  InformedActionGuard guard(*this);
  // Calls that the guard does not admit and events other than the destruction of an observed
  // object are ignored.
  if (!guard.entered() || event != ObserverEvent_Destroy) return S_OK;
  VEYRA_COM_TRY
  if (!pattern_ || !IsSameObserver(source, pattern_.Get())) return S_OK;
  clearSlots();
  RemoveObserverFrom(pattern_.Get(), 1);
  pattern_ = nullptr;
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Empty slots are not passed on: appending expects an object.
HRESULT CZizEmbeddedObjList::Clone(IZizEmbeddedObjList** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  HRESULT hr = S_OK;
  // The clone gets the same object pointers through AppendObject; the objects themselves are not
  // duplicated.
  ComPtr<IZizEmbeddedObjList> clone = createInstance<IZizEmbeddedObjList>(CLSID_ZizEmbeddedObjList, &hr);
  VEYRA_CHECK(hr, nullptr);
  for (const Slot& s : slots_)
    if (s) VEYRA_CHECK(clone->AppendObject(s.Get()), clone.Get());
  *out = clone.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::CopyTo(IZizEmbeddedObjList* dest) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(dest);
  // On a list like this one, emptied slots remain: with 3 slots before, the first copied object
  // lands at index 3.
  VEYRA_CHECK(dest->RemoveAllObjects(), dest);
  for (const Slot& s : slots_)
    if (s) VEYRA_CHECK(dest->AppendObject(s.Get()), dest);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::AppendObject(IZizEmbeddedObject* obj) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(obj);
  // The object learns its pattern before it enters the list; if it refuses, the list is unchanged.
  VEYRA_CHECK(obj->SetPattern(pattern_.Get()), obj);
  slots_.emplace_back(obj);
  markModified(pattern_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::GetNrOfObjects(unsigned int* count) {
  if (!count) return E_POINTER;
  *count = static_cast<unsigned int>(slots_.size());
  return S_OK;
}

HRESULT CZizEmbeddedObjList::GetObject(unsigned int idx, IZizEmbeddedObject** out) {
  if (!out) return E_POINTER;
  VEYRA_COM_TRY
  *out = nullptr;
  checkSlot(idx);
  *out = Slot(slots_[idx]).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Only the list's reference is dropped; the object is not ended, unlike in DestroyObject. An index
// past the end removes nothing and still returns S_OK. Later objects move down by one.
HRESULT CZizEmbeddedObjList::RemoveObject(unsigned int idx) {
  VEYRA_COM_TRY
  markModified(pattern_.Get());
  if (idx < slots_.size()) slots_.erase(slots_.begin() + idx);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::RemoveAllObjects() {
  VEYRA_COM_TRY
  clearSlots();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::DestroyObject(unsigned int idx) {
  VEYRA_COM_TRY
  checkSlot(idx);
  // Taken out of the list before it is ended, so that code running during its end no longer finds
  // it here.
  Slot obj = std::move(slots_[idx]);
  slots_.erase(slots_.begin() + idx);
  markModified(pattern_.Get());
  endObject(std::move(obj));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::GetIndexOfObject(IZizEmbeddedObject* obj, unsigned int* idx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(idx);
  *idx = kNoIndex;
  VEYRA_REQUIRE_IN(obj);
  // Objects are matched by observer id, not by pointer, so the one passed in must be observable.
  const unsigned long wanted = observerIdOf(obj);
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i] && observerIdOf(slots_[i].Get()) == wanted) {
      *idx = static_cast<unsigned int>(i);
      return S_OK;
    }
  VEYRA_THROW(err::UnknownName);
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::InsertObject(IZizEmbeddedObject* obj, unsigned int idx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(obj);
  // An index equal to the size is allowed and appends: with 3 slots, 3 is valid and 4 is refused.
  if (idx > slots_.size()) VEYRA_THROW(err::IndexOutOfRange);
  VEYRA_CHECK(obj->SetPattern(pattern_.Get()), obj);
  slots_.insert(slots_.begin() + idx, Slot(obj));
  markModified(pattern_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The search includes start, so to find the next match pass the last index plus one. A miss also
// returns S_OK; callers recognise it by the index 0xFFFFFFFF.
HRESULT CZizEmbeddedObjList::FindObject(unsigned int start, CLSID clsid, IZizEmbeddedObject** out, unsigned int* idx) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(idx);
  *idx = kNoIndex;
  VEYRA_REQUIRE_OUT(out);
  for (std::size_t i = start; i < slots_.size(); ++i) {
    if (!slots_[i]) continue;
    CLSID id{};
    VEYRA_CHECK(slots_[i]->GetCLSID(&id), slots_[i].Get());
    if (std::memcmp(&id, &clsid, sizeof id) != 0) continue;
    *out = Slot(slots_[i]).Detach();
    *idx = static_cast<unsigned int>(i);
    return S_OK;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- the tag

void CZizEmbeddedObjList::UpdateMainID(short use64BitLength) {
  CTagFileObject::UpdateMainID(use64BitLength);
  for (const Slot& s : slots_)
    if (s) VEYRA_CHECK(tagOf(s.Get())->UpdateMainID_COM(use64BitLength), s.Get());
}

// Must skip the same slots as saveObjects, or the stored count would differ from the number of
// tags in the chain.
std::uint32_t CZizEmbeddedObjList::storedCount() const {
  std::uint32_t n = 0;
  for (const Slot& s : slots_) n += s ? 1 : 0;
  return n;
}

std::uint64_t CZizEmbeddedObjList::GetSavedBytes() {
  SetLength(kBodyBytes);
  return kBodyBytes;
}

// Covers the body and the objects but not the list's own head. Two objects of 100 and 60 deep
// bytes with 14-byte heads give 12 + 114 + 74 = 200.
std::uint64_t CZizEmbeddedObjList::deepBytes(_EVersionToSave v) const {
  std::uint64_t n = kBodyBytes;
  for (const Slot& s : slots_) {
    if (!s) continue;
    std::uint64_t deep = 0;
    const ComPtr<ITagObject> tag = tagOf(s.Get());
    VEYRA_CHECK(tag->GetDeepSavedBytes_COM(&deep, v), tag.Get());
    n += headBytes(v) + deep;
  }
  return n;
}

void CZizEmbeddedObjList::SaveAsTagObj(CBinFileArchiver* a) {
  // Called with the archiver at the start of the body, so the first object begins right behind its
  // 12 bytes: a body at 514 puts it at 526.
  firstObjectAt_ = a->GetPosition() + kBodyBytes;
  a->SaveValue(storedCount());
  a->SaveValue(static_cast<unsigned long long>(firstObjectAt_));  // 8-byte field
}

void CZizEmbeddedObjList::saveObjects(CBinFileArchiver* a, _EVersionToSave v) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    IZizEmbeddedObject* obj = slots_[i].Get();
    if (!obj) continue;
    const ComPtr<ITagObject> tag = tagOf(obj);
    std::uint64_t deep = 0;
    VEYRA_CHECK(tag->GetDeepSavedBytes_COM(&deep, v), tag.Get());
    const std::uint64_t at = a->GetPosition();
    // The offset is an absolute file position and must be set before the save, because it is part
    // of what the object writes. An object at 526 with a 14-byte head and 100 deep bytes points to
    // 640; the last slot stores 0.
    VEYRA_CHECK(obj->SetOffsetToNext(i + 1 == slots_.size() ? 0 : headBytes(v) + at + deep), obj);
    VEYRA_CHECK(nonThreadSafe(obj) ? tag->SaveTagObj_COM_NonThreadSafe(a, v) : tag->SaveTagObj_COM(a, v), tag.Get());
  }
}

HRESULT CZizEmbeddedObjList::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  if (v == VersionToSave_3_00) {
    // When the 3.00 head reports false, neither the body nor the objects are written, and the call
    // still succeeds.
    if (!SaveTag_3_00(a)) return S_OK;
    SaveAsTagObj_3_00(a);
  } else {
    SaveTagObj(a, v);
  }
  // Must follow directly, as the body just written already names this position as the first
  // object's.
  saveObjects(a, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizEmbeddedObjList::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  a->Seek(static_cast<std::int64_t>(position), 0, true);
  // The inner call reports by result code, which is turned back into an exception here so that a
  // failure is not lost.
  VEYRA_CHECK(SaveTagObj_COM(a, v), static_cast<IZizEmbeddedObjList*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reads the object whose tag starts at `at` into slot j; false when the chain cannot go on.
bool CZizEmbeddedObjList::loadObject(CBinFileArchiver* a, std::uint32_t j, std::uint64_t at) {
  const unsigned head = GetTagLength();
  const std::uint64_t length = a->GetLength();
  // The first test keeps length - at from wrapping below zero in the second.
  if (at > length || head + kEmbeddedFrameBytes > length - at) return false;
  // The class id opens the body, so it is read ahead by skipping the head. The position is then
  // set back because the object reads its own tag from the head on.
  a->Seek(static_cast<std::int64_t>(at + head), 0, false);
  const CLSID clsid = loadClassId(a);
  a->Seek(static_cast<std::int64_t>(at), 0, false);
  HRESULT hr = S_OK;
  Slot obj = createInstance<IZizEmbeddedObject>(clsid, &hr);
  if (hr == REGDB_E_CLASSNOTREG || hr == CLASS_E_CLASSNOTAVAILABLE) {
    // Kept as it was stored, so that saving the design does not drop it.
    logMissingClass();
    obj = makeStoredEmbeddedObj(clsid);
  } else if (FAILED(hr) || !obj) {
    MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  // Put into its slot before it loads, so that the list already owns the object if the load
  // throws.
  slots_[j] = obj;
  VEYRA_CHECK(obj->SetPattern(pattern_.Get()), obj.Get());
  const ComPtr<ITagObject> tag = tagOf(obj.Get());
  VEYRA_CHECK(nonThreadSafe(obj.Get()) ? tag->LoadTagObj_COM_NonThreadSafe(a) : tag->LoadTagObj_COM(a), tag.Get());
  return true;
}

void CZizEmbeddedObjList::LoadAsTagObj(CBinFileArchiver* a) {
  std::uint32_t n = 0;
  unsigned long long first = 0;  // 8-byte field
  a->LoadValue(n);
  a->LoadValue(first);
  SetVersion(100);
  // Ends the objects held so far, but leaves their empty slots; those go with slots_.clear()
  // below.
  clearSlots();
  // Every stored object needs at least its head, class id and chain offset in the file.
  const std::uint64_t length = a->GetLength();
  const std::uint64_t smallest = GetTagLength() + kEmbeddedFrameBytes;
  // Checked before the vector is sized, and by division so that a huge count cannot overflow. With
  // 600 bytes behind first and a smallest size of 30, 20 objects pass and 21 throw.
  if (n > 0 && (first > length || n > (length - first) / smallest)) VEYRA_THROW(err::CountBeyondRecord);
  slots_.clear();
  slots_.resize(n);
  // The chain takes the archiver elsewhere in the file; the caller has to find it right behind the
  // list's body again.
  const std::uint64_t resume = a->GetPosition();
  std::uint64_t at = first;
  std::uint32_t loaded = 0;
  for (std::uint32_t j = 0; j < n; ++j) {
    if (!loadObject(a, j, at)) {
      logMissingClass();
      break;
    }
    ++loaded;
    std::uint64_t next = 0;
    VEYRA_CHECK(slots_[j]->GetOffsetToNext(&next), slots_[j].Get());
    // A chain that ends early or points backwards cannot be followed further.
    if (j + 1 < n && (next == 0 || next <= at)) {
      logMissingClass();
      break;
    }
    at = next;
  }
  if (loaded != n)
    VEYRA_LOG(veyra::LogLevel::Error,
              QStringLiteral("Error: stored number of ZizEmbedded objects differ from real number of ZizEmbedded "
                             "objects in file !"));
  a->Seek(static_cast<std::int64_t>(resume), 0, false);
}

}  // namespace veyra::designdata
