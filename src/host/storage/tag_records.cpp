/*
 * Writes tag objects and buffers as entries of an undo storage file and finds them again. Saving
 * appends one entry between beginEntry and finishEntry; loading walks the entries with forEach,
 * filters by undo or redo flag and by tag, and takes the first match. Checks with requireBody come
 * before reads of an entry's fields, so a damaged length is caught there.
 */
#include "host/storage/tag_records_p.h"

#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/tag_object.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"

namespace veyra::storage {

namespace {

// The package header's record keeps its undo/redo form only while it is stored or loaded.
constexpr short kPackageHeaderMainId = 16904;
// Main id, sub id and version, two bytes each.
constexpr std::uint64_t kTagIdBytes = 3 * 2;

// Sets the undo or redo form on a package header for the length of a scope; for other main ids it
// does nothing. The destructor resets it even when saving or loading throws.
class UndoRedoFlagScope {
 public:
  UndoRedoFlagScope(ITagObject* tag, short mainId, char undo) {
    if (mainId != kPackageHeaderMainId) return;
    if (FAILED(queryInterface(tag, &header_)) || !header_) return;
    VEYRA_CHECK(header_->SetUndoRedoFlag(undo ? doFlag_Undo : doFlag_Redo), header_.Get());
  }
  ~UndoRedoFlagScope() {
    if (header_) header_->SetUndoRedoFlag(doFlag_None);
  }
  UndoRedoFlagScope(const UndoRedoFlagScope&) = delete;
  UndoRedoFlagScope& operator=(const UndoRedoFlagScope&) = delete;

 private:
  ComPtr<IImageModelContainerHeader> header_;
};

ComPtr<ITagObject> tagObjectOf(IUnknown* object) {
  ComPtr<ITagObject> tag;
  const HRESULT hr = queryInterface(object, &tag);
  // A failed query keeps its own code; E_NOINTERFACE covers success without an object.
  if (FAILED(hr) || !tag) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, object, VEYRA_SOURCE_FILE, __LINE__);
  return tag;
}

struct TagIds {
  short main = 0, sub = 0, version = 0;
  bool operator==(const TagIds&) const = default;
};

TagIds idsOf(ITagObject* tag) {
  TagIds ids;
  VEYRA_CHECK(tag->GetMainID_COM(&ids.main), tag);
  VEYRA_CHECK(tag->GetSubID_COM(&ids.sub), tag);
  VEYRA_CHECK(tag->GetVersion_COM(&ids.version), tag);
  return ids;
}

void logUnknownRecordTag() {
  VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Unknown Undo/Redo TagID found in Storage ! "));
}

}  // namespace

void saveTagObject(UndoFile& file, char undo, IUnknown* object) {
  const ComPtr<ITagObject> tag = tagObjectOf(object);
  short mainId = 0;
  VEYRA_CHECK(tag->GetMainID_COM(&mainId), tag.Get());
  const UndoEntry e = file.beginEntry(UndoTag::TagObject, undo);
  {
    // The inner scope resets the flag before the entry is finished.
    UndoRedoFlagScope flag(tag.Get(), mainId, undo);
    VEYRA_CHECK(tag->SaveTagObj_COM_NonThreadSafe(&file.archive(), VersionToSave_Current), tag.Get());
  }
  file.finishEntry(e);
}

void loadTagObject(UndoFile& file, char undo, IUnknown* object) {
  const ComPtr<ITagObject> tag = tagObjectOf(object);
  const TagIds wanted = idsOf(tag.Get());
  CBinFileArchiver& a = file.archive();
  bool loaded = false;
  file.forEach([&](const UndoEntry& e) {
    // forEach has no early stop here, so loaded makes the remaining entries pass untouched.
    if (loaded || !e.ofKind(undo) || !e.is(UndoTag::TagObject)) return;
    file.requireBody(e, kTagIdBytes);
    TagIds stored;
    a.LoadValue(stored.main);
    a.LoadValue(stored.sub);
    a.LoadValue(stored.version);
    if (!(stored == wanted)) return;
    // The ids belong to the object's own record: step back the 6 bytes just read so that the
    // object loads from its start.
    a.Seek(-static_cast<std::int64_t>(kTagIdBytes), 1);
    UndoRedoFlagScope flag(tag.Get(), wanted.main, undo);
    VEYRA_CHECK(tag->LoadTagObj_COM_NonThreadSafe(&a), tag.Get());
    loaded = true;
  });
}

void saveUndoBuffer(UndoFile& file, char undo, unsigned int id, const char* data, unsigned int size) {
  CBinFileArchiver& a = file.archive();
  bool seen = false;
  // Searches before beginEntry, so the new entry cannot match itself. With ids 4 and 7 stored,
  // saving 7 again logs a warning, and loading 7 still returns the older buffer.
  file.forEach([&](const UndoEntry& e) {
    if (seen || !e.ofKind(undo) || !e.is(UndoTag::Buffer)) return;
    file.requireBody(e, 4);
    unsigned int storedId = 0;
    a.LoadValue(storedId);
    seen = storedId == id;
  });
  if (seen)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Buffer with same BufferID found more than one time in Storage !"));
  const UndoEntry e = file.beginEntry(UndoTag::Buffer, undo);
  a.SaveValue(id);
  a.SaveValue(size);
  saveBytes(a, data, size);
  file.finishEntry(e);
}

char* loadUndoBuffer(UndoFile& file, char undo, unsigned int id, unsigned int* size) {
  CBinFileArchiver& a = file.archive();
  TaskMemBuffer buffer;
  bool found = false;
  *size = 0;
  file.forEach([&](const UndoEntry& e) {
    if (!e.ofKind(undo)) return;
    if (!e.known()) return logUnknownRecordTag();
    if (found || !e.is(UndoTag::Buffer)) return;
    file.requireBody(e, 8);
    unsigned int storedId = 0, n = 0;
    a.LoadValue(storedId);
    a.LoadValue(n);
    if (storedId != id) return;
    // The size comes from the file, so it is checked against the entry before that much memory is
    // allocated.
    file.requireBody(e, n);
    found = true;
    if (n == 0) return;
    // Owned by buffer until release, so a throw in loadBytes frees it; the size is set only after
    // the bytes are in.
    buffer = allocTaskMem(n);
    loadBytes(a, buffer.get(), n);
    *size = n;
  });
  return buffer.release();
}

}  // namespace veyra::storage
