// The spline tool: the closed flag and the corner list, kept with the object and re-sent to
// the object handler, and the curve with its corners.
#include "vector_spline.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "platform/memory.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "spline_curve.h"
#include "tagfile/bin_archiver.h"
#include "ui/dialogs/help_context.h"

namespace veyra::vector_tools {

namespace {
// Holds a closed flag and a list of corner indices and keeps the object handler in step with both.
// Corners are taken from the handler by takeFigurePoints and given back in OnObjectReady, while
// the flag goes out through prepareHandler. AddShapeToPath joins both with the stored points into
// the drawn curve. Records and the handler data stream carry the flag, the corner count and then
// the indices, so each writer must match its reader.
constexpr int kSplineHelp = 1474;
// The class table gives the spline tag version 101, so records saved now lie above this bound and
// are read with their corner list.
constexpr short kVersionWithoutCorners = 100;
}  // namespace

CVectorSpline::CVectorSpline() : CPointTool(kSpline, ObjHdlMode_Spline) {}

dialogs::CEditPlugInDlg* CVectorSpline::makePage(double, double) { return new CSplineDlg(*this); }

bool CVectorSpline::closed() {
  std::lock_guard g(lock());
  return closed_;
}

std::vector<unsigned int> CVectorSpline::corners() {
  std::lock_guard g(lock());
  return corners_;
}

void CVectorSpline::SetClosed(bool value) {
  {
    std::lock_guard g(lock());
    if (closed_ == value) return;
    closed_ = value;
    data().pathValid = 0;
  }
  // Runs after the lock is released, because prepareHandler reads the flag through closed(), which
  // locks again.
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
}

void CVectorSpline::LoadToolSettings() {
  char value = 0;
  // Without settings, or when the read fails, closed_ keeps the value it had.
  if (const ComPtr<IEditSettings> s = editSettings(); s && SUCCEEDED(s->GetCloseVSpline(&value))) {
    std::lock_guard g(lock());
    closed_ = value != 0;
  }
}

void CVectorSpline::SaveToolSettings() {
  if (const ComPtr<IEditSettings> s = editSettings()) s->SetCloseVSpline(closed() ? 1 : 0);
}

void CVectorSpline::prepareHandler(IObjectHandler* handler) {
  VEYRA_CHECK(handler->SetObjectClosed(closed() ? 1 : 0), handler);
}

// Drops the corners but keeps the closed flag, which is sent to the handler again so that both
// still agree.
void CVectorSpline::aborted() {
  leaveAddPointMode();
  {
    std::lock_guard g(lock());
    corners_.clear();
  }
  if (const ComPtr<IObjectHandler> handler = objectHandler()) prepareHandler(handler.Get());
}

void CVectorSpline::takeFigurePoints() {
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (!handler) return;
  unsigned int* indices = nullptr;
  unsigned int count = 0;
  VEYRA_CHECK(handler->GetFigurePoints(&indices, &count), handler.Get());
  // A null array counts as empty whatever count says. The indices are copied before the array,
  // which the caller has to free, is released.
  std::vector<unsigned int> taken(indices, indices + (indices ? count : 0));
  CoTaskMemFree(indices);
  std::lock_guard g(lock());
  corners_ = std::move(taken);
  data().pathValid = 0;
}

// A new spline takes the handler's corners; one being modified keeps its own. Either way the
// handler keeps them while the spline stays in editing.
HRESULT CVectorSpline::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  if (!modifyingObject()) takeFigurePoints();
  // Copied before the calls below, so the handler gets back the list as it stands here, whatever
  // those calls do to corners_.
  const std::vector<unsigned int> kept = corners();
  objectReady(m, points, count);
  const ComPtr<IObjectHandler> handler = objectHandler();
  if (!handler) return S_OK;
  prepareHandler(handler.Get());
  std::array<double, 6> matrix{};
  GetTransformationMatrixArray(matrix.data());
  fetchEdit(points, count, matrix);
  // The indices refer to points, so they are sent after fetchEdit has been given the points.
  VEYRA_CHECK(handler->SetFigurePoints(kept.data(), static_cast<unsigned int>(kept.size())), handler.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes the corners even for an object being modified, unlike OnObjectReady, and does so before
// the base class handles the change, so that it works with the new list.
HRESULT CVectorSpline::OnObjectModified(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  takeFigurePoints();
  VEYRA_COM_CATCH(*this)
  return CPointTool::OnObjectModified(m, points, count);
}

void CVectorSpline::AddShapeToPath(QPainterPath& path) {
  std::vector<QPointF> points;
  points.reserve(data().points.size());
  for (const auto& p : data().points) points.emplace_back(p.x, p.y);
  // Closing and corners both need three points: with two, the curve stays open and plain even if
  // closed_ is set and corners are listed.
  const QPainterPath curve = CardinalSpline(points, closed_ && points.size() >= 3);
  path.addPath(points.size() >= 3 && !corners_.empty() ? WithCorners(curve, corners_) : curve);
}

// Writes 1 byte for the flag, 4 for the count and 4 for each corner, the sum ClassFieldBytes
// reports: three corners make 17 bytes.
void CVectorSpline::SaveClassFields(CBinFileArchiver* a) {
  a->SaveValue(static_cast<unsigned char>(closed_ ? 1 : 0));
  a->SaveValue(static_cast<std::uint32_t>(corners_.size()));
  for (const unsigned int k : corners_) a->SaveValue(static_cast<std::uint32_t>(k));
}

// Records of version 100 hold no corner list; every record is written back as the current one.
void CVectorSpline::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  const std::uint64_t at = a->GetPosition();
  // Cleared first, so a record without a corner list leaves none from before. A record without any
  // fields leaves closed_ unchanged.
  corners_.clear();
  if (recordEnd > at) {
    unsigned char value = 0;
    a->LoadValue(value);
    closed_ = value != 0;
    if (GetVersion() > kVersionWithoutCorners) {
      std::uint32_t n = 0;
      // Flag and count take 5 bytes; this check also keeps the subtraction below from wrapping
      // around.
      if (recordEnd < at + 5) VEYRA_THROW(vector::err::SectionMissing);
      a->LoadValue(n);
      // Dividing the remaining bytes avoids an overflow that multiplying n could cause, and bounds
      // the resize. With 17 bytes in all, (17 - 5) / 4 allows up to 3 corners.
      if ((recordEnd - at - 5) / 4 < n) VEYRA_THROW(vector::err::SectionMissing);
      corners_.resize(n);
      for (unsigned int& k : corners_) a->LoadValue(k);
    }
  }
  // Must come after the version test above, since it replaces the version that test reads.
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorSpline::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  const HRESULT hr = CPointTool::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  const unsigned char value = closed() ? 1 : 0;
  const std::vector<unsigned int> list = corners();
  const auto n = static_cast<std::uint32_t>(list.size());
  if (const HRESULT w = stream->Write(&value, 1); FAILED(w)) return w;
  if (const HRESULT w = stream->Write(&n, sizeof n); FAILED(w)) return w;
  return n ? stream->Write(list.data(), n * 4u) : S_OK;
}

HRESULT CVectorSpline::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CPointTool::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  unsigned char value = 0;
  std::uint32_t n = 0;
  if (const HRESULT r = stream->Read(&value, 1); FAILED(r)) return r;
  if (const HRESULT r = stream->Read(&n, sizeof n); FAILED(r)) return r;
  // The stream is this process's own clone data; a count past any point list is refused.
  if (n > (1u << 24)) return E_FAIL;
  // With n at most 16777216, n * 4u is at most 67108864 and fits in 32 bits.
  std::vector<unsigned int> list(n);
  if (n)
    if (const HRESULT r = stream->Read(list.data(), n * 4u); FAILED(r)) return r;
  // Both members change together and only after every read has succeeded, so a failed read leaves
  // the old pair in place.
  std::lock_guard g(lock());
  closed_ = value != 0;
  corners_ = std::move(list);
  return S_OK;
}

CSplineDlg::CSplineDlg(CVectorSpline& spline)
    : CEditPlugInDlg(kTemplate), spline_(spline), closed_(new QCheckBox(tr("Closed curve"), this)) {
  setObjectName(QString::number(kTemplate));
  closed_->setObjectName(QStringLiteral("237"));
  (new QVBoxLayout(this))->addWidget(closed_);
  // The clicked signal comes from the user only; the setChecked in UpdateParameterFromPlugin
  // doesn't raise it, so refreshing the page never calls SetClosed.
  connect(closed_, &QCheckBox::clicked, this,
          [this](bool on) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { spline_.SetClosed(on); }); });
  UpdateParameterFromPlugin(false);
}

void CSplineDlg::UpdateParameterFromPlugin(bool) { closed_->setChecked(spline_.closed()); }

bool CSplineDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kSplineHelp)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
