/*
 * Lets a test put a print surface of its own in the class table and read afterwards what was
 * drawn. Constructing RecordingSurfaceClass saves the table's entry and registers a factory in its
 * place. Creating the class id then leads to one shared surface, whose overrides mostly append a
 * line to `calls` and report success. The factory finds its owner through a static pointer, so
 * only one RecordingSurfaceClass may be alive at a time.
 */
#pragma once
// A print surface that records its calls, one line each ("StartPage 2 Blue", "DibDraw 600x419
// at 0,70", ...), and keeps the drawn strips; a test registers it under the surface's class id
// so that the print engine draws on it.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "framework/interfaces/printing_out_of_process.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/creation_context.h"

namespace veyra::test {

// Measuring text, setting the text colour or alignment, and asking about an abort leave no line in
// `calls`; the other overrides go through note().
class RecordingSurface : public ComObject<RecordingSurface, IPrintingOutOfProcess> {
 public:
  // `pixels` holds width * height values in the order of the caller's buffer, with no padding
  // between rows.
  struct Strip {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<int> pixels;
  };

  HRESULT StartDoc(IPrinter*, const QString& name, int) override {
    return note(QStringLiteral("StartDoc %1").arg(name));
  }
  HRESULT EndDoc() override { return note(QStringLiteral("EndDoc")); }
  HRESULT StartPage(int n, const QString& colorway) override {
    // Trimming drops the space left by an empty colorway, which gives "StartPage 2".
    return note(QStringLiteral("StartPage %1 %2").arg(n).arg(colorway).trimmed());
  }
  HRESULT EndPage() override { return note(QStringLiteral("EndPage")); }
  HRESULT SelectFont(int point, const QString&) override { return note(QStringLiteral("SelectFont %1").arg(point)); }
  HRESULT SelectFontIndirect(const char*) override { return note(QStringLiteral("SelectFontIndirect")); }
  HRESULT TextOut(int x, int y, const QString& text, char) override {
    // The text goes in last, so a "%1" inside it is not taken for a placeholder.
    return note(QStringLiteral("TextOut %1,%2 %3").arg(x).arg(y).arg(text));
  }
  HRESULT GetTextExtent(const QString&, int* w, int* h) override {
    // Every text measures 10 by 10, which keeps layouts independent of installed fonts. Either
    // pointer may be null.
    if (w) *w = 10;
    if (h) *h = 10;
    return S_OK;
  }
  HRESULT DrawText(const QString& text, int, int, int, int, unsigned int, char) override {
    return note(QStringLiteral("DrawText %1").arg(text));
  }
  HRESULT SetTextColor(double, double, double) override { return S_OK; }
  HRESULT DibDraw(const int* buffer, int w, int h, int x, int y, _ERenderBufferType) override {
    // The pixels are copied because the buffer stays the caller's. The sizes are widened before
    // multiplying so that the product is not formed in int: 600x419 copies 251400 values.
    strips.push_back({x, y, w, h, std::vector<int>(buffer, buffer + std::size_t(w) * std::size_t(h))});
    return note(QStringLiteral("DibDraw %1x%2 at %3,%4").arg(w).arg(h).arg(x).arg(y));
  }
  HRESULT DrawColorBlock(int x, int y, const float*, const QString&, const QString&, const QString& screen,
                         const QString& meshlow, double, char, char, char, double, double, double) override {
    // The two-string arg() fills both places in one pass, so a "%4" within `screen` stays as it
    // is.
    return note(QStringLiteral("DrawColorBlock %1,%2 %3 %4").arg(x).arg(y).arg(screen, meshlow).trimmed());
  }
  HRESULT AbortPrinting() override {
    // Later IsPrintingAborted calls report this. A test can also set the field itself to imitate a
    // user's abort.
    aborted = 1;
    return note(QStringLiteral("AbortPrinting"));
  }
  HRESULT IsPrintingAborted(char* out) override {
    *out = aborted;
    return S_OK;
  }
  // The cast makes the flag print as a number; a plain char would go in as a character.
  HRESULT UseICC(char on) override { return note(QStringLiteral("UseICC %1").arg(int(on))); }
  HRESULT DrawHeader(const _ECustomHeaderTexts*, const unsigned char*, int, const unsigned char*, int, const QString&,
                     int, double, const QString& page, const QString&, const QString&, const QString&, const QString&,
                     const QString& calibration, const QString& sequence, const QString&,
                     const QString& name) override {
    // The three header lists grow together, so the same index in each belongs to the same
    // DrawHeader call.
    headerNames << name;
    headerCalibrations << calibration;
    headerSequences << sequence;
    return note(QStringLiteral("DrawHeader %1").arg(page));
  }
  HRESULT FillSolidRect(int, int, int, int, float, float, float) override {
    return note(QStringLiteral("FillSolidRect"));
  }
  HRESULT FillSolidRectDeviceRGB(int x, int y, int w, int h, unsigned char r, unsigned char g,
                                 unsigned char b) override {
    return note(
        QStringLiteral("FillSolidRectDeviceRGB %1,%2 %3x%4 %5 %6 %7").arg(x).arg(y).arg(w).arg(h).arg(r).arg(g).arg(b));
  }
  HRESULT SetTextAlign(unsigned int) override { return S_OK; }
  HRESULT GetTextExtend(const QString& t, int* w, int* h) override { return GetTextExtent(t, w, h); }
  HRESULT SetDrop(double ratio, _EDropKind kind) override {
    return note(QStringLiteral("SetDrop %1 %2").arg(ratio).arg(int(kind)));
  }
  HRESULT SetFilePrinterMode(char on) override { return note(QStringLiteral("SetFilePrinterMode %1").arg(int(on))); }

