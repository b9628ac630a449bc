#pragma once
// The print surface: one document at a time on a printer, drawn through the colour-managed
// drawing context; on a CUPS queue through the printer's QPrinter, for a file printer into page
// designs that the converter program turns into TIFF files when each page ends. A CUPS document
// reaches its queue only when it ends (QueueDocument).
//
// The surface runs in process. Its two creation slots stand for the two places the surface
// could live: CLSCTX_LOCAL_SERVER (a CUPS job) and CLSCTX_INPROC_SERVER (a file job) each hold
// at most one surface, so one job of each kind may overlap; a second of one kind is refused.
#include <QFont>
#include <QString>

#include <memory>

#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "queue_document.h"
#include "surface_services.h"

namespace veyra {
struct FontRecord;
}

class CVeyraColorDC;

namespace veyra::print {

// The font of a 92-byte record, its character height `pixels` (either sign) in page pixels.
QFont FontOfRecord(const FontRecord& record, int pixels);

class CPrintingOutOfProcess : public ComObject<CPrintingOutOfProcess, IPrintingOutOfProcess, CQVErrorImpl> {
 public:
  // The factory of the class table: E_UNEXPECTED while the slot of the creation context is taken.
  static HRESULT Create(REFIID riid, void** ppv);
  explicit CPrintingOutOfProcess(bool localSlot);
  ~CPrintingOutOfProcess() override;

  HRESULT StartDoc(IPrinter* printer, const QString& jobName, int count) override;
  HRESULT EndDoc() override;
  HRESULT StartPage(int pageNr, const QString& colorwayName) override;
  HRESULT EndPage() override;
  HRESULT SelectFont(int point, const QString& fontName) override;
  HRESULT SelectFontIndirect(const char* logFont) override;
  HRESULT TextOut(int x, int y, const QString& text, char transparent) override;
  HRESULT GetTextExtent(const QString& text, int* width, int* height) override;
  HRESULT DrawText(const QString& text, int left, int top, int right, int bottom, unsigned int format,
                   char transparent) override;
  HRESULT SetTextColor(double x, double y, double z) override;
  HRESULT DibDraw(const int* buffer, int width, int height, int x, int y, _ERenderBufferType type) override;
  HRESULT DrawColorBlock(int x, int y, const float* xyz, const QString& book, const QString& name,
                         const QString& screen, const QString& meshlow, double factor, char monitor, char printer,
                         char label, double resX, double resY, double zoom) override;
  HRESULT AbortPrinting() override;
  HRESULT IsPrintingAborted(char* aborted) override;
  HRESULT UseICC(char useIt) override;
  HRESULT DrawHeader(const _ECustomHeaderTexts* cells, const unsigned char* fonts, int fontBytes,
                     const unsigned char* colours, int colourBytes, const QString& logoPath, int logoOrientation,
                     double logoHeightMm, const QString& page, const QString& userHost, const QString& date,
                     const QString& title, const QString& comment, const QString& calibration, const QString& sequence,
                     const QString& path, const QString& name) override;
  HRESULT FillSolidRect(int x, int y, int w, int h, float fx, float fy, float fz) override;
  HRESULT FillSolidRectDeviceRGB(int x, int y, int w, int h, unsigned char r, unsigned char g,
                                 unsigned char b) override;
  HRESULT SetTextAlign(unsigned int align) override;
  HRESULT GetTextExtend(const QString& text, int* width, int* height) override;
  HRESULT SetDrop(double ratio, _EDropKind kind) override;
  HRESULT SetFilePrinterMode(char isFilePrinter) override;

 private:
  // Whether drawing goes on: false (the call does nothing) once aborted or without a document.
  bool drawing() const { return !aborted_ && dc_; }
  void startDoc(IPrinter* printer, const QString& jobName);
  void endPage();
  void selectFont(const QFont& font);
  void measure(const QString& text, int* width, int* height) const;
  void drawHeader(const _ECustomHeaderTexts* cells, const unsigned char* fonts, const unsigned char* colours,
                  const QString& logoPath, int logoOrientation, double logoHeightMm, const QString (&texts)[10]);
  int pageWidth() const;
  void resolution(unsigned int* x, unsigned int* y) const;

  bool localSlot_;
  SurfaceServices services_;
  ComPtr<IPrinter> printer_;
  // The printer the job was given (the manager's): a file printer's page that took another
  // name is told to it.
  ComPtr<IPrinter> given_;
  std::unique_ptr<CVeyraColorDC> dc_;
  std::unique_ptr<QueueDocument> queueDoc_;  // a CUPS document until it ends
  QString jobName_;
  QFont font_;
  int pages_ = 0;  // pages started in the document
  bool aborted_ = false;
  bool useICC_ = true;
  bool filePrinter_ = true;
  double dropRatio_ = 0.0;
  _EDropKind dropKind_ = DropKind_Side;
};

}  // namespace veyra::print
