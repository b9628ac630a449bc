#include "header_fixture.h"

#include <gtest/gtest.h>

#include "framework/interfaces/veyra_create.h"
#include "model_fixture.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"

namespace veyra::models::test {

HRESULT CHeaderPattern::CheckPackageName(const QString& name, short exclude, QString* out) {
  const QString base = name.trimmed().left(20);
  auto taken = [&](const QString& n) {
    if (!header) return false;
    unsigned short count = 0;
    header->GetNrOfPackages(&count);
    for (unsigned short p = 0; p < count; ++p)
      if (p != exclude && nameOf(header, p) == n) return true;
    return false;
  };
  QString candidate = base;
  for (int i = 2; taken(candidate); ++i) {
    const QString suffix = QStringLiteral(" (%1)").arg(i);
    candidate = base.left(20 - suffix.size()) + suffix;
  }
  *out = candidate;
  return S_OK;
}

int CHeaderPattern::count(_EObserverEvent e) const {
  int n = 0;
  for (const SentEvent& s : events) n += s.event == e;
  return n;
}

HeaderDesign::HeaderDesign(unsigned w, unsigned h) : pattern(new CHeaderPattern(w, h)) {
  static int n = 0;
  dir = veyra::test::freshDir(QStringLiteral("header%1").arg(++n));
  pattern->tmp.Open(dir + "/d.ziz.tmp", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  pattern->tag.Open(dir + "/d.ziz.tag", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  pattern->design->Open(dir + "/d.ziz", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
}

HeaderDesign::~HeaderDesign() = default;

CFinalDestroyPtr<IImageModelContainerHeader> HeaderDesign::makeHeader(_ELoadModelMode mode, bool writeDirectly) {
  ComPtr<IVeyraCreate> create;
  EXPECT_EQ(createInstance<IVeyraCreate>(CLSID_ImageModelContainerHeader, create.ReleaseAndGetAddressOf()), S_OK);
  HeaderCreateInfo ci;
  ci.pPattern = pattern.Get();
  ci.eLoadModelMode = mode;
  ci.boWriteDirectly = writeDirectly ? 1 : 0;
  ComPtr<IImageModelContainerHeader> h;
  create->QueryInterface(iid_of<IImageModelContainerHeader>(), reinterpret_cast<void**>(h.ReleaseAndGetAddressOf()));
  CFinalDestroyPtr<IImageModelContainerHeader> owned(h);
  EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&ci), sizeof ci), S_OK);
  if (!pattern->header) pattern->header = h.Get();
  return owned;
}

QString HeaderDesign::saveAsNewDesignFile(IImageModelContainerHeader* h, _EVersionToSave v) {
  const QString path = dir + QStringLiteral("/saved%1.ziz").arg(++files_);
  {
    CBinFileArchiver out;
    out.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    *pattern->bitmapFlag = 1;
    QString why;
    EXPECT_EQ(tagOf(h)->SaveTagObj_COM(&out, v), S_OK) << lastError(h, &why) << " " << why.toStdString();
    *pattern->bitmapFlag = 0;
    out.Close();
  }
  openDesignFile(path);
  return path;
}

void HeaderDesign::openDesignFile(const QString& path) {
  if (pattern->design->IsOpen()) pattern->design->Close();
  pattern->design->Open(path, FileService_File64, CFile::modeRead);
}

ComPtr<IImageModelContainer> containerOf(IImageModelContainerHeader* h, unsigned short p) {
  ComPtr<IImageModelContainer> c;
  EXPECT_EQ(h->GetImageModelContainer(p, c.ReleaseAndGetAddressOf()), S_OK);
  return c;
}

QString nameOf(IImageModelContainerHeader* h, unsigned short p) {
  QString n;
  h->GetPackageName(p, &n);
  const auto end = n.indexOf(QChar(0));
  return end < 0 ? n : n.left(end);
}

}  // namespace veyra::models::test
