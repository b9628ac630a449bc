// The list's record in the design file: its payload in the current and the 3.00 form,
// and the load of every stored version, which reaches each object by its stored offset.
#include <QUuid>
#include <algorithm>

#include "error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "stored_form_p.h"
#include "stored_vector_obj_p.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "tagfile/tag_3_00_table.h"
#include "vector_obj_list_p.h"

namespace veyra::vectorlist {

namespace {

constexpr CLSID kNoteAnnotation = GUID::parse("{86A8DE13-1531-4B18-8873-1E7B8AAD5FBF}");
constexpr CLSID kLineAnnotation = GUID::parse("{B2AD15DD-0D76-45D1-80F1-36BA0183463A}");

ComPtr<ITagObject> tagOf(IVectorObj* obj) {
  ComPtr<ITagObject> tag;
  const HRESULT hr = queryInterface(obj, &tag);
  if (FAILED(hr) || !tag) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, obj, VEYRA_SOURCE_FILE, __LINE__);
  return tag;
}

bool hasForm300(IVectorObj* obj) {
  if (isStoredVectorObj(obj)) return false;  // its bytes are of the current form only
  CLSID clsid{};
  _EObjRenderMode mode = ObjRenderMode_Bitmap;
  VEYRA_CHECK(obj->GetCLSID(&clsid), obj);
  VEYRA_CHECK(obj->GetObjRenderMode(&mode), obj);
  if ((clsid != kNoteAnnotation && clsid != kLineAnnotation) || mode != ObjRenderMode_Annotation) return false;
  // Only what the tag file will write is counted: a record without a 3.00 identity or
  // payload writes nothing.
  const ComPtr<ITagObject> tag = tagOf(obj);
  short main = 0, sub = 0;
  VEYRA_CHECK(tag->GetMainID_COM(&main), tag.Get());
  VEYRA_CHECK(tag->GetSubID_COM(&sub), tag.Get());
  std::uint64_t bytes = 0;
  VEYRA_CHECK(tag->GetDeepSavedBytes_COM(&bytes, VersionToSave_3_00), tag.Get());
  // Asked exactly as the tag file asks when it writes the record.
  return bytes > 0 && veyra::tagfile::Lookup3_00Form(main, sub, nullptr, nullptr);
}

std::uint64_t headLengthOf(ITagObject* tag) {
  unsigned int head = 0;
  VEYRA_CHECK(tag->GetTagLength_COM(&head), tag);
  return head;
}

std::uint64_t payloadBytesOf(ITagObject* tag, _EVersionToSave version) {
  std::uint64_t bytes = 0;
  VEYRA_CHECK(tag->GetDeepSavedBytes_COM(&bytes, version), tag);
  return bytes;
}

void requirePayload(CBinFileArchiver* a, std::uint64_t end, std::uint64_t bytes) {
  const std::uint64_t pos = a->GetPosition();
  if (pos > end || bytes > end - pos) VEYRA_THROW_TEXT(veyra::tagfile::err::TagBeyondFile, a->GetFileName());
}

}  // namespace

std::uint64_t CVectorObjList::headBytes() const {
  return stored::kListHeadBytes + (hasTree() ? root_->treeSavedBytes() : 0);
}

std::uint64_t CVectorObjList::objectRecordBytes(IVectorObj* obj, _EVersionToSave version) const {
  const ComPtr<ITagObject> tag = tagOf(obj);
  const std::uint64_t head = version == VersionToSave_3_00 ? stored::k300HeadBytes : headLengthOf(tag.Get());
  return head + payloadBytesOf(tag.Get(), version);
}

std::uint64_t CVectorObjList::GetSavedBytes() {
  std::uint64_t bytes = headBytes();
  // The objects lie inside the list's record (see stored_form_p.h).
  for (const ComPtr<IVectorObj>& o : objects_)
    if (o) bytes += objectRecordBytes(o.Get(), VersionToSave_Current);
  SetLength(bytes);
  return bytes;
}

