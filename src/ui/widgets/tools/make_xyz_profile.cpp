// Writes the XYZ identity profile that the colour-managed drawing context gives the own
// printer model as its source ("lcmsxyzi.icm" in the program's data folder).
//   make_xyz_profile <output file>
#include <lcms2.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_xyz_profile <output file>\n");
    return 2;
  }
  cmsHPROFILE profile = cmsCreateXYZProfile();
  const bool saved = profile && cmsSaveProfileToFile(profile, argv[1]);
  if (profile) cmsCloseProfile(profile);
  if (!saved) {
    std::fprintf(stderr, "make_xyz_profile: %s could not be written\n", argv[1]);
    return 1;
  }
  return 0;
}
