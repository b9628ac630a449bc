#include "pattern_wiring_fixture.h"

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/line_data.h"
#include "platform/class_table.h"
#include "tagfile/error_numbers.h"
#include "tagfile/xml_archiver.h"
#include "testsupport/display_env.h"
#include "testsupport/observer_service_env.h"

namespace veyra::pattern::test {

std::atomic<bool> g_failColorInfoSave{false};
std::atomic<unsigned short> g_colorInfoScreens{1};

void CFakeColorInfo::SaveAsTagObj(CBinFileArchiver* a) {
  // Thrown before the mode is written, so a failing save adds nothing of this part to the archive.
  if (g_failColorInfoSave) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  a->SaveValue(mode);
}

void CFakeColorInfo::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  // Both halves of the id must match. The first match writes the tag and returns, so an id listed
  // twice still gives one element; no match writes nothing.
  for (unsigned short i = 0; i < count; ++i)
    if (ids[i].shMainID == GetMainID() && ids[i].shSubID == GetSubID())
      return a->WriteTag(QStringLiteral("ColorInfoMode"), QString::number(mode));
}

namespace {
// A new design's first screens are white and its colour, in the display's colour space.
const auto* const g_display = ::testing::AddGlobalTestEnvironment(new veyra::test::DisplayEnvironment);

// Design events reach the sinks that registered for them (the repeater hears the Destroy).
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

const bool g_registered = ClassTable::instance().registerClass(
    {kColorInfoClass,
     QStringLiteral("Test.ColorInfo.1"),
     QStringLiteral("Test.ColorInfo"),
     QString(),
     [](REFIID riid, void** ppv) { return makeComObject<CFakeColorInfo>()->QueryInterface(riid, ppv); },
     {}});
}  // namespace

bool fakeColorInfoRegistered() { return g_registered; }

QString lastError(IUnknown* p) {
  // Answers an empty string when the object offers no error interface or its record cannot be
  // read.
  ComPtr<IQVError> error;
  _QVComError record{};
  if (FAILED(queryInterface(p, &error)) || FAILED(error->GetAllInfo(&record))) return {};
  return QStringLiteral("error %1 (%2) %3:%4")
      .arg(record.inErrNumber)
      .arg(record.bstrLangIndependant)
      .arg(QString::fromLatin1(record.szSourceFileName))
      .arg(record.inSourceLineNumber);
}

Design::Design(const CLSID& clsid) { EXPECT_EQ(createInstance<IPattern>(clsid, p.ReleaseAndGetAddressOf()), S_OK); }

Design::~Design() {
  // A test may have moved p out to end the design itself; then there is nothing to destroy here.
  if (p) p->Destroy();
}

ComPtr<IImageModelContainer> Design::package0() {
  ComPtr<IImageModelContainer> c;
  EXPECT_EQ(p->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
  return c;
}

unsigned int Design::colorInfoMode() {
  ComPtr<IColorInfo> ci;
  unsigned int m = 0;
  EXPECT_EQ(p->GetColorInfo(ci.ReleaseAndGetAddressOf()), S_OK);
  if (ci) ci->GetColorInfoMode(&m);
  return m;
}

// Kept to one byte: (5, 4) gives 35 + 12 = 47, while (30, 22) gives 276, which wraps to 20.
unsigned int pixelAt(int x, int y) { return static_cast<unsigned int>((x * 7 + y * 3) & 0xFF); }

unsigned short Design::makeWithPixels(const QString& path, unsigned int width, unsigned int height) {
  EXPECT_TRUE(g_registered);
  EXPECT_EQ(p->SetName(path), S_OK);
  EXPECT_EQ(p->NewFile(width, height, 0, DropKind_None, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK)
      << lastError(p.Get()).toStdString();
  ComPtr<IImageModelContainer> c = package0();
  unsigned short index = 0;
  if (!c) return index;
  EXPECT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &index, 0), S_OK);
  ComPtr<IImageModel> m;
  EXPECT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), index), S_OK);
  // A line is a column of the design: x picks the line, y the pixel in it. Each changed line is
  // handed back with WriteLines before the next is read.
  for (int x = 0; m && x < static_cast<int>(width); ++x) {
    ILineData* line = nullptr;
    EXPECT_EQ(m->ReadLines(x, 1, &line), S_OK);
    if (!line) break;
    for (unsigned y = 0; y < height; ++y) line->SetPixel(y, pixelAt(x, static_cast<int>(y)));
    line->Release();
    EXPECT_EQ(m->WriteLines(x, 1), S_OK);
  }
  return index;
}

}  // namespace veyra::pattern::test
