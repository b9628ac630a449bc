/*
 * Backs the container header tests with in-memory peers and a design whose archives lie on disk.
 * The peers log edits as text and keep small lists of screens, masks and vector objects, from
 * which their query methods answer. HeaderDesign opens the design, temporary and tag archives in a
 * folder of its own, then creates headers through the class table. The first header made is the
 * one the pattern hands out afterwards. Saving writes through an archive of its own, closes it,
 * and only then points the design archive at the new file.
 */
#include "header_fixture.h"

#include <gtest/gtest.h>

#include "framework/interfaces/veyra_create.h"
#include "funclib/design_utils/name_checks.h"
#include "model_fixture.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/temp_env.h"

namespace veyra::models::test {

// The design utilities' own check, over this design's packages.
HRESULT CHeaderPattern::CheckPackageName(const QString& name, short exclude, QString* out) {
  *out = name;
  ::CheckPackageName(this, out, exclude);
  // Success whatever the check made of the name: a caller learns the outcome from `out` alone.
  return S_OK;
}

// Stores the pair screen first, package second, the reverse of the parameter order. Duplicates are
// kept: adding screen 3 to package 1 twice makes GetScreensFromSecondaryPackage return 3 twice.
HRESULT CFakeDesignPeers::AddScreen(_EHalftoneMode, IBaseColor*, unsigned int, unsigned short p, char, unsigned short s,
                                    int, char, char, _ECMYKProperty, char) {
  screens.push_back({s, p});
  calls.push_back(QStringLiteral("AddScreen %1 %2").arg(s).arg(p));
  return S_OK;
}

// A mask's number is its index in maskPackages, so the new mask gets the count before the call as
// its number.
HRESULT CFakeDesignPeers::AddMask(_EModelType, unsigned int, short p, char) {
  maskPackages.push_back(p);
  calls.push_back(QStringLiteral("AddMask %1").arg(p));
  return S_OK;
}

// Only logged: `pictures` changes through SetPictureProperties alone.
HRESULT CFakeDesignPeers::RemovePicture(unsigned short p, char) {
  calls.push_back(QStringLiteral("RemovePicture %1").arg(p));
  return S_OK;
}

// Masks behind the removed one move down a number: with packages {4, 6, 9}, removing mask 1 leaves
// {4, 9}, and package 9 now has mask 1. A number past the end is logged but removes nothing.
HRESULT CFakeDesignPeers::RemoveAlphaMaskButNotModel(unsigned short m) {
  calls.push_back(QStringLiteral("RemoveAlphaMask %1").arg(m));
  if (m < maskPackages.size()) maskPackages.erase(maskPackages.begin() + m);
  return S_OK;
}

HRESULT CFakeDesignPeers::GetNumberOfMasks(unsigned short* n) {
  *n = static_cast<unsigned short>(maskPackages.size());
  return S_OK;
}

// Replaces the whole list rather than adding to it; with n = 0 the list ends up empty and p is not
// read.
HRESULT CFakeDesignPeers::SetPictureProperties(unsigned short n, _UIModelProperties* p) {
  pictures.clear();
  for (unsigned short i = 0; i < n; ++i) pictures.push_back(p[i].usPackageNr);
  return S_OK;
}

// The array comes from CoTaskMemAlloc, so the caller has to free it with CoTaskMemFree. A package
// without screens gives a count of 0 and a null array.
HRESULT CFakeDesignPeers::GetScreensFromSecondaryPackage(unsigned short p, unsigned short* n, unsigned short** out) {
  std::vector<unsigned short> of;
  for (const auto& [s, pkg] : screens)
    if (pkg == p) of.push_back(s);
  *n = static_cast<unsigned short>(of.size());
  *out = of.empty() ? nullptr : static_cast<unsigned short*>(CoTaskMemAlloc(of.size() * sizeof(unsigned short)));
  if (*out) std::copy(of.begin(), of.end(), *out);
  return S_OK;
}

// Both numbers must match, so the same screen stays in its other packages.
HRESULT CFakeDesignPeers::RemoveScreenFromPackage(unsigned short s, unsigned short p) {
  calls.push_back(QStringLiteral("RemoveScreen %1 %2").arg(s).arg(p));
  std::erase_if(screens, [&](const auto& e) { return e.first == s && e.second == p; });
  return S_OK;
}

// Pairs are renumbered but not merged: with (2, 1) and (2, 3), moving screen 2 from package 1 to 3
// leaves (2, 3) twice.
HRESULT CFakeDesignPeers::ReplacePackageNr(unsigned short s, unsigned short from, unsigned short to) {
  calls.push_back(QStringLiteral("ReplacePackage %1 %2 %3").arg(s).arg(from).arg(to));
  for (auto& e : screens)
    if (e.first == s && e.second == from) e.second = to;
  return S_OK;
}

// The search runs on after a match, so the last mask of a package wins: packages {5, 7, 5} give
// mask 2 for package 5. Without a match the answer is -1, still with S_OK.
HRESULT CFakeDesignPeers::GetAlphaMaskNrForPackage(unsigned short p, short* m) {
  *m = -1;
  for (std::size_t i = 0; i < maskPackages.size(); ++i)
    if (maskPackages[i] == static_cast<short>(p)) *m = static_cast<short>(i);
  return S_OK;
}

// A mask number past the end answers -1 instead of failing.
HRESULT CFakeDesignPeers::GetPackageNrForAlphaMask(unsigned short m, short* p) {
  *p = m < maskPackages.size() ? maskPackages[m] : -1;
  return S_OK;
}

// Leaves no entry in the call log; a test sees the change in maskPackages only.
HRESULT CFakeDesignPeers::SetPackageNrForAlphaMask(unsigned short m, unsigned short p) {
  if (m < maskPackages.size()) maskPackages[m] = static_cast<short>(p);
  return S_OK;
}

// Takes a position, not a package number, and only logs it: `objects` keeps its entries.
HRESULT CFakeDesignPeers::RemoveAllObjectsOfPackage(unsigned short position, char) {
  calls.push_back(QStringLiteral("RemoveObjectsAt %1").arg(position));
  return S_OK;
}

// Index k of the answer is flagged in its top bit, as the list does.
HRESULT CFakeDesignPeers::GetIndexesOfModels(unsigned short p, unsigned short, unsigned short*, unsigned int* count,
                                             unsigned int** indexes) {
  // Object 2 is answered as 0x80000002. GetObject takes the plain index, so the top bit has to be
  // cleared before the call, or the index lies past the end and fails. The array is freed by the
  // caller, as for the screens.
  std::vector<unsigned int> of;
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->package == p) of.push_back(static_cast<unsigned int>(i) | 0x80000000u);
  *count = static_cast<unsigned int>(of.size());
  *indexes = of.empty() ? nullptr : static_cast<unsigned int*>(CoTaskMemAlloc(of.size() * sizeof(unsigned int)));
  if (*indexes) std::copy(of.begin(), of.end(), *indexes);
  return S_OK;
}

