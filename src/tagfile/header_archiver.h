#pragma once
// The binary archiver of design files and their companions: a 112-byte header in front
// of the tag records.
#include "bin_archiver.h"

enum EMTPFileType : unsigned short {};

class CHeaderBinFileArchiver : public CBinFileArchiver {
 public:
  static constexpr UINT kHeaderSize = 112;

  CHeaderBinFileArchiver();

  void SetMTPFileType(EMTPFileType type) { fileType_ = type; }
  // Exactly 10 bytes in or out.
  void SetVeyraVersionName(const char* text);
  void GetVeyraVersionName(char* buffer) const;

 protected:
  void CalcOffsetToFirstTag() { offsetToFirstTag_ = kHeaderSize; }
  // Writes the header at the current position (0 after Open).
  void WriteHeader() override;

 private:
  unsigned short fileType_ = 4;
  char version_[10] = {' ', '3', '.', '6', '0', '/', '0', '0', 0, 0};
};
