/*
 * Runs one picture row of a list: it loads the picture's state from the design, shows it in child
 * controls and painted text, and reports what the user does. onInitItem reads the pattern and
 * creates the controls, then connects their signals, which go out through sendToNotify with
 * picture_msg numbers. The code here only reads the pattern, so a change the user makes reaches
 * the design through whoever handles the messages. Setters change members or child controls and
 * mostly ask for a repaint. Geometry is computed late: MoveItem clears laidOut_, and painting,
 * mouse handling and the rectangle getters call layOut when they find it cleared.
 */
#include "picture_item.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/single_color.h"
#include "framework/out_param.h"
#include "funclib/design_utils/model_queries.h"
#include "item_colours.h"
#include "item_parts.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

using controls::flipmore::CFlipmoreCtrl;

// Only stores its arguments; the child controls stay null until onInitItem, which is why the other
// methods test them.
CPictureItem::CPictureItem(int height, QWidget* notify, int callerValue, int package, IPattern* design,
                           unsigned char option, bool hasEditToggle)
    : CItem(height, option, notify), callerValue_(callerValue), package_(package), hasEdit_(hasEditToggle) {
  setPattern(design);
}

// During this destructor body a virtual call still reaches this class's overrides; from the base
// destructor it would not, so the release has to start here.
CPictureItem::~CPictureItem() { ensureReleased(); }

// The result is cleared before the test, so an unknown interface leaves null behind. No reference
// is counted: AddRef and Release answer a constant, and holding the pointer does not keep the row
// alive.
HRESULT CPictureItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != iid_of<IPictureItem>()) return E_NOINTERFACE;
  *ppv = static_cast<IPictureItem*>(this);
  return S_OK;
}

void CPictureItem::onInitItem() {
  // A second call would create and connect a second set of controls.
  if (initialised_) return;
  setItemKind(drag::ItemKind_Picture);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!pattern()) VEYRA_THROW(err::NoDesign);
    const auto package = static_cast<unsigned short>(package_);
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(pattern()->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern());
    VEYRA_REQUIRE_IN(info.Get());
    _ESelectStatus toggle = SelectStatus_Off, selected = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(info->GetToggleStatusForPicture(package, &toggle, &found), info.Get());
    VEYRA_CHECK(info->GetSelectedStatusForPicture(package, &selected, &found), info.Get());
    // Without the option edit_ stays null for the life of the row. A status of SelectStatus_Ignore
    // gives a toggle that is on but cannot be operated.
    if (hasEdit_) {
      edit_ = makeToggle(this, 17005, QStringLiteral("EditToggle"), 17012, 17013);
      edit_->put_State(selected != SelectStatus_Off);
      edit_->put_Enable(selected != SelectStatus_Ignore);
    }
    main_ = makeToggle(this, 17006, QStringLiteral("MainToggle"), 17010, 17011);
    main_->put_State(toggle != SelectStatus_Off);
    main_->put_Enable(toggle != SelectStatus_Ignore);
    unsigned int colour = 0;
    VEYRA_CHECK(pattern()->GetPictureTRCColor(package, &colour), pattern());
    ISingleColor* s = nullptr;
    if (FAILED(
            controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&s))) ||
        !s)
      VEYRA_THROW(err::CheckControlFailed);
    // The cast is unchecked: it holds as long as the control created for CLSID_SingleColor is a
    // CSingleColorCtrl.
    field_ = static_cast<controls::huemark::CSingleColorCtrl*>(s);
    field_->setObjectName(QStringLiteral("17015"));
    field_->setAccessibleName(QStringLiteral("SingleColor"));
    // Keeps the low 24 bits, so 0x01FF8040 becomes 0xFF8040.
    field_->SetColorRGB(colour & 0xFFFFFF);
    field_->put_Style(273);
    // showColor_ starts false, so the field exists but stays hidden until SetShowColor asks for
    // it.
    field_->setVisible(showColor_);
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(pattern()->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), pattern());
    VEYRA_REQUIRE_IN(container.Get());
    VEYRA_CHECK(container->GetPictureName(&name_), container.Get());
    char compressed = 0;
    VEYRA_CHECK(pattern()->IsModelCompressed(package, ModelType_Picture, 0, &compressed), pattern());
    compressed_ = compressed != 0;
    refreshVirtual();
    // Only SelectStatus_On leaves the main toggle on. SelectStatus_Ignore was set on above, is put
    // off here, and stays disabled.
    mainState_ = toggle == SelectStatus_On;
    main_->put_State(mainState_);
    // Connected last, so the put_State and SetColorRGB calls above are not reported to the notify
    // window as user changes.
    connectControls();
  });
  initialised_ = true;
}

