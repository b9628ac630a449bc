// The run's font record, its size conversions and its two stored forms.
#include "text_run.h"

#include <cmath>
#include <cstring>

#include "framework/interfaces/vector_obj.h"
#include "framework/veyra_exception.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector_tools {

// Converts a text run between memory and two stored layouts, and rebuilds the font record's height
// from the em size. The tag form, save and load, goes field by field through the archiver and
// leaves the height out; the stream form, write and read, copies raw images and hands the font
// bytes on as they are. Reader and writer must agree on the order and width of the fields, and
// savedBytes must agree with save. Counts read back are held against the bytes left before a
// buffer is sized by them. A bad count throws in the tag form and comes back as an HRESULT in the
// stream form.
std::int32_t FontHeightForSize(float sizeMM) {
  // Rounds to whole points first, so heights move in point steps: 10 mm is 28.35 points, becomes
  // 28, and the height is -(28 * kScreenDpi / 72). In a Windows font record a negative height
  // means the em height, not the cell height.
  const int points = static_cast<int>(std::trunc(sizeMM * 72.0 / 25.4 + 0.5));
  return -MulDiv(points, kScreenDpi, 72);
}

// The result is in whole points, not millimetres, so it does not undo FontHeightForSize by itself.
// The sign of the height is lost.
float SizeForFontHeight(std::int32_t height) { return static_cast<float>(std::abs(MulDiv(height, 72, kScreenDpi))); }

FontRecord CTextRun::fontRecord() const {
  FontRecord f;
  std::memcpy(&f, style.font.constData(), std::min<std::size_t>(sizeof f, style.font.size()));
  return f;
}

// Grows a short buffer but never shrinks a longer one, so bytes behind the record survive.
void CTextRun::setFontRecord(const FontRecord& f) {
  if (style.font.size() < qsizetype(sizeof f)) style.font.resize(sizeof f, '\0');
  std::memcpy(style.font.data(), &f, sizeof f);
}

namespace {

void saveList(CBinFileArchiver* a, const vector::ModelList& l) {
  a->SaveValue(l.count());
  a->SaveValueA(l.numbers.data(), int(l.count()));
  a->SaveValueA(l.colours.data(), int(l.count()));
  a->SaveValueA(l.pixmapTypes.data(), int(l.count()));
}

// A count the rest of the record can hold at bytesEach per entry.
std::uint32_t boundedCount(CBinFileArchiver* a, std::uint64_t recordEnd, std::uint64_t bytesEach) {
  std::uint32_t n = 0;
  a->LoadValue(n);
  const std::uint64_t at = a->GetPosition();
  // The position is tested first because the unsigned subtraction would wrap, and dividing avoids
  // a product that could overflow. With 25 bytes left and 10 per entry, a count of 2 passes and 3
  // throws. The last test keeps the later casts to int positive.
  if (at > recordEnd || n > (recordEnd - at) / bytesEach || n > 0x7FFFFFFFu) VEYRA_THROW(vector::err::SectionMissing);
  return n;
}

void loadList(CBinFileArchiver* a, std::uint64_t recordEnd, vector::ModelList& l) {
  const std::uint32_t n = boundedCount(a, recordEnd, 10);
  l.clear();
  l.numbers.resize(n);
  l.colours.resize(n);
  l.pixmapTypes.resize(n);
  a->LoadValueA(l.numbers.data(), int(n));
  a->LoadValueA(l.colours.data(), int(n));
  a->LoadValueA(l.pixmapTypes.data(), int(n));
  l.selected = n;
}

void saveChars(CBinFileArchiver* a, const QString& s) {
  a->SaveValue(std::int32_t(s.size()));
  a->SaveValueA(reinterpret_cast<const std::uint16_t*>(s.utf16()), int(s.size()));
}

QString loadChars(CBinFileArchiver* a, std::uint64_t recordEnd) {
  const std::uint32_t n = boundedCount(a, recordEnd, 2);
  std::vector<std::uint16_t> chars(n);
  a->LoadValueA(chars.data(), int(n));
  return n ? QString(reinterpret_cast<const QChar*>(chars.data()), qsizetype(n)) : QString();
}

}  // namespace

std::uint64_t CTextRun::savedBytes() const {
  // 232 is the size of a run without text, dashes or models, its four counts included. Two
  // characters and one fill model make 232 + 4 + 10 = 246. A field added to save changes this
  // number and the minimum per run in LoadClassFields.
  return 232 + 2 * std::uint64_t(text.size()) + 4 * std::uint64_t(pen.dashes.size()) +
         10 * std::uint64_t(stroke.count()) + 10 * std::uint64_t(fill.count());
}

