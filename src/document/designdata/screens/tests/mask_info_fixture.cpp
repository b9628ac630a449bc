/*
 * Sets up the observer service for the whole test run and gives each test a mask header on its own
 * fake design. The header is created by class id and reached through its interfaces, while the
 * append functions write stored records field by field for the load tests. Header and info pointer
 * have to be let go in a fixed order, which the destructor and renewHeader keep.
 */
#include "mask_info_fixture.h"

#include "framework/interfaces/veyra_create.h"
#include "framework/observer_fetch.h"
#include "platform/class_table.h"
#include "services/observer/observer_service.h"

namespace designdata_test {

namespace {

constexpr CLSID kMaskInfoHeaderClsid = GUID::parse("{65853701-2737-11d4-ABE1-00902788CDDD}");

IObserver* g_observer = nullptr;

// The process's observer service, so that the design's observers see the events.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_observer = new veyra::observer::CObserverService;
    g_observer->AddRef();
    // Runs before the first test, so the service is there when a fixture builds its design. Each
    // fetch adds a reference for the one who asked.
    veyra::setObserverFetcher([](IObserver** out) {
      *out = g_observer;
      g_observer->AddRef();
    });
  }
};

// Registered while static objects are initialised, ahead of the test run; the framework then owns
// the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

void appendMask(Bytes& b, const StoredMask& m, bool wide, short version) {
  // The fields up to the u16 after fromQM take 2 + 2 + 40 + 8 + 3481 + 2 + 1 + 2 = 3538 bytes.
  // Version 101 adds 2 for the package, version 102 another 16 for toggle, selected and soft.
  const std::uint64_t length = version >= 102 ? 3556 : version == 101 ? 3540 : 3538;
  b.head(wide ? 17094 : 710, 20, version, length);
  b.u16(m.number).u16(m.sequence).utf16(m.name, 20).u64(m.next);
  b.raw(QByteArray(3481, char(m.overviewByte)));
  b.i16(m.model).v<unsigned char>(m.fromQM).u16(0);
  if (version >= 101) b.i16(m.package);
  if (version >= 102) b.v<int>(m.toggle).v<int>(m.selected).f64(m.soft);
}

void appendHeader(Bytes& b, unsigned short count, std::uint64_t first, short current, bool wide, short version) {
  // Count, offset and current mask take 2 + 8 + 2 bytes in the wide form and 2 + 4 + 2 in the
  // other; before version 101 the current mask is absent.
  const std::uint64_t length = (wide ? 12 : 8) - (version >= 101 ? 0 : 2);
  b.head(wide ? 17094 : 710, 0, version, length).u16(count);
  if (wide)
    b.u64(first);
  else
    b.u32(std::uint32_t(first));
  if (version >= 101) b.i16(current);
}

MaskInfoTest::MaskInfoTest() {
  EXPECT_EQ(design->AddObserver(log.Get()), S_OK);
  header = makeHeader();
  EXPECT_EQ(queryInterface(header.get(), &info_), S_OK);
}

MaskInfoTest::~MaskInfoTest() {
  // The info pointer goes first, because a header that is reset while still held logs a warning.
  info_ = nullptr;
  header.reset();
  design->RemoveObserver(log.Get());
}

void MaskInfoTest::renewHeader() {
  info_ = nullptr;
  header = makeHeader();
  EXPECT_EQ(queryInterface(header.get(), &info_), S_OK);
}

CFinalDestroyPtr<IMaskInfoHeader> MaskInfoTest::makeHeader() {
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(kMaskInfoHeaderClsid);
  EXPECT_TRUE(create);
  // The failure is already recorded; an empty pointer is returned so that the null one isn't used.
  if (!create) return {};
  _MaskInfoHeaderCreateInfo ci{design.Get(), colorInfo.Get()};
  EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&ci), sizeof ci), S_OK);
  ComPtr<IMaskInfoHeader> h;
  EXPECT_EQ(queryInterface(create.Get(), &h), S_OK);
  return CFinalDestroyPtr<IMaskInfoHeader>(h);
}

void MaskInfoTest::addMasks(std::initializer_list<unsigned short> models) {
  for (unsigned short m : models) ASSERT_EQ(header->AddMask(m), S_OK);
}

std::vector<unsigned short> MaskInfoTest::sequenceNumbers() {
  unsigned short n = 0, *seq = nullptr;
  EXPECT_EQ(header->GetSequenceInverse(&n, &seq), S_OK);
  std::vector<unsigned short> out(seq, seq + n);
  CoTaskMemFree(seq);
  return out;
}

QByteArray MaskInfoTest::save(bool intel, _EVersionToSave v) {
  ComPtr<ITagObject> tag;
  EXPECT_EQ(queryInterface(header.get(), &tag), S_OK);
  return written(intel, [&](CBinFileArchiver* a) { EXPECT_EQ(tag->SaveTagObj_COM(a, v), S_OK); });
}

HRESULT MaskInfoTest::load(const QByteArray& bytes, bool intel) {
  ComPtr<ITagObject> tag;
  EXPECT_EQ(queryInterface(header.get(), &tag), S_OK);
  // Stays a failure if the callback never runs. The result is returned unchecked, so a test can
  // also expect a load to fail.
  HRESULT hr = E_UNEXPECTED;
  reading(bytes, intel, [&](CBinFileArchiver* a) { hr = tag->LoadTagObj_COM(a); });
  return hr;
}

}  // namespace designdata_test
