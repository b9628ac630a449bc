#pragma once
// The module numbers of the plug-ins the command manager treats apart.
namespace veyra::commands {

inline constexpr int kColorInfoModuleNr = 4113;   // the colour-information command
inline constexpr int kVectorEditModuleNr = 4116;  // the vector-editing host command

}  // namespace veyra::commands
