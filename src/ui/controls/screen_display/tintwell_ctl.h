/*
 * Keeps one screen's display state in plain fields: the protect, mark and clipboard arrays with
 * one char per shade, the switches beside them, and the layout rectangles used for hit tests.
 * Input handlers change these fields, ask for a repaint and raise an event with the screen number,
 * so the host learns of a change without the display touching the design's shades. A button press
 * leaves flags that the following moves and the release read, so press, move and release depend on
 * each other's order. Drag and drop links two displays: the record names the source display, and
 * the target reads that display's arrays directly.
 */
#pragma once
// The screen display: a widget that is its own component (ITintwellCtl, ICostumTintwellCtl,
// IQVError, IObserving, IObserverSink, and IDragObjects for the areas it drags), owned by its
// Qt parent. Hosts create it by class id and hear it through its events (each with the screen
// number last):
//
//   ComPtr<ITintwellCtl> d;  // from createControl(CLSID_TintwellCtl, dialog, ...)
//   static_cast<CTintwellCtl*>(d.Get())->protectChanged().connect([](long on, short screen) { ... });
//
// State and interfaces are in tintwell_ctl.cpp, the layout in tintwell_layout.cpp, painting
// in tintwell_paint.cpp, mouse, keys and buttons in tintwell_input.cpp, drag and drop and the
// protect-mark clipboard in tintwell_drop.cpp.
#include <QCheckBox>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "framework/drag_formats.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "tintwell_layout.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"
#include "ui/controls/frame/leave_tracking.h"

class QMimeData;
struct IPattern;

namespace veyra::widgets {
class CVeyraButton;
}

