/*
 * Turns a typed page list into one flag a page in a single pass, where a Reader holds the number
 * being read and a range's start until a semicolon or the end of the text sets the flags.
 */
#include "page_list.h"

namespace veyra::print::printer_calibration {

namespace {

enum class Last { Start, Digit, Dash, Item };

struct Reader {
  PageFlags& pages;
  long long number = 0;  // the digits read since the last separator
  bool digits = false;
  int rangeStart = -1;  // set after a "-"
  Last last = Last::Start;

  static bool inRange(long long page) { return page >= 0 && page < kCalibrationPages; }

  bool digit(int d) {
    // Past the pages any number is refused; keep it from growing without end.
    if (number < 1000) number = number * 10 + d;
    digits = true;
    last = Last::Digit;
    return true;
  }
  bool dash() {
    if (last == Last::Item || last == Last::Dash) return false;
    const long long start = number - 1;
    if (!digits || !inRange(start)) return false;
    rangeStart = int(start);
    clearNumber();
    last = Last::Dash;
    return true;
  }
  // A single page is a range whose start is its end. In "1-3;5" the dash stores start 0, the
  // semicolon sets flags 0 to 2, and the end of the text sets flag 4.
  bool endItem() {
    if (last == Last::Item || last == Last::Dash || !digits) return false;
    const long long end = number - 1;
    const long long start = rangeStart >= 0 ? rangeStart : end;
    if (!inRange(start) || !inRange(end)) return false;
    for (long long p = start; p <= end; ++p) pages[std::size_t(p)] = true;
    rangeStart = -1;
    clearNumber();
    last = Last::Item;
    return true;
  }
  void clearNumber() {
    number = 0;
    digits = false;
  }
};

}  // namespace

// On false the flags may be partly set: "1;x" leaves page 1 marked.
bool ParsePageList(const QString& text, PageFlags& pages) {
  pages.fill(false);
  Reader reader{pages};
  for (const QChar c : text) {
    bool ok = true;
    if (c >= u'0' && c <= u'9')
      ok = reader.digit(c.unicode() - u'0');
    else if (c == u' ')
      continue;
    else if (c == u'-')
      ok = reader.dash();
    else if (c == u';')
      ok = reader.endItem();
    else
      ok = false;
    if (!ok) return false;
  }
  // The last item has no semicolon after it, so the end of the text closes it; an empty text or a
  // trailing ";" fails here.
  return reader.endItem();
}

}  // namespace veyra::print::printer_calibration
