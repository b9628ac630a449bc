#pragma once
// The print engine: one document per colorway of the job, each page one tile of the printed
// area, rendered in bands through a block renderer and drawn through the print surface, with
// the header and the colour blocks.
#include <QString>

#include <array>
#include <vector>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/print_job.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/progress.h"
#include "framework/qv_error.h"
#include "page_geometry.h"
#include "platform/com_object.h"
#include "plugins/print/colourblocks/colour_block_layout.h"
#include "plugins/print/colourblocks/colour_block_list.h"

struct IRawData;

namespace veyra::print {

// The screen's height in pixels, for a view tile height of -1: set on the user-interface
// thread by whoever starts a print (the engine runs on a worker).
void SetScreenHeightForPrinting(int pixels);
int ScreenHeightForPrinting();

class CUlvaran : public ComObject<CUlvaran, IUlvaran, CQVErrorImpl> {
 public:
  HRESULT VeyraSetJob(IPrinterJob* job) override;
  HRESULT VeyraStartJob() override;

 private:
  // The printer's facts of one run.
  struct Printer {
    bool file = false, lab = false, useICC = false;
    double dpiX = 0, dpiY = 0;
    double widthIn = 0, heightIn = 0;  // printable area
  };
  // What one colorway's document needs.
  struct Document {
    const Printer& printer;
    const PageGeometry& g;
    const std::vector<Tile>& tiles;
    int colorway = 0;
    QString pageColorwayName;  // empty when the job prints one colorway
    CColourBlockLayout blocks;
    bool laidOut = true;
    int total = 0;
    int progressPages = 0;
    _ERenderBufferType type = RenderBufferType_RGB;
    QString userHost, date, calibration, sequence, path, name;
  };

  void setJob(IPrinterJob* job);
  void startJob();
  void printColorway(int colorway, const Printer& printer, const PageGeometry& g, const std::vector<Tile>& tiles);
  void collectColours(int colorway, QString* colorwayName);
  void headerTexts(Document& doc, const QString& colorwayName);
  void pageLoop(Document& doc);
  bool selected(int n) const;
  void drawHeader(Document& doc, int n);
  void blocksBeside(Document& doc, int p, bool selectedPage);
  void extraBlockPages(Document& doc, int row, int* n);
  void drawBlocks(Document& doc, int blockPage);
  void renderTile(Document& doc, const Tile& t, int n);
  void progress(Document& doc, int n, long long done, long long tileH);

  ComPtr<IPrinter> printer_;
  ComPtr<IPattern> design_;
  ComPtr<IBlockRenderer> renderer_;
  ComPtr<IProgress> progress_;
  ComPtr<IPrintingOutOfProcess> surface_;
  unsigned int cmdId_ = 0xFFFFFFFFu;
  QString title_, comment_, fontName_;
  double poWidth_ = 0, poHeight_ = 0, startX_ = 0, startY_ = 0, scale_ = 0;
  bool header_ = false, colourBlock_ = false, meshlow_ = false, onePage_ = false;
  bool printerGamut_ = false, monitorGamut_ = false, colourName_ = false;
  double fontFactor_ = 1.0;
  const int* pages_ = nullptr;
  int pageCount_ = 0;
  std::vector<int> colorways_;
  std::vector<ColourEntry> colours_;
  QString screenNames_;
  std::array<_ECustomHeaderTexts, kHeaderCells> cells_{};
  std::array<unsigned char, kHeaderLines * 92> fonts_{};
  std::array<unsigned char, kHeaderLines * 4> colourBytes_{};
  double headerMm_ = 0;
  QString logoPath_;
  int logoOrientation_ = 0;
};

}  // namespace veyra::print
