#pragma once
// The file-page drawing context: a page of a file printer drawn into a page design in a
// temporary design file. Printed row r is line r of the design, its pixels 4 bytes each
// (blue, green, red, or b, a, L on a Lab page); the converter reads the saved file.
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <memory>

#include "framework/interfaces/drop_kind.h"
#include "platform/com_ptr.h"
#include "platform/hresult.h"
#include "platform/sys_colors.h"

struct IPattern;
struct IImageModelContainer;
struct IImageModelContainerHeader;
struct IImageModel;

// Text alignment of TextOutW (GDI's TA_ values): where the point is on the text.
inline constexpr unsigned int TA_LEFT = 0;
inline constexpr unsigned int TA_RIGHT = 2;
inline constexpr unsigned int TA_CENTER = 6;
// The left edge of a text `width` pixels wide drawn at x; 0 for an alignment of no kind.
int TextLeftEdge(unsigned int align, int x, int width);

class CPatternDC {
 public:
  CPatternDC();
  ~CPatternDC();
  CPatternDC(const CPatternDC&) = delete;
  CPatternDC& operator=(const CPatternDC&) = delete;

  // Page size in pixels, drop ratio (side drop: of the width, head drop: of the height,
  // otherwise millimetres), resolutions in pixels per millimetre; the paper name gives the
  // page file's name, the profile (or none) is embedded in every page.
  void Init(unsigned int width, unsigned int height, double dropRatio, _EDropKind dropKind, double resX, double resY,
            const QString& paperName, BYTE lab, const QString& profile);
  // A new page design in a page file of its own: the paper name's base, the suffix, "_n"
  // for a page n other than 0, "tmp" and ".ziz", with a number added while the name is taken.
  void NewFile(int page, const QString& suffix);
  // Saves the page design into its page file and clears; the page file path in every case.
  QString SaveFile();
  // Ends the page design; an unsaved page leaves no file behind.
  void Clear();

  // The memory context: the caller sets font, pen (text colour), background colour and
  // background mode on it; every drawing operation draws with them.
  QPainter* GetDC() { return &memory_; }
  int GetBitmapWidth() const { return int(width_); }
  void SetTextAlign(unsigned int align) { align_ = align; }
  unsigned int GetTextAlign() const { return align_; }
  QString GetPageFilePath() const { return pagePath_; }

  void TextOutW(int x, int y, const QString& text);
  // format: Qt's alignment and text flags (QPainter::drawText).
  void DrawTextW(const QString& text, const QRect* rect, unsigned int format);
  // A Lab page's caller passes the colour in the Lab byte layout (L red, a green, b blue).
  void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
  // An RGB888 image written at the point; 1.
  int DibDraw(const QImage& image, const QPoint& point);
  // One row of `width` 3-byte pixels in the page line's own order (blue, green, red; or b, a,
  // L) written at (x, y), cut at the page's edges: a rendered band goes into the page with no
  // image between.
  void WriteLineOrderRow(std::int64_t y, std::int64_t x, const unsigned char* pixels, int width);

  // Pixels in the image's order (red, green, blue) become (L, a - 127, b - 127) in place,
  // so that the page line reads b, a, L; black stays black, white becomes L 255 neutral.
  static void TranformBufferFromRGBToLab(unsigned char* pixels, int count);

 private:
  QImage newImage(int width, int height) const;
  void beginOn(QPainter& painter, QImage& image) const;
  void writeImage(const QImage& image, int x, int y);
  void writeRow(int row, const unsigned char* px3, int x0, int x1, bool lineOrder = false);
  void toLabWhenLabPage(QImage& image) const;
  void createPageDesign();
  void takeProjectIdentification();
  unsigned int pageCacheLines() const;
  void embedProfile();

  ComPtr<IPattern> page_;
  ComPtr<IImageModelContainerHeader> header_;
  ComPtr<IImageModelContainer> container_;
  ComPtr<IImageModel> model_;
  QString pagePath_;
  QString profilePath_;
  QString basePath_;
  unsigned int height_ = 0;
  unsigned int width_ = 0;
  double resY_ = 0;
  double resX_ = 0;
  double drop_ = 0;
  _EDropKind dropKind_ = DropKind_Side;
  bool lab_ = false;
  bool saved_ = true;
  unsigned int align_ = TA_LEFT;
  QImage memoryImage_;
  QPainter memory_;
};
