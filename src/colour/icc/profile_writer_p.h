#pragma once
// Making the bytes of an own printer profile, and putting them in place of a file without
// ever leaving it half written.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace veyra::icc {

class PrinterModel;
class LabClamps;

inline constexpr char kCopyright2004[] = "Copyright 2004 TREVO ZUL";
inline constexpr char kCopyright2002[] = "Copyright 2002 TREVO ZUL";
inline constexpr int kGamutGridPoints = 50;

struct OwnProfileTexts {
  QString description, printer, media;
};

// Answers true when the Lab colour is out of the printer's gamut.
using GamutQuestion = std::function<bool(const double* lab)>;

// values: the 1331 measured samples (only their Lab values are stored, relative to the
// paper; the grid gives the device values); model: the printer model built from them, whose
// inversion fills the Lab-to-device tables. keptGamut: the raw gamut tag to carry over;
// without it outOfGamut fills a new one. clamps: the stored values that had to be clamped.
// Throws 4163 when Little CMS cannot build or serialise the profile.
QByteArray buildOwnProfile(const double* values, const PrinterModel& model, const OwnProfileTexts& texts,
                           const std::optional<QByteArray>& keptGamut, const GamutQuestion& outOfGamut,
                           LabClamps& clamps);

// Writes beside the file and renames over it; on failure the old file is untouched.
// Throws 4163.
void replaceFile(const QString& fileName, const QByteArray& bytes);

}  // namespace veyra::icc
