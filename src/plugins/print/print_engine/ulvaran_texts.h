#pragma once
// The print engine's own texts: the labels of the header cells.
#include <QString>

namespace veyra::print {

inline constexpr int kTextSequence = 4067;
inline constexpr int kTextUser = 4068;
inline constexpr int kTextCalibration = 4069;
inline constexpr int kTextComputer = 4070;

// Empty for a number the engine does not have.
QString EngineText(int id);
// Text `id` of the text manager (87: the blotch's name); empty without one.
QString ManagerText(int id);

}  // namespace veyra::print
