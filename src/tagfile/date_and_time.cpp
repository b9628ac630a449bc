/*
 * Keeps a time and its text, and formats only when the text is needed and formatted_ is false.
 * Reading or setting the time clears that flag, saving formats first, and loading takes the stored
 * text as it is. The format number is an index into kFormats, so the order there must match
 * EDateAndTimeFormat.
 */
#include "date_and_time.h"

#include <locale.h>

#include "bin_archiver.h"

namespace {
constexpr const char* kFormats[] = {"%Y-%m-%d %H:%M:%S",
                                    "%d-%m-%Y %H:%M:%S",
                                    "%d-%b-%Y",
                                    "%b-%d-%Y %I:%M%p",
                                    "%H:%M:%S",
                                    "%I:%M:%S%p",
                                    "%H:%M",
                                    "%I:%M%p",
                                    "%H%M"};
// The longest patterns give 19 characters for a four-digit year, as "2024-03-05 14:30:00".
constexpr unsigned kTextField = 20;
}  // namespace

CDateAndTime::CDateAndTime(EDateAndTimeFormat format) : CTagFileObject(0x4000, 0, 100), format_(format) { ReadTime(); }

void CDateAndTime::ReadTime() {
  time_ = std::time(nullptr);
  formatted_ = false;
}

QString CDateAndTime::Format(std::time_t t, int format) {
  // LoadAsTagObj() takes the format number unchecked, so a value outside 0 to 8 can arrive here.
  if (format < 0 || format >= static_cast<int>(std::size(kFormats))) return QString();
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::tm local{};
  localtime_r(&t, &local);
  char out[64] = {};
  strftime_l(out, sizeof out, kFormats[format], &local, c);
  return QString::fromLatin1(out);
}

void CDateAndTime::FormatString() {
  if (formatted_) return;
  text_ = Format(time_, format_);
  formatted_ = true;
}

QString CDateAndTime::GetString() {
  FormatString();
  return text_;
}

void CDateAndTime::SaveAsTagObj(CBinFileArchiver* a) {
  FormatString();
  a->SaveValue(static_cast<unsigned short>(format_));
  a->SaveString(text_, kTextField);
}

void CDateAndTime::LoadAsTagObj(CBinFileArchiver* a) {
  unsigned short format = 0;
  a->LoadValue(format);
  format_ = static_cast<EDateAndTimeFormat>(format);
  a->LoadStringW(text_, kTextField);
  // The record holds no time_, so without this the next GetString() would replace the loaded text
  // with one made from the old time_.
  formatted_ = true;
}

std::uint64_t CDateAndTime::GetSavedBytes() {
  SetLength(2 + kTextField);
  return GetLength();
}
