#pragma once
// The production calibration text files of the older generation (".prc"): key lines whose
// following line holds the values, and an "open raster" block of 255 measured tones. The
// reader works on the file's bytes (Windows-1252, CR LF or LF); numbers are the leading part of
// their text in the C locale, and a value that does not parse stays unset.
#include <QByteArray>
#include <QString>
#include <optional>

#include "framework/interfaces/output_param_reg.h"
#include "tone_curve.h"

namespace veyra::prodcalib::legacy {

struct PrcValues {
  std::optional<float> minDevice, maxDevice, minDensity, maxDensity;
  std::optional<float> rasterAngle, rasterSize;
  std::optional<int> approved;
  std::optional<_ERasterMode> rasterMode;
  std::optional<_ERasterCorr> rasterCorr;
  std::optional<float> rasterLevel, hres, vres;
  QString mesh;
  std::optional<int> screenType;
  std::optional<int> deviceKind;
  QString deviceKindText;
  tone::Table table{};
  bool tableComplete = false;  // the 255th line of an "open raster" block was read
};

PrcValues readPrc(const QByteArray& bytes);

// The calibration name of a file title: up to its first full stop.
QString nameOfTitle(const QString& title);

}  // namespace veyra::prodcalib::legacy
