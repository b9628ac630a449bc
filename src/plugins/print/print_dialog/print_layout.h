#pragma once
// The arithmetic of the print dialog: the printed part of the design (the area, in file
// pixels), the printout's size on paper (file pixels at the design's resolution, shown in
// millimetres), the scale between them and the paper (the printable area less the header
// and the colour-block band), kept consistent by the rules of the dimension mode. Also the
// page list, the header height and the zoom limits the dialog shares with its tool bar.
#include <QString>

#include <array>
#include <vector>

#include "framework/interfaces/raw_data.h"
#include "platform/font_record.h"

namespace veyra::print {

inline constexpr double kMaxZoomTimesScale = 320000.0;  // percent x percent
inline constexpr double kMinScale = 0.01;               // percent; 0 would divide by 0
inline constexpr int kMaxPageEntries = 100000;

// Dimension modes of combo box 4002.
enum class DimensionMode { Design = 0, FitToPage = 1, Area = 2, JobSize = 3 };

struct PrintablePaper {
  double offsetXIn = 0, offsetYIn = 0, widthIn = 0, heightIn = 0;
};

class CPrintLayout {
 public:
  // The design.
  unsigned int designW = 0, designH = 0;  // file pixels
  double resX = 1, resY = 1;              // pixels per millimetre
  unsigned int drop = 0;
  _EDropKind dropKind = DropKind_None;
  double jobX = 0, jobY = 0, jobW = 0, jobH = 0;  // millimetres
  // The paper and what takes room on it.
  PrintablePaper paper;
  double headerMm = 0;
  bool blocks = false;
  int blockCount = 0;
  double blockMm = 25.0;  // 37.5 with large labels

  DimensionMode mode = DimensionMode::FitToPage;
  double scale = 100;           // percent
  double poW = 0, poH = 0;      // printout, file pixels
  double areaX = 0, areaY = 0;  // file pixels, wrapped into the repeat
  double areaW = 1, areaH = 1;  // file pixels, at least 1

  // Set by an operation that found the band as wide as the paper: the colour blocks are to be
  // switched off (warning 89); the layout has already been computed without them.
  bool bandDoesNotFit = false;

  // Band columns and width (mm) of the colour blocks in mode 1; 0 without blocks or when the
  // usable height holds none.
  int BandColumns() const;
  double BandMm() const { return BandColumns() * blockMm; }
  double PrintoutWidthMm() const { return poW / resX; }
  double PrintoutHeightMm() const { return poH / resY; }

  void ApplyMode();
  void FitToPage();
  void ChangeScale(double percent);
  void ChangePrintoutWidthMm(double mm);
  void ChangePrintoutHeightMm(double mm);
  // The area page's own fields.
  void ChangeAreaWidth(double pixels);
  void ChangeAreaHeight(double pixels);
  void ChangeAreaStart(double x, double y);

 private:
  double usableHeightMm() const { return paper.heightIn * 25.4 - headerMm; }
  double bandOrSwitchOff();
  void wrapStart();
  void setPrintoutHeightMm(double mm);
};

// The header's height in millimetres: 0 when it is off; else the three fonts' heights in
// whole points at the screen's dpi, in millimetres, plus 5.
double HeaderHeightMm(bool show, const std::array<FontRecord, 3>& fonts, int screenDpi = kScreenDpi);

// The page text as page numbers in the order given (duplicates kept), or -1 for a text that
// is not a page list, that names a number past the int range or more than 100 000 pages.
int ParsePagesToPrint(const QString& text, std::vector<int>* pages);

// The zoom (percent) that keeps zoom x scale within 320000.
double CorrectZoom(double zoomPercent, double scalePercent);

// The opening zoom, rounded: below 100 to a whole number, from 100 on down to a multiple of 10.
double RoundOpeningZoom(double zoomPercent);

}  // namespace veyra::print
