#pragma once
// The 8-ink printer's ICC profile: fixed conversions between linear RGB and Lab (D65 white)
// in its colorimetric tables, and a gamut table that the printer's measurements answer.
#include <QByteArray>

#include "profile_writer_p.h"

namespace veyra::icc {

// Linear RGB (0..1) to Lab, as the device-to-Lab table holds it.
void oxbrinRgbToLab(const double* rgb, double* lab);
// Lab to linear RGB, unclamped, as the own printer profiles' fixed inverse.
void oxbrinLabToRgb(const double* lab, double* rgb);

// Throws 4163 when Little CMS cannot build or serialise the profile.
QByteArray buildOxbrinProfile(const OwnProfileTexts& texts, const GamutQuestion& outOfGamut);

}  // namespace veyra::icc
