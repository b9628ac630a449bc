#pragma once
// The print-preview control's own texts, by their numbers.
#include <QString>

namespace veyra::print::qualmont {

inline constexpr int kTextBlocksOffMessage = 103;
inline constexpr int kTextBlocksOffCaption = 104;
inline constexpr int kTextColouringCaption = 118;
inline constexpr int kTextTexMapCaption = 119;
inline constexpr int kTextTextCaption = 120;
inline constexpr int kTextNoScene = 127;
inline constexpr int kTextNoCurrentObject = 130;
inline constexpr int kTextModeFit = 122;
inline constexpr int kTextModeActual = 123;
inline constexpr int kTextModePercentage = 124;
inline constexpr int kTextModeJob = 133;
// Labels of the colouring pane (the pane's own, beside the numbered strings).
inline constexpr int kTextApplyAtOnce = 10243;
inline constexpr int kTextColourBlocks = 10256;
inline constexpr int kTextFillRepeats = 10259;
inline constexpr int kTextBothSides = 10276;
inline constexpr int kTextSourceWidth = 10267;
inline constexpr int kTextSourceHeight = 10268;
inline constexpr int kTextPercentage = 10269;
inline constexpr int kTextSourceX = 10270;
inline constexpr int kTextSourceY = 10271;
inline constexpr int kTextApply = 10210;
inline constexpr int kTextProgress = 134;
inline constexpr int kTextProgressCancellable = 135;
inline constexpr int kTextChangeColouringDesign = 131;
inline constexpr int kTextChangeTexMapDesign = 132;

// Empty for a number the control does not have.
QString QualmontText(int id);

}  // namespace veyra::print::qualmont
