#pragma once
// The values of one raster of the raster list, to add one (for a machine, or for one of the
// machines of a device kind) or to change one; the raster list writes them itself.
#include <QString>

#include "ui/dialogs/resizing_dialog.h"
#include "ui/selection/raster_values.h"

class QComboBox;
class QLabel;

namespace veyra::widgets {
class CExtendedComboBox;
}

namespace veyra::controls::unitproxy {
class CFloatField;
}

namespace veyra::selection {

class CModifyRasterListDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int Cancelled = 2;  // the end code of Cancel and the close box

  // Add mode: the defaults for the device (a machine or a device kind).
  CModifyRasterListDlg(const QString& device, QWidget* parent);
  // Modify mode: the raster's values, on its own machine.
  CModifyRasterListDlg(const RasterValues& raster, QWidget* parent);

  // What OK took.
  const RasterValues& values() const { return values_; }

  // For tests.
  QComboBox* combo(int id) const;
  controls::unitproxy::CFloatField* field(int id) const;
  QLabel* formFactorLabel() const { return formFactorLabel_; }

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build(bool modify);
  void fillDevices(bool modify);
  void fillModes();
  void showMesh(const QString& text);
  void meshTyped(const QString& text);
  void modeChanged();
  controls::unitproxy::CFloatField* makeField(int id, double min, double max, double value, bool resolution);

  RasterValues values_;
  QString meshRead_;  // the mesh text of the raster changed
  widgets::CExtendedComboBox *devices_ = nullptr, *modes_ = nullptr, *corrections_ = nullptr, *meshes_ = nullptr;
  controls::unitproxy::CFloatField *lines_ = nullptr, *angle_ = nullptr, *resX_ = nullptr, *resY_ = nullptr,
                                   *formFactor_ = nullptr;
  QLabel* formFactorLabel_ = nullptr;
};

}  // namespace veyra::selection
