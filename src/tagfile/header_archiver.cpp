/*
 * Fills and writes the header that stands before the tag records of a design file. The constructor
 * sets the offset of the first tag to the header size, so the fields written by WriteHeader must
 * add up to exactly that.
 */
#include "header_archiver.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

#include "header_fields_p.h"

void veyra::tagfile::fillHostNameField(const char* name, char (&field)[kHostNameField]) {
  std::memset(field, ' ', sizeof field);
  field[sizeof field - 1] = 0;
  if (!name) return;
  const std::size_t n = strnlen(name, sizeof field - 1);
  // The bytes after the name's zero stay spaces: "pc" gives two letters, a zero, 60 spaces and the
  // last zero.
  std::memcpy(field, name, n);
  field[n] = 0;
}

CHeaderBinFileArchiver::CHeaderBinFileArchiver() { CalcOffsetToFirstTag(); }

void CHeaderBinFileArchiver::SetVeyraVersionName(const char* text) {
  if (text) std::memcpy(version_, text, sizeof version_);
}

void CHeaderBinFileArchiver::GetVeyraVersionName(char* buffer) const {
  if (buffer) std::memcpy(buffer, version_, sizeof version_);
}

namespace {

void writeTime(char (&out)[20]) {
  std::memset(out, 0, sizeof out);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &local);
}

void writeHostName(char (&out)[veyra::tagfile::kHostNameField]) {
  // One byte is held back because gethostname need not terminate a name that it cuts off.
  char name[256] = {};
  veyra::tagfile::fillHostNameField(gethostname(name, sizeof name - 1) == 0 ? name : nullptr, out);
}

}  // namespace

// The fields take 2 + 2 + 10 + 10 + 2 + 2 + 20 + 64 = 112 bytes, which is kHeaderSize.
void CHeaderBinFileArchiver::WriteHeader() {
  static constexpr char kProduct[10] = {'W', 'E', 'F', 'T', 'O', 'R', 'A', 'N', 'E', 0};
  SaveBuffer(GetIntel() ? "II" : "MM", 2);
  SaveValue(static_cast<short>(5000));
  SaveBuffer(kProduct, sizeof kProduct);
  SaveBuffer(version_, sizeof version_);
  SaveValue(fileType_);
  SaveValue(static_cast<unsigned short>(0));
  char date[20];
  writeTime(date);
  SaveBuffer(date, sizeof date);
  char host[veyra::tagfile::kHostNameField];
  writeHostName(host);
  SaveBuffer(host, sizeof host);
}
