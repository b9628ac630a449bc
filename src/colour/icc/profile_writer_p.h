#pragma once
// Making the bytes of an own printer profile, and putting them in place of a file without
// ever leaving it half written.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace veyra::icc {

inline constexpr char kCopyright2004[] = "Copyright 2004 TREVO ZUL";
inline constexpr char kCopyright2002[] = "Copyright 2002 TREVO ZUL";
inline constexpr int kGamutGridPoints = 50;

struct OwnProfileTexts {
  QString description, printer, media;
};

// Answers true when the Lab colour is out of the printer's gamut.
using GamutQuestion = std::function<bool(const double* lab)>;

// values: the 1331 samples (only their Lab values are stored; the grid gives the device
// values). keptGamut: the raw gamut tag to carry over; without it outOfGamut fills a new
// one. Throws 4163 when Little CMS cannot build or serialise the profile.
QByteArray buildOwnProfile(const double* values, const OwnProfileTexts& texts,
                           const std::optional<QByteArray>& keptGamut,
                           const GamutQuestion& outOfGamut);

// Writes beside the file and renames over it; on failure the old file is untouched.
// Throws 4163.
void replaceFile(const QString& fileName, const QByteArray& bytes);

}  // namespace veyra::icc