// Caches the answer because painting reads virtual_ each time. The setters for selection,
// compression and name call this again, as does the C key, so the mark catches up with changes in
// the design.
void CPictureItem::refreshVirtual() {
  virtual_ = pattern() && IsPictureVirtual(pattern(), static_cast<unsigned short>(package_));
}

// Most messages are held back while busy(), that is, while the row is locked or in add-display
// mode. The focus message tests silent() instead, so it still goes out in add-display mode.
void CPictureItem::connectControls() {
  if (edit_) {
    edit_->mouseButtonDown().connect([this](short code) {
      if (code == 1 && !busy()) sendToNotify(picture_msg::EditPress, std::uintptr_t(toggleState(edit_)), 0);
    });
    edit_->stateChanged().connect([this](long state) {
      if (!busy()) sendToNotify(picture_msg::EditChanged, std::uintptr_t(state), 0);
    });
  }
  main_->mouseButtonDown().connect([this](short code) {
    if (code == 1 && !busy()) sendToNotify(picture_msg::MainPress, std::uintptr_t(toggleState(main_)), 0);
  });
  main_->stateChanged().connect([this](long state) {
    // While busy, mainState_ is not followed either, not just the message dropped.
    if (busy()) return;
    mainState_ = state != 0;
    update();
    sendToNotify(picture_msg::MainChanged, std::uintptr_t(state), 0);
  });
  // The signal's argument is ignored; the colour sent is read back from the field.
  field_->colorChanged().connect([this](unsigned long) {
    if (!enabled() || busy()) return;
    unsigned long colour = 0;
    field_->GetColorRGB(&colour);
    sendToNotify(picture_msg::ColourChanged, colour, 0);
  });
  field_->focusChanged().connect([this](long focus) {
    if (enabled() && !silent()) sendToNotify(picture_msg::ColourFocus, std::uintptr_t(focus), 0);
  });
}

void CPictureItem::onReleaseAllComPointer() {
  setToolTip(QString());
  if (field_) field_->Detach();
}

// ---- layout and painting

void CPictureItem::layOut() {
  // With height 30, h is 15, top 5 and bottom 25, so the toggles fill rows 5 to 24. QRect built
  // from two points includes both corners, hence the "- 1" on the exclusive bottom.
  const int h = height() / 2, w = width();
  const int top = h - 10, bottom = height() - h + 10;  // exclusive
  int left = 2;
  if (edit_) {
    editRect_ = QRect(QPoint(2, top), QPoint(21, bottom - 1));
    // The edit toggle ends at x 21, so the main toggle starts at 24 after a gap of two pixels and
    // ends at 43. Without an edit toggle it starts at 2 and ends at 21.
    left = editRect_.right() + 1 + 2;
  } else {
    editRect_ = QRect();
  }
  mainRect_ = QRect(QPoint(left, top), QPoint(left + 19, bottom - 1));
  // The field hangs on the right edge: in a row 200 wide it covers x 148 to 193.
  fieldRect_ = QRect(QPoint(w - 52, 5), QPoint(w - 7, height() - 7));
  nameRect_ = QRect(QPoint(mainRect_.right() + 1, 0), QPoint(w - 1, height() - 1));
  if (edit_) edit_->setGeometry(editRect_);
  if (main_) main_->setGeometry(mainRect_);
  if (field_) {
    field_->setGeometry(fieldRect_);
    field_->setVisible(showColor_);
  }
  laidOut_ = true;
}

