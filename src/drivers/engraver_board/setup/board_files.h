// The service sheet's files: test output data and acceleration ramps (integers as "%i" reads
// them, one after another), and the test data the output file creator writes.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engraver_board::setup {

// Reads integers from `file` into `out` until the first item that is no integer or lies
// outside 0 to 65535, storing at most `capacity`; answers the count stored. The file is read
// in pieces: a data file is never held whole.
size_t readWords(QIODevice& file, uint16_t* out, size_t capacity);

// The creator's words for an AMU mode (index of the mode list) and a height of at least 2,
// for the lines from `first` (a multiple of 16) on, `lines` of them.
std::vector<uint16_t> testDataWords(int amuMode, uint64_t height, uint64_t first = 0, uint64_t lines = UINT64_MAX);
// Those words as the creator writes them: "0x%04x", a line break between two.
QByteArray testDataPiece(int amuMode, uint64_t height, uint64_t first, uint64_t lines);

// v_w(i) = floor(i x (2^w - 1) / (H - 1)), in 64 bits (32 overflow past 16.8 million lines).
uint64_t graded(uint64_t line, int bits, uint64_t height);

}  // namespace engraver_board::setup
