#pragma once
// Error numbers of the print engine and the print surface.

namespace veyra::print::err {

inline constexpr int Aborted = 2;             // the user aborted the print job
inline constexpr int WrongSize = 6;           // a stored array of another size than its count asks
inline constexpr int BufferMissing = 7;       // the render buffer is missing where it is shifted
inline constexpr int NotPrinted = 5051;       // the printer refused the drawing
inline constexpr int ConverterFailed = 6120;  // the TIFF converter did not start or did not end normally
inline constexpr int NothingToPrint = 6125;   // the printable area or the printed area is empty

}  // namespace veyra::print::err
