#pragma once
// The print-preview control's own texts, by their numbers.
#include <QString>

namespace veyra::print::colouring_preview {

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
// Ours: told after a layout is loaded (the file keeps no designs).
inline constexpr int kTextLayoutKeepsNoDesigns = 136;
// Ours: why the texture-map entries are greyed.
inline constexpr int kTextTexMappingMissing = 137;
// The tool panel: its buttons' tips (105-129), the title's second word (121) and the first
// title; the text pane's and the texture-map pane's labels (the panes' own).
inline constexpr int kTextTipDelete = 105;
inline constexpr int kTextTipInsertColouring = 106;
inline constexpr int kTextTipInsertText = 107;
inline constexpr int kTextTipInsertTexMap = 109;
inline constexpr int kTextTipAlignLeft = 110;
inline constexpr int kTextTipAlignRight = 111;
inline constexpr int kTextTipAlignTop = 112;
inline constexpr int kTextTipAlignBottom = 113;
inline constexpr int kTextTipSameSize = 114;
inline constexpr int kTextTitleProperties = 121;
inline constexpr int kTextTipDistributeH = 125;
inline constexpr int kTextTipDistributeV = 126;
inline constexpr int kTextTipLoadLayout = 128;
inline constexpr int kTextTipSaveLayout = 129;
inline constexpr int kTextFirstTitle = 10107;
inline constexpr int kTextObjects = 10221;
inline constexpr int kTextContent = 10250;
inline constexpr int kTextLeft = 10262;
inline constexpr int kTextTop = 10263;
inline constexpr int kTextHeight = 10265;
inline constexpr int kTextWidth = 10264;
inline constexpr int kTextAntialias = 10236;
inline constexpr int kTextFont = 10238;
inline constexpr int kTextColour = 10239;
inline constexpr int kTextSceneFirst = 10316;
inline constexpr int kTextSceneSecond = 10317;

// Empty for a number the control does not have.
QString QualmontText(int id);

}  // namespace veyra::print::colouring_preview
