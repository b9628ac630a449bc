#pragma once
// The flexo calibration window: the flexo plate materials of the calibration database and,
// per material, its engraving depth curves (depth in µm over the laser power) for each cut
// speed, circumference and resolution. A curve is edited in the graph or through its samples,
// compared with up to three others, saved to the database, exported for the engraving
// machine and read back from such a file; materials travel as FLEXO XML files. The window is
// modeless and kept for the program's life: its close box asks about unsaved changes and
// hides it, Enter and Escape never close it. "Default material" is shown read-only.
#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "flexo_curve.h"
#include "material_store.h"
#include "parameter_fields.h"
#include "ui/dialogs/resizing_dialog.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct ICustomHarrowgateCtrl;
struct IHarrowgateCtrl;
struct IPlintorSampleItem;

namespace veyra::controls::graph {
class CGraphArea;
}
namespace veyra::fields {
class CPicButton;
}
namespace veyra::widgets {
class CColorStaticST;
class CExtendedComboBox;
}  // namespace veyra::widgets

namespace veyra::flexocalib {

// A row of the curve list: its curve's parameters and maximum depth (mm).
struct CurveRecord {
  double circumference = 0, speed = 0, resolution = 0, maxDepth = 0;
  CurveParameters parameters() const { return {speed, circumference, resolution}; }
};

// The source name the window's errors carry.
inline constexpr const char* kWindowSource = "PlintorDialog";

class CPlintorDialog : public dialogs::CVeyraCenteredResizingDialog {
 public:
  static constexpr int kTemplate = 205;
  // The window's controls by their ids.
  enum Id {
    MaterialBox = 202,
    SpeedEdit = 203,
    GraphId = 205,
    SampleCountEdit = 206,
    SampleListId = 208,
    SaveButton = 211,
    ImportXmlButton = 213,
    ExportXmlButton = 214,
    AddMaterialButton = 215,
    MaxDepthEdit = 216,
    EditMaterialButton = 217,
    RemoveMaterialButton = 218,
    PowerLabel = 219,
    DepthLabel = 220,
    NewCurveButton = 221,
    ExportGpmButton = 222,
    RemoveCurveButton = 223,
    CompareButton = 224,
    ThicknessEdit = 225,
    SpeedFactor = 226,
    Legend1 = 227,
    CircumferenceFactor = 230,
    ResolutionFactor = 231,
    ResolutionField = 232,
    ImportGpmButton = 234,
    CurveListId = 238,
    CircumferenceField = 244,
    DistributeButton = 243
  };

  explicit CPlintorDialog(QWidget* parent = nullptr);
  ~CPlintorDialog() override;

  QString GetDialogProfileEntry() const override;
  // Fills the window from the database; a failure is shown and the window opens all the same.
  void OnInitDialog();

  // The Tab rule into and out of the sample fields; true when it took the key.
  bool offerKey(QKeyEvent* key);

  // The commands of the buttons and lists.
  void SaveCurve();
  void AddMaterial();
  void EditMaterial();
  void RemoveMaterial();
  void NewCurve();
  void RemoveCurve();
  void CompareCurves();
  void ExportGpm();
  void ImportGpm();
  void ImportXml();
  void ExportXml();
  void DistributeEvenly();
  void MaterialSelectionChange();
  void CurveRowClicked(int row);
  void SortCurveList(int column);
  // The close box's rule: the unsaved changes asked about, then the window hidden.
  void CloseWindow();

  // For the tests.
  widgets::CExtendedComboBox* materialBox() const { return material_; }
  QTreeWidget* curveList() const { return curves_; }
  const ParameterFields& parameterFields() const { return fields_; }
  CVeyraEdit* edit(int id) const;
  controls::graph::CGraphArea* graph() const { return graph_; }
  ICustomHarrowgateCtrl* sampleList() const { return samples_; }
  QPushButton* button(int id) const;
  fields::CPicButton* picButton(int id) const;
  widgets::CColorStaticST* legend(int k) const { return legends_[size_t(k)]; }
  QLineEdit* factor(int id) const;
  bool modified() const { return modified_; }
  const Curve& curve() const { return curve_; }
  int sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }
  std::vector<int> samplePositions() const;
  std::vector<int> sampleDepths() const;
  IPlintorSampleItem* sample(int index) const;
  int sampleCount() const;
  // What the sample rows tell (their 1-based number and the new value).
  void SampleDepthChanged(int item, int depth);
  void SamplePositionChanged(int item, int position);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Building (flexo_window.cpp).
  void build();
  QWidget* buildMaterialPart();
  QWidget* buildCurvePart();
  QWidget* buildGraphPart();
  void connectControls();
  void setUpControls();
  fields::CPicButton* addPicButton(int id, int picture, int tooltip);
  QPushButton* addButton(int id, const QString& text);
  void guarded(int line, void (CPlintorDialog::*command)());

