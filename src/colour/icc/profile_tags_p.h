#pragma once
// The raw tags of the own profiles that Little CMS would not write or read as we need:
// text descriptions (Windows-1252 ASCII part, full Unicode part), the 25-byte copyright
// text, and the checked view of a 16-bit lut's grid.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include <lcms2.h>

namespace veyra::icc {

QByteArray textDescriptionTag(const QString& text);
// The Unicode part when there is one, else the ASCII part as Windows-1252. Throws 4161
// for a tag of another type or one whose counts run past its end.
QString parseTextDescription(const QByteArray& raw);

// A v2 textType: the text and its terminating zero.
QByteArray textTag(const char* text);
// The text of a textType tag up to its zero; nullopt for another type.
std::optional<QByteArray> parseTextTag(const QByteArray& raw);

struct Lut16View {
  int inputs = 0, outputs = 0, points = 0;
  const unsigned char* grid = nullptr;  // big-endian words, first input slowest
  std::uint16_t gridWord(std::size_t index) const;
};
// Throws 4161 unless raw is a complete 16-bit lut.
Lut16View parseLut16(const QByteArray& raw);
// The grid points of an 8- or 16-bit lut; nullopt for another type.
std::optional<int> lutGridPoints(const QByteArray& raw);

// Little CMS handles, closed by their owners.
struct ProfileCloser {
  void operator()(void* h) const { cmsCloseProfile(h); }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;
struct ContextCloser {
  void operator()(void* c) const { cmsDeleteContext(static_cast<cmsContext>(c)); }
};
using ContextPtr = std::unique_ptr<void, ContextCloser>;
struct PipelineFree {
  void operator()(cmsPipeline* p) const { cmsPipelineFree(p); }
};
using PipelinePtr = std::unique_ptr<cmsPipeline, PipelineFree>;

// A context whose errors are collected in lastError (for the error record's text).
struct LcmsSession {
  LcmsSession();
  LcmsSession(const LcmsSession&) = delete;
  LcmsSession& operator=(const LcmsSession&) = delete;
  cmsContext ctx() const { return static_cast<cmsContext>(context.get()); }
  ContextPtr context;
  QString lastError;
};

// The bytes of a tag as stored, or nullopt when the profile has none.
std::optional<QByteArray> readRawTag(cmsHPROFILE profile, cmsTagSignature sig);
// Opens a file as a profile; throws 4161 (with Little CMS's reason) when it cannot.
ProfilePtr openProfile(LcmsSession& session, const QString& fileName);
// The same for the bytes of a profile; name goes into the error text.
ProfilePtr openProfileBytes(LcmsSession& session, const QByteArray& bytes, const QString& name);

}  // namespace veyra::icc