void CTextRun::save(CBinFileArchiver* a) {
  // The rebuilt height also goes back into the run, so saving changes style.font and save cannot
  // be const.
  FontRecord f = fontRecord();
  f.height = FontHeightForSize(size);
  setFontRecord(f);
  a->SaveValue(version);
  saveChars(a, text);
  a->SaveValueA(matrix.data(), 6);
  for (const std::int32_t v :
       {std::int32_t(pen.joining), std::int32_t(pen.startCap), std::int32_t(pen.endCap), std::int32_t(pen.dashCap)})
    a->SaveValue(v);
  a->SaveValue(pen.strokeWidth);
  a->SaveValue(pen.miterLimit);
  a->SaveValue(pen.flatness);
  a->SaveValue(pen.dashOffset);
  a->SaveValue(std::int32_t(pen.dashes.size()));
  a->SaveValueA(pen.dashes.data(), int(pen.dashes.size()));
  for (const float v : {style.charSpacing, style.wordSpacing}) a->SaveValue(v);
  a->SaveValue(style.renderMode);
  for (const float v : {style.sizeFactor, style.horizontalScale, style.rise}) a->SaveValue(v);
  a->SaveValue(style.runOffset);
  a->SaveValue(style.runLength);
  a->SaveValue(size);
  // The height is not written; load derives it from size.
  for (const std::int32_t v : {f.width, f.escapement, f.orientation, f.weight}) a->SaveValue(v);
  for (const std::uint8_t v :
       {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily})
    a->SaveValue(v);
  a->SaveValueA(reinterpret_cast<const std::uint16_t*>(f.face), 32);
  saveList(a, stroke);
  saveList(a, fill);
}

// Reads in exactly the order of save. A bad count throws midway and leaves the run half filled, so
// load into a run that can be dropped, as LoadClassFields does.
void CTextRun::load(CBinFileArchiver* a, std::uint64_t recordEnd) {
  a->LoadValue(version);
  text = loadChars(a, recordEnd);
  a->LoadValueA(matrix.data(), 6);
  std::int32_t modes[4] = {};
  a->LoadValueA(modes, 4);
  pen.joining = _EVectorJoiningMode(modes[0]);
  pen.startCap = _EVectorLineCap(modes[1]);
  pen.endCap = _EVectorLineCap(modes[2]);
  pen.dashCap = _EVectorDashCap(modes[3]);
  a->LoadValue(pen.strokeWidth);
  a->LoadValue(pen.miterLimit);
  a->LoadValue(pen.flatness);
  a->LoadValue(pen.dashOffset);
  pen.dashes.resize(boundedCount(a, recordEnd, 4));
  a->LoadValueA(pen.dashes.data(), int(pen.dashes.size()));
  a->LoadValue(style.charSpacing);
  a->LoadValue(style.wordSpacing);
  a->LoadValue(style.renderMode);
  a->LoadValue(style.sizeFactor);
  a->LoadValue(style.horizontalScale);
  a->LoadValue(style.rise);
  a->LoadValue(style.runOffset);
  a->LoadValue(style.runLength);
  a->LoadValue(size);
  FontRecord f = fontRecord();
  for (std::int32_t* v : {&f.width, &f.escapement, &f.orientation, &f.weight}) a->LoadValue(*v);
  for (std::uint8_t* v : {&f.italic, &f.underline, &f.strikeOut, &f.charSet, &f.outPrecision, &f.clipPrecision,
                          &f.quality, &f.pitchAndFamily})
    a->LoadValue(*v);
  a->LoadValueA(reinterpret_cast<std::uint16_t*>(f.face), 32);
  f.height = FontHeightForSize(size);
  setFontRecord(f);
  loadList(a, recordEnd, stroke);
  loadList(a, recordEnd, fill);
  version = 100;
}

HRESULT WriteCountedString(IVecObjDataStream* s, const QString& text) {
  // "AB" gives 6 bytes, an empty string 2 and a null string 0. Empty and null therefore stay apart
  // here, while the tag form reads both back as null.
  const std::uint32_t bytes = text.isNull() ? 0 : std::uint32_t(text.size()) * 2 + 2;
  if (HRESULT hr = s->Write(&bytes, 4); FAILED(hr) || bytes == 0) return hr;
  return s->Write(text.utf16(), bytes);
}

HRESULT ReadCountedString(IVecObjDataStream* s, QString& text) {
  std::uint32_t bytes = 0;
  if (HRESULT hr = s->Read(&bytes, 4); FAILED(hr)) return hr;
  if (bytes == 0) {
    text = QString();
    return S_OK;
  }
  std::uint64_t left = 0;
  // Tested before the buffer is made: the bytes must fit the stream, hold at least the terminator
  // and form whole 16-bit units.
  if (FAILED(s->GetRemaining(&left)) || bytes > left || bytes < 2 || bytes % 2) return E_FAIL;
  std::vector<char16_t> chars(bytes / 2);
  if (HRESULT hr = s->Read(chars.data(), bytes); FAILED(hr)) return hr;
  // The last unit is dropped as the terminator without being looked at: 6 bytes are 3 units and
  // give 2 characters.
  text = QString(reinterpret_cast<const QChar*>(chars.data()), qsizetype(chars.size() - 1));
  return S_OK;
}

