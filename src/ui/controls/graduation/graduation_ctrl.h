#pragma once
// The graduation input: a grey ramp with the border slider above it and the centre slider
// below it, each marking its place with a red line. A widget that is its own component
// (IGraduationCtrl), owned by its Qt parent; hosts hear it through its events:
//
//   ComPtr<IGraduationCtrl> g;  // from createControl(CLSID_GraduationCtrl, dialog, ...)
//   static_cast<CGraduationCtrl*>(g.Get())->centerChanged().connect([](int p) { ... });
//
// The drag events carry track positions (0 to W); those of SetInvert carry densities.
#include <QImage>
#include <QWidget>

#include "framework/interfaces/graduation_ctrl.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::controls::graduation {

class CGraduationCtrl : public QWidget, public ComEmbedded<CGraduationCtrl, IGraduationCtrl> {
 public:
  // The ramp starts 11 pixels in and ends 11 before the right side.
  static constexpr int kTrackInset = 22;

  explicit CGraduationCtrl(QWidget* parent = nullptr);
  ~CGraduationCtrl() override;

  // IGraduationCtrl
  HRESULT SetInvert(int invert) override;
  HRESULT SetBorderDensity(int density) override;
  HRESULT SetCenterDensity(int density) override;
  HRESULT SetCenterPercent(int percent) override;
  HRESULT SetBorderPercent(int percent) override;
  HRESULT SetEnabled(int enable) override;
  HRESULT SetSingleSlider(int border, int centre) override;
  HRESULT GetBorderDensity(int* out) override;
  HRESULT GetCenterDensity(int* out) override;
  HRESULT GetBorderPercent(int* out) override;
  HRESULT GetCenterPercent(int* out) override;
  HRESULT GetEnabled(int* out) override;
  HRESULT IsSingleSlider(int* border, int* centre) override;

  ControlEvent<int>& centerChanged() { return centerChanged_; }
  ControlEvent<int>& borderChanged() { return borderChanged_; }

  // For tests: the track length and the two positions.
  int trackLength() const { return track_; }
  int borderPosition() const { return border_; }
  int centerPosition() const { return centre_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // The ramp and, the first time, the positions (0 and W); a track of 0 or less gives none.
  void buildRamp();
  void paintAll(QPainter& g);
  bool onBorder(int x, int y) const;
  bool onCentre(int x, int y) const;
  int percentOf(int position) const;
  int densityOf(int position) const;
  // round(percent × W × 0.01), the percent taken as it is.
  int positionOf(long long percent) const;
  void placeBorder(int position);
  void placeCentre(int position);

  QImage ramp_;
  bool invert_ = false;
  bool built_ = false;  // the ramp exists and the positions are placed
  int border_ = -1;     // -1: placed at 0 when the ramp is built
  int centre_ = -1;     // -1: placed at W when the ramp is built
  int dragStartX_ = 0;
  bool draggingBorder_ = false;
  bool draggingCentre_ = false;
  int currentX_ = 0;
  int borderBase_ = 0;
  int centreBase_ = 0;
  int track_ = 0;
  bool enabled_ = true;
  bool borderActive_ = true;
  bool centreActive_ = true;
  bool shown_ = false;
  ControlEvent<int> centerChanged_, borderChanged_;
};

}  // namespace veyra::controls::graduation
