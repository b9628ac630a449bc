#include "drivers/engraver_board/setup/board_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace engraver_board::setup {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One item between blanks: its leading integer, and whether the item was that integer alone.
bool parseItem(const QByteArray& item, uint16_t* value, bool* whole) {
  char* next = nullptr;
  errno = 0;
  const long long v = std::strtoll(item.constData(), &next, 0);
  if (next == item.constData() || errno == ERANGE || v < 0 || v > 65535) return false;
  *value = static_cast<uint16_t>(v);
  *whole = next == item.constData() + item.size();
  return true;
}

constexpr qint64 kPiece = 1 << 20;
constexpr qsizetype kMaxItem = 4096;  // no integer is longer; a longer item is none

}  // namespace

size_t readWords(QIODevice& file, uint16_t* out, size_t capacity) {
  size_t stored = 0;
  QByteArray item;
  bool atEnd = false;
  while (stored < capacity && !atEnd) {
    QByteArray piece = file.read(kPiece);
    atEnd = piece.isEmpty();
    if (atEnd) piece = QByteArray(1, ' ');  // ends the last item
    for (char c : piece) {
      if (!blank(c)) {
        if (item.size() > kMaxItem) return stored;
        item += c;
        continue;
      }
      if (item.isEmpty()) continue;
      uint16_t value = 0;
      bool whole = false;
      if (!parseItem(item, &value, &whole)) return stored;
      out[stored++] = value;
      if (!whole || stored == capacity) return stored;  // what follows the integer is no integer
      item.clear();
    }
  }
  return stored;
}

uint64_t graded(uint64_t line, int bits, uint64_t height) {
  if (bits <= 0 || height < 2) return 0;
  const uint64_t top = (uint64_t{1} << bits) - 1;
  return line * top / (height - 1);  // line < height < 2^48: no overflow
}

std::vector<uint16_t> testDataWords(int amuMode, uint64_t height, uint64_t first, uint64_t lines) {
  std::vector<uint16_t> words;
  if (height < 2 || first >= height) return words;
  const uint64_t last = lines >= height - first ? height : first + lines;  // lines [first, last)
  auto v = [height](uint64_t i, int w) { return graded(i, w, height); };
  if (amuMode == 0) {  // 1x16 digital: a bit for each of 16 lines
    for (uint64_t k = first / 16; 16 * k < last; ++k) {
      uint16_t word = 0;
      for (int j = 0; j < 16; ++j)
        if (16 * k + static_cast<uint64_t>(j) < height) word = static_cast<uint16_t>(word | (1u << j));
      words.push_back(word);
    }
  } else if (amuMode == 1) {  // 4x4 digital
    words.assign(last - first, 0);
  } else if (amuMode == 2) {  // 1x2 analog: two lines to a word
    for (uint64_t i = first; i < last; i += 2)
      words.push_back(static_cast<uint16_t>((v(i, 8) << 8) | (i + 1 < height ? v(i + 1, 8) : 0)));
  } else if (amuMode >= 3 && amuMode <= 15) {  // 3x1 analog ABC: the bit widths, most significant first
    static const int widths[13][3] = {{6, 6, 4}, {7, 5, 4}, {7, 6, 3}, {7, 7, 2}, {8, 4, 4}, {8, 5, 3}, {8, 6, 2},
                                      {8, 8, 0}, {8, 0, 8}, {0, 8, 8}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}};
    const int* w = widths[amuMode - 3];
    for (uint64_t i = first; i < last; ++i)
      words.push_back(static_cast<uint16_t>((v(i, w[0]) << (w[1] + w[2])) | (v(i, w[1]) << w[2]) | v(i, w[2])));
  } else if (amuMode == 16) {  // 2x1 analog 88
    for (uint64_t i = first; i < last; ++i) words.push_back(static_cast<uint16_t>((v(i, 8) << 8) | v(i, 8)));
  }
  return words;
}

QByteArray testDataPiece(int amuMode, uint64_t height, uint64_t first, uint64_t lines) {
  const std::vector<uint16_t> words = testDataWords(amuMode, height, first, lines);
  QByteArray text;
  text.reserve(static_cast<qsizetype>(words.size()) * 7);
  char word[8];
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 || first > 0) text += '\n';
    std::snprintf(word, sizeof(word), "0x%04x", words[i]);
    text += word;
  }
  return text;
}

}  // namespace engraver_board::setup
