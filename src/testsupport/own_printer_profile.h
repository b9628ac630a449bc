#pragma once
// A printer profile of the system's own format for tests: colord's sRGB as the printer's
// samples, its gamut table answered by the colour component (ghostscript's CMYK profile as
// the printer it asks), written by the component itself.
#include <lcms2.h>

#include <QString>
#include <vector>

#include "colour/icc/printer_grid.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace veyra::test {

// Writes folder/press.icc; empty when the component refused.
inline QString writeOwnPrinterProfile(const QString& folder) {
  std::vector<double> values(veyra::icc::kValueCount);
  cmsHPROFILE rgb = cmsOpenProfileFromFile(veyra::colour_conversion::kDefaultMonitorProfile, "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  for (int c3 = 0; c3 < veyra::icc::kGridSteps; ++c3)
    for (int c2 = 0; c2 < veyra::icc::kGridSteps; ++c2)
      for (int c1 = 0; c1 < veyra::icc::kGridSteps; ++c1) {
        double* s = &values[std::size_t(veyra::icc::sampleNumber(c1, c2, c3) * veyra::icc::kValuesPerSample)];
        s[0] = veyra::icc::kGridLevels[std::size_t(c1)], s[1] = veyra::icc::kGridLevels[std::size_t(c2)],
        s[2] = veyra::icc::kGridLevels[std::size_t(c3)];
        const double device[3] = {s[0] / 255, s[1] / 255, s[2] / 255};
        cmsDoTransform(t, device, s + 3, 1);
      }
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(rgb);
  ComPtr<IICC> cmykPrinter = createInstance<IICC>(GUID::parse(kICCClassId));
  ComPtr<ITREVOProfileIO> io;
  if (!cmykPrinter || FAILED(queryInterface(cmykPrinter.Get(), &io)) || !io) return {};
  const QString path = folder + QStringLiteral("/press.icc");
  const HRESULT hr = io->SaveProfile(path, values.data(), QStringLiteral("Press"), QStringLiteral("P"),
                                     QStringLiteral("M"), cmykPrinter.Get());
  cmykPrinter->ReleaseAllInterfaces();
  return SUCCEEDED(hr) ? path : QString();
}

}  // namespace veyra::test
