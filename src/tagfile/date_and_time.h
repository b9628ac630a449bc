#pragma once
// The date and time tag object: a time and its text in one of nine formats.
#include <QString>
#include <ctime>

#include "tag_file_object.h"

enum EDateAndTimeFormat {
  DateAndTimeFormat_YearMonthDayTime = 0,
  DateAndTimeFormat_DayMonthYearTime = 1,
  DateAndTimeFormat_DayMonthNameYear = 2,
  DateAndTimeFormat_MonthNameDayYearTime12 = 3,
  DateAndTimeFormat_Time = 4,
  DateAndTimeFormat_Time12 = 5,
  DateAndTimeFormat_HourMinute = 6,
  DateAndTimeFormat_HourMinute12 = 7,
  DateAndTimeFormat_HourMinuteCompact = 8,
};

class CDateAndTime : public CTagFileObject {
 public:
  explicit CDateAndTime(EDateAndTimeFormat format = DateAndTimeFormat_YearMonthDayTime);
  CDateAndTime(const CDateAndTime&) = default;
  CDateAndTime& operator=(const CDateAndTime&) = default;

  void SetFormat(EDateAndTimeFormat format) { format_ = format; }
  EDateAndTimeFormat GetFormat() const { return format_; }
  // Takes the current local time; the text is formatted again when next asked for.
  void ReadTime();
  void FormatString();
  QString GetString();
  // For callers that keep a time of their own.
  void SetTime(std::time_t t) {
    time_ = t;
    formatted_ = false;
  }

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

  // The time formatted as the format gives it; month names and AM/PM in English,
  // whatever the locale. Empty for an unknown format.
  static QString Format(std::time_t t, int format);

 private:
  EDateAndTimeFormat format_;
  std::time_t time_ = 0;
  bool formatted_ = false;
  QString text_;
};
