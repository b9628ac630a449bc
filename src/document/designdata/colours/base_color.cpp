/*
 * Holds one colour as CIE XYZ and converts it on request to and from HSV and packed RGB, and to
 * Lab for XML, so the XYZ triple is the state that the other colour forms are computed from. The
 * stored record has a current and a legacy layout, chosen by a flag in the main ID, and an
 * optional spectrum sits behind the body at an offset saved inside it. Loading fills the fields,
 * may compare them with the installed colour books, and then follows that offset to the spectrum.
 * The open flag and the ID form must therefore be set before a load.
 */
#include "base_color.h"

#include <cmath>

#include "document/designdata/class_registration_p.h"
#include "document/designdata/colours/colour_book_reach.h"
#include "document/designdata/stored_fields_p.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/color_set_colors.h"
#include "framework/qv_error.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/colorref.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "tagfile/xml_archiver.h"

namespace veyra::designdata {

namespace {

constexpr unsigned kShortName = 10;
constexpr unsigned kLongName = 50;
constexpr unsigned kLegacyName = 10;
constexpr unsigned kLegacyGap = 75;
constexpr unsigned kLegacyTail = 12;

// The 16-bit XYZ of the display conversion: v x 327.68 + 0.5, truncated, within 0..65535.
unsigned short toXYZ16(float v) {
  // For example 100 gives 32768.5 and so 32768, while 200 gives 65536.5 and is held at 65535. The
  // clamp comes before the cast because a double outside the range of unsigned short has no
  // defined conversion.
  const double t = std::trunc(double(v) * 327.68 + 0.5);
  return static_cast<unsigned short>(std::clamp(t, 0.0, 65535.0));
}

// An empty string counts as blank too, since the loop finds nothing to reject. Only the space
// character is skipped, so a tab makes the name a real one.
bool hasBlankOnlyName(const QString& s) {
  for (QChar c : s)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

// Rounding to whole hundredths lets a float that went through the file compare equal to the book's
// double: 41.24 may be held as slightly less, yet 4124 comes out for both.
int hundredths(double v) { return int(std::trunc(v * 100.0 + 0.5)); }

}  // namespace

VEYRA_REGISTER_DESIGN_DATA_CLASS(CBaseColor, "{5CB87A05-CF1C-11D3-AB9C-00902788CDDD}", "Dyerun.BaseColor.1",
                                 "Dyerun.BaseColor")

CBaseColor::CBaseColor() : ComObject(static_cast<short>(kMainID), kSubID, kVersion) {
  // A new base colour is white; a conversion that fails leaves the creation failing.
  const float white[3] = {255, 255, 255};
  RGBToXYZ(white, xyz_);
}

HRESULT CBaseColor::QueryInterface(REFIID riid, void** ppv) {
  // The output pointer is cleared before the refusal, as COM requires of a failing QueryInterface;
  // other interfaces go through the base class.
  if (riid == iid_of<IFinalDestroy>()) {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT CBaseColor::GetXYZ(float* x, float* y, float* z) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(x);
  VEYRA_REQUIRE_OUT(y);
  VEYRA_REQUIRE_OUT(z);
  *x = xyz_[0];
  *y = xyz_[1];
  *z = xyz_[2];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBaseColor::SetXYZ(float x, float y, float z) {
  xyz_[0] = x;
  xyz_[1] = y;
  xyz_[2] = z;
  return S_OK;
}

HRESULT CBaseColor::GetHSV(float* h, float* s, float* v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(h);
  VEYRA_REQUIRE_OUT(s);
  VEYRA_REQUIRE_OUT(v);
  float rgb[3], hsv[3];
  XYZToRGB(xyz_, rgb);
  // HSV is reached by way of RGB. The results stay in locals until both conversions are done, so
  // the outputs are written together.
  RGBToHSV(rgb, hsv);
  *h = hsv[0];
  *s = hsv[1];
  *v = hsv[2];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBaseColor::SetHSV(float h, float s, float v) {
  VEYRA_COM_TRY
  // Hues outside 0..360 are taken modulo 360 (360 itself is red, as 0).
  float hue = std::fmod(h, 360.0f);
  // fmod keeps the sign of its first argument, so -30 stays -30 and becomes 330 here, while 725
  // has already become 5.
  if (hue < 0) hue += 360.0f;
  const float hsv[3] = {hue, s, std::clamp(v, 0.0f, 1.0f)};
  float rgb[3];
  HSVToRGB(hsv, rgb);
  // The cast drops the fraction, so a channel of 254.9 is stored as 254. Clamping first keeps each
  // channel within a byte's range.
  setRGB(int(std::clamp(rgb[0], 0.0f, 255.0f)), int(std::clamp(rgb[1], 0.0f, 255.0f)),
         int(std::clamp(rgb[2], 0.0f, 255.0f)));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Converts into a local triple and copies it only after success, so a failed conversion leaves the
// previous colour in place. SetHSV, SetRGBColor and SetTrcColor all store through here.
void CBaseColor::setRGB(int r, int g, int b) {
  const float rgb[3] = {float(r), float(g), float(b)};
  float xyz[3];
  try {
    RGBToXYZ(rgb, xyz);
  } catch (const CVeyraException&) {
    // the colour conversion's failure, as error 1
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, framework::err::OutOfMemory);
  }
  std::copy(xyz, xyz + 3, xyz_);
}

// Red is in the lowest byte: 0x00112233 gives red 51, green 34, blue 17. The top byte is ignored.
HRESULT CBaseColor::SetRGBColor(unsigned int rgb) {
  VEYRA_COM_TRY
  setRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Byte order is the reverse of SetRGBColor, with blue lowest: 0x00112233 gives red 17, green 34,
// blue 51.
HRESULT CBaseColor::SetTrcColor(unsigned int pixel) {
  VEYRA_COM_TRY
  setRGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CBaseColor::xyz16(unsigned short out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = toXYZ16(xyz_[i]);
}

// Builds the pixel from the 16-bit XYZ values rather than from xyz_ directly, so colours outside
// that range are clamped before conversion. Blue ends up in the lowest byte, the order SetTrcColor
// takes; GetRGBColor reorders the result for its callers.
unsigned int CBaseColor::displayPixel() const {
  unsigned short xyz[3];
  xyz16(xyz);
  unsigned char bgra[4] = {0, 0, 0, 0};
  try {
    XYZToBGRA(xyz, bgra, 1);
  } catch (const CVeyraException&) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, framework::err::OutOfMemory);
  }
  return unsigned(bgra[0]) | unsigned(bgra[1]) << 8 | unsigned(bgra[2]) << 16 | unsigned(bgra[3]) << 24;
}

HRESULT CBaseColor::GetRGBColor(unsigned int* rgb) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(rgb);
  const unsigned int p = displayPixel();
  *rgb = ColorRefFromRgb(p);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBaseColor::GetTrcColor(unsigned int* pixel) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pixel);
  *pixel = displayPixel();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// All three getters run before the first field is assigned, so a source that fails half way leaves
// this colour unchanged. The spectrum, the open flag and the deleted flag are not taken over.
HRESULT CBaseColor::CopyFrom(IBaseColor* other) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  _EBaseColorProperties p = BCP_None;
  _ColorKey key;
  float x = 0, y = 0, z = 0;
  VEYRA_CHECK(other->GetProperty(&p), other);
  VEYRA_CHECK(other->GetColorKey(&key), other);
  VEYRA_CHECK(other->GetXYZ(&x, &y, &z), other);
  property_ = p;
  name_ = key.bstrName;
  book_ = key.bstrBook;
  SetXYZ(x, y, z);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBaseColor::SetProperty(_EBaseColorProperties p) {
  property_ = p;
  return S_OK;
}

HRESULT CBaseColor::GetProperty(_EBaseColorProperties* p) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(p);
  *p = static_cast<_EBaseColorProperties>(property_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBaseColor::SetColorKey(_ColorKey key) {
  book_ = key.bstrBook;
  name_ = key.bstrName;
  return S_OK;
}

HRESULT CBaseColor::GetColorKey(_ColorKey* key) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(key);
  key->bstrName = name_;
  key->bstrBook = book_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes effect at the next load: loadCurrentBody consults the colour books only when this flag is
// set, so a caller has to set it beforehand.
HRESULT CBaseColor::SetOpenFlag(char open) {
  open_ = open != 0;
  return S_OK;
}

HRESULT CBaseColor::GetDeletedColorFlag(char* deleted) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(deleted);
  *deleted = deleted_ ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- stored form ---

void CBaseColor::UpdateMainID(short use64BitLength) {
  CTagFileObject::UpdateMainID(use64BitLength);
  // The spectrum must follow the colour's form, because both are written into the same file and
  // read back with one setting.
  if (spectrum_) spectrum_->UpdateMainID(use64BitLength);
}

// Also records the size as the object's length, so the call has an effect beyond its return value.
// The spectrum is left out here and added by GetDeepSavedBytes.
std::uint64_t CBaseColor::GetSavedBytes() {
  SetLength(currentForm() ? kBodyBytes : kLegacyBodyBytes);
  return GetLength();
}

std::uint64_t CBaseColor::GetDeepSavedBytes() { return GetSavedBytes() + (spectrum_ ? nestedDeepSize(*spectrum_) : 0); }

std::uint64_t CBaseColor::GetDeepSavedBytes_3_00() {
  return GetSavedBytes_3_00() + (spectrum_ ? nestedDeepSize_3_00(*spectrum_) : 0);
}

void CBaseColor::SaveAsTagObj(CBinFileArchiver* a) {
  if (currentForm())
    saveCurrentBody(a);
  else
    saveLegacyBody(a);
}

// Writes exactly kBodyBytes bytes. Book and name appear twice, first in 10-character fields and at
// the end in 50-character ones, which the loader prefers when the record's version has them.
void CBaseColor::saveCurrentBody(CBinFileArchiver* a) {
  const std::uint64_t start = a->GetPosition();
  for (float v : xyz_) a->SaveValue(encodeHundredths(v));
  a->SaveString_U(book_, kShortName);
  a->SaveString_U(name_, kShortName);
  a->SaveValue(static_cast<std::uint16_t>(property_));
  // The offset is absolute and assumes that saveNested writes straight after this body: a body
  // starting at 1000 points to 1256. Zero means that there is no spectrum, which is how
  // loadSpectrum reads it.
  a->SaveValue(static_cast<unsigned long long>(spectrum_ ? start + kBodyBytes : 0));  // 8-byte field
  a->SaveString_U(book_, kLongName);
  a->SaveString_U(name_, kLongName);
}

void CBaseColor::saveLegacyBody(CBinFileArchiver* a) {
  const std::uint64_t start = a->GetPosition();
  for (float v : xyz_) a->SaveValue(encodeHundredths(v));
  a->SaveBSTRAsCharStr(book_, kLegacyName);
  a->SaveBSTRAsCharStr(name_, kLegacyName);
  a->SaveValue(static_cast<std::uint16_t>(property_));
  const char zeros[kLegacyGap] = {};
  a->SaveBuffer(zeros, kLegacyGap);
  const std::uint64_t spectrumAt = spectrum_ ? start + kLegacyBodyBytes : 0;
  // The legacy offset field has four bytes, so a spectrum starting past 0xFFFFFFFF cannot be
  // addressed. The save fails rather than store a shortened offset.
  if (spectrumAt > 0xFFFFFFFFull) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  a->SaveValue(static_cast<std::uint32_t>(spectrumAt));
  a->SaveBuffer(zeros, kLegacyTail);
}

void CBaseColor::saveNested(CBinFileArchiver* a, _EVersionToSave v) {
  if (!spectrum_) return;
  if (v == VersionToSave_3_00) {
    spectrum_->SaveTagObj(a, VersionToSave_3_00);
  } else {
    // The current save brings the spectrum into the colour's own form first, since loadSpectrum
    // will expect that form. The 3.00 save leaves the spectrum's ID alone.
    spectrum_->UpdateMainID(currentForm() ? 1 : 0);
    spectrum_->SaveTagObj(a, VersionToSave_Current);
  }
}

HRESULT CBaseColor::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  // For 3.00 the tag is written separately, ahead of the body. If SaveTag_3_00 returns false, the
  // call ends with S_OK and writes neither body nor spectrum.
  if (v == VersionToSave_3_00 && !SaveTag_3_00(a)) return S_OK;
  if (v == VersionToSave_3_00) {
    SaveAsTagObj_3_00(a);
  } else {
    SaveTagObj(a, v);
  }
  // Has to come directly after the body, because the offset already written there points to this
  // position.
  saveNested(a, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBaseColor::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  // The body computes the spectrum's offset from the archive's position, so the seek must be done
  // before saving starts.
  a->Seek(static_cast<std::int64_t>(position), 0, true);
  VEYRA_CHECK(SaveTagObj_COM(a, v), static_cast<IBaseColor*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CBaseColor::LoadAsTagObj(CBinFileArchiver* a) {
  if (currentForm())
    loadCurrentBody(a);
  else
    loadLegacyBody(a);
  // Raised only after the body is read, since loadCurrentBody needs the version the record was
  // stored with. From here on the object counts as the present version.
  SetVersion(kVersion);
}

void CBaseColor::loadCurrentBody(CBinFileArchiver* a) {
  std::int16_t v[3];
  for (auto& c : v) a->LoadValue(c);
  QString book, name;
  a->LoadString_U_AsBSTR(&book, kShortName);
  a->LoadString_U_AsBSTR(&name, kShortName);
  std::uint16_t property = 0;
  a->LoadValue(property);
  unsigned long long spectrumAt = 0;  // 8-byte field
  a->LoadValue(spectrumAt);
  // Records before version 101 end after the spectrum offset, so reading on would run into other
  // data. Where the long fields exist they replace the short names just read.
  if (GetVersion() >= 101) {
    a->LoadString_U_AsBSTR(&book, kLongName);
    a->LoadString_U_AsBSTR(&name, kLongName);
  }
  // Stored values are signed hundredths: 4124 becomes 41.24. Fields are assigned only after the
  // body has been read, so a failing read leaves the old ones.
  for (int i = 0; i < 3; ++i) xyz_[i] = float(v[i] * 0.01);
  book_ = book;
  name_ = name;
  property_ = property;
  // Needs the XYZ values, book and name assigned above, as it compares them with the book and may
  // clear the key.
  if (open_) checkColorBook();
  loadSpectrum(a, spectrumAt);
}

void CBaseColor::loadLegacyBody(CBinFileArchiver* a) {
  std::int16_t v[3];
  for (auto& c : v) a->LoadValue(c);
  QString book, name;
  a->LoadCharStrAsBSTR(&book, kLegacyName);
  a->LoadCharStrAsBSTR(&name, kLegacyName);
  std::uint16_t property = 0;
  a->LoadValue(property);
  char skip[kLegacyGap];
  // The gap is read only to reach the spectrum offset behind it. The 12 bytes after that offset
  // are not read, as the spectrum is found by its absolute position.
  a->LoadBuffer(skip, kLegacyGap);
  std::uint32_t spectrumAt = 0;
  a->LoadValue(spectrumAt);
  for (int i = 0; i < 3; ++i) xyz_[i] = float(v[i] * 0.01);
  book_ = book;
  name_ = name;
  property_ = property;
  SetLength(kLegacyBodyBytes);
  loadSpectrum(a, spectrumAt);
}

void CBaseColor::loadSpectrum(CBinFileArchiver* a, std::uint64_t position) {
  // Dropping the old spectrum first means that reloading from a record without one leaves none
  // behind. The new one is stored only once it has loaded completely.
  spectrum_.reset();
  if (position == 0) return;
  auto s = std::make_unique<CSpectrum>();
  // The form must be set before loading, because it decides how the spectrum's record is read.
  s->UpdateMainID(currentForm() ? 1 : 0);
  s->LoadTagObjFrom(a, position);
  spectrum_ = std::move(s);
}

namespace {

using ColourBooks = ComPtr<IColorSetColors>;
using OwnedColours = std::unique_ptr<_ColorSetColor, void (*)(void*)>;

// The colours of that name in the book; throws with the component's record when it fails.
OwnedColours colorsOf(IColorSetColors* set, const QString& book, const QString& name, unsigned* count) {
  _ColorSetColor* colors = nullptr;
  *count = 0;
  VEYRA_CHECK(
      set->LoadColors(ColorSetNamePattern(book), ColorSetType_Book, name, count, &colors, ColorSetSortOrder_Sequence),
      set);
  // The list is freed with CoTaskMemFree when the returned owner goes out of scope, so entries
  // must not be used after that.
  OwnedColours owned(colors, CoTaskMemFree);
  // A missing list counts as no colours, so a caller that sees a count above zero may read the
  // first element.
  if (!colors) *count = 0;
  return owned;
}

QString reasonOf(const CVeyraException& e) {
  return e.text().isEmpty() ? QStringLiteral("error %1").arg(e.errNumber())
                            : QStringLiteral("error %1: %2").arg(e.errNumber()).arg(e.text());
}

}  // namespace

// A colour whose book no longer lists it unchanged loses its key and property. Where the book
// cannot be consulted the colour stays as it was saved: the design opens and saves it back.
void CBaseColor::checkColorBook() {
  deleted_ = false;
  // A colour without a book needs no colour books: it loads where none is installed.
  if (hasBlankOnlyName(book_)) {
    book_ = QString();
    name_ = QString();
    return;
  }
  // Told once already for this book.
  if (ColourBookReach::known(book_) == ColourBookReach::Book::Unreachable) return;
  const ColourBooks set = createInstance<IColorSetColors>(CLSID_ColorSet);
  if (!set) {
    ColourBookReach::unreachable(book_, name_, QStringLiteral("no colour-book database is installed"));
    return;
  }
  bool same = false;
  try {
    unsigned count = 0;
    const OwnedColours colors = colorsOf(set.Get(), book_, ColorSetNamePattern(name_), &count);
    // Only the first colour returned is compared, at the file's precision of hundredths. A book
    // value of 41.244 still matches a saved 41.24, as both give 4124, but 41.25 does not.
    same = count > 0 && hundredths(colors.get()[0].dbX) == hundredths(xyz_[0]) &&
           hundredths(colors.get()[0].dbY) == hundredths(xyz_[1]) &&
           hundredths(colors.get()[0].dbZ) == hundredths(xyz_[2]);
    // No colour of that name: whether the book itself is there tells a removed colour from
    // a book this database does not have.
    if (count == 0 && ColourBookReach::known(book_) != ColourBookReach::Book::Listed) {
      unsigned inBook = 0;
      // Asks for the book's colours under any name. The second query is skipped for a book already
      // known as listed, where a missing colour can only mean that it was removed.
      colorsOf(set.Get(), book_, QStringLiteral("%"), &inBook);
      if (inBook == 0) {
        ColourBookReach::unreachable(book_, name_, QStringLiteral("the book is not in the colour-book database"));
        return;
      }
    }
    ColourBookReach::listed(book_);
  } catch (const CVeyraException& e) {
    ColourBookReach::unreachable(book_, name_, reasonOf(e));
    return;
  }
  // Reached only when the book could be consulted: the colour is either gone from it or has other
  // values. The XYZ values stay, so the colour looks the same but is no longer tied to the book.
  if (!same) {
    deleted_ = true;
    book_ = QString();
    name_ = QString();
    property_ = BCP_None;
  }
}

void CBaseColor::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  if (!a || !ids) return;
  const short main = GetMainID(), sub = GetSubID();
  // Writes nothing unless the caller's list names this object's main and sub ID; an empty list
  // therefore gives no output.
  if (std::none_of(ids, ids + count, [&](const _XMLTagID& t) { return t.shMainID == main && t.shSubID == sub; }))
    return;
  float lab[3];
  XYZToLab(xyz_, lab);
  a->SaveValue(QStringLiteral("<BaseColor>\n"), "%s");
  a->WriteTag(QStringLiteral("L"), QString::asprintf("%f", lab[0]));
  a->WriteTag(QStringLiteral("a"), QString::asprintf("%f", lab[1]));
  a->WriteTag(QStringLiteral("b"), QString::asprintf("%f", lab[2]));
  a->WriteTag(QStringLiteral("ColorBookName"), book_);
  a->WriteTag(QStringLiteral("ColorName"), name_);
  a->WriteTag(QStringLiteral("Property"), QString::asprintf("%d", property_));
  a->SaveValue(QStringLiteral("</BaseColor>\n"), "%s");
}

}  // namespace veyra::designdata
