// The vector object handler's numeric transforms (absolute angle, scale and move from the
// tool's fields), the routing of the view's events and the right-button rubber band of a new
// selection.
#include <QApplication>
#include <QPainterPath>
#include <QStyleHints>
#include <QTimer>
#include <cmath>

#include "app/input/vector_object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/small_maths.h"

namespace veyra::input {
namespace {

constexpr unsigned int kVectorLeftDown = 0x201, kVectorLeftUp = 0x202, kVectorMouseMove = 0x200;
constexpr unsigned int kVectorRightUp = 0x205, kVectorRightDoubleClick = 0x206;
constexpr unsigned int kVectorLeftWithControl = 9, kVectorRightOnly = 2;

double length(PointF a, PointF b) { return pixel_maths::GetLength(a.x, a.y, b.x, b.y); }

bool usableFactor(double f) { return std::isfinite(f) && f != 0; }

}  // namespace

void CVectorObjectHandler::afterCommit() {
  repaintSelection();
  hitState_ = 0;
  notifyModified();
  pointsMoved_ = 0;
}

HRESULT CVectorObjectHandler::SetAngle(double u_dbAngle) {
  VEYRA_COM_TRY
  if (objects_.empty() || u_dbAngle == angle_) return S_OK;
  const PointF c = total_.map(rotationCentre_);
  pendingAngle_ = u_dbAngle - angle_;
  pending_.reset();
  pending_.rotateAt(float(pendingAngle_), c);
  double a = angle_ + pendingAngle_;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  angle_ = a;
  commit(pending_);
  pendingAngle_ = 0;
  afterCommit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::GetAngle(double* u_pdbAngle) { return putOrPointer(u_pdbAngle, angle_); }

// The factors of the frame as T shows it, measured unrotated; unrotate gets the turn back by
// the angle about anchor, handle 0 under T.
PointF CVectorObjectHandler::scaleFactors(Matrix& unrotate, PointF& anchor) const {
  anchor = total_.map(handles_[0]);
  Matrix m = total_;
  m.multiply(pending_);
  unrotate.reset();
  if (angle_ != 0) unrotate.rotateAt(float(-angle_), anchor);
  std::array<PointF, 8> h = handles_;
  m.map(h.data(), h.size());
  const double w = length(handles_[2], handles_[0]), v = length(handles_[6], handles_[0]);
  return {float(w == 0 ? 1 : length(h[2], h[0]) / w), float(v == 0 ? 1 : length(h[6], h[0]) / v)};
}

// Factors of 0 or no number would leave nothing to divide by at the next call: refused.
HRESULT CVectorObjectHandler::SetScale(double u_dbScaleX, double u_dbScaleY) {
  if (!usableFactor(u_dbScaleX) || !usableFactor(u_dbScaleY)) return E_INVALIDARG;
  VEYRA_COM_TRY
  if (objects_.empty()) return S_OK;
  Matrix unrotate;
  PointF anchor;
  const PointF k = scaleFactors(unrotate, anchor);
  Matrix seen = total_;
  seen.multiply(unrotate);
  const PointF p = seen.map(frameCentre_);
  const double fx = u_dbScaleX / k.x, fy = u_dbScaleY / k.y;
  if (!usableFactor(fx) || !usableFactor(fy)) return E_INVALIDARG;
  Matrix x = unrotate;
  x.translate(-p.x, -p.y);
  x.scale(float(fx), float(fy));
  x.translate(p.x, p.y);
  if (angle_ != 0) x.rotateAt(float(angle_), anchor);
  commit(x);
  afterCommit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::GetScale(double* u_pdbScaleX, double* u_pdbScaleY) {
  if (!u_pdbScaleX || !u_pdbScaleY) return E_POINTER;
  Matrix unrotate;
  PointF anchor;
  const PointF k = scaleFactors(unrotate, anchor);
  *u_pdbScaleX = k.x;
  *u_pdbScaleY = k.y;
  return S_OK;
}

HRESULT CVectorObjectHandler::SetMove(double u_dbMoveX, double u_dbMoveY) {
  VEYRA_COM_TRY
  if (objects_.empty()) return S_OK;
  const PointF c = frameCentre_, moved = total_.map(c);
  commit(Matrix(1, 0, 0, 1, float(c.x - moved.x + u_dbMoveX), float(c.y - moved.y + u_dbMoveY)));
  afterCommit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::GetMove(double* u_pdbMoveX, double* u_pdbMoveY) {
  if (!u_pdbMoveX || !u_pdbMoveY) return E_POINTER;
  const PointF moved = total_.map(frameCentre_);
  *u_pdbMoveX = moved.x - frameCentre_.x;
  *u_pdbMoveY = moved.y - frameCentre_.y;
  return S_OK;
}

HRESULT CVectorObjectHandler::GetTransformationMatrixArray(float* u_aflMatrix) {
  if (!u_aflMatrix) return E_POINTER;
  std::copy(total_.data(), total_.data() + 6, u_aflMatrix);
  return S_OK;
}

HRESULT CVectorObjectHandler::SetScaleProp(char u_boSetScaleProp) {
  VEYRA_COM_TRY
  scaleProp_ = u_boSetScaleProp != 0;
  repaintSelection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObjectHandler::SetEvent(_EventMSG u_eEventMSG) {
  VEYRA_COM_TRY
  const ComPtr<CVectorObjectHandler> self(this);
  route(u_eEventMSG);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CVectorObjectHandler::route(const _EventMSG& e) {
  const unsigned int m = e.uiMessage;
  if (m == 0x100 || m == 0x101 || m == 0x104 || m == 0x105) {
    if (e.uiKeyCode < keys_.size()) keys_[e.uiKeyCode] = m == 0x100 || m == 0x104;
  } else if (m >= kVectorMouseMove && m <= kVectorRightDoubleClick) {
    mouseKeys_ = e.uiKeyCode;
  }
  if (m == kVectorRightDoubleClick) {
    hitState_ = 0;
    showDefaultCursor();
    return;
  }
  if (objects_.empty()) {
    if (m == kVectorMouseMove && e.uiKeyCode == kVectorRightOnly)
      rubberBandMove(e);
    else if (m == kVectorRightUp && rubberBand_)
      rubberBandEnd();
    return;
  }
  switch (m) {
    case 0x100: keyDown(e); break;
    case 0x101: keyUp(e); break;
    case kVectorMouseMove: mouseMove(e); break;
    case kVectorLeftDown:
      if (e.uiKeyCode == kVectorLeftWithControl) break;
      buttonDown(e);
      leftPressed_ = 1;
      break;
    case kVectorLeftUp:
      leftPressed_ = 0;
      if (!pending_.isIdentity() || pointsMoved_) {
        commitDrag();
        hitState_ = 0;
        notifyModified();
        pointsMoved_ = 0;
      } else {
        hitState_ = 0;
      }
      movePress_ = rotatePress_ = resizePress_ = {kUnset, kUnset};
      break;
    default: break;
  }
}

void CVectorObjectHandler::rubberBandMove(const _EventMSG& e) {
  const PointF p{float(e.dbXMM), float(e.dbYMM)};
  if (!rubberBand_) {
    rubberBand_ = 1;
    if (view_) VEYRA_CHECK(view_->AllowContextMenu(0), view_.Get());
    registerWithRenderer(true);
    selectionFetched(1);
    handles_.fill(p);
    return;
  }
  const QRectF before = handleBounds();
  const PointF a = handles_[0];
  const float mx = (a.x + p.x) / 2, my = (a.y + p.y) / 2;
  handles_ = {a, {mx, a.y}, {p.x, a.y}, {p.x, my}, p, {mx, p.y}, {a.x, p.y}, {a.x, my}};
  repaint(before.united(handleBounds()));
}

// The releasing right click must not open the context menu: it comes back after twice the
// double-click time, or never when the handler goes first.
void CVectorObjectHandler::rubberBandEnd() {
  registerWithRenderer(false);
  selectionFetched(0);
  rubberBand_ = 0;
  notifyReady();
  if (!menuTimer_) {
    menuTimer_ = std::make_unique<QTimer>();
    menuTimer_->setSingleShot(true);
    QObject::connect(menuTimer_.get(), &QTimer::timeout, [this] {
      if (view_) view_->AllowContextMenu(1);  // a failure changes nothing the user sees
    });
  }
  menuTimer_->start(2 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

}  // namespace veyra::input
