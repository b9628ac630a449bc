// The single colour field's mouse, keys and menu, the colour picker round trip, the pipette
// and the start of a drag.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/trash.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "single_color_ctrl.h"

namespace veyra::controls::huemark {

namespace {

// The interface is fetched anew at each use and may come back null, so callers test the result
// before they use it.
ComPtr<IColorPicker> picker() {
  ComPtr<IColorPicker> p;
  DllGetColorPicker(p.ReleaseAndGetAddressOf());
  return p;
}

}  // namespace

// ---- the colour picker

void CSingleColorCtrl::colourFocus(bool openPicker, bool take) {
  // Shading mode, a missing colour-focus style and an unmet picture requirement each turn the call
  // into a silent no-op, so callers need not test for them first.
  if (shading_ || !(style_ & SCStyle_ColorFocus) || !pictureOk_) return;
  const ComPtr<IColorPicker> p = picker();
  if (!p) return;
  IColorPickTarget* self = this;
  char shown = 0;
  VEYRA_CHECK(p->IsWindowShown(&shown), p.Get());
  // Becoming the target and handing over the colour go together, so the picker starts from this
  // field's XYZ values, names and properties.
  auto takeTarget = [&] {
    VEYRA_CHECK(p->SetPickTarget(self), p.Get());
    VEYRA_CHECK(p->SetColorXYZ(xyz_[0], xyz_[1], xyz_[2], name_, setName_, properties_), p.Get());
  };
  // A hidden picker is shown before it gets its target. With openPicker false it stays hidden, and
  // the code below still takes or releases the target.
  if (!shown && openPicker) {
    VEYRA_CHECK(p->ShowWindow(1), p.Get());
    takeTarget();
    return;
  }
  char isTarget = 0;
  VEYRA_CHECK(p->IsPickTarget(self, &isTarget), p.Get());
  if (!take)
    VEYRA_CHECK(p->ReleasePickTarget(self), p.Get());
  else if (!isTarget)
    takeTarget();
}

// ---- the pipette

void CSingleColorCtrl::switchPipette(bool on) {
  // Off while off leaves the design's eyedropper to whoever switched it on.
  const bool wasOn = pipetteOn_;
  pipetteOn_ = on;
  if (pipette_) pipette_->setChecked(on);
  // On while on gets past this test. reactTo relies on that: after a change of cursor type it
  // calls in again to have the mode chosen anew.
  if (!design_ || (!on && !wasOn)) return;
  _EEyeDropperMode mode = EyeDropperMode_None;
  if (on)
    mode = GCursorManager::Instance()->GetCursorType() == CursorType_Shape ? EyeDropperMode_SingleAverageColor
                                                                           : EyeDropperMode_SingleColor;
  VEYRA_CHECK(design_->SwitchEyeDropper(mode), design_.Get());
}

void CSingleColorCtrl::pipetteClicked() {
  // The checkable button has already toggled itself when clicked arrives, so a refused click has
  // to be taken back here.
  if (!enabled_ || !pipetteEnabledPicture_) {
    pipette_->setChecked(false);
    return;
  }
  switchPipette(pipette_->isChecked());
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  if (!spectro) return;
  ComPtr<IObserving> observing;
  if (SUCCEEDED(queryInterface(spectro.Get(), &observing)) && observing) {
    // This clears the device's whole observer list, other fields included, before this field
    // registers itself below. leaveSpectro allows for a registration lost in this way.
    const HRESULT hr = observing->RemoveAllObservers();
    if (FAILED(hr)) {
      veyra::tolerating(ObserverError_NotRegistered,
                        [&] { MakeException(hr, observing.Get(), VEYRA_SOURCE_FILE, __LINE__); });
    }
  }
  // The flag has to match the emptied list. Left at true, it would make observe return early and
  // this field would never be registered again.
  observingSpectro_ = false;
  observe(spectro.Get(), observingSpectro_, true);
}

// ---- the colour clipboard

void CSingleColorCtrl::clipboardCommand() {
  ComPtr<IColorClipboard> clipboard;
  DllGetColorClipboard(clipboard.ReleaseAndGetAddressOf());
  if (!clipboard) VEYRA_THROW(err::ColorClipboardMissing);
  _structColor c;
  c.bstrColorName = name_;
  c.bstrColorSetName = setName_;
  // The set name alone decides the type: a colour with a set name goes in as a book colour, one
  // without as a card colour.
  c.eType = setName_.isEmpty() ? ColorSetType_Card : ColorSetType_Book;
  c.lngColorRef = long(colour_ & 0x00FFFFFFu);
  c.dblX = xyz_[0];
  c.dblY = xyz_[1];
  c.dblZ = xyz_[2];
  c.lngProperties = properties_;
  c.lngID = 0;
  VEYRA_CHECK(clipboard->AddColor(&c), clipboard.Get());
}

// ---- mouse and keys

void CSingleColorCtrl::mousePressEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QPoint pt = e->position().toPoint();
    const unsigned long shown = colour_ & 0x00FFFFFFu;
    if (e->button() == Qt::RightButton) {
      // The event goes out before the menu opens, because exec returns only once the menu has
      // closed. A disabled field gets both as well.
      rButtonClicked_.fire(shown);
      menu_->exec(e->globalPosition().toPoint());
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    leftDown_ = true;
    pressPos_ = pt;
    if (!enabled_) return;
    const FieldGeometry g = fieldGeometry(size());
    lButtonClicked_.fire(shown);
    // A click on the mark toggles: the field lets go of the picker if it is the target and takes
    // it if it is not. The picker window is not opened from here; that is left to the double
    // click.
    if (g.focusMark.contains(pt)) {
      const ComPtr<IColorPicker> p = picker();
      char isTarget = 0;
      if (p) VEYRA_CHECK(p->IsPickTarget(this, &isTarget), p.Get());
      colourFocus(false, !isTarget);
    }
    if (shading_ && sliderEnabled_) {
      const int n = static_cast<int>(shades_.size());
      // The two values use different scales: the shade is found within the inner field, the slider
      // position over nearly the whole widget width. They can therefore differ for the same click.
      clickedShade_ = clickedShadeAt(g.field, n, pt.x());
      sliderPos_ = sliderPosAt(width(), n, pt.x());
      sliderPosChanged_.fire(sliderPos_);
      update();
    }
  });
}

