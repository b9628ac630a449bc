#pragma once
// The raster data page of the output parameters: how one screen is rastered by an engraving
// device for one device type (mode, correction, size, angle, level, form factor, dot file,
// resolutions, smallest and largest dot, and the tone graph). It shows and hides what the mode
// uses, offers the device's raster list and a dot file, and tells its owner of every change;
// it never writes the design.
#include <QPushButton>
#include <QString>
#include <map>
#include <vector>

#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_device_type.h"
#include "framework/interfaces/output_param_records.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/dialogs/output_detail_owner.h"
#include "plugins/outputparams/dialogs/raster_rules.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::controls::unitproxy {
class CFloatField;
}
namespace veyra::controls::graph {
class CGraphArea;
}
namespace veyra::widgets {
class CExtendedComboBox;
class CVeyraEdit;
}  // namespace veyra::widgets

namespace veyra::outputparams {

// What a production calibration gives the page.
struct CalibrationRasterValues {
  float size = 0, angle = 0, level = 0;
  _ERasterMode mode = RasterMode_ChessBoard;
  _ERasterCorr correction = RasterCorr_None;
  QString dotFile;
  float formFactor = 100;
  unsigned char minDot = 0, maxDot = 100;
  float resX = 0, resY = 0;
  std::vector<unsigned short> curve;
};

class CRasterDataDialogEngraver : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 204;
  enum Id : int {
    ModeList = 13010,
    CorrectionList = 13011,
    Size = 13013,
    Angle = 248,
    Level = 13015,
    ResX = 13016,
    ResY = 13017,
    FormFactor = 214,
    DotFile = 210,
    DotButton = 211,
    MinDot = 215,
    MaxDot = 217,
    Graph = 13008,
    RasterList = 221,
    LevelLabel = 206,
    AngleLabel = 207,
    SizeLabel = 208,
    DotLabel = 209,
    CorrectionLabel = 212,
    FormLabel = 213,
  };

  CRasterDataDialogEngraver(IObserving* ownerObservable, _EBrevannicUIMode mode, IOutputDetailOwner* owner,
                            QWidget* parent);
  ~CRasterDataDialogEngraver() override;

  void SetPattern(IPattern* pattern);
  void ReleasePattern();
  void SetScreenNr(short screen, _ETypeOfOutputDevice type);
  void SetDeviceType(_ETypeOfOutputDevice type, bool reload, bool notify);
  void SetScreenTypeText(const QString& text) { screenTypeText_ = text; }
  void SetFromStruct(const _SimpleRasterParameterStruct& r);
  void SetFromCalibration(CalibrationRasterValues c);
  // The graph as the screen stores it: a leading 0, then the values.
  void GetCurrentGraph(std::vector<unsigned short>& graph, std::vector<unsigned short>& spline) const;
  double GetRasterSize() const;
  void GetDotSizes(float* smallest, float* largest) const;
  void UpdateModeFlags();
  void UpdateControls(bool lock);
  // The owner enables or locks the page.
  void Enable(bool enable);
  void RefreshCorrectionList();
  void RefreshDisplay();
  void SetGraphLimits(float smallest, float largest);

  // The values the owner collects.
  _ERasterMode mode() const;
  _ERasterCorr correction() const;
  double value(Id field) const;
  QString dotFile() const { return dotFile_; }
  const RasterModeFlags& flags() const { return flags_; }

  // The controls by number, for the owner and the tests.
  controls::unitproxy::CFloatField* field(Id id) const;
  widgets::CExtendedComboBox* modeList() const { return modeList_; }
  widgets::CExtendedComboBox* correctionList() const { return corrList_; }
  controls::graph::CGraphArea* graph() const { return graph_; }
  widgets::CVeyraEdit* dotFileEdit() const { return dotEdit_; }
  QWidget* control(int id) const;

  // The user's actions as the controls deliver them (also for tests).
  void modeChosen(int index);
  void correctionChosen(int index);
  void chooseDotFile();
  void showRasterList();

 private:
  void build();
  void setUpControls();
  void connectControls();
  void FillRasterCorrCombo();
  void LoadFromScreen(_ETypeOfOutputDevice type);
  void loadScreen(IScreenInfo* info, unsigned short s);
  void applyCalibrationWindow(IScreenInfo* info, unsigned short s);
  void SwitchTwoLevelGraph(bool on);
  void setLevelRange();
  void setDots(float smallest, float largest);
  void setGraph(const unsigned short* values, int count, const unsigned short* spline, unsigned points);
  bool dotFileFromFileDialog();
  void changed();
  void InformOwner();
  unsigned shades() const;
  void show(int id, bool on);
  IGraphArray* graphArray() const;

  // The owner's observable, which outlives the page: a counted reference would keep the
  // component that owns the page alive.
  IObserving* observable_;
  bool detached_ = false;
  _EBrevannicUIMode mode_;
  IOutputDetailOwner* owner_;
  ComPtr<IPattern> pattern_;
  short screen_ = 0;
  _ETypeOfOutputDevice type_ = TypeOfOutputDevice_Both;
  bool editable_ = true, enabled_ = true;
  float smallest_ = 0, largest_ = 0;
  QString dotFile_, screenTypeText_;
  int lastMode_ = 0, lastCorrection_ = 0;
  RasterModeFlags flags_;

  std::map<int, QWidget*> controls_;
  widgets::CExtendedComboBox *modeList_ = nullptr, *corrList_ = nullptr;
  controls::unitproxy::CFloatField *size_, *angle_, *level_, *resX_, *resY_, *form_, *minDot_, *maxDot_;
  widgets::CVeyraEdit* dotEdit_ = nullptr;
  QPushButton *dotButton_ = nullptr, *listButton_ = nullptr;
  controls::graph::CGraphArea* graph_ = nullptr;
};

}  // namespace veyra::outputparams
