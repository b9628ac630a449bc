#pragma once
// The Windows font record (a LOGFONTW of 92 bytes, little-endian) that design files, the PDF
// import and the print header settings keep, read as a screen of 96 pixels per inch does,
// and the Windows helper's rounding of its height.
#include <QString>
#include <bit>
#include <cstdint>

namespace veyra {

struct FontRecord {
  std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  std::uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  char16_t face[32] = {};
};
static_assert(sizeof(FontRecord) == 92);
// The record's bytes are its memory image.
static_assert(std::endian::native == std::endian::little);
inline constexpr std::uint32_t kFontRecordSize = 92;
inline constexpr int kScreenDpi = 96;

// a × b / c rounded half away from zero, as the Windows helper rounds; -1 for c = 0.
int MulDiv(int a, int b, int c);
// The face up to its terminator; an unterminated face ends after 32 characters.
QString FontRecordFace(const FontRecord& f);
// The face, cut to 31 characters so that the terminator stays.
void SetFontRecordFace(FontRecord& f, const QString& face);
// The (negative, character) height of a size in tenths of a point.
std::int32_t FontRecordHeight(int tenthsOfPoint);

}  // namespace veyra
