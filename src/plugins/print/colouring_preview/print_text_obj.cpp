// The text object: its defaults, its word-wrapped drawing and its tag body (colour, alignment,
// antialiasing, the font record and the text as Windows-1252 bytes, two per UTF-16 unit).
#include "print_text_obj.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

#include <cstring>
#include <vector>

#include "framework/interfaces/printing_out_of_process.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/log_hook.h"
#include "plugins/print/print_engine/print_surface.h"
#include "render_progress.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "ui/widgets/color_dc.h"

namespace veyra::print::colouring_preview {

namespace {

constexpr std::uint8_t kDefaultCharset = 1;
constexpr std::uint8_t kAntialiasedQuality = 4;

FontRecord defaultFont() {
  FontRecord f;
  // Negative as in a Windows font record, where that sign means character height instead of cell
  // height. At 96 dpi, 12 points give 1152 / -72 = -16.
  f.height = (kScreenDpi * 12) / -72;
  f.weight = 400;
  f.charSet = kDefaultCharset;
  f.quality = kAntialiasedQuality;
  SetFontRecordFace(f, QStringLiteral("Arial"));
  return f;
}

// The alignment's Qt form; 0 for a value that draws nothing.
int flagsOf(unsigned int alignment) {
  // 0 can serve as the mark for "draw nothing" because each valid form contains the word-wrap
  // flag. The alignment is loaded from the file unchecked, so other values can arrive here.
  switch (alignment) {
    case 0: return Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    case 1: return Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;
    case 2: return Qt::TextWordWrap | Qt::AlignRight | Qt::AlignTop;
    default: return 0;
  }
}

// Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor fromColorRef(unsigned int c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace

// A text starts without a design, so Pattern() is null unless SetPattern is called later.
CPrintTextObj::CPrintTextObj(int index) : CPrintObject(index, PrintObjectKind_Text, nullptr), font_(defaultFont()) {
  SetSubID(kSubIDText);
  SetVersion(kPrintObjectVersion);
}

FontRecord CPrintTextObj::DrawnFont(double zoom, int logPixelsY) const {
  FontRecord f = font_;
  // Integer division cuts to whole points: at 96 dpi a height of -16 gives -12, and -15 gives -11,
  // not -11.25. The sign is kept; a resolution of 0 gives height 0.
  const int points = logPixelsY > 0 ? (font_.height * 72) / logPixelsY : 0;
  // From points to context pixels: -12 points at 600 dots per inch are -100 at zoom 1 and -25 at
  // zoom 0.25.
  f.height = static_cast<std::int32_t>(points * GetPageRect().ResY * zoom / 72);
  f.quality = antialiased_ ? kAntialiasedQuality : 0;
  return f;
}

// The base's Draw is not called, so a text needs no printer and no transform; its colour goes to
// the painter as it is.
void CPrintTextObj::Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress) {
  VEYRA_REQUIRE_IN(dc);
  QPainter* p = dc->GetDC();
  const int flags = flagsOf(alignment_);
  if (flags != 0) {
    const QPaintDevice* device = p->device();
    const FontRecord drawn = DrawnFont(zoom, device ? device->logicalDpiY() : kScreenDpi);
    QFont font = FontOfRecord(drawn, drawn.height);
    font.setStyleStrategy(antialiased_ ? QFont::PreferAntialias : QFont::NoAntialias);
    p->save();
    p->setBackgroundMode(Qt::TransparentMode);
    p->setFont(font);
    p->setPen(fromColorRef(colour_));
    p->drawText(QRect(x, y, cx, cy), flags, text_);
    p->restore();
  }
  // Reported even when the alignment draws nothing, so the progress still reaches its end.
  if (progress) progress->Step(100);
}

bool CPrintTextObj::Print(IPrintingOutOfProcess* surface, const QRect& dots, bool, CRenderProgress* progress) {
  VEYRA_REQUIRE_IN(surface);
  const int flags = flagsOf(alignment_);
  if (flags != 0) {
    // The surface takes the height in its own dots: the size in points at the object's resolution.
    const FontRecord drawn = DrawnFont(1.0, kScreenDpi);
    // The record is handed over as raw bytes, so its memory layout is part of the contract with
    // the surface.
    VEYRA_CHECK(surface->SelectFontIndirect(reinterpret_cast<const char*>(&drawn)), surface);
    const float rgb[3] = {float(colour_ & 0xFF), float((colour_ >> 8) & 0xFF), float((colour_ >> 16) & 0xFF)};
    float xyz[3];
    RGBToXYZ(rgb, xyz);
    VEYRA_CHECK(surface->SetTextColor(xyz[0], xyz[1], xyz[2]), surface);
    // QRect's right and bottom are the last dots inside: left 100 and width 50 give 149, and the
    // added 1 passes the edge at 150.
    VEYRA_CHECK(
        surface->DrawText(text_, dots.left(), dots.top(), dots.right() + 1, dots.bottom() + 1, unsigned(flags), 1),
        surface);
  }
  // Without a reporter nobody can stop the print and the result is true.
  return !(progress && progress->Step(100));
}

void CPrintTextObj::SaveAsTagObj(CBinFileArchiver* a) {
  CPrintObject::SaveAsTagObj(a);
  a->SaveValue(colour_);
  a->SaveValue(alignment_);
  a->SaveValue(static_cast<std::int32_t>(antialiased_));
  // The font record is stored as it lies in memory; changing its fields or their order would
  // change the file format.
  a->SaveBuffer(reinterpret_cast<const char*>(&font_), kFontRecordSize);
  // Counted from the whole text, two bytes per UTF-16 unit, so "abc" gives 6. It stays so even if
  // a shorter prefix is stored, which keeps the body in step with GetSavedBytes.
  const auto n = static_cast<std::int32_t>(2 * text_.size());
  a->SaveValue(n);
  // The 8-bit form ends at the first character that has none.
  const QString stored = CBinFileArchiver::AnsiPrefix(text_);
  if (stored.size() < text_.size())
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("The text of %1 is stored up to \"%2\": the character after it has no "
                                                "8-bit form.")
                                     .arg(GetName(), stored));
  a->SaveString(stored, static_cast<UINT>(n));
}

