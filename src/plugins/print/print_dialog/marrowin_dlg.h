#pragma once
// The print dialog: a modeless, resizable window over one design view with the preview of the
// printer pages, the printer panel, the printed part and its size (four dimension modes), the
// pages, the colorways, the header and the colour blocks. Start hands the job to the
// print-job command (4141) in dimension mode 1 and shows its progress with abort.
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/qualmont_ctrl.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "print_layout.h"
#include "ui/dialogs/resizing_dialog.h"

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace veyra::fields {
class CDimensionField;
class CPicButton;
}  // namespace veyra::fields

namespace veyra::print {

class CColorblockPage;
class CHeaderPage;
class CPreviewCtrl;
class CPrintAreaPage;
class CPrinterSettingsUI;
class CZoomToolBar;

class CMarrowinDlg : public dialogs::CVeyraCenteredResizingDialog,
                     public ComEmbedded<CMarrowinDlg, CQVErrorImpl, CObserverImpl<CMarrowinDlg>, IPolygonHandlerSink> {
 public:
  CMarrowinDlg(QWidget* parent, IVeyraView* view, IPrinterMgr* printers, IPattern* design);
  ~CMarrowinDlg() override;

  // Builds the window's contents (the opening); failures throw CVeyraException.
  void Create();
  void SetHelpMode(bool on) { helpMode_ = on; }
  void SetColoringMode(bool on) { coloringMode_ = on; }
  void SetClosed(std::function<void()> closed) { closed_ = std::move(closed); }
  void SetPolygonHandler(IPolygonHandler* handler);
  bool CheckViewForOwn(IVeyraView* view) const { return view && view == view_.Get(); }
  void ShowAs(int how);  // 0 hide, 1 show, 2 maximised, 3 restored
  // Start from outside (File > Print) on the dialog as it would show: the printer's change,
  // which comes queued, is taken first. False when Start would not print (greyed, or the
  // queue's paper changed the layout); failures throw CVeyraException 1 or 3.
  bool OnStart();

  // The handlers, as the controls call them.
  void OnSelchangeDim();
  void OnFittopage();
  void OnChangePOZoom();
  void OnValueChangedPrintoutWidth();
  void OnValueChangedPrintoutHeight();
  void OnAreaStart();
  void OnAreaWidth();
  void OnAreaHeight();
  void OnChangePrinterDevice();
  void OnChangeZoom(int percent);
  // False when nothing started because the layout changed or Start is greyed.
  bool OnStartprint();
  void OnAll();
  void OnPages();
  void OnSelector();
  void OnSelectColorways();
  void OnColorinfo();
  void OnAbortPrintProgress() { abortRequested_ = true; }
  void OnPreviewStd();
  void OnSettings();
  // Colouring mode: the colouring print-preview control in place of the settings and the
  // preview (10000, the toggle 32775), standard mode back (10001), the control's fetch
  // commands (32779, 32780, 32782).
  void OnColoringPreview();
  void OnStandard();
  void OnSpecialpreview();
  void SwitchToColoringMode();
  void SwitchToStandardMode();
  void OnColoringFetch();
  void OnTextFetch();
  void OnTexMapFetch();
  // A design the application opened, for the colouring control's chooser.
  void NewPatternOpened(IPattern* design);
  bool coloringMode() const { return coloringMode_; }
  bool helpMode() const { return helpMode_; }
  // The colouring control, null while it is not installed.
  IQualmontCtrl* coloringControl() const { return coloring_; }
  QWidget* coloringWidget() const { return coloringWidget_; }
  int helpTopic() const { return helpMode_ ? 1125 : 1120; }
  // Kept while the window is restored; a maximised window keeps none.
  QString GetDialogProfileEntry() const override;

  // What the tests and the tool bar read.
  int dimensionMode() const { return int(layout_.mode); }
  const CPrintLayout& layout() const { return layout_; }
  bool printing() const { return printing_; }
  const std::vector<int>& colorways() const { return colorways_; }
  CPreviewCtrl* preview() const { return preview_; }
  CPrinterSettingsUI* panel() const { return panel_; }
  CZoomToolBar* toolBar() const { return toolBar_; }
  CHeaderPage* headerPage() const { return headerPage_; }
  CColorblockPage* blockPage() const { return blockPage_; }
  CPrintAreaPage* areaPage() const { return areaPage_; }
  QComboBox* modeBox() const { return mode_; }
  QDoubleSpinBox* scaleField() const { return scale_; }
  QLineEdit* pageText() const { return pageText_; }
  void setPageChoice(int choice);
  // Whether the selected printer can take Start (mode 1, not a file printer... as the bar says).
  bool startEnabled() const;
  void refreshCommands();
  void greyWithReason(int id, bool enabled, const QString& reason);

  // IObserverSink
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  // IPolygonHandlerSink
  HRESULT OnPolygonReady(ICoordPolygon* polygon) override;
  HRESULT OnPolygonAborted() override;
  HRESULT OnPolygonChanged(ICoordPolygon*) override { return S_OK; }
  HRESULT OnFetchingStart(_EPolyHdlMode) override { return S_OK; }
  HRESULT OnPolygonModified(ICoordPolygon* polygon) override;
  HRESULT OnSinkChanged() override { return S_OK; }
  HRESULT OnRotateCenterChanged(ICoordPair*) override { return S_OK; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

 private:
  void buildControls();
  void createColoringControl();
  void showStandardControls(bool show);
  void readDesign();
  void openingZoom(double heightShare);
  void applyZoomList();
  void setCalibrationName();
  void activateSimulationDevice();
  void leaveSimulationDevice();
  void readLayoutInputs();
  void showLayout();
  void handlePageControl();
  void blocksDidNotFit();
  void giveHeaderToPreview();
  void givePrintAreaToPreview();
  void onHeaderChanged();
  void onBlocksChanged();
  void applyRectangle(ICoordPolygon* polygon, bool finished);
  void giveHandlerBack();
  void startJob();
  bool queueChanged();
  bool stoppedQueueDeclined();
  bool largePageDeclined();
  void refuseUnwritableFolder();
  void refuseGoneQueue();
  // The file the selected file printer's last page went to under another name; empty else.
  QString writtenElsewhere() const;
  // The words for a job held by the chosen queue, stopped; empty while it is not stopped.
  QString heldInStoppedQueue();
  // stopped: a termination's own word that the job was stopped.
  void onProgress(_EObserverEvent event, bool stopped);
  void showProgressRow(bool on);
  void placeProgressRow();
  void keepOnScreen();
  // The settings column as wide as its contents need, which change with the printer.
  void fitSettingsColumn();
  void releaseDesign();
  void onClose();
  ComPtr<IPrinter> selectedPrinter() const;
  void postFrameMessage(int message);

  ComPtr<IVeyraView> view_;
  ComPtr<IPrinterMgr> printers_;
  ComPtr<IPattern> design_;
  ComPtr<IPolygonHandler> handler_;
  QWidget* mainWindow_;
  std::function<void()> closed_;
  CPrintLayout layout_;
  std::vector<int> pages_;
  std::vector<int> colorways_;
  unsigned int colorInfoMode_ = 2;
  unsigned int dpiX_ = 0, dpiY_ = 0;
  bool helpMode_ = false, coloringMode_ = false, maximised_ = false, initialised_ = false;
  // rowShown_: the job's progress row is up; a progress that another part of the job (or of the
  // program) begins meanwhile leaves the row and its abort as they are.
  bool rowShown_ = false;
  bool printing_ = false, abortRequested_ = false, aborted_ = false, toldAborted_ = false, selecting_ = false,
       settingsShown_ = true;
  bool recomputing_ = false, simulation_ = false, observingProgress_ = false, closing_ = false;
  bool selectorUsed_ = false;  // the view gave its polygon handler to the area selection
  int pageChoice_ = 0;
  double lastScale_ = 100;

  QTabWidget* tabs_ = nullptr;
  CPrintAreaPage* areaPage_ = nullptr;
  CHeaderPage* headerPage_ = nullptr;
  CColorblockPage* blockPage_ = nullptr;
  CPrinterSettingsUI* panel_ = nullptr;
  CPreviewCtrl* preview_ = nullptr;
  CZoomToolBar* toolBar_ = nullptr;
  QComboBox* mode_ = nullptr;
  fields::CDimensionField* poHeight_ = nullptr;
  fields::CDimensionField* poWidth_ = nullptr;
  QDoubleSpinBox* scale_ = nullptr;
  QPushButton* fit_ = nullptr;
  QToolButton* selector_ = nullptr;
  QRadioButton* all_ = nullptr;
  QRadioButton* somePages_ = nullptr;
  QLineEdit* pageText_ = nullptr;
  fields::CPicButton* colorwayButton_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* colourInfo_ = nullptr;
  QPushButton* close_ = nullptr;
  QWidget* settings_ = nullptr;
  QWidget* scroll_ = nullptr;
  QWidget* settingsColumn_ = nullptr;  // the scrolled settings with the buttons below them
  QLabel* progressText_ = nullptr;
  QPushButton* abort_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QHBoxLayout* body_ = nullptr;
  IQualmontCtrl* coloring_ = nullptr;  // the widget's face; the dialog owns the widget
  QWidget* coloringWidget_ = nullptr;
};

}  // namespace veyra::print
