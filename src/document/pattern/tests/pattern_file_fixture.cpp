#include "pattern_file_fixture.h"

#include <QFile>

#include "document/models/tag_object_frame.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "tagfile/xml_archiver.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/display_env.h"
#include "testsupport/temp_env.h"

namespace veyra::test {

std::atomic<bool> g_failColorInfoSave{false};

namespace {

// A new design's first screens are white and its colour, in the display's colour space.
const auto* const g_display = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// A colour information that keeps one number, in both file forms, until the real one is
// installed.
class CFakeColorInfo : public ComObject<CFakeColorInfo, ColorInfoStub, IVeyraCreate, CQVErrorImpl,
                                        CTagObjectFrame<CFakeColorInfo>> {
 public:
  CFakeColorInfo() : ComObject(veyra::pattern::kColorInfoRecord.mainID, 0, 100) {}
  HRESULT Create(unsigned char*, unsigned int) override { return S_OK; }
  HRESULT GetColorInfoMode(unsigned int* m) override { *m = mode; return S_OK; }
  HRESULT GetCurrentColorway(unsigned short* c) override { *c = 0; return S_OK; }
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader**) override { return E_NOTIMPL; }
  HRESULT AddScreenAndForceCompressMode(_EHalftoneMode, IBaseColor*, unsigned int, unsigned short, char,
                                        unsigned short, int, char, char, _ECompressMode, _ECMYKProperty,
                                        char) override {
    return S_OK;
  }
  void SaveAsTagObj(CBinFileArchiver* a) override {
    if (g_failColorInfoSave) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
    a->SaveValue(mode);
  }
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { SaveAsTagObj(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override { a->LoadValue(mode); }
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override {
    for (unsigned short i = 0; i < count; ++i)
      if (ids[i].shMainID == GetMainID() && ids[i].shSubID == GetSubID())
        return a->WriteTag(QStringLiteral("ColorInfoMode"), QString::number(mode));
  }
  std::uint64_t GetSavedBytes() override {
    SetLength(4);
    return 4;
  }
  std::uint64_t GetSavedBytes_3_00() override { return 4; }
  unsigned int mode = 0;
};

const bool g_registered = veyra::ClassTable::instance().registerClass(
    {veyra::pattern::kColorInfoClass, QStringLiteral("Test.ColorInfo.1"), QStringLiteral("Test.ColorInfo"), QString(),
     [](REFIID riid, void** ppv) { return makeComObject<CFakeColorInfo>()->QueryInterface(riid, ppv); }, {}});

}  // namespace

QString lastError(IUnknown* p) {
  ComPtr<IQVError> error;
  _QVComError record{};
  if (FAILED(queryInterface(p, &error)) || FAILED(error->GetAllInfo(&record))) return {};
  return QStringLiteral("error %1 (%2) %3:%4").arg(record.inErrNumber).arg(record.bstrLangIndependant)
      .arg(QString::fromLatin1(record.szSourceFileName)).arg(record.inSourceLineNumber);
}

int lastErrorNumber(IUnknown* p) {
  ComPtr<IQVError> error;
  int number = 0;
  if (SUCCEEDED(queryInterface(p, &error))) error->GetError(&number);
  return number;
}

Design::Design() { EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, p.ReleaseAndGetAddressOf()), S_OK); }

Design::~Design() {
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

void PatternFile::SetUp() {
  ASSERT_TRUE(g_registered);
  dir = freshDir(QStringLiteral("pattern"));
  path = dir + QStringLiteral("/D.ziz");
}

void PatternFile::makeDesign(Design& d) {
  ASSERT_EQ(d.p->SetName(path), S_OK);
  ASSERT_EQ(d.p->NewFile(40, 30, 0, DropKind_None, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK)
      << lastError(d.p.Get()).toStdString();
  ComPtr<IImageModelContainer> c = d.package0();
  unsigned short index = 0;
  ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, kGrey, &index, 0), S_OK);
  model = index;
  ComPtr<IColorInfo> ci;
  d.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
  static_cast<CFakeColorInfo*>(ci.Get())->mode = kColorInfoMode;
  ComPtr<IComments> comments;
  ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(comments->SetDesign(QStringLiteral("Tulip")), S_OK);
}

void PatternFile::expectDesign(Design& d, const QString& name) {
  ASSERT_EQ(d.p->SetName(name), S_OK);
  ASSERT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), S_OK) << lastError(d.p.Get()).toStdString();
  ComPtr<IRawData> raw;
  ASSERT_EQ(d.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  unsigned int w = 0, h = 0;
  raw->GetWidthPixel(&w);
  raw->GetHeightPixel(&h);
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 30u);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(d.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short packages = 0;
  header->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 1);
  ComPtr<IImageModel> m;
  ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
  unsigned int colour = 0;
  ASSERT_EQ(m->GetColorFromPosition(3, 4, &colour), S_OK);
  EXPECT_EQ(colour, kGrey);
  EXPECT_EQ(d.colorInfoMode(), kColorInfoMode);
  ComPtr<IComments> comments;
  ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
  QString design;
  comments->GetDesign(&design);
  EXPECT_EQ(design, QStringLiteral("Tulip"));
  _ECreationMode mode = CreationMode_None;
  d.p->GetCreationMode(&mode);
  EXPECT_EQ(mode, CreationMode_Open);
}

QByteArray PatternFile::bytes(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace veyra::test