  // The calls that start with one of the prefixes.
  QStringList callsOf(const QStringList& prefixes) const {
    // Prefixes match loosely: "FillSolidRect" also finds FillSolidRectDeviceRGB, and "StartPage 1"
    // finds page 10. The break keeps a call that fits two prefixes from being listed twice.
    QStringList out;
    for (const QString& c : calls)
      for (const QString& p : prefixes)
        if (c.startsWith(p)) {
          out << c;
          break;
        }
    return out;
  }

  QStringList calls;
  QStringList headerNames, headerSequences, headerCalibrations;
  std::vector<Strip> strips;
  char aborted = 0;

 private:
  HRESULT note(const QString& call) {
    calls << call;
    return S_OK;
  }
};

// The surface's class answers the one recording surface while this lives (the real class, if
// any, comes back at its end); creations are counted.
class RecordingSurfaceClass {
 public:
  // The old entry has to be read before registerClass puts the new one in its place.
  RecordingSurfaceClass() : saved_(ClassTable::instance().find(CLSID_PrintingOutOfProcess)) {
    current() = this;
    ClassTable::instance().registerClass({CLSID_PrintingOutOfProcess,
                                          QStringLiteral("Test.RecordingSurface.1"),
                                          QString(),
                                          QString(),
                                          &RecordingSurfaceClass::create,
                                          {}});
  }
  ~RecordingSurfaceClass() {
    if (saved_)
      ClassTable::instance().registerClass(*saved_);
    else
      ClassTable::instance().unregisterClass(CLSID_PrintingOutOfProcess);
    // Cleared last, once the table no longer leads to create() through this object.
    current() = nullptr;
  }
  // A copy's destructor would restore the table a second time and clear current().
  RecordingSurfaceClass(const RecordingSurfaceClass&) = delete;
  RecordingSurfaceClass& operator=(const RecordingSurfaceClass&) = delete;

  // This reference keeps the surface and its records alive after the print engine has released its
  // own.
  ComPtr<RecordingSurface> surface = makeComObject<RecordingSurface>();
  int creations = 0;
  DWORD lastContext = 0;

 private:
  // The registered factory is a plain function without a context argument, so it reaches the
  // object through this pointer.
  static RecordingSurfaceClass*& current() {
    static RecordingSurfaceClass* c = nullptr;
    return c;
  }
  static HRESULT create(REFIID riid, void** ppv) {
    RecordingSurfaceClass* c = current();
    if (!c) return E_FAIL;
    // Counted before the interface is asked for, so a request that QueryInterface refuses counts
    // too.
    ++c->creations;
    c->lastContext = currentCreationContext();
    return c->surface->QueryInterface(riid, ppv);
  }
  std::optional<ClassInfo> saved_;
};

}  // namespace veyra::test
