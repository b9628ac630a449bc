/*
 * Sets up real files and containers for the model tests and gives them small helpers to look
 * inside. A Design opens three archivers in a fresh folder through its pattern, and container()
 * passes that pattern and the design's share to a new container in a creation block. Saving writes
 * through a separate archiver and then reopens the pattern's own archiver on the saved file, so
 * later reads through it come from the stored bytes. pixel and stamp reach a model through its
 * container, one fetching a single value, the other changing a line and writing it back.
 */
#include "model_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "testsupport/temp_env.h"

namespace veyra::models::test {

ComPtr<ITagObject> tagOf(IUnknown* o) {
  ComPtr<ITagObject> t;
  o->QueryInterface(iid_of<ITagObject>(), reinterpret_cast<void**>(t.ReleaseAndGetAddressOf()));
  return t;
}

int lastError(IUnknown* o, QString* text) {
  ComPtr<IQVError> e;
  o->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(e.ReleaseAndGetAddressOf()));
  _QVComError r;
  // An object without the error interface and a failed query both count as 0, and text then keeps
  // what the caller had in it.
  if (!e || FAILED(e->GetAllInfo(&r))) return 0;
  if (text) *text = r.bstrLangIndependant;
  return r.inErrNumber;
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

unsigned pixel(IImageModelContainer* c, unsigned short i, int x, int y) {
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), i);
  // Stays in the result when the model is missing, so the caller's comparison meets a marker
  // instead of a plausible 0.
  unsigned v = 0xDEAD;
  EXPECT_TRUE(m);
  if (m) {
    EXPECT_EQ(m->GetColorFromPosition(x, y, &v), S_OK);
  }
  return v;
}

void stamp(IImageModelContainer* c, unsigned short i, int x, int y, unsigned value) {
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), i);
  ASSERT_TRUE(m);
  ILineData* line = nullptr;
  ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
  line->SetPixel(y, value);
  line->Release();
  m->WriteLines(x, 1);
}

Design::Design(unsigned w, unsigned h) : pattern(new CFakePattern(w, h)), width(w), height(h) {
  // The counter gives each Design of the process its own folder name, so two designs in one test
  // do not share files.
  static int n = 0;
  dir = veyra::test::freshDir(QStringLiteral("design%1").arg(++n));
  pattern->tmp.Open(dir + "/d.ziz.tmp", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  pattern->tag.Open(dir + "/d.ziz.tag", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  pattern->design->Open(dir + "/d.ziz", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
}

Design::~Design() = default;

CFinalDestroyPtr<IImageModelContainer> Design::container(unsigned linesToCache, _ELoadModelMode mode) {
  ComPtr<IVeyraCreate> create;
  EXPECT_EQ(createInstance<IVeyraCreate>(CLSID_ImageModelContainer, create.ReleaseAndGetAddressOf()), S_OK);
  ModelContainerCreateInfo ci;
  ci.uiLinesToCache = linesToCache;
  ci.uiWidth = width;
  ci.uiHeight = height;
  ci.eCreationMode = mode;
  ci.pPattern = pattern.Get();
  ci.pShare = share.get();
  EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&ci), sizeof ci), S_OK);
  ComPtr<IImageModelContainer> c;
  create->QueryInterface(iid_of<IImageModelContainer>(), reinterpret_cast<void**>(c.ReleaseAndGetAddressOf()));
  return CFinalDestroyPtr<IImageModelContainer>(c);
}

QString Design::saveAsNewDesignFile(IImageModelContainer* c) {
  const QString path = dir + QStringLiteral("/saved%1.ziz").arg(++files_);
  {
    CBinFileArchiver out;
    out.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    ComPtr<ITagObject> tag;
    c->QueryInterface(iid_of<ITagObject>(), reinterpret_cast<void**>(tag.ReleaseAndGetAddressOf()));
    EXPECT_EQ(tag->SaveTagObj_COM(&out, VersionToSave_Current), S_OK);
    // Must come before openDesignFile, which opens the same path again for reading.
    out.Close();
  }
  openDesignFile(path);
  return path;
}

void Design::openDesignFile(const QString& path) {
  // The same archiver object: the containers keep its address.
  if (pattern->design->IsOpen()) pattern->design->Close();
  // Read only from here on, unlike the empty read-write file the constructor opened.
  pattern->design->Open(path, FileService_File64, CFile::modeRead);
}

}  // namespace veyra::models::test
