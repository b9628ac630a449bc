// libFuzzer entry for one of our own picture decoders (OWN_DECODER names its class), past
// the content test of the any-picture decoder, so that mutated signatures reach it too.
#include <type_traits>

#include "picture_driver.h"
#include "plugins/import/readers/picture/bmp/bmp_decoder.h"
#include "plugins/import/readers/picture/metafile/metafile_decoder.h"
#include "plugins/import/readers/picture/pcx/pcx_decoder.h"
#include "plugins/import/readers/picture/pgm/pgm_decoder.h"
#include "plugins/import/readers/picture/pict/pict_decoder.h"
#include "plugins/import/readers/picture/tga/tga_decoder.h"

namespace {

// A metafile is sized by its frame at the import resolution. Without the program's settings
// the decoder would take the least one (0.1 pixels per millimetre), at which a frame the
// program refuses as larger than a design becomes a small picture whose records are played
// for minutes; the target takes the setting's default as the program does.
constexpr double kProgramImportResolution = 10.0;

std::unique_ptr<veyra::import::PictureDecoder> openOwn(const QString& path) {
  if constexpr (std::is_same_v<veyra::import::OWN_DECODER, veyra::import::MetafileDecoder>)
    return std::make_unique<veyra::import::MetafileDecoder>(path, kProgramImportResolution);
  else
    return veyra::import::OWN_DECODER::open(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::DecodePictureWith(&openOwn, data, size);
  return 0;
}
