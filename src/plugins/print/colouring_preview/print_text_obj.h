#pragma once
// The text print object: a block of text in one font, colour and alignment, word-wrapped in
// its rectangle. The font is the 92-byte Windows font record, its height in logical units of
// a 96-dpi screen; the colour is 0x00BBGGRR and goes out without colour management.
#include <QString>

#include "platform/font_record.h"
#include "print_object.h"

namespace veyra::print::colouring_preview {

class CPrintTextObj : public CPrintObject {
 public:
  explicit CPrintTextObj(int index);

  void Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress) override;
  bool Print(IPrintingOutOfProcess* surface, const QRect& dots, bool lab, CRenderProgress* progress) override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  // A text length the body cannot hold is error 4164; nothing beyond the body is read.
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

  QString GetText() const { return text_; }
  void SetText(const QString& text) { text_ = text; }
  const FontRecord& GetFont() const { return font_; }
  void SetFont(const FontRecord& font) { font_ = font; }
  int GetAntialiased() const { return antialiased_; }
  void SetAntialiased(int on) { antialiased_ = on; }
  unsigned int GetAlignment() const { return alignment_; }
  void SetAlignment(unsigned int a) { alignment_ = a; }
  unsigned int GetTextColor() const { return colour_; }
  void SetTextColor(unsigned int c) { colour_ = c; }

  // The record as drawn: its height for the object's resolution at the zoom, from a font
  // made for a context of logPixelsY.
  FontRecord DrawnFont(double zoom, int logPixelsY) const;

  static constexpr std::uint64_t kFixedBytes = kBaseBytes + 108;

 private:
  QString text_;
  FontRecord font_;
  int antialiased_ = 1;
  unsigned int alignment_ = 0;
  unsigned int colour_ = 0;
};

}  // namespace veyra::print::colouring_preview