HRESULT CPictureItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // The children are not moved here; layOut places them when the geometry is next needed.
  laidOut_ = false;
  update();
  return hr;
}

// The middle of the space right of the main toggle, less two pixels. With width 200 and the toggle
// ending at 43, toggleRight is 44 and the result 156 / 2 + 44 - 2 = 120. It reads mainRect_, so
// layOut must have run.
int CPictureItem::nameX() const {
  const int toggleRight = mainRect_.right() + 1;
  return (width() - toggleRight) / 2 + toggleRight - 2;
}

bool CPictureItem::nameRightAligned() const {
  // Estimates half the name at 8 pixels a character, halving the length first in whole numbers.
  // With the field at 148 and the centre at 120 there are 28 pixels: 7 characters need 24 and stay
  // centred, 8 need 32 and are right aligned. A hidden field takes no space.
  return showColor_ && fieldRect_.left() - nameX() < int(name_.size()) / 2 * 8;
}

void CPictureItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    paintItemBackground(p);
    paintItemFrame(p);
    paintDropFocus(p);
    // Must come before the text and the edge, which take their positions from the rectangles.
    if (!laidOut_) layOut();
    const QColor text = enabled() ? QColor(Qt::black) : controls::qcolor(GetSysColor(COLOR_GRAYTEXT));
    p.setFont(firstFont(this));
    p.setPen(text);
    const QFontMetrics m(p.font());
    // drawText wants the baseline, not the top. Height 30 with a font 16 high and an ascent of 13
    // gives 15 - 8 + 13 = 20.
    const int baseline = height() / 2 - m.height() / 2 + m.ascent();
    if (nameRightAligned()) {
      // The name ends five pixels before the colour field, so a long one runs out to the left
      // instead of under the field.
      const int right = fieldRect_.left() - 5;
      p.drawText(right - m.horizontalAdvance(name_), baseline, name_);
    } else {
      p.drawText(nameX() - m.horizontalAdvance(name_) / 2, baseline, name_);
    }
    const int toggleRight = mainRect_.right() + 1;
    // The two marks have separate places, so a picture can show both.
    if (compressed_) p.drawText(toggleRight + 7, 5 + m.ascent(), QStringLiteral("C"));
    if (virtual_) p.drawText(toggleRight + 15, 5 + m.ascent(), QStringLiteral("V"));
    controls::drawEdge(p, {toggleRight, 2, width() - 2, height() - 2},
                       option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
    // Being selected is not enough: the thick frame also needs SetFrame and is left out in
    // add-display mode.
    if (selected_ && frame_ && !addDisplayMode()) {
      QPen pen(text, 2);
      pen.setJoinStyle(Qt::MiterJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // The corners go round the rectangle in order; any other order would draw crossing lines.
      const QPoint corners[4] = {
          {toggleRight + 2, 4}, {width() - 5, 4}, {width() - 5, height() - 5}, {toggleRight + 2, height() - 5}};
      p.drawPolygon(corners, 4);
    }
  });
}

// ---- the mouse and the keys

void CPictureItem::mousePressEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  if (e->button() == Qt::LeftButton) {
    // The row selects itself before it sends the message, so the receiver already finds the new
    // state. Nothing in the row clears the selection again; that takes SetSelected(0).
    selected_ = true;
    armPress(e->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    update();
    sendToNotify(picture_msg::LeftPress, 1, 0);
  } else if (e->button() == Qt::RightButton && !addDisplayMode()) {
    sendToNotify(picture_msg::RightPress, 0, 0);
  }
}

void CPictureItem::mouseReleaseEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  CItem::mouseReleaseEvent(e);
}

void CPictureItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!enabled() || locked() || addDisplayMode() || e->button() != Qt::LeftButton) return;
  // nameRect_ may be out of date after a move, so it is computed before the hit test.
  if (!laidOut_) layOut();
  CItem::mouseDoubleClickEvent(e);
  if (nameRect_.contains(e->position().toPoint())) sendToNotify(picture_msg::DoubleClick, 0, 0);
}

void CPictureItem::mouseMoveEvent(QMouseEvent* e) {
  if (!enabled() || locked()) return;
  if (!laidOut_) layOut();
  if (focusOnMove_) setFocus(Qt::MouseFocusReason);
  // The base class gets only moves inside the name area, while the hover is tracked wherever the
  // pointer is in the row.
  if (nameRect_.contains(e->position().toPoint())) CItem::mouseMoveEvent(e);
  trackHover();
}

// C toggles the compressed mark of a picture with pixels of its own (first press only);
// Delete asks the dialog to remove the picture.
void CPictureItem::keyPressEvent(QKeyEvent* e) {
  if (!enabled() || busy() || e->isAutoRepeat()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (e->key() == Qt::Key_C) {
      // Asked afresh, since the design may have changed since the last look. A virtual picture
      // leaves the key without effect and without a message.
      refreshVirtual();
      if (virtual_) return;
      compressed_ = !compressed_;
      update();
      sendToNotify(picture_msg::CompressKey, compressed_, 0);
    } else if (e->key() == Qt::Key_Delete) {
      // The message carries a pointer to this local array, so the receiver has to read it while it
      // handles the message and must not keep it.
      const std::int32_t record[6] = {drag::ItemKind_Picture, 0, 0, 0, 0, 0};
      sendToNotify(picture_msg::DeleteKey, 0, reinterpret_cast<std::intptr_t>(record));
    }
  });
}

// ---- the interface

HRESULT CPictureItem::SetEnableItem(long enable) {
  setEnabledFlag(enable != 0);
  // SetMainDisabled, SetEditDisabled and SetAddDisplayMode write the same enable state, and the
  // last call wins: enabling the row also frees a toggle that was disabled on its own.
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->put_Enable(enable != 0);
  update();
  return S_OK;
}

HRESULT CPictureItem::SetAddDisplayMode(long mode) {
  CItem::SetAddDisplayMode(mode);
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->put_Enable(mode == 0);
  return S_OK;
}

HRESULT CPictureItem::SetMainState(long state) {
  // A state equal to the current one does not touch the control.
  if (main_ && toggleState(main_) != (state != 0)) {
    main_->put_State(state != 0);
    mainState_ = state != 0;
  }
  return S_OK;
}

HRESULT CPictureItem::GetMainState(long* out) {
  if (!out) return E_POINTER;
  *out = toggleState(main_);
  return S_OK;
}

HRESULT CPictureItem::SetMainDisabled(long disabled) {
  if (main_) main_->put_Enable(disabled == 0);
  return S_OK;
}

HRESULT CPictureItem::GetMainDisabled(long* out) {
  // Before the main toggle exists the answer is 0, not disabled.
  if (!out) return E_POINTER;
  *out = main_ ? toggleEnabled(main_) == 0 : 0;
  return S_OK;
}

HRESULT CPictureItem::SetEditState(long state) {
  if (edit_ && toggleState(edit_) != (state != 0)) edit_->put_State(state != 0);
  return S_OK;
}

HRESULT CPictureItem::GetEditState(long* out) {
  if (!out) return E_POINTER;
  // A row without an edit toggle answers S_OK and leaves the caller's variable as it was, so the
  // caller should preset it. GetEditDisabled and GetEditToggleRect do the same.
  if (edit_) *out = toggleState(edit_);
  return S_OK;
}

HRESULT CPictureItem::SetEditDisabled(long disabled) {
  if (edit_) edit_->put_Enable(disabled == 0);
  return S_OK;
}

