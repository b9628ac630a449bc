/*
 * Writes and reads the two kinds of raw data body field by field through the archiver, the newer
 * with pixel sizes and identifiers, the older with texts and millimetres. The loaders fill a plain
 * structure and return it, so a caller gets a whole body or an exception. Nothing but the
 * archiver's position carries over from one field to the next, so each loader must read in exactly
 * the order and widths its saver writes. The byte counts given by the size functions must match
 * the savers too, and any new field has to be entered in all three places.
 */
#include "raw_data_record_p.h"

#include <cmath>
#include <limits>

#include "document/pattern/error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/raw_data.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::pattern {

namespace {

// The three text widths make 70 bytes; with five doubles of 8 bytes they give the 110 of
// kLegacyBodyBytes, so neither side can change alone.
constexpr unsigned kIdentificationChars = 10;
constexpr unsigned kShadingChars = 3;
constexpr unsigned kDescriptionChars = 57;
constexpr std::uint64_t kGuidBytes = 16;
// 66 - 16 = 50 bytes: two sizes of 4, two resolutions of 8, the drop kind of 2, the drop of 8 and
// the project identifier of 16.
constexpr std::uint64_t kBodyBeforeFileId = kBody300Bytes - kGuidBytes;
constexpr std::uint64_t kJobModeBytes = 4;

[[noreturn]] void damaged(const QString& what) {
  VEYRA_THROW_TEXT(err::DamagedRecord, QStringLiteral("raw data record: %1").arg(what));
}

// The stored body must hold `need` bytes before the next field is read.
void requireLength(std::uint64_t length, std::uint64_t need) {
  // The need is counted from the start of the body, not for the next field alone: a length of 60
  // is refused where 66 are needed.
  if (length < need)
    damaged(QStringLiteral("the raw data record holds %1 bytes where %2 are needed").arg(length).arg(need));
}

// Stored by parts, 4 + 2 + 2 + 8 = 16 bytes, with the numbers going through SaveValue as other
// numbers do.
void saveGuid(CBinFileArchiver* a, const GUID& g) {
  a->SaveValue(g.Data1);
  a->SaveValue(g.Data2);
  a->SaveValue(g.Data3);
  a->SaveBuffer(reinterpret_cast<const char*>(g.Data4.data()), 8);
}

GUID loadGuid(CBinFileArchiver* a) {
  GUID g;
  a->LoadValue(g.Data1);
  a->LoadValue(g.Data2);
  a->LoadValue(g.Data3);
  if (a->LoadBuffer(reinterpret_cast<char*>(g.Data4.data()), 8) != 8) damaged(QStringLiteral("identifier cut short"));
  return g;
}

void saveText(CBinFileArchiver* a, const QString& text, unsigned n, bool* failed) {
  // The flag is only set here, not cleared, so one flag can serve all three texts of a body.
  if (!veyra::tolerating(CVeyraException::NotConvertibleTo8Bit, [&] { a->SaveBSTRAsCharStr(text, n); })) {
    *failed = true;  // the field was written as zeros
  }
}

QString loadText(CBinFileArchiver* a, unsigned n, bool* failed) {
  QString text;
  if (!veyra::tolerating(CVeyraException::NotConvertibleTo8Bit, [&] { a->LoadCharStrAsBSTR(&text, n); })) {
    *failed = true;
  }
  return text;
}

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

// Gives 74 bytes for the background form, 102 with the job size and 66 without; withJob has no
// effect on the background form.
std::uint64_t currentBodyBytes(bool background, bool withJob) {
  if (background) return kBody300Bytes + kResFactorBytes;
  return kBody300Bytes + (withJob ? kJobSizeBytes : 0);
}

// Version 100 gives 110 bytes, version 101 gives 130.
std::uint64_t legacyBodyBytes(short version) { return kLegacyBodyBytes + (version >= 101 ? kLegacyValuesBytes : 0); }

void saveCurrentBody(CBinFileArchiver* a, const CurrentBody& b, bool background, bool withJob) {
  a->SaveValue(b.widthPixel);
  a->SaveValue(b.heightPixel);
  a->SaveValue(b.resX);
  a->SaveValue(b.resY);
  // Narrowed to 2 bytes, as the body size counts it; the loader reads it through a short as well.
  a->SaveValue(static_cast<short>(b.dropKind));
  a->SaveValue(b.drop);
  saveGuid(a, b.project);
  saveGuid(a, b.file);
  if (background) {
    a->SaveValue(b.resFactor);
  } else if (withJob) {
    a->SaveValue(b.jobMode);
    for (double v : b.job) a->SaveValue(v);
  }
}

CurrentBody loadCurrentBody(CBinFileArchiver* a, std::uint64_t length, short version, bool background) {
  CurrentBody b;
  // Grows with the version: 50 bytes below 101, 66 from 101, and from 102 either 74 for the
  // background form or 70 and then 102 with the job size.
  std::uint64_t need = kBodyBeforeFileId;
  requireLength(length, need);
  a->LoadValue(b.widthPixel);
  a->LoadValue(b.heightPixel);
  a->LoadValue(b.resX);
  a->LoadValue(b.resY);
  short kind = 0;
  a->LoadValue(kind);
  b.dropKind = kind;
  a->LoadValue(b.drop);
  b.project = loadGuid(a);
  checkStoredGeometry(b.resX, b.resY, b.widthPixel, b.heightPixel, b.dropKind, b.drop);
  // In older versions the file identifier stays as constructed, and hasFile tells the caller that
  // none was stored.
  if (version >= 101) {
    requireLength(length, need += kGuidBytes);
    b.file = loadGuid(a);
    b.hasFile = true;
  }
  // Later versions are read as 102; further bytes of theirs stay unread.
  if (version < 102) return b;
  if (background) {
    requireLength(length, need += kResFactorBytes);
    a->LoadValue(b.resFactor);
    if (!std::isfinite(b.resFactor)) damaged(QStringLiteral("resolution factor %1").arg(b.resFactor));
    b.hasResFactor = true;
    return b;
  }
  requireLength(length, need += kJobModeBytes);
  a->LoadValue(b.jobMode);
  if (b.jobMode < JobSizeMode_None || b.jobMode > JobSizeMode_Variable)
    damaged(QStringLiteral("job size mode %1").arg(b.jobMode));
  b.hasJobMode = true;
  // No rectangle is asked for after None, so a body that ends after 70 bytes is accepted.
  if (b.jobMode == JobSizeMode_None) return b;
  requireLength(length, need += kJobSizeBytes - kJobModeBytes);
  for (double& v : b.job) a->LoadValue(v);
  if (!finite({b.job[0], b.job[1], b.job[2], b.job[3]})) damaged(QStringLiteral("job size not a number"));
  return b;
}

void saveLegacyBody(CBinFileArchiver* a, LegacyBody& b, short version) {
  saveText(a, b.identification, kIdentificationChars, &b.textFailed);
  saveText(a, b.shading, kShadingChars, &b.textFailed);
  saveText(a, b.description, kDescriptionChars, &b.textFailed);
  // The vertical resolution comes before the horizontal one, the reverse of the newer form.
  for (double v : {b.widthmm, b.heightmm, b.drop, b.resY, b.resX}) a->SaveValue(v);
  if (version < 101) return;
  a->SaveValue(b.legacy.a);
  a->SaveValue(b.legacy.b);
  a->SaveValue(b.legacy.c);
  a->SaveValue(b.legacy.d);
  a->SaveValue(b.legacy.e);
  a->SaveValue(b.legacy.f);
}

LegacyBody loadLegacyBody(CBinFileArchiver* a, std::uint64_t length, short version) {
  LegacyBody b;
  // One check is enough, since the version alone fixes the length of this form.
  requireLength(length, legacyBodyBytes(version));
  b.identification = loadText(a, kIdentificationChars, &b.textFailed);
  b.shading = loadText(a, kShadingChars, &b.textFailed);
  b.description = loadText(a, kDescriptionChars, &b.textFailed);
  for (double* v : {&b.widthmm, &b.heightmm, &b.drop, &b.resY, &b.resX}) a->LoadValue(*v);
  if (version >= 101) {
    a->LoadValue(b.legacy.a);
    a->LoadValue(b.legacy.b);
    a->LoadValue(b.legacy.c);
    a->LoadValue(b.legacy.d);
    a->LoadValue(b.legacy.e);
    a->LoadValue(b.legacy.f);
    b.hasLegacy = true;
  }
  // checkStoredGeometry is not called here, because it needs pixel sizes and this form holds
  // millimetres.
  if (!finite({b.widthmm, b.heightmm})) damaged(QStringLiteral("size not a number"));
  return b;
}

void checkStoredGeometry(double resX, double resY, double widthPixel, double heightPixel, int dropKind, double drop) {
  const auto resOk = [](double r) { return r >= kMinRes && r <= kMaxRes; };  // false for NaN
  if (!resOk(resX) || !resOk(resY)) damaged(QStringLiteral("resolution %1 x %2").arg(resX).arg(resY));
  // Sizes come as doubles so that a computed one can be judged before it is made an int: 3000000
  // mm at 1000 pixels per millimetre are 3000000000 pixels and are refused. NaN fails as well.
  const auto sizeOk = [](double px) { return px >= 1 && px <= double(std::numeric_limits<int>::max()); };
  if (!sizeOk(widthPixel) || !sizeOk(heightPixel))
    damaged(QStringLiteral("size %1 x %2 pixels").arg(widthPixel).arg(heightPixel));
  if (dropKind < DropKind_None || dropKind > DropKind_Head) damaged(QStringLiteral("drop kind %1").arg(dropKind));
  // A negative drop passes here, since it can be stored and computed with.
  if (!std::isfinite(drop)) damaged(QStringLiteral("drop not a number"));
}

}  // namespace veyra::pattern
