#pragma once
// libjpeg fails by jumping out of the failing call. Every call into it runs through
// jpegGuarded, which holds no C++ objects; a failure returns false there and becomes an error
// of the decoder after it. Warnings about corrupt data are counted, the end of the file before
// the picture's end is a failure (libjpeg would only warn and pad the rest).
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace veyra::import {

struct JpegErrors {
  jpeg_error_mgr mgr;  // first: libjpeg's error pointer is this record's address
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  int corrupt;  // warnings about damaged data that the decoder read past
};

// Installs the handlers (and a bound on progressive scans) on a decompressor not yet created.
void installJpegErrors(jpeg_decompress_struct* cinfo, JpegErrors* errors);

using JpegStep = void (*)(jpeg_decompress_struct* cinfo, void* arg);
// Runs step; false when libjpeg failed (its message in the errors record).
bool jpegGuarded(jpeg_decompress_struct* cinfo, JpegStep step, void* arg);

}  // namespace veyra::import
