#pragma once
// The production calibration window: the tree of customers and calibrations beside five
// pages (raster, measurement, flexo, output, CMYK bundle), the pre-processing status, the
// approved box and Save. It owns every conversation with the calibration database about the
// calibration on screen: it loads one into the pages, stores the pages as one, removes
// calibrations and customers and refills the tree. Every change is written at once; there
// is no undo.
#include <QString>
#include <functional>
#include <optional>

#include "calibration_files.h"
#include "calibration_record.h"
#include "calibration_tree.h"
#include "pages/measure_page.h"
#include "ui/dialogs/plugin_dlg.h"

class QCheckBox;
class QLabel;
class QPushButton;
struct IVeyraCommand;
struct IPlugInForDlg;

namespace veyra::widgets {
class CExtendedComboBox;
class CXTabCtrl;
}  // namespace veyra::widgets

namespace veyra::prodcalib {

class CPCPRasterDlg;
class CPCPFlexoDlg;
class CPCPOutputDlg;
class CPCPCMYKDlg;
class CCalibDescriptionDlg;

inline constexpr int kDialogTemplate = 201;
inline constexpr int kCMYKTabMode = 4;
inline constexpr const char* kTemplateCustomer = "default";
inline constexpr const char* kTemplateCalibration = "LinearForCalibLacquer";

class CProdCalibDialog final : public dialogs::CVeyraCenteredPlugInDlg,
                               public CalibrationTreeOwner,
                               public MeasureHost {
 public:
  // The tree's calls by their message numbers.
  enum Message {
    WM_CALIB_SELECT = 2054,
    WM_CALIB_REMOVE = 2055,
    WM_CALIB_GETID = 2058,
    WM_CALIB_SAVE = 2059,
    WM_CALIB_DESCRIPTION = 2060,
    WM_CALIB_IMPORT = 2061,
    WM_CALIB_REFRESHCMYK = 2065,
    WM_CALIB_REFRESHTREE = 2067,
    WM_CALIB_NEW = 2068,
    WM_CALIB_EXPORT = 2069,
    WM_CALIB_SETMODE = 2070
  };

  CProdCalibDialog(IPlugInForDlg* plugIn, IVeyraCommand* command, QWidget* parent = nullptr);
  ~CProdCalibDialog() override;

  QString GetDialogProfileEntry() const override;
  void OnInitDialog() override;
  void OnCancel() override;

  void FillCalibrationTree();
  void SetTabMode(int mode);
  int tabMode() const { return tabMode_; }
  void LoadCalibrationIntoPages(const QString& customer, const QString& name);
  void ShowRecordInPages(const CalibrationRecord& r);
  // Answers -1 when nothing was stored (read-only, failure shown), else 0.
  int StoreCalibrationFromPages(const CStringTriple& key, bool newlyCreated);
  void SaveButton();
  void AskSaveCalibration();
  void EndCalibrationDialog();
  void UpdateStatusChoices();
  void SetPagesModified(bool on);
  bool AnyPageModified() const;
  void EnableMeasurementGraph(bool on);
  QString description() const { return description_; }
  void setDescription(const QString& text) { description_ = text; }
  void setImportRunning(bool on) { importRunning_ = on; }
  bool importRunning() const { return importRunning_; }
  CalibrationFiles& files() { return files_; }

  // MeasureHost
  ComPtr<IPattern> measureDesign() const override { return design(); }
  void enableCalibrationTree(bool on) override;
  int SaveSelectedCalibration() override;
  void EndOfMeasuringRun() override { SaveButton(); }

  // CalibrationTreeOwner
  int OnSelect(const CStringTriple& key, bool pending) override;
  int OnRemove(const CStringTriple& key) override;
  int OnGetId(const CStringTriple& key) override;
  int OnSave(const CStringTriple& key, bool newlyCreated) override;
  void OnDescription() override;
  void OnRefreshCMYK() override;
  void OnRefreshTree() override;
  void OnNew() override;
  void OnSetMode(int mode) override;
  void OnImport() override { files_.Import(); }
  int OnExport(const CStringTriple& key) override { return files_.Export(key); }
  void ClearPagesModified() override { SetPagesModified(false); }

  // The parts, for the command and the tests.
  CCalibrationTreeCtrl* tree() const { return tree_; }
  widgets::CXTabCtrl* tabs() const { return tabs_; }
  widgets::CExtendedComboBox* statusList() const { return status_; }
  QCheckBox* approvedBox() const { return approved_; }
  QPushButton* saveButton() const { return save_; }
  CPCPRasterDlg* rasterPage() const { return raster_; }
  CPCPMeasureDlg* measurePage() const { return measure_; }
  CPCPFlexoDlg* flexoPage() const { return flexo_; }
  CPCPOutputDlg* outputPage() const { return output_; }
  CPCPCMYKDlg* cmykPage() const { return cmyk_; }
  const QString& currentCustomer() const { return customer_; }
  const QString& currentCalibration() const { return calibration_; }
  CCalibDescriptionDlg* descriptionDialog() const { return descriptionDlg_; }

 protected:
  // F1 opens the window's help topic.
  bool event(QEvent* e) override;

 private:
  void build();
  CalibrationRecord gatherPages(const CStringTriple& key) const;
  void storeCMYK(const CStringTriple& key);
  int removeCalibration(const CStringTriple& key);
  int removeCustomer(const CStringTriple& key);
  int shown(const char* file, int line, const std::function<int()>& body, int onFailure);
  // False when the user keeps what another workstation stored since the pages were loaded
  // (the pages then show it) or cancels; true when the pages may be stored.
  bool mayOverwrite(ICalibrator* c, const CStringTriple& key);
  // True when the pages may be stored under key: they show that calibration, or none was
  // loaded into them yet.
  bool pagesShow(const CStringTriple& key) const;
  // The pages hold no calibration: greyed, unchanged, nothing loaded.
  void showNoCalibration();
  void enablePages();
  // Selects in the tree the calibration the pages show, or nothing (the pages greyed).
  void selectShown();

  QString customer_, calibration_;
  // The calibration as the pages were loaded with it or last stored it, to tell a save
  // that another workstation changed it since.
  std::optional<CalibrationRecord> loaded_;
  QString description_ = QStringLiteral("TestTest");
  bool approvalEditable_ = true;
  int tabMode_ = 0;
  bool importRunning_ = false;
  bool pagesGreyed_ = false;

  CCalibrationTreeCtrl* tree_;
  widgets::CXTabCtrl* tabs_;
  widgets::CExtendedComboBox* status_;
  QLabel* statusLabel_;
  QCheckBox* approved_;
  QPushButton* save_;
  CPCPRasterDlg* raster_;
  CPCPMeasureDlg* measure_;
  CPCPFlexoDlg* flexo_;
  CPCPOutputDlg* output_;
  CPCPCMYKDlg* cmyk_;
  CCalibDescriptionDlg* descriptionDlg_;
  CalibrationFiles files_{this};
};

}  // namespace veyra::prodcalib