  // Materials.
  QString materialName() const;
  bool readOnlyMaterial() const { return materialName() == kDefaultMaterial; }
  void fillMaterialSelector();
  void refreshMaterials();
  void selectMaterial(const QString& name);
  void loadMaterialProperties();
  void showAxisRelations(int material);
  void updateEnableStates();
  void enableSave();
  // Question 51 when modified: Yes saves with the material on screen selected around the save.
  void saveFirstIfModified();
  void parameterEdited(int id);

  // Curves (flexo_window_curves.cpp).
  int selectedRow() const;
  void selectRow(int row);
  CurveRecord currentRecord() const;
  int curveOfCurrentRecord() const;
  void fillCurveList(bool load, int curveToSelect);
  void showRecord(const CurveRecord& r);
  void endComparison();
  void showComparison(const std::vector<int>& chosen);
  void editMaterialProperties(int material, int curveId, const QString& newName, double thickness, double depth,
                              double oldDepth);
  // A curve of the material on screen as the store holds it, to tell a save that another
  // workstation changed it since it was loaded.
  struct StoredCurve {
    int curve = -1;
    double thickness = 0, depth = 0;
    std::vector<unsigned short> values, positions;
    bool operator==(const StoredCurve&) const = default;
  };
  StoredCurve storedCurve(int curveId) const;
  // False when the user keeps what another workstation stored (the window then shows it) or
  // cancels; true when the window's curve may be stored.
  bool mayOverwrite(int curveId, bool materialGone);

  // The curve and samples (flexo_window_samples.cpp).
  int maxDepth() const;
  void loadCurve(int row);
  void rebuildSampleList(bool regenerate, bool even = false);
  void rebuildGraph();
  void refreshSampleDepths();
  void applyMaxDepth();
  void addOrRemoveSamples();
  void makeCurveNonDecreasing();
  void storeSamplePositions(int curveId);
  void linkTabOrder();
  void takeGraphCurve();
  void showGraphCurve(int top);
  void addSampleAt(int index, int position);
  int depthAt(int position) const;
  bool focusInSamples() const;

  // Exchange (flexo_window_exchange.cpp).
  // False when the whole import ends (Cancel).
  bool importMaterialsOf(const QString& file, QString& toShow);
  bool importExisting(const QString& material, const QString& file, QString& toShow);
  void replaceMaterial(const QString& material, const QString& file);

  MaterialStore store_;
  Curve curve_;
  double lastMaxDepth_ = -1.0;
  int lastSamples_ = -1;
  int sortColumn_ = 1;
  bool ascending_ = true;
  bool modified_ = false;
  // Materials whose factors were told to be not all computable: told once each.
  std::set<int> toldUncomputable_;
  int previousMaterial_ = -1;
  int currentRow_ = -1;
  std::vector<CurveRecord> records_;
  std::optional<StoredCurve> loadedCurve_;

  widgets::CExtendedComboBox* material_ = nullptr;
  QTreeWidget* curves_ = nullptr;
  ParameterFields fields_;
  CVeyraEdit *thickness_ = nullptr, *maxDepth_ = nullptr, *sampleCount_ = nullptr;
  QLineEdit *resolutionFactor_ = nullptr, *speedFactor_ = nullptr, *circumferenceFactor_ = nullptr;
  controls::graph::CGraphArea* graph_ = nullptr;
  ICustomHarrowgateCtrl* samples_ = nullptr;
  IHarrowgateCtrl* sampleProperties_ = nullptr;
  QWidget* sampleWidget_ = nullptr;
  std::vector<widgets::CColorStaticST*> legends_;
  widgets::CColorStaticST *depthLabel_ = nullptr, *powerLabel_ = nullptr;
};

}  // namespace veyra::flexocalib
