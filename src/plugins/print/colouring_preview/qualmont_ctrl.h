#pragma once
// The colouring print-preview control ("QUALMONT.QualmontCtrl.1"): the tool window at its left
// (400 pixels; the object tool panel lives there) and the page window beside it. It owns the
// list of print objects and the current index, takes the page geometry from the printer, and
// prints the page through the print surface.
#include <QWidget>

#include "framework/interfaces/qualmont_ctrl.h"
#include "framework/observer_impl.h"
#include "framework/out_param.h"
#include "framework/qv_error.h"
#include "object_tool_panel.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "preview_window.h"
#include "tagfile/header_archiver.h"

namespace veyra::print::colouring_preview {

class CToolBaseWnd;

class CQualmontCtrl : public QWidget,
                      public ComEmbedded<CQualmontCtrl, IQualmontCtrl, CQVErrorImpl, CObserverImpl<CQualmontCtrl>>,
                      public PreviewOwner,
                      public ToolPanelOwner {
 public:
  static constexpr int kToolWidth = 400;

  explicit CQualmontCtrl(QWidget* parent = nullptr);
  ~CQualmontCtrl() override;

  HRESULT get_ResX(double* v) override { return get(v, resX_); }
  HRESULT put_ResX(double v) override { return set(&resX_, v); }
  HRESULT get_ResY(double* v) override { return get(v, resY_); }
  HRESULT put_ResY(double v) override { return set(&resY_, v); }
  HRESULT get_PaperWidthMM(double* v) override { return get(v, paperWidth_); }
  HRESULT put_PaperWidthMM(double v) override { return set(&paperWidth_, v); }
  HRESULT get_PaperHeightMM(double* v) override { return get(v, paperHeight_); }
  HRESULT put_PaperHeightMM(double v) override { return set(&paperHeight_, v); }
  HRESULT get_PrintWidthMM(double* v) override { return get(v, printWidth_); }
  HRESULT put_PrintWidthMM(double v) override { return set(&printWidth_, v); }
  HRESULT get_PrintHeightMM(double* v) override { return get(v, printHeight_); }
  HRESULT put_PrintHeightMM(double v) override { return set(&printHeight_, v); }
  HRESULT get_Zoom(double* v) override { return get(v, zoom_); }
  HRESULT put_Zoom(double v) override;
  HRESULT get_OffsetXMM(double* v) override { return get(v, offsetX_); }
  HRESULT put_OffsetXMM(double v) override { return set(&offsetX_, v); }
  HRESULT get_OffsetYMM(double* v) override { return get(v, offsetY_); }
  HRESULT put_OffsetYMM(double v) override { return set(&offsetY_, v); }
  HRESULT SetPrinterMgr(IPrinterMgr* manager) override;
  HRESULT SetPattern(IPattern* design) override;
  HRESULT StartPrint() override;
  HRESULT ActivateFetchMode(short*) override { return S_OK; }
  HRESULT FetchVaritint() override;
  HRESULT FetchText() override;
  HRESULT FetchTexMap() override;
  HRESULT FetchBitmap() override { return S_OK; }
  HRESULT SetPrinterDevice(IPrinter* printer) override;
  HRESULT IsTexMapAvailable(char* out) override;
  HRESULT ReleaseAllComPtr() override { return S_OK; }
  HRESULT NewPatternOpened(IPattern* design) override;
  HRESULT AboutBox() override;

  // What the page tells.
  void CurrentObjectChanged(int index) override;
  void ObjectDeleted(int index) override;
  void SelectionCleared() override;
  void ObjectPlaced(int kind) override;
  void BlocksSwitchedOff() override;
  bool IsPrinting() const override { return printing_; }
  void EnableArrangeButtons(bool enable) override;

  // What the tool panel tells (1804, 1805, 1820-1833) and its panes' values (1810).
  void OnToolMessage(int message, int wParam) override;
  void ApplyPaneValues(QWidget* pane, int kind) override;
  // The panel and its panes follow the current object (1806, 1808, 1831, colorway changes).
  void RefreshToolPanel();
  // The design's and its colour information's events: their end detaches, colorway and blend
  // changes reach the colouring objects.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  CPreview* Preview() const { return preview_; }
  QWidget* ToolWindow() const;
  CObjectToolPanel* ToolPanel() const;
  PrintObjectList& Objects() { return objects_; }
  int CurrentIndex() const { return preview_->CurrentIndex(); }
  // The tool panel's save (1833) and load (1832) of the page's layout: a file dialog, then the
  // layout print file; a failure is shown with its number and file, and a load keeps the
  // objects read before it.
  void SaveLayout();
  void LoadLayout();
  // The same without the file dialog; failures throw CVeyraException.
  void SaveLayoutTo(const QString& path);
  // The number of colourings read, each showing the control's design: the file keeps none.
  int LoadLayoutFrom(const QString& path);
  // Notices that objects left while drawing (messages 103/104), shown after the paint.
  void ShowPendingNotices();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void renameCurrent();
  void loadTextPane(CPrintObject& o);
  void loadVaritintPane(CPrintObject& o);
  void loadTexMapPane(CPrintObject& o);
  void applyText(CPrintObject& o);
  void applyVaritint(CPrintObject& o);
  void applyTexMap(CPrintObject& o);
  void colorwaysChanged();
  void colorwayRemoved(unsigned long source, unsigned short colorway);
  void blendOpacityChanged();
  void observeDesign();
  void stopObservingDesign(bool tolerant);
  void detachEnded(unsigned long source);
  void enablePanelAfterPrint();
  template <class T>
  static HRESULT get(T* out, T v) {
    return putOrPointer(out, v);
  }
  HRESULT set(double* field, double v);
  void place();
  void readPrinterGeometry();
  void printPage();

  PrintObjectList objects_;
  int current_ = -1;
  double printWidth_ = 0, printHeight_ = 0, resX_ = 0, resY_ = 0, paperWidth_ = 0, paperHeight_ = 0;
  double offsetY_ = 0, offsetX_ = 0, zoom_ = 25;
  ComPtr<IPrinterMgr> printers_;
  ComPtr<IPattern> design_;
  ComPtr<IPrinter> printer_;
  CToolBaseWnd* tool_ = nullptr;
  // The design and its colour information as observed since SetPattern: their end is told
  // by these ids, and the dying design is never called.
  ComPtr<IUnknown> observedInfo_;
  unsigned long designId_ = 0, infoId_ = 0;
  CPreview* preview_ = nullptr;
  CHeaderBinFileArchiver layoutArchiver_;
  bool printing_ = false;
};

}  // namespace veyra::print::colouring_preview
