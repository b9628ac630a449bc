/*
 * Answers the print engine's questions from the values of one job. Most getters go through two
 * helpers: give copies a value out and refuses a null target, while giveRef hands out an interface
 * and lets a null target pass. The setters overwrite the job's own copy of the header settings and
 * logo, so later getters see the change and the caller's values stay as they were.
 */
#include "printer_job.h"

#include <algorithm>
#include <cstring>

namespace veyra::print {

namespace {

// The reference added here is the receiver's to release. A null p is handed out as null with S_OK,
// so the receiver must test the pointer, not the result.
template <class T>
HRESULT giveRef(T** out, T* p) {
  if (!out) return S_OK;
  *out = p;
  if (p) p->AddRef();
  return S_OK;
}

// The cast lets a bool answer a long as 0 or 1, and a vector's size answer an int.
template <class T, class V>
HRESULT give(T* out, V v) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(v);
  return S_OK;
}

}  // namespace

CPrinterJob::CPrinterJob(const PrintJobValues& values, IPrinter* printer, IPattern* design, IProgress* progress,
                         unsigned int cmdId)
    : v_(values),
      pages_(values.pages),
      colorways_(values.colorways),
      printer_(printer),
      design_(design),
      progress_(progress),
      cmdId_(cmdId) {
  // v_ was copied with both lists, but the getters read pages_ and colorways_, which are bound to
  // the caller's vectors. Clearing drops the spare copies, so v_.pages and v_.colorways must not
  // be used in this class.
  v_.pages.clear();
  v_.colorways.clear();
}

HRESULT CPrinterJob::GetPattern(IPattern** design) { return giveRef(design, design_.Get()); }
HRESULT CPrinterJob::GetPrinterObj(IPrinter** printer) { return giveRef(printer, printer_.Get()); }
HRESULT CPrinterJob::GetFontName(QString* name) { return give(name, v_.fontName); }
HRESULT CPrinterJob::GetUser(QString* user) { return give(user, v_.user); }
HRESULT CPrinterJob::GetTitle(QString* title) { return give(title, v_.title); }
HRESULT CPrinterJob::GetComment(QString* comment) { return give(comment, v_.comment); }
HRESULT CPrinterJob::IsHeaderToPrint(long* on) { return give(on, v_.header); }
HRESULT CPrinterJob::IsColorBlockToPrint(long* on) { return give(on, v_.colourBlock); }
HRESULT CPrinterJob::IsColorNameToPrint(long* on) { return give(on, v_.colourName); }
HRESULT CPrinterJob::GetPOWidthFP(double* v) { return give(v, v_.poWidth); }
HRESULT CPrinterJob::GetPOHeightFP(double* v) { return give(v, v_.poHeight); }
HRESULT CPrinterJob::GetStartXFP(double* v) { return give(v, v_.startX); }
HRESULT CPrinterJob::GetStartYFP(double* v) { return give(v, v_.startY); }
HRESULT CPrinterJob::GetScaleFactor(double* v) { return give(v, v_.scale); }

// Lends a pointer into the caller's vector without copying, so it holds only until that vector is
// resized or destroyed. With no pages the count is 0 and the pointer must not be read.
HRESULT CPrinterJob::GetPagesToPrint(const int** pages, int* count) {
  if (!pages || !count) return E_POINTER;
  *pages = pages_.data();
  *count = int(pages_.size());
  return S_OK;
}

HRESULT CPrinterJob::GetNumberOfColorwaysToPrint(int* count) { return give(count, colorways_.size()); }

// The buffer comes without a length: the caller must first size it by GetNumberOfColorwaysToPrint.
// Four colorways write four ints.
HRESULT CPrinterJob::GetColorwaysToPrint(int* colorways) {
  if (!colorways) return E_POINTER;
  std::copy(colorways_.begin(), colorways_.end(), colorways);
  return S_OK;
}

HRESULT CPrinterJob::SetHeaderCells(const _ECustomHeaderTexts* cells) {
  if (!cells) return E_POINTER;
  // Reads nine cells whatever the caller holds, so a shorter array would be overrun.
  std::copy(cells, cells + v_.cells.size(), v_.cells.begin());
  return S_OK;
}
HRESULT CPrinterJob::GetHeaderCells(_ECustomHeaderTexts* cells) {
  if (!cells) return E_POINTER;
  std::copy(v_.cells.begin(), v_.cells.end(), cells);
  return S_OK;
}
HRESULT CPrinterJob::SetHeaderFonts(const unsigned char* fonts) {
  if (!fonts) return E_POINTER;
  // The size is that of all three records together, not of one.
  std::memcpy(v_.fonts.data(), fonts, sizeof v_.fonts);
  return S_OK;
}
HRESULT CPrinterJob::GetHeaderFonts(unsigned char* fonts) {
  if (!fonts) return E_POINTER;
  std::memcpy(fonts, v_.fonts.data(), sizeof v_.fonts);
  return S_OK;
}
HRESULT CPrinterJob::SetHeaderColors(const std::uint32_t* colours) {
  if (!colours) return E_POINTER;
  std::copy(colours, colours + v_.colours.size(), v_.colours.begin());
  return S_OK;
}
HRESULT CPrinterJob::GetHeaderColors(std::uint32_t* colours) {
  if (!colours) return E_POINTER;
  std::copy(v_.colours.begin(), v_.colours.end(), colours);
  return S_OK;
}
HRESULT CPrinterJob::SetHeaderHeightMM(double height) {
  v_.headerMm = height;
  return S_OK;
}
HRESULT CPrinterJob::GetHeaderHeightMM(double* height) { return give(height, v_.headerMm); }
HRESULT CPrinterJob::SetLogo(const QString& path, int orientation) {
  v_.logoPath = path;
  v_.logoOrientation = orientation;
  return S_OK;
}
HRESULT CPrinterJob::GetLogo(QString* path, int* orientation) {
  // Only the orientation is required; a null path just skips the path.
  if (!orientation) return E_POINTER;
  if (path) *path = v_.logoPath;
  *orientation = v_.logoOrientation;
  return S_OK;
}
HRESULT CPrinterJob::IsMeshlowToPrint(long* on) { return give(on, v_.meshlow); }
HRESULT CPrinterJob::GetFontFactor(double* factor) { return give(factor, v_.fontFactor); }
HRESULT CPrinterJob::GetFenwarp(IProgress** progress, unsigned int* cmdId) {
  // Tested before giveRef, so a refused call adds no reference. A null progress still gets the id
  // and S_OK.
  if (!cmdId) return E_POINTER;
  *cmdId = cmdId_;
  return giveRef(progress, progress_.Get());
}
HRESULT CPrinterJob::IsOnePageUsed(long* on) { return give(on, v_.onePage); }
HRESULT CPrinterJob::IsGammutToPrint(long* printer, long* monitor) {
  // Both targets are tested before either is written, so a refused call changes neither.
  if (!printer || !monitor) return E_POINTER;
  *printer = v_.printerGamut ? 1 : 0;
  *monitor = v_.monitorGamut ? 1 : 0;
  return S_OK;
}

}  // namespace veyra::print
