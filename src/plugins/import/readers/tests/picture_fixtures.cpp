/*
 * Reads binary PNM and PAM files into plain samples, and has netpbm write the source pictures the
 * tests start from. The reader moves a single byte position through the file: word() takes the
 * header apart one word at a time, and the raster is then read from where the position stopped. A
 * file that can't be opened or is too short gives an empty Pnm, so callers check valid() instead
 * of an error code. The two makers each fill the picture size into a shell script and return what
 * runIn says of it.
 */
#include "picture_fixtures.h"

#include <QFile>

namespace veyra::import::test {
namespace {

// The next header word of a PNM file (comments skipped).
QByteArray word(const QByteArray& data, qsizetype* at) {
  while (*at < data.size()) {
    const char c = data[*at];
    if (c == '#') {
      while (*at < data.size() && data[*at] != '\n') ++*at;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      ++*at;
    } else {
      break;
    }
  }
  // The word ends in front of its white space, which stays unread. readPnm counts on this when it
  // steps over a single byte to reach the raster. At the end of the data the word is empty.
  const qsizetype start = *at;
  while (*at < data.size() && !QByteArrayView(" \n\r\t").contains(data[*at])) ++*at;
  return data.mid(start, *at - start);
}

}  // namespace

Pnm readPnm(const QString& path) {
  QFile f(path);
  Pnm p;
  if (!f.open(QIODevice::ReadOnly)) return p;
  const QByteArray data = f.readAll();
  qsizetype at = 0;
  const QByteArray magic = word(data, &at);
  if (magic == "P7") {
    // PAM headers are key and value pairs in any order, so the loop runs until ENDHDR. The empty
    // word at the end of a cut file stops it too.
    for (QByteArray key = word(data, &at); !key.isEmpty() && key != "ENDHDR"; key = word(data, &at)) {
      if (key == "WIDTH")
        p.width = word(data, &at).toInt();
      else if (key == "HEIGHT")
        p.height = word(data, &at).toInt();
      else if (key == "DEPTH")
        p.depth = word(data, &at).toInt();
      else if (key == "MAXVAL")
        p.maxval = word(data, &at).toInt();
      else if (key == "TUPLTYPE")
        word(data, &at);
    }
  } else {
    p.width = word(data, &at).toInt();
    p.height = word(data, &at).toInt();
    p.depth = magic == "P6" ? 3 : 1;
    // PBM headers carry no maxval; asking for one would swallow raster bytes.
    p.maxval = magic == "P4" ? 1 : word(data, &at).toInt();
  }
  // Skipping more than one would lose samples, since a raster may itself begin with a byte such as
  // 0x20 or 0x0A.
  ++at;  // the one white-space character before the raster
  const std::size_t n = std::size_t(p.width) * p.height * p.depth;
  p.samples.resize(n);
  if (magic == "P4") {
    // PBM rows are padded to whole bytes with the leftmost pixel in the high bit. At width 11 a
    // row takes 2 bytes, and pixel 9 is bit 6 of the second. A set bit is black and stays 1 in the
    // samples.
    const int rowBytes = (p.width + 7) / 8;
    if (data.size() < at + qsizetype(rowBytes) * p.height) return Pnm{};
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.samples[std::size_t(y) * p.width + x] = (std::uint8_t(data[at + y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
    return p;
  }
  // Samples above 8 bits are stored high byte first, so 0x12 0x34 becomes 0x1234.
  const int bytes = p.maxval > 255 ? 2 : 1;
  if (data.size() < at + qsizetype(n) * bytes) return Pnm{};
  for (std::size_t i = 0; i < n; ++i) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(data.constData() + at + i * bytes);
    p.samples[i] = bytes == 2 ? std::uint16_t(b[0] << 8 | b[1]) : b[0];
  }
  return p;
}

bool makeSources(const QString& dir, int width, int height, QString* output) {
  const QString size = QStringLiteral("%1 %2").arg(width).arg(height);
  // set -e ends the script at the first failing tool, so runIn returns false. The order matters,
  // as later commands read the files of earlier ones. arg() puts the size at both places marked
  // %1.
  const QString script = QStringLiteral(
                             "set -e\n"
                             "ppmpat -madras %1 > src.ppm\n"
                             "pnmdepth 65535 src.ppm > src16.ppm\n"
                             "ppmtopgm src.ppm > src.pgm\n"
                             "pnmdepth 65535 src.pgm > src16.pgm\n"
                             "pgmtopbm -threshold src.pgm > src.pbm\n"
                             "pnmquant 12 src.ppm > few.ppm 2>/dev/null\n"
                             "pgmramp -lr %1 > ramp.pgm\n"
                             "pamstack -tupletype=RGB_ALPHA src.ppm ramp.pgm > rgba.pam 2>/dev/null\n")
                             .arg(size);
  return runIn(dir, script, output);
}

bool makeOwnSources(const QString& dir, int width, int height, QString* output) {
  const QString size = QStringLiteral("%1 %2").arg(width).arg(height);
  // Red rises from left to right, green from top to bottom and blue follows a rectangle, so
  // swapped channels or a turned picture show up in the pixels. The green ramp serves again as the
  // opacity of rgba.pam.
  const QString script = QStringLiteral(
                             "set -e\n"
                             "pgmramp -lr %1 > r.pgm\n"
                             "pgmramp -tb %1 > g.pgm\n"
                             "pgmramp -rectangle %1 > b.pgm\n"
                             "rgb3toppm r.pgm g.pgm b.pgm > rgb.ppm\n"
                             "pnmquant 12 rgb.ppm > few.ppm 2>/dev/null\n"
                             "ppmtopgm rgb.ppm > src.pgm\n"
                             "pnmdepth 65535 src.pgm > src16.pgm\n"
                             "pgmtopbm -threshold src.pgm > src.pbm\n"
                             "pamstack -tupletype=RGB_ALPHA rgb.ppm g.pgm > rgba.pam 2>/dev/null\n")
                             .arg(size);
  return runIn(dir, script, output);
}

}  // namespace veyra::import::test
