#pragma once
// A colour space shown as a plane of two components or as a slider of one, in Lab, RGB, HLS
// or LCh, with a marker at the current colour that the mouse and the arrow keys move. A Lab
// plane at fixed L* (disc mode) can outline, or clip itself to, the gamuts of the last used
// printer, the monitor and a device profile held in memory. The plane is painted once into
// a cached image; only the marker follows a drag. UI thread only.
//
// The parent hears through the callbacks: moved (the user moved the marker), released (the
// left button went up), changed (after every user change), doubleClicked (a plane only), and
// printerReloaded, queued after the printer or its profile changed.
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "colour_rules.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "plane_colour.h"
#include "plane_gamut.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

struct IPrinterMgr;

namespace veyra::picker {

class CColorPickerCtrl : public QWidget,
                         public ComEmbedded<CColorPickerCtrl, CQVErrorImpl, CObserverImpl<CColorPickerCtrl>> {
 public:
  enum Kind { kSlider = 0, kPlane = 1 };
  explicit CColorPickerCtrl(QWidget* parent = nullptr);
  ~CColorPickerCtrl() override;

  // A plane takes its colour objects and starts following the printer on the first call.
  void SetControlKind(int kind);
  void SetSliderComponent(int index);
  void SetColorModel(int model);
  void ShowPrinterGamut(bool on);
  void ShowMonitorGamut(bool on);
  void ShowProfileGamut(bool on);
  void ClipToGamut(bool on);
  void SetGamutTolerance(double deltaE);
  bool IsPrinterGamutAvailable() const { return gamut_.printerAvailable(); }
  bool IsMonitorGamutAvailable() const { return gamut_.monitorAvailable(); }
  // Places the colour without clamping; the current XYZ stays the user's last colour.
  void SetColorXYZ(const Xyz& xyz, bool redraw);
  Xyz GetColorXYZ() const { return xyz_; }
  void SetNormalizedColor(double c1, double c2, double c3, bool redraw);
  void GetNormalizedColor(double* c1, double* c2, double* c3) const;
  void SetSliderWidth(int width);
  // Palettes are not carried: the call drops the image as a palette change would.
  void SetPalette(const void* palette);
  // Throws CVeyraException when the profile does not load.
  void SetGamutProfile(const QString& name, const void* data, int size);

  int controlKind() const { return kind_; }
  int colorModel() const { return model_; }
  int sliderComponent() const { return component_; }
  bool ownPrinterProfile() const { return gamut_.ownPrinterProfile(); }
  bool discMode() const { return disc_; }
  int sliderWidth() const { return sliderWidth_; }
  double gamutTolerance() const { return tolerance_; }
  unsigned long currentRgb() const { return rgb_; }

  // The colour of normalised values; with update it becomes the current colour.
  unsigned long ColorAt(double c1, double c2, double c3, bool update);
  // The marker's centre in widget pixels.
  QPoint markerPosition() const;
  // The slider's bar runs from its top to its bottom.
  int sliderTop() const { return 5; }
  int sliderBottom() const { return height() - 5; }
  // The outlines of the last image built (printer, monitor, profile) and its colour count.
  const std::array<Outline, 3>& outlines() const { return outlines_; }
  int colourCount() const { return colourCount_; }
  // The plane image (for tests); null until painted.
  const QImage& planeImage() const { return image_; }
  void buildImageNow() { buildImage(); }
  CPlaneGamut& gamut() { return gamut_; }

  std::function<void(CColorPickerCtrl*)> moved, released;
  std::function<void()> changed, doubleClicked, printerReloaded;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void startPrinters();
  void stopPrinters();
  void reloadPrinter();
  void dropImage() { image_ = QImage(); }
  void recomputeDisc();
  void follow(QPoint p, Qt::KeyboardModifiers modifiers, bool buttonDown);
  void afterUserChange(bool whole);
  void invalidateMarkers(const QPoint& oldMarker);
  QRect markerRect(QPoint centre) const;
  int horizontalIndex() const;
  int verticalIndex() const;
  bool usable() const;
  void buildImage();
  void computeOutlines(double L);
  void fillRows(QImage& image);
  void drawOutlines(QImage& image) const;
  void paintSlider(QPainter& p);
  void paintPlane(QPainter& p);
  void paintPlaneMarker(QPainter& p) const;

  int kind_ = kPlane;
  int component_ = 1;
  int model_ = kLabModel;
  Normalised c_{};
  Xyz xyz_{};
  unsigned long rgb_ = 0;
  int sliderWidth_ = 20;
  bool showPrinter_ = false, showMonitor_ = false, showProfile_ = false, clip_ = false;
  double tolerance_ = 2.0;
  bool disc_ = false;
  bool dragging_ = false;
  QImage image_;
  std::array<Outline, 3> outlines_;
  int colourCount_ = 0;
  CPlaneGamut gamut_;
  ComPtr<IPrinterMgr> printers_;
  bool observing_ = false;
};

}  // namespace veyra::picker
