// The B-spline tool: the fit of a finished drawing, its refit while the smoothness changes, the
// Bezier points kept and drawn, and the page of the smoothness.
#include "vector_bspline.h"

#include <QFormLayout>
#include <cmath>

#include "bezier_fit.h"
#include "framework/handler_catch.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/help_context.h"

namespace veyra::vector_tools {

namespace {
// Fits cubic Bezier segments to the clicked control points and keeps the Bezier points as the
// object's outline. OnObjectReady drops repeated clicks, runs the fit and remembers the control
// points; while they are remembered, SetSmoothness fits again and passes the result to both the
// object and the handler. Modifying an existing object, an abort, or loading stored data empties
// that list, after which a new smoothness is only stored. The lock covers the copying of these
// values and not the fit itself.
constexpr int kBSplineHelp = 1475;
constexpr int kSliderMin = 25, kSliderMax = 1000;  // hundredths
// The same range as the slider's 25 to 1000 hundredths, so the two controls span equal values;
// change them together.
constexpr double kSmoothnessMin = 0.25, kSmoothnessMax = 10.0;

// The slider's hundredths; the small allowance keeps 0.29 at 29 although 0.29 * 100 is 28.99...
int hundredths(double smoothness) {
  // NaN or infinity has no hundredths and shows as the slider's maximum.
  if (!std::isfinite(smoothness)) return kSliderMax;
  // The clamp comes before the cast because converting a double outside the range of int is
  // undefined.
  return static_cast<int>(std::clamp(std::floor(smoothness * 100 + 1e-9), -1e9, 1e9));
}
}  // namespace

std::vector<ObjectHandlerPoint> ComputeBezierPoints(const std::vector<QPointF>& controls, double smoothness) {
  QPainterPath path;
  GetBezierCurve(controls, smoothness, path);
  std::vector<ObjectHandlerPoint> points;
  points.reserve(static_cast<size_t>(path.elementCount()));
  // Only the positions are kept, not the element types, so the result reads as one start point
  // followed by three points a segment: two segments give seven points.
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    points.push_back({static_cast<float>(e.x), static_cast<float>(e.y)});
  }
  return points;
}

CVectorBSpline::CVectorBSpline() : CPointTool(kBSpline, ObjHdlMode_BSpline) {}

dialogs::CEditPlugInDlg* CVectorBSpline::makePage(double, double) { return new CBSplineDlg(*this); }

double CVectorBSpline::smoothness() {
  std::lock_guard g(lock());
  return smoothness_;
}

std::vector<QPointF> CVectorBSpline::controlPoints() {
  std::lock_guard g(lock());
  // Returns a copy, so the caller can use the points without holding the lock.
  return controls_;
}

void CVectorBSpline::enableSmoothness(bool on) {
  // There is no page before the first creation; the cast holds because makePage builds no other
  // kind of dialog.
  if (auto* dlg = static_cast<CBSplineDlg*>(page())) dlg->EnableSmoothness(on);
}

void CVectorBSpline::LoadToolSettings() {
  double value = 0;
  if (const ComPtr<IEditSettings> s = editSettings(); s && SUCCEEDED(s->GetSmoothnessBSpline(&value))) {
    std::lock_guard g(lock());
    smoothness_ = value;
  }
}

void CVectorBSpline::SaveToolSettings() {
  if (const ComPtr<IEditSettings> s = editSettings()) s->SetSmoothnessBSpline(smoothness());
}

// The control points a drawing placed: the handler repeats the first point (its rubber band)
// and a double click's point, so a point equal to the one before it is one point.
std::vector<QPointF> PlacedControlPoints(const ObjectHandlerPoint* points, unsigned int count) {
  std::vector<QPointF> controls;
  controls.reserve(count);
  // Only neighbours are compared, so a later return to an earlier place is kept: A, A, B, C, C, A
  // becomes A, B, C, A.
  for (unsigned int i = 0; i < count; ++i)
    if (controls.empty() || controls.back() != QPointF(points[i].x, points[i].y))
      controls.emplace_back(points[i].x, points[i].y);
  return controls;
}

