/*
 * Small read helpers that turn the design's interface calls into plain values for the
 * colour-information windows. Results of those calls go through VEYRA_CHECK together with the
 * object that was called. What a missing object means differs: colour information and colorway
 * headers are required and raise a null-pointer exception, while absent screen information,
 * picture containers, package headers or observer sinks give an empty name or 0. Interface
 * pointers are held in ComPtr, so they are released on the error paths too.
 */
#include "design_reads_p.h"

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::colorinfo::reads {

ComPtr<IColorInfo> colorInfoOf(IPattern* design) {
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  // A call can succeed and still deliver nothing; throwing here lets callers use the result
  // without a null test.
  if (!info) VEYRA_THROW(CVeyraException::NullPointer);
  return info;
}

ComPtr<IColorwayHeader> colorwayOf(IColorInfo* info, unsigned short colorway) {
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), info);
  if (!header) VEYRA_THROW(CVeyraException::NullPointer);
  return header;
}

ComPtr<IColorwayHeader> currentColorwayOf(IColorInfo* info) { return colorwayOf(info, currentColorway(info)); }

QString colorwayName(IColorInfo* info, unsigned short colorway) {
  QString name;
  const ComPtr<IColorwayHeader> header = colorwayOf(info, colorway);
  VEYRA_CHECK(header->GetName(&name), header.Get());
  return name;
}

unsigned short colorwayCount(IColorInfo* info) {
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNumberOfColorways(&n), info);
  return n;
}

unsigned short currentColorway(IColorInfo* info) {
  unsigned short c = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&c), info);
  return c;
}

unsigned short screenCount(IColorInfo* info, unsigned short package) {
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(package, &n), info);
  return n;
}

// Lists the package's screens in the order the current colorway gives them. The blotch value is
// read from the same header first, because GetSequence takes it as an argument.
std::vector<unsigned short> screenSequence(IColorInfo* info, unsigned short package) {
  const ComPtr<IColorwayHeader> header = currentColorwayOf(info);
  char blotch = 0;
  VEYRA_CHECK(header->GetBlotch(&blotch), header.Get());
  unsigned short count = 0;
  unsigned short* sequence = nullptr;
  VEYRA_CHECK(header->GetSequence(package, &count, &sequence, blotch), header.Get());
  std::vector<unsigned short> out;
  // Skipped entries close up, so an index in the result is not an index in the stored sequence: 3,
  // 0xFFFF, 1 becomes 3, 1. A null sequence gives an empty list.
  for (unsigned short i = 0; sequence && i < count; ++i)
    if (sequence[i] != 0xFFFF) out.push_back(sequence[i]);  // a screen the package does not show
  // The array was allocated for the caller, who has to free it with the COM task allocator.
  CoTaskMemFree(sequence);
  return out;
}

QString screenName(IPattern* design, unsigned short screen) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  QString name;
  if (screens) VEYRA_CHECK(screens->GetName(screen, &name), screens.Get());
  return name;
}

unsigned short pictureCount(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  unsigned short n = 0;
  if (container) VEYRA_CHECK(container->GetNrOfPictures(&n, 0), container.Get());
  return n;
}

QString packageName(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
  QString name;
  if (header) VEYRA_CHECK(header->GetPackageName(package, &name), header.Get());
  const qsizetype end = name.indexOf(QChar(0));  // the stored name's padding
  // Cut at the first null character, so "AB" followed by padding comes back with length 2; a name
  // without one is returned whole.
  return end < 0 ? name : name.left(end);
}

unsigned short packageCount(IPattern* design) {
  unsigned short n = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&n), design);
  return n;
}

unsigned short currentPackage(IPattern* design) {
  unsigned short p = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&p), design);
  return p;
}

unsigned long observerIdOf(IUnknown* object) {
  ComPtr<IObserverSink> sink;
  VEYRA_CHECK(queryInterface(object, sink.ReleaseAndGetAddressOf()), object);
  unsigned long id = 0;
  // Without a sink the id stays 0, so 0 can mean that the object has no observer id to give.
  if (sink) VEYRA_CHECK(sink->GetObserverID(&id), sink.Get());
  return id;
}

// Tells whether the picture at this position in the package stores two bytes per pixel.
bool hasWideValues(IPattern* design, unsigned short package, short position) {
  // Tested before the cast below, which would turn -1 into position 65535.
  if (position < 0) return false;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(container.Get());
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
              container.Get());
  VEYRA_REQUIRE_IN(model.Get());
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model.Get());
  return bytesPerPixelOf(type) == 2;
}

}  // namespace veyra::colorinfo::reads
