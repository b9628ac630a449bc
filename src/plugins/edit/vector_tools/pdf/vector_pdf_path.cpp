// The PDF path object's own state: the stored path, its validity and flatness, in the tag
// record behind the common one and in the handler-data stream behind the common block.
// Counts and point types from a file are checked before anything is replaced.
#include "vector_pdf_path.h"

#include <QPainterPathStroker>
#include <algorithm>

#include "pdf_graphic_state.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector_tools {

namespace {

// Holds one PDF path as a validity flag, a point count and two parallel arrays, and moves them
// between the operator buffer, the tag record and the handler-data stream. New data is built or
// read into locals, checked, and only then swapped into the members under lock(). Each such change
// also clears data().pathValid. The count, not the size of the arrays, says how much of path_ is
// current, because path_ can keep older arrays while the count is 0.
constexpr std::uint64_t kFixedFieldBytes = 9;   // flatness, count, validity
constexpr std::uint64_t kPointRecordBytes = 9;  // type, x, y

}  // namespace

// The extra interface is a second base, so the cast yields that base's own pointer; other ids go
// to the common object.
HRESULT CVectorPDFPath::QueryInterface(REFIID riid, void** ppv) {
  if (riid == iid_of<IPDFPathVectorObj>()) {
    if (!ppv) return E_POINTER;
    *ppv = static_cast<IPDFPathVectorObj*>(this);
    AddRef();
    return S_OK;
  }
  return CVectorObject::QueryInterface(riid, ppv);
}

