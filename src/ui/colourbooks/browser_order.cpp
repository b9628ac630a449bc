/*
 * Sorts the colours of a browser, finds the next one by text or by neighbourhood and proposes the
 * number for a new one. Colours are compared in one of two ways: by lightness, chroma and hue
 * computed from their XYZ or Lab values, or by three number fields cut from their names. The
 * functions share no state; they work on the lists and indexes passed in, and only sortColours
 * changes its argument.
 */
#include "browser_order.h"

#include <algorithm>
#include <cmath>

#include "funclib/colour_conversion/colour_space.h"

namespace veyra::swatchery {

namespace {

using Keys = std::array<int, 3>;

std::array<float, 3> lchOf(const _structColor& c) {
  const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
  std::array<float, 3> lch{};
  XYZToLch(xyz, lch.data());
  return lch;
}

std::array<float, 3> lchOfLab(const std::array<float, 3>& lab) {
  std::array<float, 3> lch{};
  LabToLch(lab.data(), lch.data());
  return lch;
}

// Every key compared descending: the ascending ones are negated.
Keys lchKeys(const _structColor& c, int order) {
  // Order 2 puts lightness first, 3 chroma, and 4, the default branch, hue. The values are grouped
  // into coarse steps, so that the second and third key decide within a step.
  const auto lch = lchOf(c);
  const int L = lightnessBucket(lch[0]), C = hueBucket(lch[1]), h = hueBucket(lch[2]);
  switch (order) {
    case 2: return {L, h, C};
    case 3: return {C, h, L};
    default: return {h, C, L};
  }
}

Keys numberedKeys(const _structColor& c, int order) {
  // The first field sorts ascending through its minus sign, the other two descending. "12-3456"
  // has the fields 12, 34 and 56, which order 2 turns into {-12, 34, 56}.
  const int n0 = numberField(c.bstrColorName, 0), n1 = numberField(c.bstrColorName, 1),
            n2 = numberField(c.bstrColorName, 2);
  switch (order) {
    case 2: return {-n0, n1, n2};
    case 3: return {n2, n1, -n0};
    default: return {n1, n2, -n0};
  }
}

}  // namespace

bool numberedName(const QString& name) { return name.toUpper().contains(QLatin1String("PANTONE")); }

// Skips white space, takes one sign and reads digits up to the first other character: " -12b"
// gives -12, text without digits gives 0. The largest value that can arise is 1000000009, which
// fits a 32-bit long.
long leadingNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    if (value > 100000000L) break;  // far beyond any colour number; no overflow
    value = value * 10 + (text[i].unicode() - u'0');
  }
  return negative ? -value : value;
}

// For the book "Reds" with "Reds-7" and "Reds-12" the result is 13; without a colour of that
// pattern it is 1. A name with no digits after the prefix counts as 0.
long nextColourNumber(const QList<_structColor>& colours, const QString& book) {
  const QString prefix = book + u'-';
  bool any = false;
  long largest = 0;
  for (auto it = colours.crbegin(); it != colours.crend(); ++it) {
    const QString& name = it->bstrColorName;
    if (!name.contains(prefix)) continue;
    const long n = leadingNumber(QStringView(name).right(name.size() - prefix.size()));
    largest = any ? std::max(largest, n) : n;
    any = true;
  }
  return any ? largest + 1 : 1;
}

// Reads two characters at position 0, 3 or 5, so "12-3456" gives 12, 34 and 56. A name too short
// for the field gives 0.
int numberField(const QString& colourName, int field) {
  const qsizetype at = field == 0 ? 0 : field == 1 ? 3 : 5;
  if (at >= colourName.size()) return 0;
  return int(leadingNumber(QStringView(colourName).mid(at, 2)));
}

// Rounds, then cuts to a multiple of ten by integer division: 47.6 becomes 48, then 40.
int lightnessBucket(double x) { return int(std::trunc(x + 0.5)) / 10 * 10; }
// The same in steps of 64, for chroma as well as hue: 130.2 becomes 130, then 128.
int hueBucket(double x) { return int(std::trunc(x + 0.5)) / 64 * 64; }

