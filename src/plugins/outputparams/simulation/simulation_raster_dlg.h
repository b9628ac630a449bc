#pragma once
// The two pages of the simulation window: how the screen's raster is simulated on the proof
// (mode, level, size, angle, the structure with its random range, the tone graph) and the
// contour widening. They never write the design or the store: the window sets their values,
// reads them back, and hears of every change the user makes.
#include <QCheckBox>
#include <QPixmap>
#include <map>
#include <vector>

#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/simulation/simulation_rules.h"
#include "ui/dialogs/resizing_dialog.h"

class QLabel;
struct IScreenInfo;

namespace veyra::controls::unitproxy {
class CFloatField;
}
namespace veyra::controls::graph {
class CGraphArea;
}
namespace veyra::controls::angle_pulldown {
class CAnglePulldownCtrl;
}
namespace veyra::controls::slider {
class CGlideryCtrl;
}
namespace veyra::fields {
class CDimensionField;
}
namespace veyra::widgets {
class CExtendedComboBox;
}

namespace veyra::outputparams {

// What a page asks of the window that holds it.
class ISimulationPageOwner {
 public:
  // A value changed: the window checks it against the loaded process and schedules a preview.
  virtual void CheckAgainstProcess() = 0;
  virtual bool HasDesign() const = 0;

 protected:
  ~ISimulationPageOwner() = default;
};

// A screen's stored simulation tone graph and its spline points (task-allocated blocks).
struct StoredSimulationGraph {
  TaskArray values, spline;
  int size = 0;
  unsigned short points = 0;
};
StoredSimulationGraph readStoredSimulationGraph(IScreenInfo* info, unsigned short screen);

// The raster simulation values as the page holds them.
struct RasterSimulationValues {
  _ERasterMode mode = RasterMode_2Level;
  float level = 0, size = 0, angle = 0;
  char structure = 0;
  int randomLow = 0, randomHigh = 0;
};

class CSimulationRasterDlg : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 304;
  enum Id : int {
    ModeList = 12010,
    Level = 12015,
    Size = 12013,
    Angle = 348,
    Structure = 306,
    RandomLow = 304,
    RandomHigh = 305,
    Graph = 302,
    Picture = 325,
    RasterHeading = 318,
    GraphHeading = 6135,
  };

  CSimulationRasterDlg(ISimulationPageOwner* owner, QWidget* parent);
  ~CSimulationRasterDlg() override;

  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\SimulationDialog usage"); }

  void SetPattern(IPattern* design);
  void ReleasePattern();
  void SetScreenNr(short screen);
  void SetValues(const RasterSimulationValues& v);
  RasterSimulationValues GetValues() const;
  // The tone graph with its leading 0, and the spline points (two values a point).
  void GetCurrentGraph(std::vector<unsigned short>& graph, std::vector<unsigned short>& spline) const;
  void LoadGraph(const unsigned short* values, int size, short maximum, const unsigned short* spline,
                 unsigned short splinePoints);
  void SetPrinterData(double, int) {}

  bool modified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }
  bool twoLevel() const { return twoLevel_; }
  QWidget* control(int id) const;
  widgets::CExtendedComboBox* modeList() const { return modes_; }
  controls::graph::CGraphArea* graph() const { return graph_; }
  controls::angle_pulldown::CAnglePulldownCtrl* angle() const { return angle_; }

  // The user's actions as the controls deliver them (also for tests).
  void modeChosen();
  void structureClicked();
  void angleChanged(double angle);
  void levelChanged();
  void valueChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void build();
  void setUp();
  void connectControls();
  void EnableAll(bool valid);
  void enableForStructure(bool structure);
  void ReloadGraphFromScreen();
  void changed();
  unsigned shadesOfScreen() const;

  ISimulationPageOwner* owner_;
  ComPtr<IPattern> design_;
  short screen_ = -1;
  bool modified_ = false;
  bool twoLevel_ = false;
  double angleKept_ = 0;
  QPixmap picture_;
  std::map<int, QWidget*> controls_;
  widgets::CExtendedComboBox* modes_ = nullptr;
  controls::unitproxy::CFloatField *level_ = nullptr, *size_ = nullptr;
  controls::angle_pulldown::CAnglePulldownCtrl* angle_ = nullptr;
  QCheckBox* structure_ = nullptr;
  controls::slider::CGlideryCtrl *low_ = nullptr, *high_ = nullptr;
  controls::graph::CGraphArea* graph_ = nullptr;
  QLabel* pictureLabel_ = nullptr;
};

class CSimulationContourDlg : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 306;
  enum Id : int { Contour = 305, Widening = 315 };

  CSimulationContourDlg(ISimulationPageOwner* owner, QWidget* parent);

  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\SimulationDialog usage"); }

  // The design's resolution becomes the widening field's.
  void SetPattern(IPattern* design);
  void SetScreenNr(short screen);
  void SetValues(char contour, double widening);
  void GetValues(char* contour, double* widening) const;
  void Enable(bool on);
  void SetResolution(double pixelsPerMm);

  bool modified() const { return modified_; }
  void setModified(bool on) { modified_ = on; }
  QCheckBox* contour() const { return contour_; }
  fields::CDimensionField* widening() const { return widening_; }

  // The user's actions (also for tests).
  void contourClicked();
  void wideningChanged();

 private:
  ISimulationPageOwner* owner_;
  bool modified_ = false;
  QCheckBox* contour_ = nullptr;
  fields::CDimensionField* widening_ = nullptr;
};

}  // namespace veyra::outputparams
