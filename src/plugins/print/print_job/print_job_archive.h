#pragma once
// The values of one print job, and the in-memory archive "Sorletts" in which the print dialog
// hands them to the print-job command: 26 fields in a fixed order. Strings are their length in
// UTF-16 units and the units; arrays are their count and their elements, so nothing in the
// archive points at the writer's memory.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "framework/interfaces/printing_out_of_process.h"
#include "platform/font_record.h"

class CBinFileArchiver;

namespace veyra::print {

struct PrintJobValues {
  QString user, title, comment, logoPath, fontName;
  double poWidth = 0, poHeight = 0;  // file pixels at the scale
  double scale = 100;                // percent
  double startX = 0, startY = 0;     // file pixels
  double headerMm = 0;
  double fontFactor = 1.0;
  bool colourBlock = false, colourName = false, meshlow = false;
  bool printerGamut = false, monitorGamut = false, header = false, onePage = true;
  int logoOrientation = 0;
  int printerIndex = 0;    // the printer's number in the application's printer manager
  std::vector<int> pages;  // from 1; empty: every page
  std::vector<int> colorways;
  std::array<_ECustomHeaderTexts, 9> cells{};
  std::array<FontRecord, 3> fonts{};
  std::array<std::uint32_t, 3> colours{};  // 0x00BBGGRR

  bool operator==(const PrintJobValues&) const;
};

// Writes the 26 fields from the archiver's position.
void WriteSorletts(CBinFileArchiver& archive, const PrintJobValues& values);
// Reads them from position 0. A count that the bytes left cannot hold is error 6 and reads
// nothing further.
PrintJobValues ReadSorletts(CBinFileArchiver& archive);

}  // namespace veyra::print