// Hands out a new reference that the caller releases; on failure `o` is left untouched.
HRESULT CFakeDesignPeers::GetObject(unsigned int i, IVectorObj** o) {
  if (i >= objects.size()) return E_FAIL;
  *o = objects[i].Get();
  (*o)->AddRef();
  return S_OK;
}

int CHeaderPattern::count(_EObserverEvent e) const {
  int n = 0;
  for (const SentEvent& s : events) n += s.event == e;
  return n;
}

// The static counter gives each design built in this process its own folder, header1, header2 and
// so on, so that two designs alive at once do not share archives.
HeaderDesign::HeaderDesign(unsigned w, unsigned h) : pattern(new CHeaderPattern(w, h)) {
  static int n = 0;
  dir = veyra::test::freshDir(QStringLiteral("header%1").arg(++n));
  pattern->tmp.Open(dir + "/d.ziz.tmp", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  pattern->tag.Open(dir + "/d.ziz.tag", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  pattern->design->Open(dir + "/d.ziz", FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
}

// The repeater holds the design: let go of it first.
HeaderDesign::~HeaderDesign() { pattern->repeater.Reset(); }

// The new object is put into its owner before Create runs, so a Create that fails marks the test
// but still leaves the header in the hands of `owned`.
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
  // Stored without a reference: the first header must outlive any use of it through the pattern.
  // Later headers do not take its place.
  if (!pattern->header) pattern->header = h.Get();
  return owned;
}

// The header must have given the pattern its flag through SetPointerOfBitmapFlag before this call,
// as the flag is written here without a null check. It is 1 only while the tag object is saved.
QString HeaderDesign::saveAsNewDesignFile(IImageModelContainerHeader* h, _EVersionToSave v) {
  const QString path = dir + QStringLiteral("/saved%1.ziz").arg(++files_);
  {
    // The inner scope ends this archive before openDesignFile opens the same path again.
    CBinFileArchiver out;
    out.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    *pattern->bitmapFlag = 1;
    // Filled by lastError when the save fails. The message reads it afterwards, since << evaluates
    // its left side first.
    QString why;
    EXPECT_EQ(tagOf(h)->SaveTagObj_COM(&out, v), S_OK) << lastError(h, &why) << " " << why.toStdString();
    *pattern->bitmapFlag = 0;
    out.Close();
  }
  openDesignFile(path);
  return path;
}

// Reuses the same archive object, so a pointer that GetArchiver handed out earlier stays valid and
// now reads the new file.
void HeaderDesign::openDesignFile(const QString& path) {
  if (pattern->design->IsOpen()) pattern->design->Close();
  pattern->design->Open(path, FileService_File64, CFile::modeRead);
}

ComPtr<IImageModelContainer> containerOf(IImageModelContainerHeader* h, unsigned short p) {
  ComPtr<IImageModelContainer> c;
  EXPECT_EQ(h->GetImageModelContainer(p, c.ReleaseAndGetAddressOf()), S_OK);
  return c;
}

// Cuts at the first null character: "ab" followed by two nulls gives "ab". A name without one is
// returned whole.
QString nameOf(IImageModelContainerHeader* h, unsigned short p) {
  QString n;
  h->GetPackageName(p, &n);
  const auto end = n.indexOf(QChar(0));
  return end < 0 ? n : n.left(end);
}

}  // namespace veyra::models::test
