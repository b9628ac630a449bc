#pragma once
// The module text that names each recorded job in the undo list.

namespace veyra::colorinfo {

// The text number of a job code from 1 to 58; 0 for any other code.
inline constexpr int JobNameText(int code) {
  constexpr int kTexts[59] = {0,   105, 106, 107, 162, 141, 128, 108, 109, 110, 111, 112, 142, 113,  114,
                              115, 136, 116, 117, 118, 119, 119, 120, 121, 122, 123, 124, 125, 126,  127,
                              129, 137, 130, 131, 139, 132, 163, 135, 135, 138, 143, 144, 145, 148,  149,
                              150, 152, 151, 153, 154, 155, 156, 157, 157, 164, 165, 166, 167, 40025};
  return code >= 1 && code <= 58 ? kTexts[code] : 0;
}

}  // namespace veyra::colorinfo
