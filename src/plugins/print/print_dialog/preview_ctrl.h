#pragma once
// The print preview: the print-out cut into printer pages, each with its header, and the
// pages of colour blocks to their right, drawn at the preview's zoom. The design content of
// the visible pages comes from a block renderer; headers and blocks are drawn here. A burst of
// changes composes the picture once, from a zero timer; scrolling only moves the grid. For a
// file printer without a paper size the page is the print-out itself, whose size the preview
// keeps in the printer.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/font_record.h"
#include "plugins/print/colourblocks/colour_block_list.h"
#include "preview_layout.h"

class QScrollBar;
class QTimer;

namespace veyra::print {

struct PreviewHeader {
  std::array<int, 9> cells{};
  std::array<FontRecord, 3> fonts{};
  std::array<std::uint32_t, 3> colours{};  // 0x00BBGGRR
  bool logo = false;
  int logoOrientation = 0;
  QString logoPath;
  double heightMm = 0;
};

struct BlockOptions {
  bool blocks = false, names = false, monitor = false, printer = false, openArea = false;
  int largeText = 0;
};

class CPreviewCtrl : public QWidget, public ComEmbedded<CPreviewCtrl, CQVErrorImpl, CObserverImpl<CPreviewCtrl>> {
  Q_OBJECT
 public:
  explicit CPreviewCtrl(QWidget* parent = nullptr);
  ~CPreviewCtrl() override;

  void Create(IVeyraView* view, IPattern* pattern, IPrinter* printer);
  void ChangePrinter(IPrinter* printer, bool repaint);
  void SetZoom(double percent);
  double GetZoom() const { return zoom_; }
  void SetPrintOut(double xMm, double yMm, double wMm, double hMm);
  // The print-out in whole file pixels, as Start hands it to the job: the pages are counted
  // from these, as the engine counts them (0: from the millimetres).
  void SetPrintOutPixels(double w, double h);
  void SetPrintOutStart(int x, int y);
  void SetPrintOutScale(double k);
  void SetHeader(const PreviewHeader& header);
  void ShowHeader(bool on);
  void SetColorBlockOptions(const BlockOptions& options);
  void SetComputerName(const QString& name) { computer_ = name; }
  void SetUserName(const QString& name) { user_ = name; }
  void SetHeaderTitle(const QString& title);
  void SetHeaderComment(const QString& comment);
  void SetCalibrationName(const QString& name);
  int GetColorBlockColumnCount() const;
  int BuildColorBlockList();
  void RecalcLayout();
  void ResetScroll();
  // Lets the design go (the design was destroyed).
  void ReleasePattern();

  const CPreviewLayout& layout() const { return layout_; }
  QPoint scrollOffset() const { return {qx_, qy_}; }
  // The composed picture (for the tests and the benchmark); composes when a change is pending.
  const QImage& Picture();
  // Whether the printer offers a printer gamut for the block marks.
  bool hasPrinterGamut() const { return printerGamut_; }
  const ColourBlockList& blockList() const { return blockList_; }

  // IObserverSink
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

 signals:
  // The page cell's file printer hid or showed the fit-to-page button (10041).
  void fitToPageShown(bool shown);
  void printerSettingsTouched();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void schedule();
  void compose();
  void drawPages(QPainter& p);
  void renderContent(QPainter& p, const QRect& content, const QRect& clip);
  void drawBlocks(QPainter& p);
  void drawHeaders(QPainter& p);
  void drawHeader(QPainter& p, const QPoint& cell, int page);
  QString cellText(int kind, int page) const;
  void headerTexts();
  bool pageCell(PreviewLayoutInput* in);
  void buildGamut();
  void updateScrollBars();
  QRect viewport() const;

  ComPtr<IVeyraView> view_;
  ComPtr<IPattern> pattern_;
  ComPtr<IPrinter> printer_;
  ComPtr<IBlockRenderer> renderer_;
  ComPtr<IICC> gamut_;
  bool printerGamut_ = false, monitorGamut_ = false;
  double gamutTolerance_ = 2.0;
  double dx_ = 1, dy_ = 1;
  unsigned int W_ = 0, H_ = 0;
  int drop_ = 0;
  double pwMm_ = 0, phMm_ = 0;
  double poW_ = 0, poH_ = 0;
  int px0_ = 0, py0_ = 0;
  double k_ = 1.0, zoom_ = 1.0;
  PreviewHeader header_;
  bool showHeader_ = false;
  BlockOptions options_;
  QString computer_, user_, title_, comment_, calibration_;
  std::array<QString, 10> texts_;  // of the cell kinds, for one picture
  ColourBlockList blockList_;
  QPixmap logo_;
  QString logoLoaded_;
  PreviewLayoutInput input_;
  CPreviewLayout layout_;
  bool laidOut_ = false;
  int qx_ = 0, qy_ = 0;
  bool pending_ = true;
  bool dragging_ = false;
  QImage picture_;
  QScrollBar* hbar_;
  QScrollBar* vbar_;
  QTimer* timer_;
};

}  // namespace veyra::print
