#pragma once
// Error numbers of Numbrel. Its functions fail only with the shared numbers of
// framework/error_numbers.h (a missing coordinate pair is error 7); numbers of its own go here.
namespace veyra::pixel_maths::err {}  // namespace veyra::pixel_maths::err
