/*
 * Wraps the design's getters, which return a status and fill an out parameter, as functions that
 * return the part or number and throw on failure. Interface getters go through take, which also
 * refuses a null result, so callers can chain calls without checks. Nothing is cached: each call
 * asks the design again, and the raw pointers passed in are only borrowed.
 */
#pragma once
// The parts of a design the colour-information jobs change, taken with their errors.
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"

#include <vector>

namespace veyra::colorinfo::parts {

// The getter is a callable that fills the address it is given and returns the status; callee is
// the object the error is reported against. Success with a null part is thrown as NullPointer, so
// a returned part can be used at once.
template <class T, class Getter>
ComPtr<T> take(IUnknown* callee, Getter&& get) {
  ComPtr<T> part;
  VEYRA_CHECK(get(part.ReleaseAndGetAddressOf()), callee);
  if (!part) VEYRA_THROW(CVeyraException::NullPointer);
  return part;
}

// The pixels of a line, uncompressed.
template <class T>
T* pixelsOf(ILineData* line) {
  // Uncompressing comes before GetLine so that the pointer leads to plain pixels. The caller must
  // choose a T that fits the line's pixel size, since the cast checks nothing, and must not free
  // the pointer.
  VEYRA_CHECK(line->Uncompress(), line);
  void* data = nullptr;
  VEYRA_CHECK(line->GetLine(&data), line);
  if (!data) VEYRA_THROW(CVeyraException::NullPointer);
  return static_cast<T*>(data);
}

inline ComPtr<IColorInfo> colorInfo(IPattern* d) {
  return take<IColorInfo>(d, [&](IColorInfo** p) { return d->GetColorInfo(p); });
}
inline ComPtr<IScreenInfo> screens(IPattern* d) {
  return take<IScreenInfo>(d, [&](IScreenInfo** p) { return d->GetScreenInfo(p); });
}
// The screens with a model in package p (not package 0).
inline std::vector<unsigned short> screensOfPackage(IPattern* d, unsigned short p) {
  const ComPtr<IScreenInfoHeader> header =
      take<IScreenInfoHeader>(d, [&](IScreenInfoHeader** h) { return d->GetScreenInfoHeader(h); });
  unsigned short count = 0, *list = nullptr;
  VEYRA_CHECK(header->GetScreensFromSecondaryPackage(p, &count, &list), header.Get());
  // A null list gives an empty vector whatever the count says, because the length is then taken as
  // 0.
  std::vector<unsigned short> out(list, list + (list ? count : 0));
  // The list is the caller's to free once copied; CoTaskMemFree accepts null, so the empty case
  // needs no test.
  CoTaskMemFree(list);
  return out;
}
inline ComPtr<IMaskInfo> masks(IPattern* d) {
  return take<IMaskInfo>(d, [&](IMaskInfo** p) { return d->GetMaskInfo(p); });
}
inline ComPtr<IMaskInfoHeader> maskHeader(IPattern* d) {
  return take<IMaskInfoHeader>(d, [&](IMaskInfoHeader** p) { return d->GetMaskInfoHeader(p); });
}
inline ComPtr<IImageModelContainerHeader> packages(IPattern* d) {
  return take<IImageModelContainerHeader>(
      d, [&](IImageModelContainerHeader** p) { return d->GetImageModelContainerHeader(p); });
}
// The number is not checked here; jobs that take it from a record call requirePackage first to get
// a range error.
inline ComPtr<IImageModelContainer> package(IPattern* d, unsigned short nr) {
  return take<IImageModelContainer>(d, [&](IImageModelContainer** p) { return d->GetImageModelContainer(nr, p); });
}
inline unsigned short currentColorway(IColorInfo* info) {
  unsigned short c = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&c), info);
  return c;
}
// The current colorway's header.
inline ComPtr<IColorwayHeader> colorway(IColorInfo* info) {
  // The current number is read first because the header is fetched by colorway number.
  const unsigned short c = currentColorway(info);
  return take<IColorwayHeader>(info, [&](IColorwayHeader** p) { return info->GetColorwayHeader(c, p); });
}
inline unsigned short colorwayCount(IColorInfo* info) {
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNumberOfColorways(&n), info);
  return n;
}
inline unsigned short screenCount(IColorInfo* info) {
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(0, &n), info);
  return n;
}
// The model of screen s in package p; negative when the package holds none.
inline short screenModel(IScreenInfo* info, unsigned short s, unsigned short p) {
  // A missing model is no error here, so callers must test for a negative result before casting to
  // an unsigned number.
  short model = -1;
  VEYRA_CHECK(info->GetImageModelPosition(s, p, &model), info);
  return model;
}

// The package's picture; -1 when it has none.
inline short picturePosition(IImageModelContainer* c) {
  short position = -1;
  VEYRA_CHECK(c->GetPicturePosition(&position), c);
  return position;
}

}  // namespace veyra::colorinfo::parts