void sortColours(QList<_structColor>& colours, int order) {
  if (order < 2 || order > 4 || colours.size() < 2) return;
  // A single colour from another kind of book switches the whole list to the colour keys, so keys
  // of the two kinds are never compared with each other.
  const bool numbered = std::all_of(colours.begin(), colours.end(),
                                    [](const _structColor& c) { return numberedName(c.bstrColorSetName); });
  std::vector<std::pair<Keys, qsizetype>> keyed;
  keyed.reserve(std::size_t(colours.size()));
  for (qsizetype i = 0; i < colours.size(); ++i)
    keyed.emplace_back(numbered ? numberedKeys(colours[i], order) : lchKeys(colours[i], order), i);
  // Arrays compare key by key from the first. The stable sort keeps colours with equal keys in
  // their previous order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<_structColor> sorted;
  sorted.reserve(colours.size());
  for (const auto& k : keyed) sorted.append(colours[k.second]);
  colours = std::move(sorted);
}

long findColour(const std::vector<QString>& names, long selected, const QString& text, bool exact, bool backward) {
  const long n = long(names.size());
  if (text.isEmpty() || n == 0) return -1;
  const QString lower = text.toLower();
  const long start = backward ? selected - 1 : selected + 1;
  for (long k = 0; k < n; ++k) {
    // Wraps at both ends, also for a negative start. With five names and index 4 selected, a
    // forward search visits 0, 1, 2, 3 and then 4 itself; backward from 0 it starts at 4.
    const long i = (((backward ? start - k : start + k) % n) + n) % n;
    const QString& name = names[std::size_t(i)];
    if (exact ? name == text : name.toLower().contains(lower)) return i;
  }
  return -1;
}

// Among the colours whose lightness, chroma or hue (channel 0, 1, 2) is above that of s for
// direction 0, or below it otherwise, picks the one closest in Lab. The channel only filters; the
// squared distance over all three values decides, and the first of equals wins. Without a
// candidate s comes back.
long nearestNeighbour(const std::vector<std::array<float, 3>>& labs, long s, int channel, int direction) {
  if (s < 0 || s >= long(labs.size())) return s;
  const auto& from = labs[std::size_t(s)];
  const float v = lchOfLab(from)[std::size_t(channel)];
  double best = 100000;
  long target = s;
  for (long e = 0; e < long(labs.size()); ++e) {
    const auto& lab = labs[std::size_t(e)];
    const float g = lchOfLab(lab)[std::size_t(channel)];
    if (!(direction == 0 ? g > v : g < v)) continue;
    const double d = double(lab[2] - from[2]) * (lab[2] - from[2]) + double(lab[1] - from[1]) * (lab[1] - from[1]) +
                     double(lab[0] - from[0]) * (lab[0] - from[0]);
    if (d < best) {
      best = d;
      target = e;
    }
  }
  return target;
}

// Steps to the nearest value of one field among names whose other two fields agree. From "12-4056"
// with field 1, given "12-3456" and "12-5056", direction 0 goes down to 34 and any other up to 50.
// Direction 0 thus means smaller here but larger in nearestNeighbour.
long numberedNeighbour(const std::vector<QString>& names, long s, int field, int direction) {
  if (s < 0 || s >= long(names.size())) return s;
  const QString& from = names[std::size_t(s)];
  const int v = numberField(from, field);
  const int other1 = (field + 1) % 3, other2 = (field + 2) % 3;
  // Fields of unsigned two-digit numbers end at 99, so 100 lies above each of them as the start of
  // the upward search.
  int best = direction == 0 ? 0 : 100;
  long target = s;
  for (long e = 0; e < long(names.size()); ++e) {
    const QString& name = names[std::size_t(e)];
    if (numberField(name, other1) != numberField(from, other1) ||
        numberField(name, other2) != numberField(from, other2))
      continue;
    const int g = numberField(name, field);
    if (direction == 0 ? (best < g && g < v) : (v < g && g < best)) {
      best = g;
      target = e;
    }
  }
  return target;
}

}  // namespace veyra::swatchery
