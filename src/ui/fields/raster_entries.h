#pragma once
// The raster mode and correction lists of the raster pages (the output parameters' and the
// production calibration's): their texts and how a list index maps to the stored value.
#include <QString>
#include <QStringList>

#include "framework/interfaces/output_param_reg.h"

namespace veyra::fields {

// The correction list's items in their order.
inline constexpr _ERasterCorr kRasterCorrections[] = {RasterCorr_None, RasterCorr_Raster, RasterCorr_Uncorrected};

// The texts of modes 0 … 10 and of the three corrections, each from a text manager made for
// the call; a value's number where none answers.
QStringList rasterModeTexts();
QStringList rasterCorrTexts();

// Items 0 … 10 are the modes of the same value; any other index (no selection) is the chess
// board (2), and so is a stored mode beyond the list.
_ERasterMode rasterModeOfIndex(int index);
int indexOfRasterMode(_ERasterMode mode);
// Items 0, 1, 2: none, raster, uncorrected; any other index (no selection) gives unselected.
_ERasterCorr rasterCorrOfIndex(int index, _ERasterCorr unselected = RasterCorr_None);
// Raster and uncorrected select their items, every other correction the first (none).
int indexOfRasterCorr(_ERasterCorr corr);

}  // namespace veyra::fields