// Reads in the order SaveAsTagObj writes, the base's part first.
void CPrintTextObj::LoadAsTagObj(CBinFileArchiver* a) {
  CPrintObject::LoadAsTagObj(a);
  a->LoadValue(colour_);
  a->LoadValue(alignment_);
  std::int32_t antialiased = 0;
  a->LoadValue(antialiased);
  antialiased_ = antialiased;
  FontRecord font;
  if (a->LoadBuffer(reinterpret_cast<char*>(&font), kFontRecordSize) != kFontRecordSize)
    VEYRA_THROW_TEXT(tagfile::err::EndOfFile, a->GetFileName());
  // The most that is accepted is the tag's length less kFixedBytes. The minimum in the test keeps
  // that unsigned subtraction from wrapping: a tag shorter than kFixedBytes leaves 0.
  std::int32_t n = 0;
  a->LoadValue(n);
  // The length comes from the file: it must lie inside the tag's body.
  if (n < 0 || std::uint64_t(n) > GetLength() - std::min(GetLength(), kFixedBytes))
    VEYRA_THROW_TEXT(tagfile::err::EndOfFile, a->GetFileName());
  QString text;
  a->LoadStringW(text, static_cast<UINT>(n));
  // Font and text are taken over only when both have been read; the rectangle, colour, alignment
  // and antialiasing have already changed if a read fails before this.
  font_ = font;
  text_ = text;
  // Whatever version the tag was read with, the object now carries the one it is saved with.
  SetVersion(kPrintObjectVersion);
}

std::uint64_t CPrintTextObj::GetSavedBytes() {
  // Must agree with the length written by SaveAsTagObj: "abc" takes kFixedBytes + 6, and loading
  // measures the text's length against the same difference.
  const std::uint64_t bytes = kFixedBytes + 2 * std::uint64_t(text_.size());
  SetLength(bytes);
  return bytes;
}

}  // namespace veyra::print::colouring_preview
