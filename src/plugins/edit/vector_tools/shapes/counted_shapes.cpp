// The regular polygon and the star: their counts, kept with the object, in the edit settings
// and in the object handler.
#include "counted_shapes.h"

#include "count_dlg.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector_tools {

namespace {
// Keeps the counts of two shapes and carries them between five places: the page, the object
// handler, the edit settings, the tagged record and the handler data stream. Each tool holds its
// counts as plain members, and the setters, the settings and the stream code reach them under the
// tool's lock. Clamping happens in prepareHandler on the way to the handler, so the members, the
// settings and the files carry the value as it was given. The save and load methods of a pair must
// agree on the order and size of the counts.
constexpr int kNPolygonTemplate = 216, kNPolygonHelp = 1490;
constexpr int kStarTemplate = 217, kStarHelp = 1494;

// The counts after the common record; a record without them keeps the defaults.
void loadCounts(CBinFileArchiver* a, std::uint64_t recordEnd, std::initializer_list<unsigned int*> counts) {
  const std::uint64_t at = a->GetPosition();
  // The common record has been read up to here, so an end at this position means that no counts
  // follow.
  if (recordEnd == at) return;
  // The size is checked before the first count is read: a star needs 8 bytes, so a record with
  // only 4 left throws and neither member changes. Bytes beyond the counts are accepted and left
  // unread.
  if (recordEnd < at + 4 * counts.size()) VEYRA_THROW(vector::err::SectionMissing);
  for (unsigned int* c : counts) a->LoadValue(*c);
}
}  // namespace

HRESULT CCountedShape::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  readyAndKeep(m, points, count);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

CVectorNPolygon::CVectorNPolygon() : CCountedShape(kNPolygon, ObjHdlMode_NPolygon) {}

// The row keeps a reference to kCornerRange, which lives as long as the program, and callbacks
// that capture this tool, so the tool must outlive the page.
dialogs::CEditPlugInDlg* CVectorNPolygon::makePage(double, double) {
  return new CCountDlg(kNPolygonTemplate, kNPolygonHelp,
                       {{203, QObject::tr("Corners"), kCornerRange, [this] { return corners(); },
                         [this](unsigned int n) { SetCorners(n); }}});
}

unsigned int CVectorNPolygon::corners() {
  std::lock_guard g(lock());
  return corners_;
}

void CVectorNPolygon::SetCorners(unsigned int n) {
  {
    // The inner block gives the lock back before prepareHandler, which takes it again through
    // corners(), and before the call out to the handler.
    std::lock_guard g(lock());
    corners_ = n;
  }
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
}

void CVectorNPolygon::prepareHandler(IObjectHandler* handler) {
  // A stored 2 reaches the handler as 3 and a stored 40 as 30, while corners_ keeps its value.
  VEYRA_CHECK(handler->SetPolygonCorners(kCornerRange.clamp(corners())), handler);
}

void CVectorNPolygon::LoadToolSettings() {
  unsigned int n = 0;
  // The settings fill a local first, so without settings, or when the call fails, the current
  // count stays.
  if (const ComPtr<IEditSettings> s = editSettings(); s && SUCCEEDED(s->GetNPolygonCorners(&n))) {
    std::lock_guard g(lock());
    corners_ = n;
  }
}

void CVectorNPolygon::SaveToolSettings() {
  if (const ComPtr<IEditSettings> s = editSettings()) s->SetNPolygonCorners(corners());
}

// One unsigned int is written, the 4 bytes that ClassFieldBytes announces; the two must change
// together.
void CVectorNPolygon::SaveClassFields(CBinFileArchiver* a) { a->SaveValue(corners_); }

void CVectorNPolygon::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  loadCounts(a, recordEnd, {&corners_});
  // The loaded object takes the class's current tag version, and its path is marked invalid
  // because it may not match the count just read.
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorNPolygon::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  // The base class's data comes first in the stream and the count after it;
  // GetVecObjHandlerDataFromStream reads in the same order.
  const HRESULT hr = CCountedShape::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  const unsigned int n = corners();
  return stream->Write(&n, sizeof n);
}

HRESULT CVectorNPolygon::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CCountedShape::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  unsigned int n = 0;
  // The count is read into a local outside the lock, so a failed read leaves corners_ as it was,
  // though the base class has already taken its part.
  if (const HRESULT read = stream->Read(&n, sizeof n); FAILED(read)) return read;
  std::lock_guard g(lock());
  corners_ = n;
  return S_OK;
}

CVectorStar::CVectorStar() : CCountedShape(kStar, ObjHdlMode_Star) {}

dialogs::CEditPlugInDlg* CVectorStar::makePage(double, double) {
  return new CCountDlg(
      kStarTemplate, kStarHelp,
      {{205, QObject::tr("Rays"), kRayRange, [this] { return rays(); }, [this](unsigned int n) { SetRays(n); }},
       {206, QObject::tr("Inner radius %"), kRatioRange, [this] { return ratioPercent(); },
        [this](unsigned int n) { SetRatioPercent(n); }}});
}

unsigned int CVectorStar::rays() {
  std::lock_guard g(lock());
  return rays_;
}

unsigned int CVectorStar::ratioPercent() {
  std::lock_guard g(lock());
  return ratio_;
}

void CVectorStar::SetRays(unsigned int n) { set(rays_, n); }
void CVectorStar::SetRatioPercent(unsigned int n) { set(ratio_, n); }

// Shared by both setters, with the member passed by reference. An equal value returns early and
// skips the handler too; the comparison uses the stored value, so going from a stored 40 rays to
// 30 counts as a change although the handler gets 30 both times.
void CVectorStar::set(unsigned int& field, unsigned int value) {
  {
    std::lock_guard g(lock());
    if (field == value) return;
    field = value;
  }
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
}

void CVectorStar::prepareHandler(IObjectHandler* handler) {
  // The handler takes both values in one call, so a change to either sends the pair, each clamped
  // to its own range: a ratio of 95 goes out as 90.
  VEYRA_CHECK(handler->SetStarProperties(kRayRange.clamp(rays()), kRatioRange.clamp(ratioPercent())), handler);
}

void CVectorStar::LoadToolSettings() {
  unsigned int rays = 0, ratio = 0;
  if (const ComPtr<IEditSettings> s = editSettings(); s && SUCCEEDED(s->GetStarProperties(&rays, &ratio))) {
    std::lock_guard g(lock());
    // Both members change under one lock, and only after the settings delivered the pair.
    rays_ = rays, ratio_ = ratio;
  }
}

void CVectorStar::SaveToolSettings() {
  if (const ComPtr<IEditSettings> s = editSettings()) s->SetStarProperties(rays(), ratioPercent());
}

void CVectorStar::SaveClassFields(CBinFileArchiver* a) {
  a->SaveValue(rays_);
  a->SaveValue(ratio_);
}

void CVectorStar::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  // The rays come before the ratio, as SaveClassFields writes them; together they are the 8 bytes
  // of ClassFieldBytes.
  loadCounts(a, recordEnd, {&rays_, &ratio_});
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorStar::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  const HRESULT hr = CCountedShape::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  // The stream gets the two counts as one block of 8 bytes, rays first; the reader takes them back
  // by the same positions.
  const unsigned int two[] = {rays(), ratioPercent()};
  return stream->Write(two, sizeof two);
}

HRESULT CVectorStar::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CCountedShape::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  unsigned int two[2] = {};
  if (const HRESULT read = stream->Read(two, sizeof two); FAILED(read)) return read;
  std::lock_guard g(lock());
  rays_ = two[0], ratio_ = two[1];
  return S_OK;
}

}  // namespace veyra::vector_tools