void CVectorObjList::SaveAsTagObj(CBinFileArchiver* a) {
  const auto count = static_cast<std::uint32_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const ComPtr<IVectorObj>& o) { return o != nullptr; }));
  firstObjectOffset_ = a->GetPosition() + headBytes();
  a->SaveValue(count);
  a->SaveValue(static_cast<unsigned long long>(firstObjectOffset_));  // 8-byte field
  if (hasTree()) root_->saveTree(a);
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    IVectorObj* obj = objects_[i].Get();
    if (!obj) continue;
    // An empty last slot leaves the last object's offset pointing behind it; the stored
    // count ends the load there.
    const std::uint64_t next =
        i + 1 == objects_.size() ? 0 : a->GetPosition() + objectRecordBytes(obj, VersionToSave_Current);
    VEYRA_CHECK(obj->SetOffsetToNext(next), obj);
    const ComPtr<ITagObject> tag = tagOf(obj);
    VEYRA_CHECK(tag->SaveTagObj_COM(a, VersionToSave_Current), tag.Get());
  }
}

std::uint64_t CVectorObjList::GetSavedBytes_3_00() {
  // Only the objects written are counted: the record must be as long as it says.
  std::uint64_t bytes = stored::kListHeadBytes;
  for (const ComPtr<IVectorObj>& o : objects_)
    if (o && hasForm300(o.Get())) bytes += objectRecordBytes(o.Get(), VersionToSave_3_00);
  return bytes;
}

void CVectorObjList::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  std::vector<IVectorObj*> written;
  for (const ComPtr<IVectorObj>& o : objects_)
    if (o && hasForm300(o.Get())) written.push_back(o.Get());
  a->SaveValue(static_cast<std::uint32_t>(written.size()));
  a->SaveValue(static_cast<unsigned long long>(a->GetPosition() + 8));  // objects follow the 12-byte head
  for (std::size_t i = 0; i < written.size(); ++i) {
    IVectorObj* obj = written[i];
    // The last object written ends the chain, wherever it stood in the list.
    const std::uint64_t next =
        i + 1 == written.size() ? 0 : a->GetPosition() + objectRecordBytes(obj, VersionToSave_3_00);
    VEYRA_CHECK(obj->SetOffsetToNext(next), obj);
    const ComPtr<ITagObject> tag = tagOf(obj);
    VEYRA_CHECK(tag->SaveTagObj_COM(a, VersionToSave_3_00), tag.Get());
  }
}

ComPtr<IVectorObj> CVectorObjList::createStoredObject(CBinFileArchiver* a, std::uint64_t at) {
  a->Seek(static_cast<std::int64_t>(at), 0, false);
  short main = 0;
  a->LoadValue(main);
  const std::uint64_t head = (main & CTagFileObject::kLength64Flag) ? 14 : 10;
  a->Seek(static_cast<std::int64_t>(at + head), 0, false);
  CLSID clsid{};
  a->LoadValue(clsid.Data1);
  a->LoadValue(clsid.Data2);
  a->LoadValue(clsid.Data3);
  a->LoadValueA(clsid.Data4.data(), 8);
  a->Seek(static_cast<std::int64_t>(at), 0, false);

  ComPtr<IVectorObj> obj;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVectorObj>(),
                                      reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf()));
  if (SUCCEEDED(hr) && obj) return obj;
  if (hr != REGDB_E_CLASSNOTREG && hr != E_NOINTERFACE)
    MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // A class this installation does not have: its record is kept as it is, so that a save
  // writes it back.
  ++invalidObjects_;
  VEYRA_LOG(LogLevel::Warning,
            QStringLiteral("Warning: vector object of class %1 is not available; its stored data is kept.")
                .arg(QUuid(clsid.Data1, clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1], clsid.Data4[2],
                           clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7])
                         .toString()));
  return makeStoredVectorObj(clsid, isVectorList() ? ObjRenderMode_Vector : ObjRenderMode_Annotation);
}

