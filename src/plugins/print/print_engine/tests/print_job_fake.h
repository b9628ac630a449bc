/*
 * Answers the print engine's questions about a job and its printer from plain fields that a test
 * sets before a run. The engine starts at the job and reaches the printer, design and progress
 * through it, so a test must fill in those pointers first. Getters read the fields when called, so
 * a test can change a field and run again with the same objects. Simple getters share four private
 * helpers that write the out parameter and return S_OK, while the setters of header and logo
 * values return E_NOTIMPL.
 */
#pragma once
// A print job with every value a field, on a printer of 300 dpi with a printable area of
// 2 x 3 inches (600 x 900 pixels).
#include <array>
#include <cstring>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/interfaces/print_job.h"
#include "testsupport/fake_printer_mgr.h"

namespace veyra::test {

class PagePrinter : public FakePrinter {
 public:
  PagePrinter() : FakePrinter(QString(), false) { dpiX = dpiY = 300; }
  HRESULT GetPrintableAreaInfo(double* x, double* y, double* w, double* h) override {
    *x = *y = 0;
    *w = widthIn;
    *h = heightIn;
    return S_OK;
  }
  HRESULT GetResolutionDPI(unsigned int* x, unsigned int* y) override {
    *x = unsigned(dpiX);
    *y = unsigned(dpiY);
    return S_OK;
  }
  HRESULT IsUsedPaperSize(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT SetFilePixel(unsigned int w, unsigned int h) override {
    pageWidth = w, pageHeight = h;
    return S_OK;
  }
  // In inches: 2 x 300 dpi gives 600 pixels across and 3 x 300 gives 900 down. A test with metric
  // paper divides by 25.4.
  double widthIn = 2, heightIn = 3;
};

class TestJob : public ComObject<TestJob, IPrinterJob> {
 public:
  ComPtr<IPattern> design;
  ComPtr<IPrinter> printer;
  ComPtr<IProgress> progress;
  QString title = QStringLiteral("Title"), comment = QStringLiteral("Comment");
  // Width and height are device pixels of the printed area at the given scale, a percentage. On
  // the default page a width of 1500 is 1500 / 600 = 2.5 pages, so three columns.
  double width = 600, height = 900, startX = 0, startY = 0, scale = 100, headerMm = 0, factor = 1.0;
  bool header = false, blocks = false, names = true, meshlow = true, onePage = true;
  // An empty page list prints all pages. Colorways are indexes into the design's list, printed in
  // this order: {1, 0} prints the second one first.
  std::vector<int> pages, colorways{0};

  HRESULT GetPattern(IPattern** p) override { return give(p, design.Get()); }
  HRESULT GetPrinterObj(IPrinter** p) override { return give(p, printer.Get()); }
  HRESULT GetFontName(QString* s) override { return text(s, QString()); }
  HRESULT GetUser(QString* s) override { return text(s, QString()); }
  HRESULT GetTitle(QString* s) override { return text(s, title); }
  HRESULT GetComment(QString* s) override { return text(s, comment); }
  HRESULT IsHeaderToPrint(long* on) override { return flag(on, header); }
  HRESULT IsColorBlockToPrint(long* on) override { return flag(on, blocks); }
  HRESULT IsColorNameToPrint(long* on) override { return flag(on, names); }
  HRESULT GetPOWidthFP(double* v) override { return value(v, width); }
  HRESULT GetPOHeightFP(double* v) override { return value(v, height); }
  HRESULT GetStartXFP(double* v) override { return value(v, startX); }
  HRESULT GetStartYFP(double* v) override { return value(v, startY); }
  HRESULT GetScaleFactor(double* v) override { return value(v, scale); }
  // Lends the vector's own storage, so the pointer holds until the test changes the list.
  HRESULT GetPagesToPrint(const int** p, int* n) override {
    *p = pages.data();
    *n = int(pages.size());
    return S_OK;
  }
  HRESULT GetNumberOfColorwaysToPrint(int* n) override {
    *n = int(colorways.size());
    return S_OK;
  }
  // The caller's array must have room for the count from GetNumberOfColorwaysToPrint.
  HRESULT GetColorwaysToPrint(int* out) override {
    std::copy(colorways.begin(), colorways.end(), out);
    return S_OK;
  }
  HRESULT SetHeaderCells(const _ECustomHeaderTexts*) override { return E_NOTIMPL; }
  HRESULT GetHeaderCells(_ECustomHeaderTexts* c) override {
    for (int i = 0; i < kHeaderCells; ++i) c[i] = _ECustomHeaderTexts(i % 10);
    return S_OK;
  }
  HRESULT SetHeaderFonts(const unsigned char*) override { return E_NOTIMPL; }
  HRESULT GetHeaderFonts(unsigned char* f) override {
    // Zeroes 92 bytes per header line, so the caller's buffer must be that large.
    std::memset(f, 0, kHeaderLines * 92);
    return S_OK;
  }
  HRESULT SetHeaderColors(const std::uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetHeaderColors(std::uint32_t* c) override {
    c[0] = c[1] = c[2] = 0;
    return S_OK;
  }
  HRESULT SetHeaderHeightMM(double) override { return E_NOTIMPL; }
  HRESULT GetHeaderHeightMM(double* h) override { return value(h, headerMm); }
  HRESULT SetLogo(const QString&, int) override { return E_NOTIMPL; }
  HRESULT GetLogo(QString* path, int* orientation) override {
    if (path) path->clear();
    *orientation = 0;
    return S_OK;
  }
  HRESULT IsMeshlowToPrint(long* on) override { return flag(on, meshlow); }
  HRESULT GetFontFactor(double* f) override { return value(f, factor); }
  // The id is 7 even without a progress object, when the pointer comes back null.
  HRESULT GetFenwarp(IProgress** p, unsigned int* id) override {
    *id = 7;
    return give(p, progress.Get());
  }
  HRESULT IsOnePageUsed(long* on) override { return flag(on, onePage); }
  HRESULT IsGammutToPrint(long* printer, long* monitor) override {
    *printer = *monitor = 0;
    return S_OK;
  }

 private:
  template <class T>
  static HRESULT give(T** out, T* p) {
    if (!out) return S_OK;
    *out = p;
    // The caller gets its own reference and must release it; the job keeps its own.
    if (p) p->AddRef();
    return S_OK;
  }
  static HRESULT text(QString* out, const QString& v) {
    *out = v;
    return S_OK;
  }
  static HRESULT flag(long* out, bool v) {
    *out = v ? 1 : 0;
    return S_OK;
  }
  static HRESULT value(double* out, double v) {
    *out = v;
    return S_OK;
  }
};

}  // namespace veyra::test
