#pragma once
// libpng fails by jumping out of the failing call. Every call into it runs through
// pngGuarded, which holds no C++ objects; a failure returns false there and becomes an error
// of the decoder after it. Warnings are logged.
#include <png.h>

namespace veyra::import {

struct PngErrors {
  char message[512];
  char lastWarning[256];  // libpng often tells the cause as a warning before a plain error
};

// A reader whose errors and warnings go to the record; null without memory.
png_structp createPngReader(PngErrors* errors);

using PngStep = void (*)(png_structp png, png_infop info, void* arg);
// Runs step; false when libpng failed (its message in the errors record).
bool pngGuarded(png_structp png, png_infop info, PngStep step, void* arg);

}  // namespace veyra::import