void CVectorObjList::loadObjects(CBinFileArchiver* a, std::uint32_t count, std::uint64_t first) {
  objects_.assign(count, nullptr);
  std::uint64_t next = first;
  for (std::uint32_t j = 0; j < count && next != 0; ++j) {
    ComPtr<IVectorObj> obj = createStoredObject(a, next);
    objects_[j] = obj;
    VEYRA_CHECK(obj->SetVectorObjDataForCloneForList(VecObjCopyMode_SavedDataAndPtrs, design_.Get(), nullptr),
                obj.Get());
    const ComPtr<ITagObject> tag = tagOf(obj.Get());
    VEYRA_CHECK(tag->LoadTagObj_COM(a), tag.Get());
    std::uint64_t following = 0;
    VEYRA_CHECK(obj->GetOffsetToNext(&following), obj.Get());
    // The chain only runs forward, behind the object just read: an offset back into the
    // file would read an object twice, or for ever.
    if (following != 0 && following < a->GetPosition()) {
      VEYRA_LOG(
          LogLevel::Error,
          QStringLiteral("Error: vector object chain of file '%1' points backwards; it ends here.").arg(designPath()));
      break;
    }
    next = following;
  }
}

void CVectorObjList::adoptVersion500Objects() {
  ensureRoot();
  if (root_->records().empty()) {
    unsigned short packages = 1;
    if (design_) VEYRA_CHECK(design_->GetNrOfPackages(&packages), design_.Get());
    root_->records().resize(std::max<unsigned short>(packages, 1));
  }
  GroupRec& first = root_->records()[0];
  for (std::uint32_t i = 0; i < objects_.size(); ++i) {
    IVectorObj* obj = objects_[i].Get();
    _EObjRenderMode mode = ObjRenderMode_Bitmap;
    VEYRA_CHECK(obj->GetObjRenderMode(&mode), obj);
    if (mode != ObjRenderMode_Vector) continue;
    VEYRA_CHECK(obj->SetPackageNr(0), obj);
    if (first.empty()) {
      first.start = first.end = i;
    } else {
      first.start = std::min(first.start, i);
      first.end = std::max(first.end, i);
    }
  }
}

void CVectorObjList::LoadAsTagObj(CBinFileArchiver* a) {
  const std::uint64_t payloadStart = a->GetPosition();
  const std::uint64_t payloadEnd = payloadStart + GetLength();
  requirePayload(a, payloadEnd, stored::kListHeadBytes);
  std::uint32_t count = 0;
  unsigned long long first = 0;  // 8-byte field
  a->LoadValue(count);
  a->LoadValue(first);

  endAllObjects();
  if (root_) root_->clearRecords(0);
  const short sub = GetSubID();
  if (sub == stored::kRawListSub) SetSubID(0);
  const short version = GetVersion();
  const bool vectorList = isVectorList();

  if (!vectorList && version == 500 && count > 0) VEYRA_THROW(err::RecordVersionTooNew);
  const bool storedTree = vectorList && sub == 0 && version >= stored::kFirstTreeVersion;
  if (storedTree) {
    ensureRoot();
    const short treeVersion = std::min<short>(version, stored::kNamedVersion);
    const std::uint64_t covered = root_->loadTree(a, {payloadEnd, treeVersion});
    coveredCount_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(covered, 0xFFFFFFFFu));
    if (covered != count) {
      VEYRA_LOG(LogLevel::Error,
                QStringLiteral("Error: Top level groups of vector info of file '%1' is damaged and can "
                               "not repaired automatically !")
                    .arg(designPath()));
      VEYRA_THROW(err::TopLevelGroupsDamaged);
    }
  }
  // Every object needs at least a record head and its frame in the file: a count the
  // file cannot hold is refused before any slot is made for it.
  const std::uint64_t fileLength = a->GetLength();
  if (count > 0 && (first >= fileLength || count > (fileLength - first) / stored::kShortestObjectRecord))
    VEYRA_THROW_TEXT(err::ObjectCountBeyondFile, designPath());

  loadObjects(a, count, first);
  const auto loaded = static_cast<std::uint32_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const ComPtr<IVectorObj>& o) { return o != nullptr; }));
  if (loaded != count) {
    VEYRA_LOG(
        LogLevel::Error,
        QStringLiteral("Error: stored number of vector objects differ from real number of vector objects in file !\n"));
    removeEmptySlots(storedTree);
  }
  if (vectorList && sub == 0 && version == 500 && !objects_.empty()) adoptVersion500Objects();
  SetVersion(vectorList ? stored::kVectorListVersion : stored::kAnnotationListVersion);
}

}  // namespace veyra::vectorlist