namespace veyra::controls::tintwell {

class CMarkColorWnd;

// special_ splits the behaviour in two. Nonzero adds the protect, mark and clipboard rows with
// range edits, right-button clearing and drag and drop. Zero lets an edit drag move editShade_ and
// passes a right click on to the host.
class CTintwellCtl : public QWidget,
                     public ComEmbedded<CTintwellCtl, ITintwellCtl, ICostumTintwellCtl, drag::IDragObjects,
                                        CQVErrorImpl, CObserverImpl<CTintwellCtl>> {
 public:
  explicit CTintwellCtl(QWidget* parent = nullptr);
  ~CTintwellCtl() override;

  // ITintwellCtl
  HRESULT get_Focus(long* out) override;
  HRESULT put_Focus(long v) override;
  HRESULT get_Text(QString* out) override;
  HRESULT put_Text(const QString& v) override;
  HRESULT get_ScreenNr(short* out) override;
  HRESULT put_ScreenNr(short v) override;
  HRESULT get_Special(long* out) override;
  HRESULT put_Special(long v) override;
  HRESULT put_Redraw(long v) override;
  HRESULT get_ScreenName(QString* out) override;
  HRESULT put_ScreenName(const QString& v) override;
  HRESULT put_EnableControl(long v) override;
  HRESULT put_EnableFocus(long v) override;
  HRESULT put_BGScreen(long v) override;
  HRESULT get_BGScreen(long* out) override;
  HRESULT get_EditFocus(long* out) override;
  HRESULT put_EditFocus(long v) override;
  HRESULT put_Compress(long v) override;
  HRESULT get_Compress(long* out) override;
  HRESULT get_NrOfShades(unsigned short* out) override;
  HRESULT get_ShadeColor(unsigned long* out) override;
  HRESULT get_ShadeNr(unsigned short* out) override;
  HRESULT put_PlainMesh(long v) override;
  HRESULT get_PlainMesh(long* out) override;
  HRESULT LockControl(long v) override;
  HRESULT RevokeDragDrop() override;
  HRESULT put_EditShade(long v) override;
  HRESULT get_EditShade(long* out) override;
  HRESULT put_EditMode(long v) override;
  HRESULT get_EditMode(long* out) override;
  HRESULT put_AddDisplayMode(long v) override;
  HRESULT get_AddDisplayMode(long* out) override;
  HRESULT put_MarkColorOpacity(unsigned short v) override;
  HRESULT get_MarkColorOpacity(unsigned short* out) override;
  HRESULT put_OverlayProtection(long v) override;
  HRESULT get_OverlayProtection(long* out) override;
  HRESULT put_EnableKeyInputOnMouseMove(long v) override;
  HRESULT ReloadGlobalClipboard() override;
  HRESULT SetPackageNr(unsigned short v) override;

  // ICostumTintwellCtl
  HRESULT GetMarkArea(char** out) override;
  HRESULT SetMarkArea(const char* area) override;
  HRESULT GetMark(char* on, char* all) override;
  HRESULT SetMark(char on, char all) override;
  HRESULT GetProtect(char* on, char* all) override;
  HRESULT SetProtect(char on, char all) override;
  HRESULT GetColorArray(short* count, unsigned int** colours) override;
  HRESULT SetColorArray(short count, const unsigned int* colours) override;
  HRESULT GetProtectArea(char** out) override;
  HRESULT SetProtectArea(const char* area) override;
  HRESULT SetPattern(IUnknown* pattern) override;
  HRESULT GetMarkColor(long* colour, _EMarkColorState* state) override;
  HRESULT SetMarkColor(long colour, _EMarkColorState state) override;

  // IDragObjects: this display, whose areas a boolean-array drag names.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;
  // IObserverSink
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  // The mark colour window's two notices.
  void markColourPicked(unsigned long colour);
  void markOpacityMoved(int opacity);

  // Events; the last argument is the screen number.
  ControlEvent<unsigned long, short>& lButtonClicked() { return lButtonClicked_; }
  // Carries the colour of the shade under the pointer, or colours_[0] for a display with a single
  // shade.
  ControlEvent<unsigned long, short>& lButtonDoubleClicked() { return lButtonDoubleClicked_; }
  // Raised in the plain layout only, with 0 as first argument; in the special layout the right
  // button clears area entries instead.
  ControlEvent<long, short>& rButtonClicked() { return rButtonClicked_; }
  // Tells the on/off switch, not the entries. A drop raises it only when it turned the switch on,
  // and then before protectAreaChanged.
  ControlEvent<long, short>& protectChanged() { return protectChanged_; }
  ControlEvent<long, short>& markChanged() { return markChanged_; }
  // Carries no entries, so a listener has to read the area itself. A range edit collects its
  // changes and raises this at the button release.
  ControlEvent<short>& protectAreaChanged() { return protectAreaChanged_; }
  ControlEvent<short>& markAreaChanged() { return markAreaChanged_; }
  ControlEvent<long, short>& focusChanged() { return focusChanged_; }
  ControlEvent<short>& mouseLeave() { return mouseLeave_; }
  ControlEvent<long, long, short>& markColorChanged() { return markColorChanged_; }
  // Raised on plain-layout moves while barPress_ is set; no move clears that flag, so one press
  // can raise it several times.
  ControlEvent<short>& firstMouseMove() { return firstMouseMove_; }
  // The first argument is 1 for a release in the upper half of the control and 0 for the lower
  // half.
  ControlEvent<long, short>& lButtonUp() { return lButtonUp_; }
  ControlEvent<long, short>& compressionChanged() { return compressionChanged_; }
  // Here the screen number is the middle argument. First comes the shade counted from 1, or 255
  // when the display has a single shade; last comes 1 if Shift was down, though a press on a
  // single shade sends 0.
  ControlEvent<long, short, long>& editShadeChanged() { return editShadeChanged_; }
  // Counts shades from 0, unlike editShadeChanged. It goes out during an edit drag with Shift
  // held, before editShade_ takes the new value.
  ControlEvent<long, short>& updateEditShade() { return updateEditShade_; }
  ControlEvent<long, short>& markColorOpacityChanged() { return markColorOpacityChanged_; }
  ControlEvent<short>& shortkeyScreenRemove() { return shortkeyScreenRemove_; }
  ControlEvent<short>& shortkeyConvertToHalftone() { return shortkeyConvertToHalftone_; }
  // Declared and never fired: the new overlay protection (21).
  ControlEvent<long, short>& overlayProtectionChanged() { return overlayProtectionChanged_; }

  // The drop target's two steps, as the drag events run them with the drag's source widget
  // (null for a drag of another process).
  bool dropAllowed(const QMimeData* data, const QObject* source, QPoint at) const;
  // Needs no earlier dropAllowed: it tests the layout, the record and the position itself, and
  // changes nothing if one of them does not fit.
  void dropFrom(const QMimeData* data, const QObject* source, QPoint at);

  // The record a drag of the hover shade offers; false without a design or shades.
  bool specialScreenRecord(drag::SpecialScreenRecord* r) const;

  // For tests and the gallery.
  const DisplayLayout& layout() const { return layout_; }
  CMarkColorWnd* markColourWindow() const { return markWnd_; }
  const std::vector<char>& protectArea() const { return protect_; }
  const std::vector<char>& markArea() const { return mark_; }
  const std::vector<char>& clipboardCopy() const { return clip_; }
  bool clipboardHasContent() const { return clipHasContent_; }
  bool plainMeshCross() const { return cross_; }
  short hoverShade() const { return hover_; }
  int structurePicture() const;  // 10047, 10048, 10049 or 0

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // State and rules (tintwell_ctl.cpp).
  HRESULT redraw(int line);
  // In the handlers: a paint that failed since the last check is recorded (5051) and thrown,
  // so the handler's catch shows it.
  void recordPending(int line);
  void decideCross();
  void loadStructure();
  void findVirtual();
  // With a single shade there is nothing to pick: clicks report colours_[0], and edit events send
  // 255 in place of a shade number.
  bool single() const { return n_ == 1; }
  // Press, move, double-click and key handlers test this first. leftRelease clears editDragging_
  // and barPress_ before testing it, so a block set in mid-press does not leave those two behind.
  bool inputBlocked() const { return !enable_ || locked_; }
  COLORREF markColour() const;
  void observeClipboard();

  // Painting (tintwell_paint.cpp).
  void paintAll(QPainter& p);
  void paintBar(QPainter& p);
  void paintLetters(QPainter& p);
  void paintAreaLines(QPainter& p, const std::vector<char>& area, bool all, bool protect);
  void paintHoverText(QPainter& p);
  void paintName(QPainter& p);
  void paintFocusFrame(QPainter& p);
  void paintEditPointer(QPainter& p);
  void paintRow(QPainter& p, const Rect& row, const std::vector<char>* area, bool all, bool active, const char* letter);
  void paintRows(QPainter& p);
  void makeChildren();
  void syncChildren();
  QFont firstFont() const;
  QFont secondFont() const;

  // Input (tintwell_input.cpp).
  void leftPress(QPoint pt);
  void move(QPoint pt, Qt::KeyboardModifiers mods);
  void leftRelease(QPoint pt);
  void rightPress(QPoint pt);
  void rightRelease(QPoint pt);
  // Runs on Qt's leave event, and also from a move outside the widget with a button held, because
  // Qt's mouse grab holds the leave back until the release.
  void left();
  // area must be protect_ or mark_ itself, not a copy: the address decides which changed flag is
  // set.
  void rangeEdit(std::vector<char>& area, bool& all, bool set, int x, const Rect& row);
  void clearAt(std::vector<char>& area, bool& all, bool& changedFlag, ControlEvent<short>& ev);
  int shadeAt(int x) const;  // -1 where no shade can be told
  // t counts from 0 and the text shows t + 1. alsoPlainMesh keeps the dot size in the text even
  // while plainMesh_ is set.
  QString hoverText(int t, int displayMode, bool alsoPlainMesh) const;
  QString dotText(int t) const;
  void protectBox();
  void markBox();
  void switchOff();
  void invertAreas();
  void keyP(bool shift);
  void keyM(bool shift);
  void keyC();

  // Drag and drop (tintwell_drop.cpp).
  void startDrag();
  void reloadClipboard();

  // State.
  ComPtr<IPattern> design_;
  // Must hold at least n_ entries while n_ is above 0, since clicks, double-clicks and drags index
  // it with no size check.
  std::vector<COLORREF> colours_;
  // The shade count: 0 turns clicks away, 1 is the single-shade case, and from 2 on the position
  // in the bar picks a shade.
  short n_ = 0;
  // One char per shade, nonzero meaning set. Presses index protect_ and mark_ directly, so their
  // size has to follow n_.
  std::vector<char> protect_, mark_, clip_;
  // An "all" flag outranks the entries, which may then still hold zeros; rightPress therefore
  // writes ones into the whole area before it clears a single shade.
  bool protectOn_ = false, protectAll_ = false, markOn_ = false, markAll_ = false;
  COLORREF markColour_ = 0;
  _EMarkColorState markState_ = MarkColor_Black;
  long overlayProtection_ = 0;
  short screen_ = 1;
  unsigned short package_ = 0;
  bool virtual_ = false;
  long focus_ = 0, editFocus_ = 0;
  QString text_, name_ = QStringLiteral("Screen ");
  bool appendNumber_ = true;
  long special_ = 0, redraw_ = 1, enable_ = 1, enableFocus_ = 1, bgScreen_ = 0, plainMesh_ = 0, compress_ = 0;
  bool locked_ = false;
  // leftPress starts an edit on editModeRequested_, while move follows the drag only if editMode_
  // is set as well.
  long editMode_ = 0, editModeRequested_ = 0;
  // All three count from 0. textPos_ is for text and may reach n_; hover_ indexes colours_, so
  // input keeps it at n_ - 1 or below.
  short editShade_ = 0, textPos_ = -1, hover_ = 0;
  long addDisplay_ = 0, keyInputOnMove_ = 0;
  // clipHasContent_ tells whether clip_ holds entries that fit this display. reloadClip_ marks the
  // copy as out of date; reloadClipboard and a drop on the clipboard row clear it.
  bool clipHasContent_ = false, reloadClip_ = true, atClipboard_ = false;
  bool cross_ = false, firstPaintPending_ = false, created_ = false;
  // shift_ follows the Shift key events and is refreshed from the modifiers on moves, as the key
  // may go down while another widget has the focus.
  bool shift_ = false, inside_ = true;
  unsigned short pendingOpacity_ = 255;
  bool opacityPending_ = false;
  COLORREF windowColour_;
  DisplayLayout layout_;
  DrawingState drawing_;
  LeaveTracking tracking_;
  QImage lastImage_;
  QPixmap structure_[3];
  bool structureLoaded_ = false;
  // The widgets may be deleted through their Qt parent; QPointer then turns null by itself.
  QPointer<QCheckBox> protectBox_, markBox_;
  QPointer<widgets::CVeyraButton> invertButton_, offButton_;
  // Null until the window exists, so keyM tests it before passing the colour on.
  CMarkColorWnd* markWnd_ = nullptr;

  // Mouse state.
  QPoint lastPos_{-1, -1};
  // Set by a left press and read by the next move, which starts the drag in the special layout.
  // The strip flags select the array to offer.
  bool barPress_ = false, protectStrip_ = false, markStrip_ = false, clipStrip_ = false;
  // While one of the first two is set, moves extend a range of set entries in that row.
  bool dragProtect_ = false, dragMark_ = false, clipRowPress_ = false;
  // The right-button counterparts: rightProtect_ and rightMark_ make moves clear entries, and are
  // set only if the row was switched on at the press.
  bool rightPressed_ = false, rightProtect_ = false, rightMark_ = false, clipRowRight_ = false;
  // The shade where the next piece of a range edit starts; it moves along with the pointer.
  int anchor_ = 0;
  // The two changed flags hold back the area events of a range edit until a button release sends
  // them.
  bool protectChangedFlag_ = false, markChangedFlag_ = false, editDragging_ = false;

  ControlEvent<unsigned long, short> lButtonClicked_, lButtonDoubleClicked_;
  ControlEvent<long, short> rButtonClicked_, protectChanged_, markChanged_, focusChanged_, lButtonUp_,
      compressionChanged_, updateEditShade_, markColorOpacityChanged_, overlayProtectionChanged_;
  ControlEvent<short> protectAreaChanged_, markAreaChanged_, mouseLeave_, firstMouseMove_, shortkeyScreenRemove_,
      shortkeyConvertToHalftone_;
  ControlEvent<long, long, short> markColorChanged_;
  ControlEvent<long, short, long> editShadeChanged_;
};

}  // namespace veyra::controls::tintwell
