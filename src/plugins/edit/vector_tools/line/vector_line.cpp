// The line tool: its values, their setters and the rebuild of the outline, the object
// handler in line mode, its page in the host's edit dialog and its stored fields.
#include "vector_line.h"

#include <cmath>

#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/render_pipeline.h"
#include "funclib/pixel_maths/small_maths.h"
#include "line_dlg.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/vector_tools/shapes/shape_tool.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vector_tools/transformer/wait_cursor.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"
#include "tool_attributes.h"

namespace veyra::vector_tools {

namespace {

// Keeps one straight segment as two end points plus a length and an angle, and makes each form
// follow the other. The setters all pass through set(), which updates the dependent values, and
// rebuild(), which writes the outline and hands the points to the object handler. In the other
// direction, TakeOutline() turns an outline and its matrix back into the six values. DoUI() brings
// the handler and the page into being and takes the handler away again. The setters change v_
// under lock() but leave that scope before they call the page or the handler.
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;
constexpr int kLineModuleNr = 4700;
constexpr unsigned int kLineNameText = 102;
constexpr unsigned int kKeyF6 = 117;

}  // namespace

// The arctangent only covers the right half plane, so 180 is added for the left one, and a
// vertical segment is decided by the sign of dy because dy / dx would divide by zero. From (0, 0)
// to (-3, 4) the length is 5 and the angle is -53.13 + 180 = 126.87.
void LengthAndAngle(LineValues& v) {
  const double dx = v.x2 - v.x1, dy = v.y2 - v.y1;
  v.length = std::sqrt(dx * dx + dy * dy);
  double a = 0;
  if (dx > 0)
    a = std::atan(dy / dx) * kDegrees;
  else if (dx < 0)
    a = std::atan(dy / dx) * kDegrees + 180;
  else
    a = dy > 0 ? 90 : dy < 0 ? 270 : 0;
  // A segment down to the right is still negative here: (0, 0) to (3, -3) gives -45, which becomes
  // 315.
  v.angle = pixel_maths::NormalizeAngle(a, 360);
}

CVectorLine::CVectorLine() : CVectorObject(shapeClasses()[kLine]) {}

// The QPointer turns null once the page has been deleted elsewhere, for instance in Destroy(), so
// nothing is deleted twice.
CVectorLine::~CVectorLine() { delete dialog_.data(); }

CLineDlg* CVectorLine::dialog() const { return dialog_.data(); }

void CVectorLine::attachPage(CLineDlg* page) {
  dialog_ = page;
  setEventReceiver(page);
}

// Returns a copy taken under the lock, so a caller sees six values that belong together and can
// call out without holding it.
LineValues CVectorLine::values() {
  std::lock_guard g(lock());
  return v_;
}

double CVectorLine::strokeWidth() {
  double width = 0;
  GetVectorStrokeWidth(&width);
  return width;
}

void CVectorLine::SetX1(double mm, bool rebuild) { set(Field::X1, mm, rebuild); }
void CVectorLine::SetY1(double mm, bool rebuild) { set(Field::Y1, mm, rebuild); }
void CVectorLine::SetX2(double mm, bool rebuild) { set(Field::X2, mm, rebuild); }
void CVectorLine::SetY2(double mm, bool rebuild) { set(Field::Y2, mm, rebuild); }
void CVectorLine::SetLength(double mm, bool rebuild) { set(Field::Length, mm, rebuild); }
// force is passed on twice, as force and as notify: SetAngle(30, true, false) rebuilds without
// OnChanged(), while SetAngle(30, true, true) rebuilds and announces even when the angle already
// is 30.
void CVectorLine::SetAngle(double degrees, bool rebuild, bool force) {
  set(Field::Angle, degrees, rebuild, force, force);
}

void CVectorLine::set(Field f, double value, bool rebuildLine, bool force, bool notify) {
  {
    std::lock_guard g(lock());
    // The order must match the enumerators of Field, whose value is the index here: Field::Length
    // is 4 and picks v_.length.
    double* const values[] = {&v_.x1, &v_.y1, &v_.x2, &v_.y2, &v_.length, &v_.angle};
    double& slot = *values[static_cast<int>(f)];
    // The comparison is exact, and an unchanged value ends the call before the page, the outline
    // or pathValid is touched.
    if (slot == value && !force) return;
    slot = value;
    if (rebuildLine) {
      if (f == Field::Length || f == Field::Angle) {
        // The first point stays fixed and the second moves: x1 = 10, y1 = 20, length 5 and angle
        // 90 put the end at (10, 25).
        v_.x2 = v_.x1 + v_.length * std::cos(v_.angle * kRadians);
        v_.y2 = v_.y1 + v_.length * std::sin(v_.angle * kRadians);
      } else {
        LengthAndAngle(v_);
      }
    }
  }
  if (rebuildLine) {
    // The page is told just the values that were derived, not the one that was set. This runs
    // after the lock scope, with a fresh copy from values().
    if (CLineDlg* d = dialog_.data()) {
      if (f == Field::Length || f == Field::Angle)
        d->ShowEnd(values());
      else
        d->ShowLengthAndAngle(values());
    }
    rebuild(notify);
  }
  // Also reached without a rebuild, so a value that was merely stored invalidates the path too.
  std::lock_guard g(lock());
  data().pathValid = 0;
}

void CVectorLine::rebuild(bool notify) {
  const LineValues v = values();
  const ComPtr<IObjectHandler> handler = objectHandler();
  // The handler takes floats; the outline below is filled from these same rounded points so that
  // both agree.
  const ObjectHandlerPoint points[2] = {{static_cast<float>(v.x1), static_cast<float>(v.y1)},
                                        {static_cast<float>(v.x2), static_cast<float>(v.y2)}};
  {
    // Without a handler too the outline follows the values: a line never loses its points.
    std::lock_guard g(lock());
    data().points = {{points[0].x, points[0].y}, {points[1].x, points[1].y}};
    // The values are already final millimetres, so the matrix goes back to identity; an older one
    // would move the points a second time.
    data().matrix = {1, 0, 0, 1, 0, 0};
    data().pathValid = 0;
  }
  UpdateBounds();
  // Without a handler the outline and bounds are up to date, but the object is not marked present
  // and OnChanged() is not called.
  if (!handler) return;
  VEYRA_CHECK(handler->FetchObjectEx(ObjHdlMode_Line, strokeWidth(), points, 2, 1, 0, 0, 1, 0, 0, this), handler.Get());
  markPresent();
  if (notify) OnChanged();
}

void CVectorLine::TakeOutline(const QTransform& transform, const QPointF* points, unsigned int count) {
  std::lock_guard g(lock());
  // Without two points only the angle is reset; the end points and the length keep their values.
  if (count < 2 || !points) {
    v_.angle = 0;
    return;
  }
  // The points are mapped first, so the values describe the line after its matrix: (0, 0) and (3,
  // 4) shifted by 10 in x become (10, 0) and (13, 4), with length 5.
  const QPointF p0 = transform.map(points[0]), p1 = transform.map(points[1]);
  const double angle = pixel_maths::GetAngle(p0.x(), p0.y(), p1.x(), p1.y());
  v_.length = pixel_maths::GetLength(p0.x(), p0.y(), p1.x(), p1.y());
  // Keeps the angle below 360, so a full turn is stored as 0.
  v_.angle = angle >= 360 ? 0 : angle;
  v_.x1 = p0.x(), v_.y1 = p0.y(), v_.x2 = p1.x(), v_.y2 = p1.y();
}

void CVectorLine::Clear() {
  std::lock_guard g(lock());
  v_ = LineValues{};
}

HRESULT CVectorLine::OnObjectReady(const float* m, const ObjectHandlerPoint* points, unsigned int count) {
  VEYRA_COM_TRY
  objectReady(m, points, count);
  keepForEditing(objectHandler().Get(), ObjHdlMode_Line, strokeWidth(), points, count, *this);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorLine::OnObjectAborted() {
  VEYRA_COM_TRY
  objectAborted();
  // The next line is requested before the lock is taken, since this calls out to the handler.
  fetchNew();
  std::lock_guard g(lock());
  v_.x1 = v_.y1 = v_.x2 = v_.y2 = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorLine::fetchNew() {
  if (const ComPtr<IObjectHandler> handler = objectHandler())
    VEYRA_CHECK(handler->FetchObject(ObjHdlMode_Line, strokeWidth(), this), handler.Get());
}

HRESULT CVectorLine::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  switch (job) {
    case UIJob_Create: createUI(); break;
    case UIJob_Show:
      if (dialog_) dialog_->show();
      break;
    case UIJob_Hide: hideUI(); break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorLine::createUI() {
  takeEditSettings(*this);
  selectModelsInDesign();
  // The handler has to exist before fetchNew() below, which does nothing without one.
  if (!objectHandler()) setObjectHandler(newObjectHandler(hostView().Get(), designGeometry()));
  if (!dialog_) {
    const vector::DesignGeometry g = designGeometry();
    // Attached before the host is asked, so the line already owns the page if the host refuses it.
    attachPage(new CLineDlg(*this, g.resX, g.resY));
    if (const ComPtr<IEditBasicDialog> host = hostDialog())
      VEYRA_CHECK(host->AddDialogToTab(dialog_.data(), kLineModuleNr, kLineNameText), host.Get());
    fetchNew();
  }
}

void CVectorLine::HandleEvent(_EventMSG& e) {
  // Must come before the handler sees the event, so that a press which begins a new shape is dealt
  // with first.
  newShapeOnPress(e);
  if (const ComPtr<IObjectHandler> handler = objectHandler()) VEYRA_CHECK(handler->SetEvent(e), handler.Get());
  if (e.uiMessage == msg::KeyDown && e.uiKeyCode == kKeyF6) pickUpAttributes(e);
  handleEditEvent(e);
}

void CVectorLine::OnChanged() {
  {
    std::lock_guard g(lock());
    if (pickingUp_) return;
  }
  CVectorObject::OnChanged();
}

void CVectorLine::pickUpAttributes(const _EventMSG& e) {
  const WaitCursor wait;
  {
    std::lock_guard g(lock());
    pickingUp_ = true;
  }
  // Clears the flag when the scope is left by an exception as well; otherwise OnChanged() would
  // stay silent from then on.
  struct Done {
    CVectorLine& line;
    ~Done() {
      std::lock_guard g(line.lock());
      line.pickingUp_ = false;
    }
  };
  {
    const Done done{*this};
    double zoomX = 0, zoomY = 0;
    // Without a view, or when it cannot give its zoom, both factors become 0 and the next line
    // turns them into 1. One factor of 0 or less resets both.
    if (const ComPtr<IVeyraView> view = hostView(); !view || FAILED(view->GetZoom(&zoomX, &zoomY))) zoomX = zoomY = 0;
    if (zoomX <= 0 || zoomY <= 0) zoomX = zoomY = 1;
    if (const ComPtr<IVectorObj> hit = TopmostObjectAt(objectList().Get(), e.dbXMM, e.dbYMM, zoomX, zoomY)) {
      PickUpAttributes(hit.Get(), this, hostDialog().Get());
      selectModelsInDesign();
      if (objectPresent()) {
        {
          std::lock_guard g(lock());
          data().pathValid = 0;
        }
        UpdateBounds();
      }
    }
  }
  // Calls the base directly, once, and does so even when no object lay under the cursor.
  CVectorObject::OnChanged();
}

void CVectorLine::selectModelsInDesign() {
  IPattern* design = pattern();
  if (!design) return;
  _EBrushGroupMode mode = BrushGroupMode_Both;
  VEYRA_CHECK(design->GetBrushGroupMode(&mode), design);
  SelectToolModels(design, this, mode);
}

void CVectorLine::OnObserverEvent(unsigned long source, _EObserverEvent reason, const QByteArray& payload) {
  CVectorObject::OnObserverEvent(source, reason, payload);
  if (reason == ObserverEvent_MultipleToggleModel || reason == ObserverEvent_BrushGroupChanged) selectModelsInDesign();
}

void CVectorLine::hideUI() {
  // A line taken over from the list is shown and deselected again, as by the other tools.
  releasePicked();
  if (dialog_) {
    dialog_->hide();
    if (const ComPtr<IEditBasicDialog> host = hostDialog())
      VEYRA_CHECK(host->RemoveDialogFromTab(dialog_.data()), host.Get());
  }
  // Released while the line still holds the handler, and only then dropped; the page is merely
  // hidden and stays owned by the line.
  releaseObjectHandler(objectHandler().Get(), hostView().Get());
  setObjectHandler(nullptr);
}

// The event receiver is cleared before the page is deleted, so no event is passed to a page that
// is gone.
HRESULT CVectorLine::Destroy() {
  VEYRA_COM_TRY
  setEventReceiver(nullptr);
  delete dialog_.data();
  VEYRA_COM_CATCH(*this)
  return CVectorObject::Destroy();
}

void CVectorLine::SaveClassFields(CBinFileArchiver* a) {
  // Six doubles of 8 bytes make the 48 that ClassFieldBytes() reports; LoadClassFields() reads
  // them in this same order.
  for (const double d : {v_.x1, v_.y1, v_.x2, v_.y2, v_.length, v_.angle}) a->SaveValue(d);
}

// The room left in the record decides: with the position at 100, an end of 100 derives the values
// from the outline, 140 is refused as too short, and 148 or more loads all six.
void CVectorLine::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  const std::uint64_t at = a->GetPosition();
  if (recordEnd == at) {
    // A record written without the line's own fields: they follow from its outline.
    const auto& p = data().points;
    const auto& m = data().matrix;
    if (p.size() >= 2) {
      const QTransform t(m[0], m[1], m[2], m[3], m[4], m[5]);
      const QPointF outline[2] = {QPointF(p[0].x, p[0].y), QPointF(p[1].x, p[1].y)};
      TakeOutline(t, outline, 2);
    }
  } else {
    if (recordEnd < at + 48) VEYRA_THROW(vector::err::SectionMissing);
    for (double* d : {&v_.x1, &v_.y1, &v_.x2, &v_.y2, &v_.length, &v_.angle}) a->LoadValue(*d);
  }
  SetVersion(classInfo().tagVersion);
  data().pathValid = 0;
}

HRESULT CVectorLine::SetVecObjHandlerDataIntoStream(IVecObjDataStream* stream) {
  const HRESULT hr = CVectorObject::SetVecObjHandlerDataIntoStream(stream);
  if (FAILED(hr)) return hr;
  const LineValues v = values();
  // Follows the common block, in the member order of LineValues that the reader below relies on.
  const double six[] = {v.x1, v.y1, v.x2, v.y2, v.length, v.angle};
  return stream->Write(six, sizeof six);
}

HRESULT CVectorLine::GetVecObjHandlerDataFromStream(IVecObjDataStream* stream) {
  const HRESULT hr = CVectorObject::GetVecObjHandlerDataFromStream(stream);
  if (FAILED(hr)) return hr;
  // Read into a local array first, so a failed read leaves the line's values as they were.
  double six[6] = {};
  if (const HRESULT read = stream->Read(six, sizeof six); FAILED(read)) return read;
  std::lock_guard g(lock());
  v_ = LineValues{six[0], six[1], six[2], six[3], six[4], six[5]};
  return S_OK;
}

}  // namespace veyra::vector_tools