namespace {

// Raw images one after the other; the first failure stops the rest.
struct Writer {
  IVecObjDataStream* s;
  HRESULT hr = S_OK;
  void raw(const void* p, std::uint64_t n) {
    if (SUCCEEDED(hr) && n) hr = s->Write(p, n);
  }
  template <class T>
  void v(T value) {
    raw(&value, sizeof value);
  }
  void list(const vector::ModelList& l) {
    v(l.count());
    raw(l.numbers.data(), 2ull * l.count());
    raw(l.colours.data(), 4ull * l.count());
    raw(l.pixmapTypes.data(), 4ull * l.count());
  }
};

struct Reader {
  IVecObjDataStream* s;
  HRESULT hr = S_OK;
  void raw(void* p, std::uint64_t n) {
    if (SUCCEEDED(hr) && n) hr = s->Read(p, n);
  }
  template <class T>
  void v(T& value) {
    raw(&value, sizeof value);
  }
  // A count whose entries of bytesEach fit the rest of the stream.
  std::uint32_t count(std::uint64_t bytesEach) {
    std::uint32_t n = 0;
    v(n);
    std::uint64_t left = 0;
    if (SUCCEEDED(hr) && (FAILED(s->GetRemaining(&left)) || n > left / bytesEach)) hr = E_FAIL;
    // A failure yields 0, so the resizes that follow make empty arrays and hr carries the error to
    // the end.
    return SUCCEEDED(hr) ? n : 0;
  }
  void list(vector::ModelList& l) {
    const std::uint32_t n = count(10);
    l.clear();
    l.numbers.resize(n);
    l.colours.resize(n);
    l.pixmapTypes.resize(n);
    raw(l.numbers.data(), 2ull * n);
    raw(l.colours.data(), 4ull * n);
    raw(l.pixmapTypes.data(), 4ull * n);
    l.selected = n;
  }
};

}  // namespace

// The version, the error fields, the two add lists and addDesign are not written; a run filled by
// read keeps its own.
HRESULT CTextRun::write(IVecObjDataStream* s) const {
  // The text goes out first and its result seeds hr, so a failure there turns the later writes
  // into no-ops.
  Writer w{s, WriteCountedString(s, text)};
  w.raw(matrix.data(), 48);
  for (const std::int32_t m :
       {std::int32_t(pen.joining), std::int32_t(pen.startCap), std::int32_t(pen.endCap), std::int32_t(pen.dashCap)})
    w.v(m);
  w.v(pen.strokeWidth);
  w.v(pen.miterLimit);
  w.v(pen.flatness);
  w.v(pen.dashOffset);
  w.v(std::int32_t(pen.dashes.size()));
  w.raw(pen.dashes.data(), 4ull * pen.dashes.size());
  for (const float f : {style.charSpacing, style.wordSpacing}) w.v(f);
  w.v(style.renderMode);
  for (const float f : {style.sizeFactor, style.horizontalScale, style.rise}) w.v(f);
  w.v(style.runOffset);
  w.v(style.runLength);
  w.v(size);
  w.v(std::uint32_t(style.font.size()));
  w.raw(style.font.constData(), std::uint64_t(style.font.size()));
  w.list(stroke);
  w.list(fill);
  return w.hr;
}

// Mirrors write field by field. Errors show only in the returned hr, when part of the run may
// already be overwritten, so a failed run has to be dropped.
HRESULT CTextRun::read(IVecObjDataStream* s) {
  Reader r{s, ReadCountedString(s, text)};
  r.raw(matrix.data(), 48);
  std::int32_t modes[4] = {};
  r.raw(modes, sizeof modes);
  pen.joining = _EVectorJoiningMode(modes[0]);
  pen.startCap = _EVectorLineCap(modes[1]);
  pen.endCap = _EVectorLineCap(modes[2]);
  pen.dashCap = _EVectorDashCap(modes[3]);
  r.v(pen.strokeWidth);
  r.v(pen.miterLimit);
  r.v(pen.flatness);
  r.v(pen.dashOffset);
  pen.dashes.resize(r.count(4));
  r.raw(pen.dashes.data(), 4ull * pen.dashes.size());
  r.v(style.charSpacing);
  r.v(style.wordSpacing);
  r.v(style.renderMode);
  r.v(style.sizeFactor);
  r.v(style.horizontalScale);
  r.v(style.rise);
  r.v(style.runOffset);
  r.v(style.runLength);
  r.v(size);
  style.font.resize(r.count(1));
  r.raw(style.font.data(), std::uint64_t(style.font.size()));
  r.list(stroke);
  r.list(fill);
  return r.hr;
}

}  // namespace veyra::vector_tools
