#pragma once
// The page window of the colouring print-preview control: the printer's sheet with its shadow,
// the printable area as a dotted frame and the control's print objects at their places, the
// selected ones outlined and the current one in the rectangle tracker; zoomed, scrolled,
// double-buffered. The page image is rendered by a queued call, never inside a paint, so the
// progress window and what objects leave to show after a paint can run while objects render.
// The control owns the object list and the current index; the window works on both.
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/observer_impl.h"
#include "platform/com_ptr.h"
#include "preview_geometry.h"
#include "print_object.h"
#include "rect_tracker.h"
#include "render_progress_dlg.h"

class CVeyraColorDC;
class QPainter;
class QScrollBar;

namespace veyra::print::colouring_preview {

class CFromFileDialog;
using PrintObjectList = std::vector<std::unique_ptr<CPrintObject>>;

// What the page tells its control (queued, in order) and asks of it.
class PreviewOwner {
 public:
  virtual ~PreviewOwner() = default;
  virtual void CurrentObjectChanged(int index) = 0;  // 1806
  virtual void ObjectDeleted(int index) = 0;         // 1807
  virtual void SelectionCleared() = 0;               // 1808
  virtual void ObjectPlaced(int kind) = 0;           // 1811, 1815, 1819
  virtual void BlocksSwitchedOff() = 0;              // 1831
  virtual bool IsPrinting() const = 0;
  virtual void EnableArrangeButtons(bool enable) = 0;
};

// Command identifiers of the page's menus.
enum PreviewCommand : int {
  Cmd_FetchVaritint = 32768,
  Cmd_FetchText = 32770,
  Cmd_Duplicate = 32773,
  Cmd_Delete = 32776,
  Cmd_StepForward = 32777,
  Cmd_StepBackward = 32778,
  Cmd_FetchTexMap = 32779,
  Cmd_ChangeVaritintDesign = 1834,
  Cmd_ChangeTexMapDesign = 1835,
};

class CPreview : public QWidget, public CObserverEmbedded<CPreview> {
 public:
  explicit CPreview(QWidget* parent = nullptr);
  ~CPreview() override;

  void SetOwner(PreviewOwner* owner) { owner_ = owner; }
  void SetObjectList(PrintObjectList* list) { list_ = list; }
  void SetCurrentIndexPtr(int* index);
  void SetResX(double v);
  void SetResY(double v);
  void SetPaperWidthMM(double v);
  void SetPaperHeightMM(double v);
  void SetPrintWidthMM(double v);
  void SetPrintHeightMM(double v);
  void SetOffsetXMM(double v);
  void SetOffsetYMM(double v);
  // Percent; 0, negative or not a number is ignored.
  void SetZoom(double percent);
  void SetPrinter(IPrinter* printer);
  void SetPattern(IPattern* design);
  IPattern* MainPattern() const { return design_.Get(); }
  bool IsTexMapAvailable() const { return texMapAvailable_; }
  // Whether the texture-mapping module answers: found at construction; a host (or a test with
  // a scene of its own) that has one says so.
  void SetTexMapAvailable(bool on) { texMapAvailable_ = on; }

  void SelectPrintObject(int index, bool exclusive);
  void DeselectAll();
  void InvalidatePage();
  // The window less its scroll bars: what a new page paints again.
  QRegion PageArea() const;
  void InvalidateVaritintObjects();
  void InvalidateTexMapObjects();
  void ReleaseAll();
  // The events of the main design and of the objects' designs: their end deletes their objects
  // (the main design's every object with a design), colour and display changes render again.
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  void NewPatternOpened(IPattern* design);
  // The chooser of designs, made at its first use.
  CFromFileDialog& FromFile();
  void OnFetchVaritint();
  void ChangeTexMapDesign();
  void ChangeVaritintDesign();
  void OnFetchText();
  void OnFetchTexMap();
  void DeletePrintObject(int index);
  void Duplicate();
  void StepForward();
  void StepBackward();
  void AlignLeft();
  void AlignRight();
  void AlignTop();
  void AlignBottom();
  void MakeSameSize();
  void DistributeHorizontally();
  void DistributeVertically();

  // Renders the page image now (the queued call's work).
  void RenderNow();
  const QImage& PageImage() const { return page_; }
  const PageGeometry& Geometry() const { return g_; }
  const std::vector<int>& Selection() const { return selection_; }
  CVeyraRectTracker& Tracker() { return tracker_; }
  bool InsertMode() const { return insertMode_; }
  int FetchMode() const { return fetchMode_; }
  int CurrentIndex() const;
  // An object's rectangle in window pixels, reversed edges collapsed.
  QRect ClientRect(const CPrintObject& o) const;
  void ScrollBy(Qt::Orientation o, int action);
  CRenderProgressWindow& Progress() { return progress_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  class PageProgress : public CRenderProgressWindow {
   public:
    explicit PageProgress(CPreview* owner) : CRenderProgressWindow(false), owner_(owner) {}
    void Show(bool show) override;

   private:
    CPreview* owner_;
  };

  int count() const { return list_ ? int(list_->size()) : 0; }
  CPrintObject* at(int i) const { return (*list_)[std::size_t(i)].get(); }
  CPrintObject* current() const;
  void drawPage(QPainter* p, int width, int height);
  void drawObjects(QPainter* p, int width, int height);
  void applyScrollState(int width, int height);
  void clampScroll();
  void post(std::function<void(PreviewOwner*)> call);
  void placeObject(const QRect& pixels);
  void moveCurrent(const QRect& pixels, bool move);
  void setPageRect(CPrintObject* o, const QRect& dots) const;
  void ensureColourDC();
  void runCommand(int id);
  void distribute(bool horizontal);
  void arrange(const std::function<void(CPageRect&, const CPageRect&)>& change, bool reRender);
  void onTimer();
  // The insert cursor of the fetch mode (232 text, 233 colouring, 234 texture map).
  void setInsertCursor();
  // Observation with the observer id taken when it began: an ending design is never called.
  void observe(IPattern* design, bool tolerant);
  void stopObserving(IPattern* design);
  bool isSource(unsigned long source, IPattern* design) const;
  bool heldByAnother(IPattern* design, int except) const;
  void deleteObject(int index);
  void designEnded(unsigned long source);
  void displayModeChanged();
  // A design event: the colourings bind their renderers again at their next render.
  void colouringDesignsChanged();

  PrintObjectList* list_ = nullptr;
  int* current_ = nullptr;
  int ownIndex_ = -1;
  ComPtr<IPrinter> printer_;
  ComPtr<IPattern> design_;
  PageGeometry g_;
  std::vector<int> selection_;
  QImage page_;
  bool valid_ = false;
  bool renderQueued_ = false;
  void fetchFromFile(int kind);
  int fetchMode_ = PrintObjectKind_Text;
  bool insertMode_ = false;
  bool deleting_ = false;
  bool texMapAvailable_ = false;
  CVeyraRectTracker tracker_;
  QScrollBar* vertical_ = nullptr;
  QScrollBar* horizontal_ = nullptr;
  std::unique_ptr<QImage> dcTarget_;
  std::unique_ptr<QPainter> dcPainter_;
  std::unique_ptr<CVeyraColorDC> dc_;
  PageProgress progress_{this};
  QTimer timer_;
  PreviewOwner* owner_ = nullptr;
  std::unique_ptr<CFromFileDialog> fromFile_;
  ComPtr<IPattern> chosen_;
  std::vector<std::pair<ComPtr<IPattern>, unsigned long>> observed_;
};

}  // namespace veyra::print::colouring_preview
