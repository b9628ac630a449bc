#pragma once
// Error numbers of Motivo.
namespace veyra::motivo::err {
inline constexpr int CountOutOfRange = 8;
}  // namespace veyra::motivo::err