HRESULT CPictureItem::GetEditDisabled(long* out) {
  if (!out) return E_POINTER;
  if (edit_) *out = toggleEnabled(edit_) == 0;
  return S_OK;
}

HRESULT CPictureItem::SetSelected(long selected) {
  refreshVirtual();
  selected_ = selected != 0;
  update();
  return S_OK;
}

HRESULT CPictureItem::GetSelected(long* out) { return putOrPointer(out, selected_); }

HRESULT CPictureItem::SetCompressed(long compressed) {
  refreshVirtual();
  if ((compressed != 0) != compressed_) {
    compressed_ = compressed != 0;
    update();
  }
  return S_OK;
}

HRESULT CPictureItem::GetCompressed(long* out) { return putOrPointer(out, compressed_); }

HRESULT CPictureItem::SetPictureName(const QString& name) {
  refreshVirtual();
  name_ = name;
  update();
  return S_OK;
}

HRESULT CPictureItem::GetPictureName(QString* out) { return putOrPointer(out, name_); }

HRESULT CPictureItem::SetShowColor(long show) {
  showColor_ = show != 0;
  // showColor_ also decides how the name is aligned, so the repaint that follows may move the
  // text.
  if (field_) field_->setVisible(showColor_);
  update();
  return S_OK;
}

HRESULT CPictureItem::GetShowColor(long* out) { return putOrPointer(out, showColor_); }

HRESULT CPictureItem::GetEditToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  if (!edit_) return S_OK;
  if (!laidOut_) layOut();
  *out = globalRect(this, editRect_);
  return S_OK;
}

HRESULT CPictureItem::GetMainToggleRect(QRect* out) {
  if (!out) return E_POINTER;
  // Lets a caller ask for the place before the first paint.
  if (!laidOut_) layOut();
  *out = globalRect(this, mainRect_);
  return S_OK;
}

HRESULT CPictureItem::SetColor(unsigned long colour) {
  // While the field is hidden the colour is dropped, not kept for later, and the answer is still
  // S_OK. GetColor then leaves its output untouched.
  if (field_ && showColor_) return field_->SetColorRGB(colour & 0xFFFFFF);
  return S_OK;
}

HRESULT CPictureItem::GetColor(unsigned long* out) {
  if (!out) return E_POINTER;
  if (field_ && showColor_) return field_->GetColorRGB(out);
  return S_OK;
}

HRESULT CPictureItem::SetFrame(long frame) {
  frame_ = frame != 0;
  update();
  return S_OK;
}

HRESULT CPictureItem::SetFocusOnMouseMove(long on) {
  focusOnMove_ = on != 0;
  return S_OK;
}

HRESULT CPictureItem::SetColorFocus(long focus) {
  if (!field_) return E_FAIL;
  return field_->put_ColorFocus(focus);
}

HRESULT CPictureItem::GetColorFocus(long* out) {
  if (!out) return E_POINTER;
  // Reading the focus also fails while the field is hidden, whereas setting it needs only the
  // field.
  if (!field_ || !showColor_) return E_FAIL;
  return field_->get_ColorFocus(out);
}

HRESULT CPictureItem::SetToolTip(const QString& tip) {
  setToolTip(tip);
  return S_OK;
}

HRESULT CPictureItem::SetPackageNr(int package) {
  // Only the number changes; name, toggles and marks stay those of the previous package until they
  // are set.
  package_ = package;
  return S_OK;
}

HRESULT CPictureItem::GetPackageNr(int* out) { return putOrPointer(out, package_); }

// ---- the record

void CPictureItem::onSetDataObject(QMimeData* data) {
  drag::PictureItemRecord r;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  // This is the caller's value from the constructor, which the row passes on without using it.
  r.modelNumber = callerValue_;
  r.packageNumber = package_;
  r.design = drag::objectId(pattern());
  drag::writeDragRecord(data, drag::kPictureItem, r);
}

}  // namespace veyra::items