void CSingleColorCtrl::mouseReleaseEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() != Qt::LeftButton) return;
    leftDown_ = false;
    if (!shading_) return;
    // A release left of the field counts as its left end.
    sliderPos_ = sliderPosAt(width(), static_cast<int>(shades_.size()), std::max(0, e->position().toPoint().x()));
    sliderMoveFinish_.fire(sliderPos_);
  });
}

void CSingleColorCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->button() != Qt::LeftButton || !enabled_) return;
    // Qt delivers a double click in place of the second press, so the button state has to be set
    // here too.
    leftDown_ = true;
    // The conditions repeat those of colourFocus, which returns nothing. Without them colourFocus_
    // would be set although no picker was reached.
    if (!shading_ && (style_ & SCStyle_ColorFocus) && pictureOk_ && picker()) {
      colourFocus(true, true);
      colourFocus_ = true;
      update();
    }
  });
}

void CSingleColorCtrl::mouseMoveEvent(QMouseEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QPoint pt = e->position().toPoint();
    // While the button holds the pointer no Leave comes: the first move outside counts.
    if (tracking_.move() && leftDown_ && LeaveTracking::outside(*this, e->globalPosition().toPoint()))
      return leaveCheck();
    if (leftDown_ && (e->buttons() & Qt::LeftButton)) {
      if (shading_ && sliderEnabled_) {
        sliderPos_ = sliderPosAt(width(), static_cast<int>(shades_.size()), std::max(0, pt.x()));
        sliderPosChanged_.fire(sliderPos_);
        update();
      } else if (((style_ & SCStyle_DragSource) || !bgColour_) &&
                 (pt - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts, since the drag consumes the button's release. Otherwise
        // a later move could still find the button marked as down.
        leftDown_ = false;
        startDrag();
      }
    }
    mouseMove_.fire();
    lastPos_ = pt;
  });
}

void CSingleColorCtrl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  leaveCheck();
}

void CSingleColorCtrl::leaveCheck() {
  // Both leaveEvent and the move handler can report the same departure. This test lets the first
  // one through and stops the second, so mouseLeave_ is not fired twice.
  if (!tracking_.running()) return;
  tracking_.ended();
  leftDown_ = false;
  leaveArmed_ = false;
  lastPos_ = {-1, -1};
  mouseLeave_.fire();
}

void CSingleColorCtrl::keyPressEvent(QKeyEvent* e) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Delete on the numeric keypad and the repeats of a held key are ignored, so one press removes
    // the colour once.
    if (e->key() != Qt::Key_Delete || e->isAutoRepeat() || (e->modifiers() & Qt::KeypadModifier)) return;
    if (!(style_ & SCStyle_BGColor)) return;
    put_BGColor(1);
    colorDeleted_.fire();
  });
}

void CSingleColorCtrl::contextMenuEvent(QContextMenuEvent* e) {
  // The right button's press showed the menu already.
  e->accept();
}

// ---- the drag

void CSingleColorCtrl::startDrag() {
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash) VEYRA_THROW(err::TrashMissing);
  // The cast through ITrashCB picks one particular base, and the same pointer serves for
  // registering and unregistering.
  IUnknown* item = static_cast<ITrashCB*>(this);
  VEYRA_CHECK(trash->RegisterSrcInterface(item), trash.Get());
  // The destructor withdraws the registration on every way out, exceptions included. The object is
  // declared after trash and so is destroyed first, while trash still holds its reference.
  struct Withdraw {
    ITrash* trash;
    IUnknown* item;
    ~Withdraw() { trash->UnRegisterSrcInterface(item); }
  } withdraw{trash.Get(), item};
  auto* data = new QMimeData;
  if (style_ & SCStyle_DragSource) {
    drag::SingleColorRecord r;
    r.colour = colour_ & 0x00FFFFFFu;
    r.x = xyz_[0], r.y = xyz_[1], r.z = xyz_[2];
    r.source = observerId();
    drag::writeDragRecord(data, drag::kSingleColor, r);
  } else {
    // A field without the drag-source style still starts a drag when it has a colour of its own,
    // but it carries an empty no-item record instead of the colour.
    data->setData(drag::mimeType(drag::kNoItem), QByteArray());
  }
  auto* d = new QDrag(this);
  d->setMimeData(data);
  // exec blocks until the drop or the cancel, so the trash registration lasts for the whole drag.
  d->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

}  // namespace veyra::controls::huemark
