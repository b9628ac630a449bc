/*
 * Turns libpng's jumps into a plain false: the callbacks write to the PngErrors record given at
 * creation, and pngGuarded sets the place to jump back to before it runs a step.
 */
#include "png_guard.h"

#include <QString>
#include <cstdio>

#include "platform/log_hook.h"

namespace veyra::import {
namespace {

void onError(png_structp png, png_const_charp message) {
  auto* e = static_cast<PngErrors*>(png_get_error_ptr(png));
  // A longer message is cut to 511 characters and still terminated.
  std::snprintf(e->message, sizeof e->message, "%s", message ? message : "");
  png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message) {
  auto* e = static_cast<PngErrors*>(png_get_error_ptr(png));
  std::snprintf(e->lastWarning, sizeof e->lastWarning, "%s", message ? message : "");
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: PNG: %1").arg(QString::fromLocal8Bit(message ? message : "")));
}

}  // namespace

png_structp createPngReader(PngErrors* errors) {
  errors->message[0] = 0;
  errors->lastWarning[0] = 0;
  return png_create_read_struct(PNG_LIBPNG_VER_STRING, errors, &onError, &onWarning);
}

bool pngGuarded(png_structp png, png_infop info, PngStep step, void* arg) {
  // The jump target is valid only while this function runs, so it is set anew for each step.
  if (setjmp(png_jmpbuf(png))) return false;
  step(png, info, arg);
  return true;
}

}  // namespace veyra::import
