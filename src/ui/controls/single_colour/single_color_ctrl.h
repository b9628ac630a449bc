#pragma once
// The single colour field: a widget that is its own component (ISingleColor,
// ICustomSingleColor, IColorPickTarget, the trash's ITrashCB, IQVError, IObserving and
// IObserverSink), owned by its Qt parent. Hosts create it by class id and hear it through its
// events, whose handlers run in connection order:
//
//   ComPtr<ISingleColor> c;  // from createControl(CLSID_SingleColor, dialog, ...)
//   static_cast<CSingleColorCtrl*>(c.Get())->colorChanged().connect([](unsigned long rgb) { ... });
//
// State and colour rules are in single_color_ctrl.cpp, painting in single_color_paint.cpp,
// input, picker and pipette in single_color_input.cpp, the design and observers in
// single_color_observe.cpp, drag and drop in single_color_drop.cpp.
#include <QImage>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <vector>

#include "framework/drag_formats.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"
#include "ui/controls/frame/leave_tracking.h"

class QMenu;
class QMimeData;
struct IColorInfo;
struct IPattern;

namespace veyra::controls::huemark {

// The menu of the right button and its command (the colour clipboard).
inline constexpr int kMenuId = 21053;
inline constexpr int kClipboardCommand = 32828;
// The pipette button's control id and pictures.
inline constexpr int kPipetteId = 104;

// Where a paint puts things, from the widget's size.
struct FieldGeometry {
  Rect bounds, field, pipette, focusMark;
};
FieldGeometry fieldGeometry(QSize size);
// The x range of shade i of count across a field (left inclusive, right exclusive).
std::pair<int, int> shadeSpan(const Rect& field, int count, int i);
// The x of the slider's middle at position pos.
int sliderX(const Rect& field, int count, int pos);
// The shade under x of a click, and the slider position of x, as the field counts them.
short clickedShadeAt(const Rect& field, int count, int x);
short sliderPosAt(int clientWidth, int count, int x);
// White or black over rgb (0x00BBGGRR).
COLORREF contrastColour(COLORREF rgb);

class CSingleColorCtrl
    : public QWidget,
      public ComEmbedded<CSingleColorCtrl, ISingleColor, ICustomSingleColor, IColorPickTarget, ITrashCB,
                         drag::IDragObjects, CQVErrorImpl, CObserverImpl<CSingleColorCtrl>> {
 public:
  explicit CSingleColorCtrl(QWidget* parent = nullptr);
  ~CSingleColorCtrl() override;

  // ISingleColor
  HRESULT put_BorderStyle(long v) override;
  HRESULT get_BorderStyle(long* out) override;
  HRESULT get_Text(QString* out) override;
  HRESULT put_Text(const QString& v) override;
  HRESULT put_Style(unsigned long v) override;
  HRESULT get_Focus(long* out) override;
  HRESULT put_Focus(long v) override;
  HRESULT put_EnableControl(long enable, long showAsEnabled) override;
  HRESULT get_ColorTypePermission(_ESCColorTypePermission* out) override;
  HRESULT put_ColorTypePermission(_ESCColorTypePermission v) override;
  HRESULT get_ColorType(_ESCColorType* out) override;
  HRESULT get_color(unsigned long* out) override;
  HRESULT put_color(unsigned long v) override;
  HRESULT get_BGColor(long* out) override;
  HRESULT put_BGColor(long v) override;
  HRESULT get_PictureMode(_ESCPictureMode* out) override;
  HRESULT put_PictureMode(_ESCPictureMode v) override;
  HRESULT get_SendAlwaysColorChangedEvent(long* out) override;
  HRESULT put_SendAlwaysColorChangedEvent(long v) override;
  HRESULT get_SwitchPipette(long* out) override;
  HRESULT put_SwitchPipette(long v) override;
  HRESULT get_Opacity(unsigned short* out) override;
  HRESULT put_Opacity(unsigned short v) override;
  HRESULT get_MLeaveEnable(long* out) override;
  HRESULT put_MLeaveEnable(long v) override;
  HRESULT get_EnableSlider(long* out) override;
  HRESULT put_EnableSlider(long v) override;
  HRESULT get_ColorFocus(long* out) override;
  HRESULT put_ColorFocus(long v) override;
  HRESULT get_EnableShadingText(long* out) override;
  HRESULT put_EnableShadingText(long v) override;

  // ICustomSingleColor
  HRESULT GetPattern(IPattern** out) override;
  HRESULT SetPattern(IPattern* design) override;
  HRESULT GetColorXYZ(double* x, double* y, double* z) override;
  HRESULT SetColorXYZ(double x, double y, double z) override;
  HRESULT GetColorLab(double* l, double* a, double* b) override;
  HRESULT SetColorLab(double l, double a, double b) override;
  HRESULT GetColorRGB(unsigned long* out) override;
  HRESULT SetColorRGB(unsigned long v) override;
  HRESULT SetColorKey(double x, double y, double z, _SingleColorKey key) override;
  HRESULT GetColorKey(double* x, double* y, double* z, _SingleColorKey* key) override;
  HRESULT SetColorXYZWithName(double x, double y, double z, const QString& name, const QString& setName,
                              long properties) override;
  HRESULT GetColorXYZWithName(double* x, double* y, double* z, _SingleColorName* name) override;
  HRESULT Detach() override;
  HRESULT SetShades(short count, const float* xyz) override;
  HRESULT SetSliderPos(short pos) override;
  HRESULT GetClickedShade(short* out) override;

  // IColorPickTarget
  HRESULT SetColor(unsigned long v) override;
  HRESULT GetColor(unsigned long* out) override;
  HRESULT SetColorPickerFocus(char focus) override;
  HRESULT SetColorXYZ(float x, float y, float z, const QString& name, const QString& setName, long properties) override;
  HRESULT GetColorXYZ(float* x, float* y, float* z, QString* name, QString* setName, long* properties) override;

  // ITrashCB (the trash's item): DeleteItem and IsDeletable.
  HRESULT OnRemoveItem() override;
  HRESULT OnQueryRemoveItem(int* allowed) override;

  // IDragObjects: this field itself, by its observer id.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

  // IObserverSink
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  ControlEvent<unsigned long>& lButtonClicked() { return lButtonClicked_; }
  ControlEvent<unsigned long>& lButtonDoubleClicked() { return lButtonDoubleClicked_; }
  ControlEvent<long>& focusChanged() { return focusChanged_; }
  ControlEvent<>& mouseLeave() { return mouseLeave_; }
  ControlEvent<>& mouseMove() { return mouseMove_; }
  ControlEvent<unsigned long>& colorChanged() { return colorChanged_; }
  ControlEvent<unsigned long>& rButtonClicked() { return rButtonClicked_; }
  ControlEvent<>& colorDeleted() { return colorDeleted_; }
  ControlEvent<long>& sliderPosChanged() { return sliderPosChanged_; }
  ControlEvent<long>& sliderMoveFinish() { return sliderMoveFinish_; }
  ControlEvent<long>& colorFocusChanged() { return colorFocusChanged_; }
  ControlEvent<const QMimeData*>& dragEntered() { return dragEnter_; }

  // The drop target's three steps, as the drag events run them with the drag's source
  // widget (null for a drag of another process): whether the drag is taken, what it does
  // over the field, and the drop (the action it had).
  bool enterDrag(const QMimeData* data, const QObject* source);
  Qt::DropAction dragAction() const;
  Qt::DropAction dropFrom(const QMimeData* data, const QObject* source);

  // For tests and the gallery.
  QToolButton* pipetteButton() const { return pipette_; }
  QMenu* contextMenu() const { return menu_; }
  bool shading() const { return shading_; }
  short sliderPos() const { return sliderPos_; }
  bool dropAccepted() const { return dropAccepted_; }
  bool pictureRequirementMet() const { return pictureOk_; }
  std::array<float, 3> xyz() const { return xyz_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // Colour rules (single_color_ctrl.cpp).
  void colourFromXyz();
  void xyzFromColour();
  void followBackground();
  void clearNames();
  void takeNames(const QString& name, const QString& setName);
  bool hasName() const { return !name_.isEmpty() || !setName_.isEmpty(); }
  HRESULT redraw(int line);
  void recordPending(int line);
  HRESULT setByXyz(float x, float y, float z);
  void passToPicker();
  COLORREF backgroundColour() const;

  // Painting (single_color_paint.cpp).
  void paintAll(QImage& image);
  void paintFocusMark(QPainter& p, const FieldGeometry& g);
  void paintShadingText(QPainter& p, const FieldGeometry& g);
  void paintShades(QPainter& p, const FieldGeometry& g);
  void paintOpacity(QPainter& p, const FieldGeometry& g);
  void placePipette(const FieldGeometry& g);
  void setPipettePicture();
  void refreshTooltip();

  // Input, picker and pipette (single_color_input.cpp).
  void colourFocus(bool openPicker, bool take);
  void switchPipette(bool on);
  void pipetteClicked();
  void clipboardCommand();
  void startDrag();
  void leaveCheck();

  // The design and the observers (single_color_observe.cpp).
  void evaluatePictures();
  int picturesIn(unsigned short package) const;
  void observe(IUnknown* watched, bool& flag, bool on);
  void releaseDesign();
  void eyedropperTaken();
  void measurementTaken();
  void reactTo(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  bool fromDesign(unsigned long source) const;
  bool fromColourInfo(unsigned long source) const;
  void removedScreen(const unsigned char* data, int size);
  void removedPicture();
  void leaveSpectro();

  // Drops (single_color_drop.cpp).
  bool examineDrop(const QMimeData* data, const QObject* source);
  void applyDrop(const QMimeData* data, const QObject* source);
  void dropEntry(const drag::ColorEntryRecord& entry);
  bool dropSingleColour(const drag::SingleColorRecord& r, const QObject* source);
  void dropItem(const drag::ScreenItemRecord& r, const char* format);
  void dropSpecial(const drag::SpecialScreenRecord& r);
  bool itemFromOurDesign(const drag::ScreenItemRecord& r) const;
  unsigned long designId() const;

  // State.
  COLORREF colour_ = 0x00FFFFFF;
  std::array<float, 3> xyz_{95.047f, 100.0f, 108.883f};
  QString name_, setName_, text_, densityText_;
  long properties_ = 0;
  _ESCColorType type_ = SCColorType_ColorValue;
  _ESCColorTypePermission permission_ = SCColorTypePermission_All;
  _SingleColorKey key_;
  unsigned long style_ = SCStyle_Default;
  long borderStyle_ = 0;
  bool enabled_ = true, showAsEnabled_ = false;
  bool dropTargetEnabled_ = true, dragSourceEnabled_ = true, dropAccepted_ = true;
  bool bgColour_ = false, sendAlways_ = false;
  _ESCPictureMode pictureMode_ = SCPictureMode_None;
  bool pictureOk_ = true;
  unsigned short opacity_ = 255;
  bool colourFocus_ = false, focusMarkDrawn_ = false;
  bool shading_ = false;
  std::vector<std::array<float, 3>> shades_;
  short sliderPos_ = 0, clickedShade_ = 0;
  bool sliderEnabled_ = false, shadingText_ = true, mouseLeaveEnabled_ = false;
  QPoint lastPos_{-1, -1};
  bool leaveArmed_ = false, leftDown_ = false;
  bool pipetteOn_ = false, pipetteEnabledPicture_ = true;
  bool observingCursor_ = false, observingDesign_ = false, observingInfo_ = false, observingSpectro_ = false;
  bool observingColourModel_ = false;
  ComPtr<IPattern> design_;
  ComPtr<IColorInfo> info_;
  bool created_ = false;
  bool lastDrawOk_ = true;
  LeaveTracking tracking_;
  QPoint pressPos_;
  QPointer<QToolButton> pipette_;
  QMenu* menu_ = nullptr;

  ControlEvent<unsigned long> lButtonClicked_, lButtonDoubleClicked_, colorChanged_, rButtonClicked_;
  ControlEvent<long> focusChanged_, sliderPosChanged_, sliderMoveFinish_, colorFocusChanged_;
  ControlEvent<> mouseLeave_, mouseMove_, colorDeleted_;
  ControlEvent<const QMimeData*> dragEnter_;
};

}  // namespace veyra::controls::huemark
