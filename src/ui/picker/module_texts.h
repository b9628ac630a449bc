#pragma once
// The colour dialog's own texts and pictures, by their resource numbers.
#include <QString>

namespace veyra::picker {

inline constexpr int kHexagonTabText = 62567;
inline constexpr int kNumericTabText = 62568;
inline constexpr int kSeparateTip = 62588;

inline QString moduleText(int number) {
  switch (number) {
    case kHexagonTabText: return QStringLiteral("Hexagons");
    case kNumericTabText: return QStringLiteral("Numeric");
    case kSeparateTip: return QStringLiteral("Separate into process colours");
    default: return {};
  }
}

// Icon 201 of the dialog, bitmap 204 of the process-colour button.
inline constexpr const char* kDialogIcon = ":/dabblepot/picker.xpm";
inline constexpr const char* kSeparatePicture = ":/dabblepot/separate.xpm";

}  // namespace veyra::picker