HRESULT CVectorPDFPath::SetPDFPathDataBuffer(unsigned char* buffer, unsigned int size, unsigned char* matrix,
                                             unsigned int, IPDFSupportCallback* callback) {
  VEYRA_COM_TRY
  BuiltPdfPath built = BuildPdfPath(buffer, size, matrix, callback);
  // The buffer has been converted in full by now, so one that is refused changes no member.
  std::lock_guard g(lock());
  data().points = std::move(built.outline);
  nrOfPoints_ = static_cast<std::uint32_t>(built.path.types.size());
  pathDataValid_ = nrOfPoints_ != 0;
  // A buffer of move-tos alone yields no points: the count becomes 0 and the path invalid, while
  // path_ keeps its former arrays.
  if (pathDataValid_) path_ = std::move(built.path);
  data().pathValid = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorPDFPath::SetGraphicState(const _SimpleGraphicStateStruct* state) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(state);
  // Converted before the lock and before any member changes, so a dash count without its values
  // leaves the old pen in place.
  vector::GraphicState gs = GraphicStateFromPdf(*state);
  std::lock_guard g(lock());
  data().graphics = std::move(gs);
  // Kept beside the copy in the graphic state, since SaveClassFields() writes this member.
  flatness_ = state->m_flFlatness;
  data().pathValid = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorPDFPath::HitObject(double xMM, double yMM, double zoomX, double zoomY, char* hit) {
  if (!hit) return E_POINTER;
  *hit = 0;
  VEYRA_COM_TRY
  QPainterPath path;
  // Fetched before this method takes the lock; an empty path is a miss, not an error.
  VEYRA_CHECK(GetGraphicsPath(&path), static_cast<IVectorObj*>(this));
  if (path.isEmpty()) return S_OK;
  std::lock_guard g(lock());
  const QPointF p(xMM, yMM);
  // Stroke models take precedence: a path that has both kinds is hit on its outline but not inside
  // it.
  if (data().strokeModels.count()) {
    // At least one pixel of the view wide, as a pen of width 0 still draws one.
    const double scale = designGeometry().resX * std::max(zoomX, zoomY);
    // With resX 4 and a zoom of 2 the scale is 8 and a pixel is 0.125 mm, which then replaces a
    // stroke width of 0. A scale of 0 adds no minimum.
    const double pixel = scale > 0 ? 1.0 / scale : 0.0;
    QPainterPathStroker pen;
    pen.setWidth(std::max(data().graphics.strokeWidth, pixel));
    pen.setJoinStyle(data().graphics.joining == VectorJoiningMode_Round   ? Qt::RoundJoin
                     : data().graphics.joining == VectorJoiningMode_Bevel ? Qt::BevelJoin
                                                                          : Qt::MiterJoin);
    pen.setMiterLimit(data().graphics.miterLimit);
    *hit = pen.createStroke(path).contains(p) ? 1 : 0;
  } else if (data().fillModels.count()) {
    *hit = path.contains(p) ? 1 : 0;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

StoredPath CVectorPDFPath::storedPath() {
  std::lock_guard g(lock());
  return path_;
}
bool CVectorPDFPath::pathDataValid() {
  std::lock_guard g(lock());
  return pathDataValid_;
}
float CVectorPDFPath::flatness() {
  std::lock_guard g(lock());
  return flatness_;
}

void CVectorPDFPath::AddShapeToPath(QPainterPath& path) {
  std::lock_guard g(lock());
  if (pathDataValid_ && !data().points.empty()) path.addPath(PainterPathOf(path_));
}

std::uint64_t CVectorPDFPath::ClassFieldBytes() {
  std::lock_guard g(lock());
  // Must equal what SaveClassFields() writes: 9 fixed bytes and 9 per point, so 36 for three
  // points.
  return kFixedFieldBytes + kPointRecordBytes * std::uint64_t{nrOfPoints_};
}

void CVectorPDFPath::SaveClassFields(CBinFileArchiver* a) {
  std::lock_guard g(lock());
  a->SaveValue(flatness_);
  a->SaveValue(static_cast<std::int32_t>(nrOfPoints_));
  a->SaveValue(static_cast<unsigned char>(pathDataValid_ ? 1 : 0));
  // Runs to the stored count rather than the array size, so arrays left from an earlier buffer are
  // not written.
  for (std::uint32_t i = 0; i < nrOfPoints_; ++i) {
    a->SaveValue(path_.types[i]);
    a->SaveValue(path_.points[i].x);
    a->SaveValue(path_.points[i].y);
  }
}

// A record that ends at the position clears the path, one with fewer than 9 bytes is refused, and
// a longer one is read in the order SaveClassFields() wrote it.
void CVectorPDFPath::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  std::lock_guard g(lock());
  const std::uint64_t at = a->GetPosition();
  // A record of the class without fields of its own holds no path.
  if (recordEnd <= at) {
    pathDataValid_ = false;
    nrOfPoints_ = 0;
    SetVersion(classInfo().tagVersion);
    data().pathValid = 0;
    return;
  }
  if (recordEnd < at + kFixedFieldBytes) VEYRA_THROW(vector::err::SectionMissing);
  float flatness = 0;
  std::int32_t n = 0;
  unsigned char valid = 0;
  a->LoadValue(flatness);
  a->LoadValue(n);
  a->LoadValue(valid);
  // Checked before the arrays are sized, so a wrong count reserves no memory. Dividing avoids an
  // overflow: a record of 50 bytes has room for (50 - 9) / 9 = 4 points, and a count of 5 is
  // refused.
  if (n < 0 || (recordEnd - at - kFixedFieldBytes) / kPointRecordBytes < static_cast<std::uint64_t>(n))
    VEYRA_THROW_TEXT(vector::err::SectionMissing,
                     QStringLiteral("The point count of a stored PDF path does not fit its record (%1).").arg(n));
  StoredPath read;
  read.types.resize(static_cast<std::size_t>(n));
  read.points.resize(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    a->LoadValue(read.types[i]);
    a->LoadValue(read.points[i].x);
    a->LoadValue(read.points[i].y);
  }
  CheckStoredPath(read.types);
  // From here on the members change; a failed read or an unknown point type has already left the
  // method.
  flatness_ = flatness;
  nrOfPoints_ = static_cast<std::uint32_t>(n);
  pathDataValid_ = valid != 0;
  if (n) path_ = std::move(read);
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorPDFPath::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  const HRESULT hr = CVectorObject::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  // The layout differs from the tag record: validity, count, all types, then all points, with no
  // flatness among them.
  const unsigned char valid = pathDataValid_ ? 1 : 0;
  VEYRA_CHECK(stream->Write(&valid, 1), stream);
  VEYRA_CHECK(stream->Write(&nrOfPoints_, sizeof nrOfPoints_), stream);
  if (nrOfPoints_) {
    VEYRA_CHECK(stream->Write(path_.types.data(), nrOfPoints_), stream);
    // The points go out as raw memory, so the layout of PointF is part of the stream's format.
    VEYRA_CHECK(stream->Write(path_.points.data(), sizeof(vector::PointF) * std::uint64_t{nrOfPoints_}), stream);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorPDFPath::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CVectorObject::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  VEYRA_COM_TRY
  unsigned char valid = 0;
  std::uint32_t n = 0;
  VEYRA_CHECK(stream->Read(&valid, 1), stream);
  VEYRA_CHECK(stream->Read(&n, sizeof n), stream);
  std::uint64_t left = 0;
  VEYRA_CHECK(stream->GetRemaining(&left), stream);
  // Each point needs one type byte and one PointF. The test comes before the resize, so a count
  // the stream cannot hold reserves nothing.
  if (n > left / (1 + sizeof(vector::PointF)))
    VEYRA_THROW_TEXT(
        vector::err::SectionMissing,
        QStringLiteral("The point count of a PDF path's handler data does not fit the stream (%1).").arg(n));
  StoredPath read;
  read.types.resize(n);
  read.points.resize(n);
  if (n) {
    VEYRA_CHECK(stream->Read(read.types.data(), n), stream);
    VEYRA_CHECK(stream->Read(read.points.data(), sizeof(vector::PointF) * std::uint64_t{n}), stream);
  }
  CheckStoredPath(read.types);
  // Taken only for the swap; the stream has been read and its types checked without holding this
  // lock.
  std::lock_guard g(lock());
  pathDataValid_ = valid != 0;
  nrOfPoints_ = n;
  if (n) path_ = std::move(read);
  data().pathValid = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vector_tools
