/*
 * Recomputes print-out, area and scale from one another when one of them changes, with the
 * dimension mode deciding which gives way. In design, area and job-size mode the print-out is a
 * size in file pixels times the scale; in fit-to-page mode the paper fixes the print-out and the
 * area is divided back out of it. The inputs are public fields, so ApplyMode has to be called
 * after they are set. The free functions measure the header, parse page lists and limit the zoom
 * without touching this state.
 */
#include "print_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "funclib/pixel_maths/repeat.h"

namespace veyra::print {

// Blocks stack down the usable height and run over into further columns: 30 blocks of 25 mm on 200
// mm give 3.75, so 4 columns and a band of 100 mm.
int CPrintLayout::BandColumns() const {
  if (!blocks || blockCount <= 0) return 0;
  // A header that fills the page leaves no height to divide by: no band.
  const double usable = usableHeightMm();
  if (!(usable > 0)) return 0;
  return int(std::ceil(blockCount * blockMm / usable));
}

// Has a lasting effect: with blocks cleared, later BandMm calls give 0 as well. The class sets
// bandDoesNotFit but does not reset it.
double CPrintLayout::bandOrSwitchOff() {
  const double band = BandMm();
  if (band > 0 && paper.widthIn * 25.4 <= band) {
    bandDoesNotFit = true;
    blocks = false;
    return 0;
  }
  return band;
}

void CPrintLayout::setPrintoutHeightMm(double mm) { poH = std::max(1.0, mm * resY); }

void CPrintLayout::wrapStart() {
  int x = 0, y = 0;
  pixel_maths::SetInRapp(int(areaX), int(areaY), designW, designH, drop, dropKind, &x, &y);
  areaX = x;
  areaY = y;
}

void CPrintLayout::ApplyMode() {
  const double k = scale / 100;
  switch (mode) {
    case DimensionMode::Design:
      areaW = designW;
      areaH = designH;
      poW = designW * k;
      poH = designH * k;
      break;
    case DimensionMode::Area:
      poW = areaW * k;
      poH = areaH * k;
      break;
    case DimensionMode::JobSize:
      areaX = jobX * resX;
      areaY = jobY * resY;
      areaW = std::max(1.0, jobW * resX);
      areaH = std::max(1.0, jobH * resY);
      poW = jobW * resX * k;
      poH = jobH * resY * k;
      break;
    case DimensionMode::FitToPage: {
      const double band = bandOrSwitchOff();
      // 200 mm of paper less a 50 mm band at 10 pixels per millimetre gives 1500; at 50 percent
      // the area below becomes 3000.
      poW = std::max(1.0, (paper.widthIn * 25.4 - band) * resX);
      setPrintoutHeightMm(usableHeightMm());
      areaW = std::max(1.0, poW / k);
      areaH = std::max(1.0, poH / k);
      break;
    }
  }
  wrapStart();
}

void CPrintLayout::FitToPage() {
  const double w = areaW / resX, h = areaH / resY;
  const double band = bandOrSwitchOff();
  const double usableW = paper.widthIn * 25.4 - band;
  const double usableH = usableHeightMm();
  // The tighter side decides: an area of 400 x 200 mm on 200 x 150 mm would be 100 mm high at full
  // width, which fits, so the factor is 200 / 400 = 0.5.
  const double factor = usableW / (w / h) > usableH ? usableH / h : usableW / w;
  // Truncates to hundredths of a percent, since rounding up could push the print-out past the
  // paper.
  ChangeScale(std::trunc(factor * 10000) * 0.01);
}

void CPrintLayout::ChangeScale(double percent) {
  scale = std::isfinite(percent) ? std::max(percent, kMinScale) : 100.0;
  const double k = scale / 100;
  switch (mode) {
    case DimensionMode::Design:
      poW = std::trunc(designW * k);
      poH = std::trunc(designH * k);
      break;
    case DimensionMode::Area:
      poW = std::trunc(areaW * k);
      poH = std::trunc(areaH * k);
      break;
    case DimensionMode::FitToPage: {
      const double band = BandMm();
      const double widthMm = band != 0 ? paper.widthIn * 25.4 - (band + 1) : paper.widthIn * 25.4;
      poW = std::max(1.0, widthMm * resX);
      setPrintoutHeightMm(usableHeightMm());
      areaW = std::max(1.0, std::trunc(poW / k));
      areaH = std::max(1.0, std::trunc(poH / k));
      break;
    }
    case DimensionMode::JobSize:
      poW = jobW * resX * k;
      poH = jobH * resY * k;
      break;
  }
}

// In design and job-size mode the width sets the scale and the height follows in proportion; in
// area mode the scale stays and the area changes. Fit-to-page ignores the call, as the paper fixes
// the size there.
void CPrintLayout::ChangePrintoutWidthMm(double mm) {
  switch (mode) {
    case DimensionMode::Design:
      if (designW == 0) return;
      scale = std::max(kMinScale, mm * resX / designW * 100);
      poW = mm * resX;
      poH = mm * resX / designW * designH;
      break;
    case DimensionMode::Area:
      poW = mm * resX;
      areaW = std::max(1.0, poW / (scale / 100));
      break;
    case DimensionMode::JobSize:
      if (!(jobW > 0)) return;
      scale = std::max(kMinScale, mm / jobW * 100);
      poW = mm * resX;
      poH = mm / jobW * jobH * resY;
      break;
    case DimensionMode::FitToPage: break;
  }
}

void CPrintLayout::ChangePrintoutHeightMm(double mm) {
  switch (mode) {
    case DimensionMode::Design:
      if (designH == 0) return;
      scale = std::max(kMinScale, mm * resY / designH * 100);
      poH = mm * resY;
      poW = mm * resY / designH * designW;
      break;
    case DimensionMode::Area:
      poH = mm * resY;
      areaH = std::max(1.0, poH / (scale / 100));
      break;
    case DimensionMode::JobSize:
      if (!(jobH > 0)) return;
      scale = std::max(kMinScale, mm / jobH * 100);
      poH = mm * resY;
      poW = mm / jobH * jobW * resX;
      break;
    case DimensionMode::FitToPage: break;
  }
}

void CPrintLayout::ChangeAreaWidth(double pixels) {
  areaW = std::max(1.0, pixels);
  // Other modes leave the print-out alone, and their next ApplyMode overwrites the area.
  if (mode == DimensionMode::Area) poW = areaW * scale / 100;
}

void CPrintLayout::ChangeAreaHeight(double pixels) {
  areaH = std::max(1.0, pixels);
  if (mode == DimensionMode::Area) poH = areaH * scale / 100;
}

void CPrintLayout::ChangeAreaStart(double x, double y) {
  areaX = x;
  areaY = y;
  wrapStart();
}

double HeaderHeightMm(bool show, const std::array<FontRecord, 3>& fonts, int screenDpi) {
  if (!show || screenDpi <= 0) return 0;
  int points = 0;
  // Each height is cut to whole points before summing, and abs accepts negative font heights: -13
  // at 96 dpi counts 9, so three such fonts give 27 points, or 14.525 mm in the end.
  for (const FontRecord& f : fonts) points += std::abs(int(f.height) * 72 / screenDpi);
  return points * 25.4 / 72 + 5;
}

namespace {

// One entry of a page list: its first and second number as read so far.
struct PageEntry {
  long long first = 0, second = 0;
  bool dash = false;
  bool tooLarge = false;
};

void appendDigit(PageEntry& e, QChar c) {
  long long& n = e.dash ? e.second : e.first;
  n = n * 10 + c.digitValue();
  if (n > INT_MAX) {
    e.tooLarge = true;
    // Holding at INT_MAX keeps n from overflowing however many digits follow.
    n = INT_MAX;
  }
}

bool endEntry(PageEntry& e, std::vector<int>* pages) {
  const PageEntry done = e;
  e = PageEntry{};
  if (done.tooLarge || done.first <= 0) return false;
  if (!done.dash) {
    pages->push_back(int(done.first));
  } else {
    if (done.second <= done.first) return false;
    // Checked before the loop, so that a huge range is refused without filling memory.
    if (std::int64_t(pages->size()) + (done.second - done.first + 1) > kMaxPageEntries) return false;
    for (long long n = done.first; n <= done.second; ++n) pages->push_back(int(n));
  }
  return std::int64_t(pages->size()) <= kMaxPageEntries;
}

}  // namespace

// "1-3;7" gives 1, 2, 3, 7 and returns 4. Separators must stand singly between entries: "1; 3" and
// "1;" fail because an empty entry has first 0. The target is written only on success and may be
// null.
int ParsePagesToPrint(const QString& text, std::vector<int>* pages) {
  std::vector<int> out;
  if (text.isEmpty()) return -1;
  PageEntry e;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      appendDigit(e, c);
    } else if (c == u'-') {
      e.dash = true;
    } else if (c == u';' || c == u' ' || i == text.size() - 1) {
      if (!endEntry(e, &out)) return -1;
    } else {
      return -1;
    }
  }
  // The end of the text always ends an entry.
  if (!endEntry(e, &out) || out.empty()) return -1;
  if (pages) *pages = std::move(out);
  return int(pages ? pages->size() : out.size());
}

double CorrectZoom(double zoomPercent, double scalePercent) {
  // Zoom 1600 at scale 400 would give 640000, so 800 comes back.
  if (scalePercent > 0 && zoomPercent * scalePercent > kMaxZoomTimesScale) return kMaxZoomTimesScale / scalePercent;
  return zoomPercent;
}

double RoundOpeningZoom(double zoomPercent) {
  if (!std::isfinite(zoomPercent) || zoomPercent <= 0) return 25.0;
  // The lower limit of 1 keeps a tiny zoom from rounding to 0.
  if (zoomPercent < 100) return std::max(1.0, std::round(zoomPercent));
  return std::floor(zoomPercent / 10) * 10;
}

}  // namespace veyra::print
