#pragma once
// The engraving curve file (".GPM") the engraving machine reads: 4096 lines of 8-bit text,
// each one depth in micrometres as a plain decimal followed by CR LF, no header. Written
// through a QSaveFile, so the machine never finds half a curve; read with LF or CR LF, each
// line's leading integer taken (a line without digits, and a missing line, read as 0).
#include <QString>
#include <vector>

class QIODevice;

namespace veyra::flexocalib {

// Writes the n values picked onto 4096 lines (value i × (n − 1) / 4095, above 30000 written as
// 30000; n at least 1); error 4163 naming the file when it cannot be written, the previous
// file kept.
void writeGpmFile(const QString& path, const unsigned short* values, int n);
// The 4096 values of the file; error 4160 naming the file when it does not open, 4136 naming
// the file and the line when a value lies outside 0 … 30000.
std::vector<int> readGpmFile(const QString& path);
// The same from an open device; name goes into the errors.
std::vector<int> readGpm(QIODevice& in, const QString& name);

}  // namespace veyra::flexocalib
