// libFuzzer entry for one of our own picture decoders (OWN_DECODER names its class), past
// the content test of the any-picture decoder, so that mutated signatures reach it too.
#include "picture_driver.h"
#include "plugins/import/tollimar/picture/bmp/bmp_decoder.h"
#include "plugins/import/tollimar/picture/metafile/metafile_decoder.h"
#include "plugins/import/tollimar/picture/pcx/pcx_decoder.h"
#include "plugins/import/tollimar/picture/pgm/pgm_decoder.h"
#include "plugins/import/tollimar/picture/pict/pict_decoder.h"
#include "plugins/import/tollimar/picture/tga/tga_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veyra::import::DecodePictureWith(&veyra::import::OWN_DECODER::open, data, size);
  return 0;
}
