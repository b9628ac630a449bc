/*
 * Fills the raster mode and correction lists with texts and converts between list positions and
 * enumeration values. Both lists get their texts through textOf, which asks a newly created name
 * object each time.
 */
#include "ui/fields/raster_entries.h"

#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace veyra::fields {
namespace {

template <typename Ask>
QString textOf(int value, Ask ask) {
  // Without the name object, or when it leaves the text empty, the number stands in, so the list
  // keeps its length and positions.
  QString text;
  if (const auto names = createInstance<ITextManagerVB>(CLSID_TextManagerVB)) ask(names.Get(), &text);
  return text.isEmpty() ? QString::number(value) : text;
}

}  // namespace

QStringList rasterModeTexts() {
  QStringList texts;
  for (int m = RasterMode_2Level; m <= RasterMode_EqualCircle; ++m)
    texts << textOf(m, [m](ITextManagerVB* t, QString* s) { t->GetRasterModeString(_ERasterMode(m), s); });
  return texts;
}

QStringList rasterCorrTexts() {
  QStringList texts;
  for (const _ERasterCorr c : kRasterCorrections)
    texts << textOf(int(c), [c](ITextManagerVB* t, QString* s) { t->GetRasterCorrString(c, s); });
  return texts;
}

_ERasterMode rasterModeOfIndex(int index) {
  // The index is the enumeration value itself, without an offset.
  return index >= RasterMode_2Level && index <= RasterMode_EqualCircle ? _ERasterMode(index) : RasterMode_ChessBoard;
}

int indexOfRasterMode(_ERasterMode mode) { return int(rasterModeOfIndex(int(mode))); }

// These positions must match indexOfRasterCorr and the order of kRasterCorrections, which fills
// the list.
_ERasterCorr rasterCorrOfIndex(int index, _ERasterCorr unselected) {
  return index == 0   ? RasterCorr_None
         : index == 1 ? RasterCorr_Raster
         : index == 2 ? RasterCorr_Uncorrected
                      : unselected;
}

int indexOfRasterCorr(_ERasterCorr corr) {
  return corr == RasterCorr_Raster ? 1 : corr == RasterCorr_Uncorrected ? 2 : 0;
}

}  // namespace veyra::fields
