// Raw tag forms of the own profiles and the Little CMS session they are read in.
#include "profile_tags_p.h"

#include <QFile>

#include "colour/icc/error_numbers.h"
#include "framework/veyra_exception.h"
#include "platform/codepage.h"

namespace veyra::icc {

namespace {

// Packs and unpacks the raw tags of own profiles and opens profiles in a Little CMS session.
// Opening checks the size and the header's length first; readRawTag then fetches a tag's bytes,
// and the parsers compare the stored counts with the bytes present before following them. Damaged
// descriptions and luts throw 4161, while parseTextTag and lutGridPoints answer nullopt for
// another type. A Lut16View points into the bytes it was parsed from, so these must outlive it.
constexpr qint64 kMaxProfileBytes = 64 << 20;

void put32(QByteArray& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.append(static_cast<char>((v >> shift) & 0xFF));
}
void put16(QByteArray& b, std::uint16_t v) {
  b.append(static_cast<char>(v >> 8));
  b.append(static_cast<char>(v & 0xFF));
}
// Makes no bounds check: the caller must know that four bytes exist from at onwards. The unsigned
// cast keeps bytes of 0x80 and above from being sign-extended.
std::uint32_t get32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
// Eight bytes are the type signature and the reserved word, so callers may go straight to offset
// 8.
bool hasType(const QByteArray& raw, const char* type) { return raw.size() >= 8 && raw.startsWith(type); }

[[noreturn]] void unreadable(const char* what) { VEYRA_THROW_TEXT(err::ProfileNotReadable, QString::fromLatin1(what)); }

// Characters the code page cannot hold become '?', as the ANSI conversion writes them.
QByteArray ansiPart(const QString& text) {
  if (auto whole = toWindows1252(text)) return *whole;
  QByteArray out;
  for (QChar ch : text) {
    const auto one = toWindows1252(QString(ch));
    out.append(one ? *one : QByteArray("?"));
  }
  return out;
}

void logError(cmsContext ctx, cmsUInt32Number code, const char* text) {
  // The user data is the session that passed its own address when it created the context, so a
  // session must stay where it is. A later error replaces the earlier one.
  if (auto* session = static_cast<LcmsSession*>(cmsGetContextUserData(ctx)))
    session->lastError = QStringLiteral("Sub-Error #%1; %2").arg(code).arg(QString::fromUtf8(text));
}

}  // namespace

QByteArray textDescriptionTag(const QString& text) {
  const QByteArray ascii = ansiPart(text) + '\0';
  QByteArray b("desc");
  put32(b, 0);
  put32(b, static_cast<std::uint32_t>(ascii.size()));
  b.append(ascii);
  put32(b, 0);  // Unicode language code
  // Both counts include the terminating zero: for the text AB the ASCII count is 3, the Unicode
  // count 3 and the whole tag 99 bytes.
  put32(b, static_cast<std::uint32_t>(text.size() + 1));
  for (QChar ch : text) put16(b, ch.unicode());
  put16(b, 0);
  put16(b, 0);  // ScriptCode code
  b.append('\0');
  b.append(QByteArray(67, '\0'));
  return b;
}

QString parseTextDescription(const QByteArray& raw) {
  if (!hasType(raw, "desc") || raw.size() < 12) unreadable("text description");
  const qsizetype asciiCount = get32(raw, 8);
  // Compared by subtraction, with the 12 leading bytes known to exist, so a huge count cannot
  // overflow a sum.
  if (asciiCount > raw.size() - 12) unreadable("text description ASCII count");
  const qsizetype unicodeAt = 12 + asciiCount;
  // A tag that ends after its ASCII part is accepted and read from that part.
  if (raw.size() >= unicodeAt + 8) {
    const qsizetype units = get32(raw, unicodeAt + 4);
    if (units > (raw.size() - unicodeAt - 8) / 2) unreadable("text description Unicode count");
    QString text;
    for (qsizetype i = 0; i < units; ++i) {
      const auto* p = reinterpret_cast<const unsigned char*>(raw.constData()) + unicodeAt + 8 + 2 * i;
      const char16_t unit = static_cast<char16_t>((p[0] << 8) | p[1]);
      if (unit == 0) break;
      text.append(QChar(unit));
    }
    if (!text.isEmpty()) return text;
  }
  QByteArray ascii = raw.mid(12, asciiCount);
  if (const qsizetype zero = ascii.indexOf('\0'); zero >= 0) ascii.truncate(zero);
  return fromWindows1252(ascii).value_or(QString::fromLatin1(ascii));
}

QByteArray textTag(const char* text) {
  QByteArray b("text");
  put32(b, 0);
  b.append(text, static_cast<qsizetype>(qstrlen(text)) + 1);
  return b;
}

std::optional<QByteArray> parseTextTag(const QByteArray& raw) {
  if (!hasType(raw, "text")) return std::nullopt;
  QByteArray text = raw.mid(8);
  if (const qsizetype zero = text.indexOf('\0'); zero >= 0) text.truncate(zero);
  return text;
}

std::uint16_t Lut16View::gridWord(std::size_t index) const {
  return static_cast<std::uint16_t>((grid[2 * index] << 8) | grid[2 * index + 1]);
}

Lut16View parseLut16(const QByteArray& raw) {
  if (!hasType(raw, "mft2") || raw.size() < 52) unreadable("16-bit lut");
  const auto* p = reinterpret_cast<const unsigned char*>(raw.constData());
  Lut16View lut;
  lut.inputs = p[8];
  lut.outputs = p[9];
  lut.points = p[10];
  const qint64 inEntries = (p[48] << 8) | p[49], outEntries = (p[50] << 8) | p[51];
  qint64 gridWords = lut.outputs;
  // Stops multiplying once the product passes the tag size, so large channel counts cannot
  // overflow it.
  for (int i = 0; i < lut.inputs && gridWords <= raw.size(); ++i) gridWords *= lut.points;
  // For 3 inputs, 3 outputs, 11 points and 256 curve entries this is 52 + 2 * (768 + 3993 + 768) =
  // 11110 bytes.
  const qint64 need = 52 + 2 * (lut.inputs * inEntries + gridWords + lut.outputs * outEntries);
  if (gridWords > raw.size() || need > raw.size()) unreadable("16-bit lut length");
  lut.grid = p + 52 + 2 * lut.inputs * inEntries;
  return lut;
}

std::optional<int> lutGridPoints(const QByteArray& raw) {
  if ((!hasType(raw, "mft1") && !hasType(raw, "mft2")) || raw.size() < 12) return std::nullopt;
  return static_cast<unsigned char>(raw[10]);
}

LcmsSession::LcmsSession() : context(cmsCreateContext(nullptr, this)) {
  if (!context) throw std::bad_alloc();
  cmsSetLogErrorHandlerTHR(ctx(), logError);
}

std::optional<QByteArray> readRawTag(cmsHPROFILE profile, cmsTagSignature sig) {
  if (!cmsIsTag(profile, sig)) return std::nullopt;
  // The first call, with no buffer, asks for the size; an empty tag or a short second read counts
  // as no tag.
  const cmsUInt32Number size = cmsReadRawTag(profile, sig, nullptr, 0);
  if (size == 0) return std::nullopt;
  QByteArray raw(static_cast<qsizetype>(size), '\0');
  if (cmsReadRawTag(profile, sig, raw.data(), size) != size) return std::nullopt;
  return raw;
}

ProfilePtr openProfile(LcmsSession& session, const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    VEYRA_THROW_TEXT(err::ProfileNotReadable, fileName + QStringLiteral(": ") + file.errorString());
  // Checked before readAll, so that an oversized file is not loaded into memory.
  if (file.size() > kMaxProfileBytes) VEYRA_THROW_TEXT(err::ProfileNotReadable, fileName);
  return openProfileBytes(session, file.readAll(), fileName);
}

ProfilePtr openProfileBytes(LcmsSession& session, const QByteArray& bytes, const QString& name) {
  // A file cut short may still hold the first tags; it is damaged all the same.
  if (bytes.size() < 128 || get32(bytes, 0) != static_cast<std::uint32_t>(bytes.size()))
    VEYRA_THROW_TEXT(err::ProfileNotReadable, name + QStringLiteral(": the length differs from the header's"));
  // Little CMS copies the block when it opens it for reading, so bytes may be a temporary, as in
  // openProfile. The session must outlive the returned handle.
  ProfilePtr profile(
      cmsOpenProfileFromMemTHR(session.ctx(), bytes.constData(), static_cast<cmsUInt32Number>(bytes.size())));
  if (!profile) VEYRA_THROW_TEXT(err::ProfileNotReadable, name + QStringLiteral(": ") + session.lastError);
  return profile;
}

}  // namespace veyra::icc
