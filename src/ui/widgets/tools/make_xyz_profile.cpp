// Writes the XYZ identity profile that the colour-managed drawing context gives the own
// printer model as its source ("lcmsxyzi.icm" in the program's data folder). The profile's
// creation date is SOURCE_DATE_EPOCH when the build sets it, so that two builds of one commit
// write the same bytes.
//   make_xyz_profile <output file>
#include <lcms2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// The header's dateTimeNumber (bytes 24 to 35): six big-endian 16-bit fields, in UTC.
void stampCreationDate(std::vector<std::uint8_t>& bytes, std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  const int fields[6] = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
  for (int i = 0; i < 6; ++i) {
    bytes[24 + 2 * i] = static_cast<std::uint8_t>(fields[i] >> 8);
    bytes[25 + 2 * i] = static_cast<std::uint8_t>(fields[i]);
  }
}

bool write(cmsHPROFILE profile, const char* path) {
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile, nullptr, &size) || size < 128) return false;
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return false;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
    stampCreationDate(bytes, static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10)));
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_xyz_profile <output file>\n");
    return 2;
  }
  cmsHPROFILE profile = cmsCreateXYZProfile();
  const bool saved = profile && write(profile, argv[1]);
  if (profile) cmsCloseProfile(profile);
  if (!saved) {
    std::fprintf(stderr, "make_xyz_profile: %s could not be written\n", argv[1]);
    return 1;
  }
  return 0;
}
