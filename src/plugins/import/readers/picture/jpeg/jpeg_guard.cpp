#include "jpeg_guard.h"

#include <jerror.h>

#include <QString>

#include "platform/log_hook.h"

namespace veyra::import {
namespace {

constexpr int kMaxScans = 1000;  // of a progressive file; more only cost time

JpegErrors* errorsOf(j_common_ptr cinfo) { return reinterpret_cast<JpegErrors*>(cinfo->err); }

[[noreturn]] void failNow(j_common_ptr cinfo) {
  JpegErrors* e = errorsOf(cinfo);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void errorExit(j_common_ptr cinfo) { failNow(cinfo); }

// Scan data that runs into the end marker leaves the rest of the picture to libjpeg's zeros:
// the file ends before its picture, as a cut one does (a 161-byte file declaring 65000 x 65000
// pixels took 100 s and became a design of 17 GB).
bool scanEndsAtTheEnd(j_common_ptr cinfo) {
  return cinfo->is_decompressor && cinfo->err->msg_code == JWRN_HIT_MARKER &&
         reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI;
}

void emitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) failNow(cinfo);
  if (scanEndsAtTheEnd(cinfo)) {
    JpegErrors* e = errorsOf(cinfo);
    std::snprintf(e->message, sizeof e->message, "The JPEG's scan ends at its end marker before its picture.");
    std::longjmp(e->jump, 1);
  }
  ++cinfo->err->num_warnings;
  ++errorsOf(cinfo)->corrupt;
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("JPEG: %1").arg(QString::fromLocal8Bit(text)));
}

void progress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans) return;
  JpegErrors* e = errorsOf(cinfo);
  std::snprintf(e->message, sizeof e->message, "The JPEG has more than %d scans.", kMaxScans);
  std::longjmp(e->jump, 1);
}

}  // namespace

void installJpegErrors(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
  cinfo->err = jpeg_std_error(&errors->mgr);
  errors->mgr.error_exit = &errorExit;
  errors->mgr.emit_message = &emitMessage;
  errors->message[0] = 0;
  errors->corrupt = 0;
  errors->progress = {};
  errors->progress.progress_monitor = &progress;
  cinfo->progress = &errors->progress;
}

bool jpegGuarded(jpeg_decompress_struct* cinfo, JpegStep step, void* arg) {
  JpegErrors* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (setjmp(e->jump)) return false;
  step(cinfo, arg);
  return true;
}

}  // namespace veyra::import
