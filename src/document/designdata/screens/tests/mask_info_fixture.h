#pragma once
// A mask information header made by class id on a fake design and colour information,
// with a log of the design's events, and the stored bytes of masks in either byte order.
#include <gtest/gtest.h>

#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/tag_object.h"
#include "mask_info_fakes.h"
#include "platform/com_object.h"
#include "testsupport/record_bytes.h"

namespace designdata_test {
using namespace veyra::test;

// The fields of one stored mask record.
struct StoredMask {
  unsigned short number = 0, sequence = 0;
  QString name;
  std::uint64_t next = 0;
  unsigned char overviewByte = 0;
  short model = 0;
  unsigned char fromQM = 0;
  short package = -1;
  int toggle = 0, selected = 1;
  double soft = 0;
};

// A mask record tag in the 64-bit (wide) or 32-bit length form.
void appendMask(Bytes& b, const StoredMask& m, bool wide, short version = 102);
// A header tag: stored count, first offset and (from version 101) current ordinary mask.
void appendHeader(Bytes& b, unsigned short count, std::uint64_t first, short current, bool wide, short version = 101);

class MaskInfoTest : public ::testing::Test {
 protected:
  MaskInfoTest();
  ~MaskInfoTest() override;

  // A new header on the test's design.
  CFinalDestroyPtr<IMaskInfoHeader> makeHeader();
  // The test's header replaced by a new one; info() follows, so the old one ends unheld.
  void renewHeader();
  IMaskInfo* info() { return info_.Get(); }
  // Adds masks for the models given; mask i gets model models[i].
  void addMasks(std::initializer_list<unsigned short> models);
  std::vector<unsigned short> sequenceNumbers();

  QByteArray save(bool intel, _EVersionToSave v = VersionToSave_Current);
  // Reads the bytes into the header; the answer of the load.
  HRESULT load(const QByteArray& bytes, bool intel);

  ComPtr<CMaskDesign> design = makeComObject<CMaskDesign>();
  ComPtr<CMaskColorInfo> colorInfo = makeComObject<CMaskColorInfo>();
  ComPtr<CMaskEventLog> log = makeComObject<CMaskEventLog>();
  CFinalDestroyPtr<IMaskInfoHeader> header;

 private:
  ComPtr<IMaskInfo> info_;
};

}  // namespace designdata_test
