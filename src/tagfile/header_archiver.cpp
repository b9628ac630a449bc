#include "header_archiver.h"

#include <unistd.h>

#include <cstring>
#include <ctime>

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

void writeHostName(char (&out)[64]) {
  std::memset(out, ' ', sizeof out);
  out[63] = 0;
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return;
  const std::size_t n = std::min<std::size_t>(std::strlen(name), 62);
  std::memcpy(out, name, n);
  out[n] = 0;
}

}  // namespace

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
  char host[64];
  writeHostName(host);
  SaveBuffer(host, sizeof host);
}