// Fewer than four placed points, or a fit with no segment, start a new drawing and add
// nothing.
HRESULT CVectorBSpline::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  if (count < kFewestControlPoints || !points) return fetchNew(), S_OK;
  // While an existing object is modified the points are taken as they come, without a fit. The
  // control points no longer describe the outline, so they are dropped and the smoothness controls
  // are disabled.
  if (modifyingObject()) {
    {
      std::lock_guard g(lock());
      controls_.clear();
    }
    enableSmoothness(false);
    readyAndKeep(m, points, count);
    return S_OK;
  }
  std::vector<QPointF> controls = PlacedControlPoints(points, count);
  // Counted again because dropping repeats can go below the limit: A, A, B, C, C passes the first
  // test but leaves three points.
  if (controls.size() < kFewestControlPoints) return fetchNew(), S_OK;
  const std::vector<ObjectHandlerPoint> bezier = ComputeBezierPoints(controls, smoothness());
  // Four points are one whole segment, the least that can be drawn.
  if (bezier.size() < 4) return fetchNew(), S_OK;
  enableSmoothness(true);
  {
    std::lock_guard g(lock());
    // Stored only after the fit has succeeded, so a rejected drawing leaves the earlier list
    // alone.
    controls_ = std::move(controls);
  }
  readyAndKeep(m, bezier.data(), static_cast<unsigned int>(bezier.size()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorBSpline::SetSmoothness(double value) {
  std::vector<QPointF> controls;
  {
    std::lock_guard g(lock());
    // An equal value ends here, so a slider and field that echo each other cause no second fit.
    if (smoothness_ == value) return;
    smoothness_ = value;
    controls = controls_;
  }
  if (controls.empty()) return;
  const std::vector<ObjectHandlerPoint> bezier = ComputeBezierPoints(controls, value);
  // The new smoothness is already stored at this point; a fit without a segment merely leaves the
  // present outline in place.
  if (bezier.size() < 4) return;
  std::array<double, 6> matrix{};
  GetTransformationMatrixArray(matrix.data());
  std::array<float, 6> m{};
  // OnObjectModified takes the matrix as floats while the handler takes doubles, so both forms are
  // needed.
  std::copy(matrix.begin(), matrix.end(), m.begin());
  const auto n = static_cast<unsigned int>(bezier.size());
  VEYRA_CHECK(OnObjectModified(m.data(), bezier.data(), n), nullptr);
  // The handler gets the same points the object has just taken, which keeps the editable outline
  // and the drawn one alike.
  fetchEdit(bezier.data(), n, matrix);
}

void CVectorBSpline::aborted() {
  {
    std::lock_guard g(lock());
    controls_.clear();
  }
  // Modifying an object may have disabled the controls; the next drawing needs them again.
  enableSmoothness(true);
  leaveAddPointMode();
}

// Whole segments only: a stored list whose length is not 3k + 1 draws the segments it has
// rather than failing every tile.
void CVectorBSpline::AddShapeToPath(QPainterPath& path) {
  const auto& p = data().points;
  if (p.size() < 4) return;
  path.moveTo(p[0].x, p[0].y);
  // The bound asks for all three points of a segment: nine stored points draw two segments from
  // the first seven and ignore the last two.
  for (size_t i = 1; i + 2 < p.size(); i += 3)
    path.cubicTo(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
}

// ClassFieldBytes reports 8 for this one value, and loading checks for the same 8 bytes, so the
// three change together.
void CVectorBSpline::SaveClassFields(CBinFileArchiver* a) { a->SaveValue(smoothness_); }

// A record without the value keeps the default; the control points are never stored.
void CVectorBSpline::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  const std::uint64_t at = a->GetPosition();
  controls_.clear();
  if (recordEnd != at) {
    // A record with one to seven bytes left is refused, as is one whose end lies before the
    // current position.
    if (recordEnd < at + 8) VEYRA_THROW(vector::err::SectionMissing);
    a->LoadValue(smoothness_);
  }
  SetVersion(classInfo().tagVersion);
  // Marks the cached path as stale, so that it is not used for the newly loaded data.
  data().pathValid = 0;
}

HRESULT CVectorBSpline::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  // The common data goes first and the smoothness after it; GetVecObjHandlerDataFromStream must
  // read in the same order.
  const HRESULT hr = CPointTool::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  const double value = smoothness();
  return stream->Write(&value, sizeof value);
}

HRESULT CVectorBSpline::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CPointTool::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  double value = 0;
  // Read into a local first, so a failed read leaves the smoothness and control points of this
  // class unchanged.
  if (const HRESULT r = stream->Read(&value, sizeof value); FAILED(r)) return r;
  std::lock_guard g(lock());
  smoothness_ = value;
  // The remembered control points belong to the earlier outline, and a refit from them would
  // replace the one just read.
  controls_.clear();
  return S_OK;
}

CBSplineDlg::CBSplineDlg(CVectorBSpline& spline)
    : CEditPlugInDlg(kTemplate),
      spline_(spline),
      slider_(new controls::slider::CGlideryCtrl(this)),
      field_(new controls::unitproxy::CFloatField(this)) {
  setObjectName(QString::number(kTemplate));
  slider_->setObjectName(QStringLiteral("225"));
  slider_->setMinimumSize(160, 34);
  slider_->put_MinRange(kSliderMin);
  slider_->put_MaxRange(kSliderMax);
  slider_->put_SendAlwaysValueChangedEvent(false);
  field_->setObjectName(QStringLiteral("206"));
  field_->setMinimumSize(70, 22);
  field_->SetMin(kSmoothnessMin);
  field_->SetMax(kSmoothnessMax);
  field_->SetLabelLength(-2);
  field_->SetFractalDigits(3);
  auto* form = new QFormLayout(this);
  form->addRow(tr("Smoothness"), slider_);
  form->addRow(QString(), field_);
  slider_->valueChanged().connect([this](int v) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      field_->SetValue(v / 100.0);
      spline_.SetSmoothness(v / 100.0);
    });
  });
  field_->valueChanged().connect([this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      double v = 0;
      field_->GetValue(&v);
      // The slider drops what is finer than a hundredth: 1.234 shows there as 123, while the call
      // below passes the full 1.234 to the spline.
      slider_->put_Value(hundredths(v));
      spline_.SetSmoothness(v);
    });
  });
  UpdateParameterFromPlugin(false);
}

void CBSplineDlg::UpdateParameterFromPlugin(bool) {
  const double v = spline_.smoothness();
  slider_->put_Value(hundredths(v));
  field_->SetValue(v);
}

void CBSplineDlg::EnableSmoothness(bool on) {
  slider_->SetEnableControl(on);
  // The field takes a disabled flag, the reverse of the slider's enabled one.
  field_->SetDisabled(on ? 0 : 1);
}

bool CBSplineDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kBSplineHelp)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
