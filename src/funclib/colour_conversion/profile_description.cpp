/*
 * Opens the file as an ICC profile, asks Little CMS for the size of its description, then fetches
 * that text and trims it.
 */
#include "funclib/colour_conversion/profile_description.h"

#include <lcms2.h>

#include <QFile>
#include <memory>
#include <vector>

namespace veyra::colour_conversion {

QString profileDescription(const QString& file) {
  const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(
      cmsOpenProfileFromFile(QFile::encodeName(file).constData(), "r"), &cmsCloseProfile);
  if (!profile) return {};
  const cmsUInt32Number bytes = cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
  if (bytes < sizeof(wchar_t)) return {};
  // The extra element stays zero, so fromWCharArray finds a terminator even when the text fills
  // the reported size.
  std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
  cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text.data(), bytes);
  return QString::fromWCharArray(text.data()).trimmed();
}

}  // namespace veyra::colour_conversion
