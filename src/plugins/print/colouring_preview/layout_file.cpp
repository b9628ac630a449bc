/*
 * Writes a page's print objects as a counted sequence of tags and rebuilds them from such a file.
 * Reading takes each record twice: a probe first finds its ids and its end, then the object made
 * for that sub id loads the same bytes. Objects already finished stay in the caller's list if a
 * later record throws.
 */
#include "layout_file.h"

#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "print_texmap_obj.h"
#include "print_text_obj.h"
#include "print_varitint_obj.h"
#include "tagfile/header_archiver.h"
#include "tagfile/tag_file_object.h"

namespace veyra::print::colouring_preview {

namespace {

constexpr UINT kOpenRead = 0;
constexpr UINT kOpenCreate = 0x1012;

// The layout header tag: the number of object tags that follow.
class LayoutHeader : public CTagFileObject {
 public:
  LayoutHeader() : CTagFileObject(kPrintObjectMainID, kSubIDLayoutHeader, kPrintObjectVersion) {}
  void SaveAsTagObj(CBinFileArchiver* a) override { a->SaveValue(count); }
  void LoadAsTagObj(CBinFileArchiver* a) override { a->LoadValue(count); }
  std::uint64_t GetSavedBytes() override {
    // Has to equal what SaveAsTagObj writes: one int32, 4 bytes.
    SetLength(4);
    return 4;
  }
  std::int32_t count = 0;
};

// Reads a tag's header and passes over its body, whatever the body holds; keeps the main id
// as stored.
class TagProbe : public CTagFileObject {
 public:
  void SaveAsTagObj(CBinFileArchiver*) override {}
  // No body byte is read here; the caller takes the record's end from the archiver's position
  // after the load.
  void LoadAsTagObj(CBinFileArchiver*) override { storedMain = GetMainID(); }
  std::uint64_t GetSavedBytes() override { return 0; }
  short storedMain = 0;
};

ITagObject* tagFace(CPrintObject* o) { return static_cast<ITagObject*>(o); }

// Null has two meanings, an unknown sub id or a colouring without a design; the reader tells them
// apart by the sub id.
std::unique_ptr<CPrintObject> objectFor(short sub, int index, const LayoutReadContext& c) {
  switch (sub) {
    case kSubIDText: return std::make_unique<CPrintTextObj>(index);
    case kSubIDVaritint:
      if (!c.design) return nullptr;
      return std::make_unique<CPrintVaritintObj>(index, c.design, c.owner);
    case kSubIDTexMap: return std::make_unique<CPrintTexMapObj>(index, nullptr);
    default: return nullptr;
  }
}

}  // namespace

void WriteLayoutFile(CHeaderBinFileArchiver& archiver, const QString& path, const std::vector<CPrintObject*>& objects) {
  // Returns before the archiver is touched, so a file already at the path stays as it was.
  if (objects.empty()) return;
  archiver.Close();
  archiver.Open(path, FileService_File64, kOpenCreate);
  LayoutHeader header;
  header.count = static_cast<std::int32_t>(objects.size());
  header.SaveTagObj(&archiver, VersionToSave_Current);
  for (CPrintObject* o : objects) {
    ITagObject* face = tagFace(o);
    VEYRA_CHECK(face->SaveTagObj_COM(&archiver, VersionToSave_Current), face);
  }
  archiver.Close();
}

void ReadLayoutFile(CHeaderBinFileArchiver& archiver, const QString& path, const LayoutReadContext& context,
                    std::vector<std::unique_ptr<CPrintObject>>* objects, bool* headerRead) {
  VEYRA_REQUIRE_OUT(objects);
  archiver.Close();
  archiver.Open(path, FileService_File64, kOpenRead);
  // Set up after Open so that every way out, including a throw from a record, closes the file.
  const ScopeExit close([&archiver] { archiver.Close(); });
  LayoutHeader header;
  header.LookForAndLoad(&archiver, kPrintObjectMainID, kSubIDLayoutHeader, kPrintObjectVersion);
  if (headerRead) *headerRead = true;
  // Cleared only once the header tag is read: a file that fails before this leaves the caller's
  // list intact.
  objects->clear();
  // A count of zero or less reads no records.
  for (std::int32_t i = 0; i < header.count; ++i) {
    const std::uint64_t start = archiver.GetPosition();
    TagProbe probe;
    probe.LoadTagObj(&archiver);
    const std::uint64_t end = archiver.GetPosition();
    if (probe.storedMain != kPrintObjectMainID) break;
    std::unique_ptr<CPrintObject> object = objectFor(probe.GetSubID(), int(i), context);
    if (!object) {
      if (probe.GetSubID() != kSubIDVaritint) break;
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("%1: colouring object %2 is passed over: no design is chosen.").arg(path).arg(i + 1));
      continue;
    }
    // Back to the record's start, because the object reads its own tag header again. With a record
    // from 200 to 260, the probe stops at 260 and the object loads from 200.
    archiver.Seek(static_cast<std::int64_t>(start), 0, false);
    ITagObject* face = tagFace(object.get());
    VEYRA_CHECK(face->LoadTagObj_COM(&archiver), face);
    // The next record starts at the probed end, however much of the body the object consumed.
    archiver.Seek(static_cast<std::int64_t>(end), 0, false);
    // The resolution comes from the current printer, so the millimetre edges convert to its dots.
    object->GetPageRect().SetResX(context.resX);
    object->GetPageRect().SetResY(context.resY);
    if (object->GetKind() != PrintObjectKind_Text) object->SetReRender(true);
    objects->push_back(std::move(object));
  }
}

}  // namespace veyra::print::colouring_preview
