/*
 * Numbers the messages by purpose: in use, warnings go to showWarning, questions to askQuestion
 * and texts to textOf, which is why 64 can name both a warning and a text.
 */
#pragma once
// The numbered messages and texts the positioning control shows.
namespace veyra::controls::positioning::msg {
inline constexpr int kWarningFolderNotWritable = 29;
inline constexpr int kWarningTargetInUse = 47;
// Equal to err::NothingToPlace, the error that convertToDesign answers with this warning.
inline constexpr int kWarningNoProductionScreen = 59;
inline constexpr int kWarningDamagedLines = 64;
inline constexpr int kWarningDotsBlack = 73;
inline constexpr int kWarningAddingStopped = 82;
inline constexpr int kWarningNoOutputScreen = 83;
inline constexpr int kQuestionReplace = 10;
inline constexpr int kQuestionRowDevice = 60, kQuestionFlatDevice = 61;
inline constexpr int kTextError = 63, kTextWarning = 64, kTextMissing = 162, kTextReadOnly = 490;
inline constexpr int kTextDesignFilter = 61448, kTextSaveTitle = 62508;
}  // namespace veyra::controls::positioning::msg
