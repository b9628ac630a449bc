/*
 * Opens a TIFF through libtiff's per-handle options, so errors and warnings reach the object that
 * owns the handle rather than process-wide handlers. The tag extender is registered before the
 * open, because libtiff asks extenders for their tags while it sets up a handle. When the open
 * fails, the constructor throws with the text the error handler has just stored.
 */
#include "tiff_file.h"

#include <tiffio.h>

#include <QFile>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import {

// No single allocation of libtiff beyond this (a strip or tile of a damaged file).
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(1) << 30;

namespace {

TIFFExtendProc g_previousExtender = nullptr;

// Passes the call on to the extender that was registered earlier, because libtiff keeps only one
// and that one's tags would otherwise become unknown.
void extendRepeatTag(TIFF* tif) {
  // TIFF_VARIABLE2 with the count passed means that TIFFGetField hands out a 32-bit count and then
  // a pointer; callers must supply variables of exactly these types.
  static const TIFFFieldInfo kField[] = {{static_cast<ttag_t>(kRepeatTag), TIFF_VARIABLE2, TIFF_VARIABLE2,
                                          TIFF_UNDEFINED, FIELD_CUSTOM, 0, 1, const_cast<char*>("Weftorane_TIFF_Ex")}};
  TIFFMergeFieldInfo(tif, kField, 1);
  if (g_previousExtender) g_previousExtender(tif);
}

QString format(const char* module, const char* fmt, va_list ap) {
  // A message longer than 1023 bytes is cut; vsnprintf still terminates it.
  char text[1024];
  std::vsnprintf(text, sizeof text, fmt, ap);
  return module && *module ? QStringLiteral("%1: %2").arg(QString::fromUtf8(module), QString::fromUtf8(text))
                           : QString::fromUtf8(text);
}

}  // namespace

struct TiffHandlers {
  static int error(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* file = static_cast<TiffFile*>(user);
    file->error_ = format(module, fmt, ap);
    VEYRA_LOG(LogLevel::Error, file->error_);
    // A nonzero result tells libtiff that the message is dealt with, so its global handler is not
    // called as well.
    return 1;
  }
  static int warning(TIFF*, void*, const char* module, const char* fmt, va_list ap) {
    VEYRA_LOG(LogLevel::Warning, format(module, fmt, ap));
    return 1;
  }
};

void installRepeatTag() {
  static std::once_flag once;
  std::call_once(once, [] { g_previousExtender = TIFFSetTagExtender(extendRepeatTag); });
}

TiffFile::TiffFile(const QString& path) {
  installRepeatTag();
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) VEYRA_THROW(CVeyraException::OutOfMemory);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffHandlers::error, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffHandlers::warning, this);
  // The "m" turns memory mapping off. libtiff copies the options, so they can be freed right after
  // the open, whether it succeeded or not.
  tif_ = TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options);
  TIFFOpenOptionsFree(options);
  if (!tif_) fail(QStringLiteral("The file cannot be read as a TIFF."), __LINE__);
}

TiffFile::~TiffFile() {
  if (tif_) TIFFClose(tif_);
}

void TiffFile::fail(const QString& what, int line) const {
  throw CVeyraException(err::PictureDecoder, VEYRA_SOURCE_FILE, line,
                        error_.isEmpty() ? what : QStringLiteral("%1 %2").arg(what, error_));
}

}  // namespace veyra::import
