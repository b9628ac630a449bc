#pragma once
// The printer calibration dialog: one calibration at a time, the RGB grid of the system's own
// printer profiles (measured patch after patch with the spectrophotometer, or imported from a
// measurement text, printed as 11 pages, saved as an own profile) or the patches of an 8-ink
// measurement file (saved as the 8-ink printer's profile). Only files change, never a design.
//
//   CPrinterCalibrationDialog dialog(icon, nullptr);
//   dialog.exec();
#include <QDialog>
#include <QIcon>
#include <functional>

#include "additional_info_dlg.h"
#include "calibration_patches.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

class QAction;
class QToolBar;
struct IICC;
struct IPrinterMgr;
struct ISpectroPhotoMeter;

namespace veyra::print::printer_calibration {

class PatchListView;
class PatchModel;
class PrintoutProgress;

// Command numbers of the dialog's menu and tool bar.
namespace cmd {
inline constexpr int New = 32799, NewTool = 32773;
inline constexpr int Open = 32800, OpenTool = 32772;
inline constexpr int Save = 32801, SaveTool = 32771;
inline constexpr int SaveAs = 32797;
inline constexpr int Import = 32776;
inline constexpr int Print = 32807;
inline constexpr int AdditionalInfo = 32803;
inline constexpr int Close = 32802;
}  // namespace cmd

class CPrinterCalibrationDialog final
    : public QDialog,
      public ComEmbedded<CPrinterCalibrationDialog, CQVErrorImpl, CObserverImpl<CPrinterCalibrationDialog>> {
 public:
  static constexpr int kTemplate = 17012;
  static constexpr int kToolBarId = 110;
  static constexpr int kHelpContext = 1761;

  // What a file command asks of the file selection.
  struct FileQuestion {
    bool open = true;
    QString folder, defaultExtension, filter;
  };
  // The chosen path, empty when the user cancelled.
  using FileChooser = std::function<QString(const FileQuestion&)>;
  // The progress display of a print-out (the progress manager's by default).
  using ProgressMaker = std::function<std::unique_ptr<PrintoutProgress>()>;

  CPrinterCalibrationDialog(const QIcon& icon, QWidget* parent);
  ~CPrinterCalibrationDialog() override;

  void CreateNewCalibration(bool inks, int count);
  void OnNewCalibration();
  void OnOpenCalibration();
  void OnImportCalibration();
  void OnSaveCalibration();
  void OnSaveAsCalibration();
  void OnPrintCalibration();
  void OnAdditionalInfo();
  void OnClose();
  void MakeSaveChangesQuestion();
  QString calibrationName() const;
  void SetCaptionFile(const QString& file);
  void SetModifiedFlag(int modified);
  void UpdateMenuBar();

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The steps of the file commands after the file was chosen; failures throw.
  void OpenCalibrationFile(const QString& path);
  void ImportMeasurementFile(const QString& path);
  void SaveCalibrationAs(const QString& path);

  // The colour folder: the user's "icc" data folder, made when missing.
  static QString ColourFolder();

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setProgressMaker(ProgressMaker maker) { makeProgress_ = std::move(maker); }

  const PatchList& patches() const;
  int selectedPatch() const;
  void selectPatch(int index);
  bool isInkCalibration() const { return inks_; }
  bool isModified() const { return modified_; }
  const QString& filePath() const { return filePath_; }
  const QString& currentFile() const { return currentFile_; }
  const ProfileInfo& profileInfo() const { return info_; }
  void setProfileInfo(const ProfileInfo& info) { info_ = info; }
  QAction* action(int id) const;
  PatchListView* patchList() const { return list_; }
  bool canPrint() const;

 protected:
  void accept() override;  // Enter does not close the dialog
  void reject() override;  // Esc: the save question, then closed
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void buildWindow(const QIcon& icon);
  QAction* addCommand(QMenu* menu, int id, const QKeySequence& keys, void (CPrinterCalibrationDialog::*handler)());
  void finish(int result);
  void takeMeasurement();
  void setPatches(PatchList patches, bool inks);
  void saveRgbProfile(const QString& path);
  void saveInkProfile();
  void askForInfoWhenMissing();
  QString choose(bool open, const QString& extension, const QString& filter);
  IICC* transform() const;
  IPrinterMgr* printers() const;

  QString baseCaption_;
  QString currentFile_ = QLatin1String("");  // never null: the questions insert it even when empty
  QString filePath_;
  bool modified_ = false;
  bool inks_ = false;
  bool finished_ = false;
  ProfileInfo info_;
  ComPtr<IICC> transform_;
  ComPtr<ISpectroPhotoMeter> spectro_;
  PatchModel* model_ = nullptr;
  PatchListView* list_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  FileChooser chooseFile_;
  ProgressMaker makeProgress_;
};

}  // namespace veyra::print::printer_calibration
