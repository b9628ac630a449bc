#pragma once
// The browser of the colour block view (child 101): the blocks laid out column by column and
// scrolled by whole columns, their names or colour values, the "M" and "P" gamut marks with
// their per-entry cache, the selection by mouse and keys, the tool tip, the drag of a block and
// the drops of colours. It observes the colour-model manager and the printer manager.
#include <QImage>
#include <QString>
#include <QWidget>

#include "framework/drag_formats.h"
#include "framework/interfaces/tessaly_ctrl.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "tessaly_layout.h"

struct IICC;
struct ITREVOProfileIO;
struct IPrinterMgr;
class QMimeData;

namespace veyra::controls::colour_blocks {

class CTessalyCtrl;
struct TessalyGrid;

class CBBrowserWnd : public QWidget,
                     public ComEmbedded<CBBrowserWnd, drag::IDragObjects, CQVErrorImpl, CObserverImpl<CBBrowserWnd>> {
 public:
  CBBrowserWnd(CTessalyCtrl* control, TessalyGrid* grid);
  ~CBBrowserWnd() override;

  // Whether the colour-management objects were made; without them nothing is tested.
  bool usable() const { return icc_ != nullptr; }

  // The control's calls (each does nothing for an unchanged value).
  void scrollToColumn(int first);
  void setNameMode(bool on);
  void setValueMode(bool on);
  void setMonitorMarks(bool on);
  void setPrinterMarks(bool on);
  void setDropFeature(bool on);
  bool monitorGamutAvailable() const { return monitorGamut_; }
  bool printerGamutAvailable() const { return printerGamut_; }
  short firstVisibleBlock() const { return firstVisible_; }
  int scrollOffset() const { return scroll_; }
  bool nameMode() const { return nameMode_; }
  bool valueMode() const { return valueMode_; }
  bool multipleSelection() const { return multiple_; }

  // Selection primitives (indices outside the list are ignored).
  void select(long i);
  void deselect(long i);
  void clearSelection();
  void selectAll();
  // Column and row of the first selected block; (-1, -1) for none or several.
  std::pair<int, int> firstSelected() const;

  // The drop target's steps with the drag's source widget (null from another process).
  bool enterDrag(const QMimeData* data, const QObject* source);
  void dropFrom(const QMimeData* data, const QObject* source);
  bool dropAccepted() const { return accepted_; }
  // The drag payload of block i ("CF_VEYRACOLORBOOKITEM").
  drag::ColorBookItemRecord dragRecord(long i) const;

  // Paints into image (its size is the window's).
  void paintAll(QImage& image);
  // Rereads the printer's profile; true when it changed.
  bool reloadPrinterProfile();

  // IDragObjects: nothing is offered by id.
  HRESULT GetDragObject(unsigned long, REFIID, void** ppv) override;
  // IObserverSink
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void createGamut();
  void releaseGamut();
  void observePrinters(bool on);
  void clearGamutCache();
  void testGamut(ColorEntry& e, double deltaE);
  void paintBlock(QPainter& p, ColorEntry& e, int c, int r, double deltaE);
  void clickSelect(long i, Qt::KeyboardModifiers mods);
  void startDrag();
  long blockAt(QPoint pt) const;
  bool inList(long i) const;

  CTessalyCtrl* control_;
  TessalyGrid* grid_;
  int scroll_ = 0;
  bool nameMode_ = true, valueMode_ = false;
  bool monitorMarks_ = false, printerMarks_ = false;
  bool dropRegistered_ = false, accepted_ = false;
  bool multiple_ = false;
  short firstVisible_ = 0;
  bool monitorGamut_ = false, printerGamut_ = false, ownProfile_ = false, labPrinting_ = false;
  ComPtr<IICC> icc_;
  ComPtr<ITREVOProfileIO> profileIO_;
  ComPtr<IPrinterMgr> printers_;
  bool observingModel_ = false, observingPrinters_ = false;
  int lastPrinter_ = -1;
  QString lastPath_;
  bool leftDown_ = false;
  QPoint pressPos_;
};

}  // namespace veyra::controls::colour_blocks
