#pragma once
// The colour-managed drawing context of a print job: colours come as CIE XYZ and images as
// 32-bit render buffers, and go out in the printer's device colours through the monitor,
// printer and own profiles; a file printer's pages go into page designs (CPatternDC).
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

#include "framework/interfaces/drop_kind.h"
#include "framework/interfaces/render_pipeline.h"
#include "platform/com_ptr.h"
#include "platform/hresult.h"
#include "platform/sys_colors.h"

struct IICC;
struct IPrinter;
struct IPrintingOutOfProcess;
class CPatternDC;

// Stored and copied for the caller; the context reads it nowhere.
enum EVeyraColorDCMode : int { VeyraColorDCMode_Default = 0 };

class CVeyraColorDC {
 public:
  // Draws for the printer: on its paint device, or for a file printer into page designs.
  CVeyraColorDC(IPrinter* printer, BYTE usePrinterProfile, double dropRatio, _EDropKind dropKind,
                EVeyraColorDCMode mode);
  // Draws on the given painter, or on the printer's paint device when it is null (also for
  // a file printer), without the printer profile's colour path.
  CVeyraColorDC(IPrinter* printer, QPainter* output, EVeyraColorDCMode mode);
  // A copy shares the printer, the transforms and the file page.
  CVeyraColorDC(const CVeyraColorDC&);
  CVeyraColorDC& operator=(const CVeyraColorDC&);
  virtual ~CVeyraColorDC();

  void SetOutputDC(QPainter* output) { out_ = output; }
  // XYZ in, kept as Lab.
  void SetForegroundColor(float (&xyz)[3]);
  void SetBackgroundColor(float (&xyz)[3]);

  // Device colour of a Lab colour.
  COLORREF TransformeToRGBColor(float (&lab)[3]);
  // Device colour of an XYZ colour: blue in the lowest byte, then green, then red.
  unsigned int TransformeToTRCColor(float (&xyz)[3]);

  // Where TextOutW's point is on the text (TA_LEFT, TA_RIGHT, TA_CENTER).
  void SetTextAlign(unsigned int align);
  void TextOutW(int x, int y, const QString& text);
  // format: Qt's alignment and text flags.
  void DrawTextW(const QString& text, const QRect* rect, unsigned int format);
  void FillSolidRect(int x, int y, int width, int height, float (&xyz)[3]);
  // size.width() x size.height() pixels of 4 bytes, row after row; 1.
  int DibDraw(const void* buffer, _ERenderBufferType type, const QSize& size, const QPoint& point,
              IPrintingOutOfProcess* surface);

  BYTE IsLab() const { return lab_ ? 1 : 0; }
  // The output painter, else the file page's memory context; error 7 without either.
  QPainter* GetDC();
  CPatternDC* GetPatternDC() const { return page_.get(); }
  IPrinter* GetPrinterObj() const { return printer_.Get(); }
  bool IsInPrinterGamut(const float* lab);
  bool IsInMonitorGamut(const float* lab);
  // Whether the printer transform knows a gamut to ask (both questions above answer false
  // without one, which must not pass for "out of gamut").
  bool HasPrinterGamut();
  bool HasMonitorGamut();

 private:
  void init(QPainter* output, bool given);
  void openPrinterDevice();
  void initFilePage();
  void initTransforms();
  bool printerPath() const { return usePrinterProfile_ && hasPrinterProfile_ && !lab_; }
  void convertRow(const unsigned int* src, unsigned char* bgr, int width, _ERenderBufferType type);
  void draw(const QImage& image, const QPoint& point, IPrintingOutOfProcess* surface);
  void applyTextColours(QPainter* target);
  bool inGamut(const float* lab, bool printer);
  bool hasGamut(bool printer);
  IICC* drawing() const;
  IICC* printerTransform() const;

  QPainter* out_ = nullptr;
  std::shared_ptr<CPatternDC> page_;
  ComPtr<IPrinter> printer_;
  float foreground_[3] = {0, 0, 0};
  float background_[3] = {100, 0, 0};
  QString monitorProfile_;
  QString printerProfile_;
  QString activeProfile_;
  QString xyzProfile_;
  QString srgbProfile_;
  // The drawing and printer transforms, ended (cache flushed, printer manager let go) with the
  // last copy that uses them.
  struct Transforms;
  std::shared_ptr<Transforms> transforms_;
  bool hasPrinterProfile_ = false;
  bool ownProfile_ = false;
  bool usePrinterProfile_ = false;
  bool lab_ = false;
  double dropRatio_ = 0;
  _EDropKind dropKind_ = DropKind_Side;
  EVeyraColorDCMode mode_ = VeyraColorDCMode_Default;
  unsigned int align_ = 0;
  // The painter on the printer's own paint device, ended with the last copy.
  std::shared_ptr<QPainter> devicePainter_;
};
