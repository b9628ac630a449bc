#pragma once
// One run of a text object: the text it draws with its own font, text style, pen, models
// and matrix, and its stored record. The font is kept as the 92-byte Windows font record
// the design file and the PDF import carry; the record's height is rebuilt from the size
// whenever the run is saved or loaded.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "platform/font_record.h"
#include "plugins/edit/vectorbase/vector_data.h"

class CBinFileArchiver;
struct IVecObjDataStream;

namespace veyra::vector_tools {

using veyra::FontRecord;
using veyra::kFontRecordSize;
using veyra::kScreenDpi;
using veyra::MulDiv;

// The record height of an em size in millimetres, and the em size of a PDF record height.
std::int32_t FontHeightForSize(float sizeMM);
float SizeForFontHeight(std::int32_t height);

struct TextStyle {
  float charSpacing = 0, wordSpacing = 0;
  std::int32_t renderMode = 0;  // fill
  float sizeFactor = 1.0f, horizontalScale = 100.0f, rise = 0;
  std::uint32_t runOffset = 0, runLength = 0;
  QByteArray font = QByteArray(kFontRecordSize, '\0');  // the font record's bytes, as handed over
  std::uint32_t errorFlags = 0;
  QString errorFace;
};

struct CTextRun {
  vector::GraphicState pen;
  TextStyle style;
  QString text;
  std::int32_t version = 100;
  std::array<double, 6> matrix{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
  vector::ModelList stroke, fill;
  std::vector<unsigned short> addStrokeModels, addFillModels;
  ComPtr<IPattern> addDesign;
  float size = 0;  // em size in the object's unit (millimetres)

  // The font record as its fields; a shorter buffer reads as zeros beyond its end.
  FontRecord fontRecord() const;
  void setFontRecord(const FontRecord& f);

  std::uint64_t savedBytes() const;
  void save(CBinFileArchiver* a);
  // Every count is checked against the bytes left before recordEnd.
  void load(CBinFileArchiver* a, std::uint64_t recordEnd);
  // The stream form: raw memory images, the font record with its size.
  HRESULT write(IVecObjDataStream* s) const;
  HRESULT read(IVecObjDataStream* s);
};

// Counted strings of the stream form: a byte count with the terminator, 0 for a null string.
HRESULT WriteCountedString(IVecObjDataStream* s, const QString& text);
HRESULT ReadCountedString(IVecObjDataStream* s, QString& text);

}  // namespace veyra::vector_tools
