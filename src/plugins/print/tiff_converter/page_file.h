#pragma once
// A file printer's saved page: a page design whose line r is printed row r, 4 bytes a pixel
// (blue, green, red; or b, a, L on a Lab page), with its resolution and embedded profile.
#include <QByteArray>
#include <QString>

#include <functional>

namespace veyra::print {

struct PageFacts {
  unsigned int width = 0;   // pixels of a row
  unsigned int height = 0;  // rows
  double dpiX = 0, dpiY = 0;
  QByteArray profile;  // the embedded ICC profile; empty without one
};

// Opens the page; failures throw CVeyraException naming the file. rows() then hands out each
// row's 4-byte pixels in order.
class PageFile {
 public:
  explicit PageFile(const QString& path);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  const PageFacts& facts() const { return facts_; }
  void rows(const std::function<void(unsigned int row, const unsigned char* pixels)>& each);

 private:
  struct Impl;
  Impl* impl_;
  PageFacts facts_;
};

}  // namespace veyra::print
