// The colour information in the design file: its body (current, legacy 32-bit and 3.00
// forms), the tags of its children right behind it, loading, fast loading and the XML export.
#include <algorithm>

#include "document/designdata/colorinfo/color_info.h"
#include "document/designdata/colours/colour_book_reach.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/image_model_container.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/xml_archiver.h"

namespace veyra::designdata {

namespace {

constexpr short kLegacyColorwayMain = 600;
constexpr short kLegacyColorwayVersion = 100;
// Two reserved bytes, the colorway count and the current number (2 bytes each), three 8-byte
// positions and the 2-byte picture count make 32. Version 100 has no picture count, hence 30.
constexpr std::uint64_t kBodyBytes = 32;
constexpr std::uint64_t kBodyBytes100 = 30;
constexpr std::uint64_t kEntryBytes = 10;
// Three 2-byte words, three 4-byte positions and four 4-byte zeros: 6 + 12 + 16 = 34. Version 100
// ends after the second position, at 14.
constexpr std::uint64_t kLegacyBodyBytes = 34;
constexpr std::uint64_t kLegacyBodyBytes100 = 14;
constexpr unsigned kHead300 = 14;

ComPtr<ITagObject> tagOf(IUnknown* child) {
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(child, &t), child);
  return t;
}

std::uint64_t deepOf(IUnknown* child, bool form300) {
  const auto t = tagOf(child);
  std::uint64_t bytes = 0;
  VEYRA_CHECK(t->GetDeepSavedBytes_COM(&bytes, form300 ? VersionToSave_3_00 : VersionToSave_Current), t.Get());
  return bytes;
}

// A clear 64-bit length flag in the main ID marks the 32-bit form, so changing the main ID changes
// the layout that is sized, written and read.
bool legacyForm(short main) { return !(main & CTagFileObject::kLength64Flag); }

}  // namespace

// --- sizes ---

bool CColorInfo::isVirtualPicture(unsigned short package) const {
  const auto c = container(package);
  short position = -1;
  VEYRA_CHECK(c->GetPicturePosition(&position), c.Get());
  if (position < 0) return false;
  ComPtr<IImageModel> model;
  VEYRA_CHECK(c->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)), c.Get());
  char isVirtual = 0;
  if (model) VEYRA_CHECK(model->GetVirtualProperty(&isVirtual), model.Get());
  return isVirtual != 0;
}

// Leaves virtual pictures out of the 3.00 list and closes the gaps in the package numbers. With
// packages 0 to 3 listed and 1 virtual, the entries left are 0, 2 and 3 and become 0, 1 and 2.
// pictures_ itself stays as it was.
void CColorInfo::build300Pictures() {
  pictures300_.clear();
  std::vector<unsigned short> virtualPackages;
  for (const _UIModelProperties& e : pictures_) {
    if (isVirtualPicture(e.usPackageNr))
      virtualPackages.push_back(e.usPackageNr);
    else
      pictures300_.push_back(e);
  }
  if (virtualPackages.empty()) return;
  for (_UIModelProperties& e : pictures300_) {
    // A virtual package 0 loses its entry but shifts no other, because only virtual packages from
    // 1 up are counted.
    const auto below = std::count_if(virtualPackages.begin(), virtualPackages.end(),
                                     [&](unsigned short p) { return p >= 1 && p < e.usPackageNr; });
    e.usPackageNr = static_cast<unsigned short>(e.usPackageNr - below);
  }
}

// Besides answering, this stores the size with SetLength, and saveBody takes its child positions
// from GetLength. It must therefore run after the last change to pictures_ and before the body is
// written. Two pictures give 32 + 2 * 10 = 52 bytes.
std::uint64_t CColorInfo::GetSavedBytes() {
  std::uint64_t bytes = 0;
  if (GetSubID() == 20)
    bytes = 0;
  else if (legacyForm(GetMainID()))
    bytes = kLegacyBodyBytes;
  else
    bytes = kBodyBytes + kEntryBytes * pictures_.size();
  SetLength(bytes);
  return bytes;
}

// Rebuilds pictures300_ before sizing it. saveBody writes that list without rebuilding it, so this
// has to run first when saving in the 3.00 form.
std::uint64_t CColorInfo::GetSavedBytes_3_00() {
  if (GetSubID() == 20) return 0;
  build300Pictures();
  return kBodyBytes + kEntryBytes * pictures300_.size();
}

// Bounded by the headers that exist as well as by the count, so loops over colorway(i) do not run
// past headers_ when it holds fewer than colorways_ says.
unsigned short CColorInfo::colorwaysWritten(bool form300) const {
  const auto n = static_cast<unsigned short>(std::min<std::size_t>(colorways_, headers_.size()));
  return form300 ? std::min(n, kMaxColorways300) : n;
}

// Body plus, for each child written, one tag header and the child's deep size; this object's own
// header is not included. In the 3.00 form with no pictures, screens or masks and one colorway of
// 100 bytes: 32 + 14 + 100 = 146.
std::uint64_t CColorInfo::deepBytes(bool form300) {
  if (GetSubID() == 20) return 0;
  const std::uint64_t head = form300 ? kHead300 : GetTagLength();
  std::uint64_t bytes = form300 ? GetSavedBytes_3_00() : GetSavedBytes();
  if (screens_ != 0) bytes += head + deepOf(&screenHeader(), form300);
  for (unsigned short i = 0; i < colorwaysWritten(form300); ++i) bytes += head + deepOf(&colorway(i), form300);
  if (masks_ != 0) bytes += head + deepOf(&maskHeader(), form300);
  return bytes;
}

std::uint64_t CColorInfo::GetDeepSavedBytes() { return deepBytes(false); }
std::uint64_t CColorInfo::GetDeepSavedBytes_3_00() { return deepBytes(true); }

// --- saving ---

// Two entries of one package would leave the stored list ambiguous: it is rebuilt from
// the packages that have a picture.
void CColorInfo::rebuildPictureListWhenRepeated() {
  std::vector<unsigned short> packages;
  for (const auto& e : pictures_) packages.push_back(e.usPackageNr);
  // adjacent_find sees only neighbours, so the numbers are sorted first, in a copy that leaves the
  // order of pictures_ untouched.
  std::sort(packages.begin(), packages.end());
  if (std::adjacent_find(packages.begin(), packages.end()) == packages.end()) return;
  pictures_.clear();
  const unsigned short n = packageCount();
  for (unsigned short p = 0; p < n; ++p) {
    unsigned short count = 0;
    const auto c = container(p);
    VEYRA_CHECK(c->GetNrOfPictures(&count, 0), c.Get());
    if (count > 0) pictures_.push_back({p, SelectStatus_On, SelectStatus_On});
  }
}

// The picture list is repaired before anything is sized, because its length moves the children.
// The body then goes out first and the children right behind it, where the positions in the body
// say they are. Sub ID 20 writes nothing and still succeeds.
HRESULT CColorInfo::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  if (GetSubID() == 20) return S_OK;
  rebuildPictureListWhenRepeated();
  SaveTagObj(a, v);
  saveChildren(a, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  a->Seek(static_cast<std::int64_t>(position), 0, true);
  VEYRA_CHECK(SaveTagObj_COM(a, v), static_cast<IColorInfo*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CColorInfo::SaveAsTagObj(CBinFileArchiver* a) { saveBody(a, false); }
void CColorInfo::SaveAsTagObj_3_00(CBinFileArchiver* a) { saveBody(a, true); }

// Works out where each child will start before any child is written, so the order and sizes here
// must match saveChildren. In the 3.00 form, a body starting at 100 with two pictures is 52 bytes
// long: screens at 152, and with a deep size of 200 the first colorway at 152 + 14 + 200 = 366.
void CColorInfo::saveBody(CBinFileArchiver* a, bool form300) {
  const bool legacy = !form300 && legacyForm(GetMainID());
  const short bit = legacy ? 0 : 1;
  const std::uint64_t start = a->GetPosition();
  const std::uint64_t head = form300 ? kHead300 : GetTagLength();
  const std::uint64_t own = form300 ? kBodyBytes + kEntryBytes * pictures300_.size() : GetLength();
  const unsigned short written = colorwaysWritten(form300);
  screenPos_ = 0;
  maskPos_ = 0;
  colorwayPos_ = start + own;
  if (screens_ != 0) {
    screenPos_ = start + own;
    const auto t = tagOf(&screenHeader());
    VEYRA_CHECK(t->UpdateMainID_COM(bit), t.Get());
    if (legacy) VEYRA_CHECK(t->SetVersion_COM(101), t.Get());
    colorwayPos_ = screenPos_ + head + deepOf(&screenHeader(), form300);
  }
  // Masks come after the last colorway, so their position needs the sizes of all colorways
  // written. Without masks the position stays 0, which LoadAsTagObj takes as none.
  if (masks_ != 0) {
    maskPos_ = colorwayPos_;
    for (unsigned short i = 0; i < written; ++i) {
      const auto t = tagOf(&colorway(i));
      VEYRA_CHECK(t->UpdateMainID_COM(bit), t.Get());
      maskPos_ += head + deepOf(&colorway(i), form300);
    }
  }
  if (legacy) {
    legacyWord_ = 130;
    a->SaveValue(colorways_);
    a->SaveValue(current_);
    a->SaveValue(legacyWord_);
    a->SaveValue(static_cast<unsigned int>(screenPos_));
    a->SaveValue(static_cast<unsigned int>(colorwayPos_));
    a->SaveValue(static_cast<unsigned int>(maskPos_));
    for (int i = 0; i < 4; ++i) a->SaveValue(0u);
    return;
  }
  const std::vector<_UIModelProperties>& list = form300 ? pictures300_ : pictures_;
  a->SaveValue(static_cast<unsigned short>(0));
  a->SaveValue(form300 ? written : colorways_);
  // A current colorway beyond the 3.00 limit becomes the last number that limit allows, since
  // loadBody refuses a current number that is not below the count.
  a->SaveValue(form300 ? std::min<unsigned short>(current_, kMaxColorways300 - 1) : current_);
  a->SaveValue(static_cast<unsigned long long>(screenPos_));
  a->SaveValue(static_cast<unsigned long long>(colorwayPos_));
  a->SaveValue(static_cast<unsigned long long>(maskPos_));
  a->SaveValue(static_cast<unsigned short>(list.size()));
  for (const _UIModelProperties& e : list) {
    a->SaveValue(e.usPackageNr);
    a->SaveValue(static_cast<int>(e.eToggleStatus));
    a->SaveValue(static_cast<int>(e.eSelectedStatus));
  }
}

void CColorInfo::saveChildren(CBinFileArchiver* a, _EVersionToSave v) {
  const bool form300 = v == VersionToSave_3_00;
  const bool legacy = !form300 && legacyForm(GetMainID());
  const std::uint64_t head = form300 ? kHead300 : GetTagLength();
  if (screens_ != 0) {
    const auto t = tagOf(&screenHeader());
    VEYRA_CHECK(t->SaveTagObj_COM(a, form300 ? v : VersionToSave_Current), t.Get());
  }
  const unsigned short written = colorwaysWritten(form300);
  for (unsigned short i = 0; i < written; ++i) {
    IColorwayHeader& cw = colorway(i);
    const auto t = tagOf(&cw);
    VEYRA_CHECK(t->UpdateMainID_COM(legacy ? 0 : 1), t.Get());
    const std::uint64_t deep = deepOf(&cw, form300);
    // The position is absolute and taken before the colorway is written. At 1000, with a 14-byte
    // header and a deep size of 300, the next one starts at 1314; the last one stores 0, which
    // ends the loop in loadColorways.
    const std::uint64_t next = i + 1 == written ? 0 : head + a->GetPosition() + deep;
    VEYRA_CHECK(cw.SetOffsetToNextColorway(next), &cw);
    if (legacy) {
      VEYRA_CHECK(t->SetVersion_COM(kLegacyColorwayVersion), t.Get());
      VEYRA_CHECK(t->SetMainID_COM(kLegacyColorwayMain), t.Get());
    }
    VEYRA_CHECK(t->SaveTagObj_COM(a, v), t.Get());
  }
  if (masks_ != 0) {
    const auto t = tagOf(&maskHeader());
    VEYRA_CHECK(t->SaveTagObj_COM(a, v), t.Get());
  }
}

// --- loading ---

void CColorInfo::resetChildren() {
  destroyChildren();
  stringConversionError_ = false;
  maskPos_ = 0;
  screens_ = 0;
  masks_ = 0;
}

// Reads into locals and changes the members, apart from legacyWord_, only after the checks have
// passed, so a refused body keeps the present colorways, positions and pictures.
void CColorInfo::loadBody(CBinFileArchiver* a) {
  const bool legacy = legacyForm(GetMainID());
  const bool from101 = GetVersion() >= 101;
  const std::uint64_t length = GetLength();
  if (length < (legacy ? (from101 ? kLegacyBodyBytes : kLegacyBodyBytes100) : (from101 ? kBodyBytes : kBodyBytes100)))
    VEYRA_THROW(err::CountBeyondRecord);
  CBinFileArchiver* main = nullptr;
  VEYRA_CHECK(design().GetArchiver(&main), &design());
  unsigned short count = 0, current = 0;
  std::uint64_t screenPos = 0, colorwayPos = 0, maskPos = 0;
  // A 32-bit body carries no picture list, so the present entries stay; the other form clears this
  // copy and reads its own.
  std::vector<_UIModelProperties> pictures = pictures_;
  if (legacy) {
    unsigned int s = 0, c = 0;
    a->LoadValue(count);
    a->LoadValue(current);
    a->LoadValue(legacyWord_);
    a->LoadValue(s);
    a->LoadValue(c);
    if (from101) {
      unsigned int m = 0, reserved = 0;
      a->LoadValue(m);
      for (int i = 0; i < 4; ++i) a->LoadValue(reserved);
    }
    // A legacy mask information header is never read.
    screenPos = s;
    colorwayPos = c;
  } else {
    unsigned short reserved = 0;
    unsigned long long s = 0, c = 0, m = 0;
    a->LoadValue(reserved);
    a->LoadValue(count);
    a->LoadValue(current);
    a->LoadValue(s);
    a->LoadValue(c);
    a->LoadValue(m);
    screenPos = s;
    colorwayPos = c;
    maskPos = m;
    pictures.clear();
    if (from101) {
      unsigned short n = 0;
      // An n of 3 needs a body of at least 32 + 30 = 62 bytes.
      a->LoadValue(n);
      // The entries must lie inside the announced body before any is read.
      if (kBodyBytes + kEntryBytes * n > length) VEYRA_THROW(err::CountBeyondRecord);
      const bool fromMain = a == main;
      for (unsigned short i = 0; i < n; ++i) {
        _UIModelProperties e{};
        int toggle = 0, selected = 0;
        a->LoadValue(e.usPackageNr);
        a->LoadValue(toggle);
        a->LoadValue(selected);
        e.eToggleStatus = static_cast<_ESelectStatus>(toggle);
        e.eSelectedStatus = static_cast<_ESelectStatus>(selected);
        // Entries from the design's own archiver come back selected, and an ignored toggle becomes
        // on; from another archiver both statuses stay as stored.
        if (fromMain) {
          e.eSelectedStatus = SelectStatus_On;
          if (e.eToggleStatus == SelectStatus_Ignore) e.eToggleStatus = SelectStatus_On;
        }
        pictures.push_back(e);
      }
    }
  }
  // A design always has a colorway, and the current one is among them.
  if (count == 0 || current >= count) VEYRA_THROW(err::ColorwayOutOfRange);
  if (legacy) VEYRA_CHECK(design().SetNrOfPackages(1), &design());
  // This zeroes maskPos_ among others, so it has to precede the assignments below.
  resetChildren();
  colorways_ = count;
  current_ = current;
  screenPos_ = screenPos;
  colorwayPos_ = colorwayPos;
  maskPos_ = maskPos;
  pictures_ = std::move(pictures);
}

void CColorInfo::loadScreenHeader(CBinFileArchiver* a, bool fast) {
  if (screenPos_ == 0) return;
  const auto t = tagOf(&screenHeader());
  VEYRA_CHECK(t->UpdateMainID_COM(legacyForm(GetMainID()) ? 0 : 1), t.Get());
  VEYRA_CHECK(t->LoadTagObjFrom_COM(a, screenPos_), t.Get());
  VEYRA_CHECK(screenHeader().GetNrOfScreens(0, &screens_), &screenHeader());
  if (fast) return;
  char failed = 0;
  VEYRA_CHECK(screenHeader().IsErrStringConversion(&failed), &screenHeader());
  stringConversionError_ = stringConversionError_ || failed;
}

// Follows the chain of offsets until a 0. The bound also stops a chain that loops back on itself.
// With a count of 2 a third header is refused, and a first position of 0 fails the final
// comparison because loadBody lets no count of 0 through.
void CColorInfo::loadColorways(CBinFileArchiver* a) {
  const bool legacy = legacyForm(GetMainID());
  headers_.clear();
  std::uint64_t position = colorwayPos_;
  unsigned short c = 0;
  for (; position != 0; ++c) {
    // A chain longer than the stored count is refused before another header is made.
    if (c >= colorways_) VEYRA_THROW(err::ColorwayOutOfRange);
    headers_.emplace_back(createColorway(c));
    IColorwayHeader& cw = *headers_.back().get();
    const auto t = tagOf(&cw);
    VEYRA_CHECK(t->UpdateMainID_COM(legacy ? 0 : 1), t.Get());
    if (legacy) VEYRA_CHECK(t->SetMainID_COM(kLegacyColorwayMain), t.Get());
    VEYRA_CHECK(t->LoadTagObjFrom_COM(a, position), t.Get());
    VEYRA_CHECK(cw.GetOffsetToNextColorway(&position), &cw);
    char failed = 0;
    VEYRA_CHECK(cw.IsErrStringConversion(&failed), &cw);
    stringConversionError_ = stringConversionError_ || failed;
  }
  if (c != colorways_) VEYRA_THROW(err::ColorwayOutOfRange);
}

// The order matters: loadBody clears the children and sets the positions, createHeaders follows,
// and only then is each child loaded from its position.
void CColorInfo::LoadAsTagObj(CBinFileArchiver* a) {
  if (legacyForm(GetMainID()) && (GetSubID() == 20 || GetSubID() == 30)) return;
  // The colours of all colorways ask each colour book once.
  const ColourBookReach books;
  loadBody(a);
  createHeaders();
  loadScreenHeader(a, false);
  loadColorways(a);
  if (maskPos_ != 0) {
    const auto t = tagOf(&maskHeader());
    // maskPos_ is set only by a 64-bit body, so the argument is 1 without asking for the form.
    VEYRA_CHECK(t->UpdateMainID_COM(1), t.Get());
    VEYRA_CHECK(t->LoadTagObjFrom_COM(a, maskPos_), t.Get());
    unsigned short ordinary = 0, alpha = 0;
    VEYRA_CHECK(maskHeader().GetNrOfMasks(&ordinary, &alpha), &maskHeader());
    masks_ = static_cast<unsigned short>(ordinary + alpha);
  }
  // Set after loading, since loadBody picks the layout from the stored version.
  SetVersion(kVersion);
  applyColors();
}

// Stops after the screen header: colorways and masks are not read, masks_ stays 0 and the version
// is not raised.
void CColorInfo::FastLoadAsTagObj(CBinFileArchiver* a) {
  if (legacyForm(GetMainID()) && (GetSubID() == 20 || GetSubID() == 30)) return;
  loadBody(a);
  createHeaders(false);
  loadScreenHeader(a, true);
}

// Nothing is written unless the list holds this object's own IDs; the children are handed the same
// list.
void CColorInfo::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  if (!a || !ids || count == 0) return;
  if (std::none_of(ids, ids + count,
                   [&](const _XMLTagID& t) { return t.shMainID == GetMainID() && t.shSubID == GetSubID(); }))
    return;
  a->SaveValue(QStringLiteral("<ColorInfo>\n"), "%s");
  a->WriteTag(QStringLiteral("NumberOfColorways"), QString::asprintf("%d", colorways_));
  a->WriteTag(QStringLiteral("CurrentColorway"), QString::asprintf("%d", current_));
  if (screenHeader_) {
    const auto t = tagOf(&screenHeader());
    VEYRA_CHECK(t->ExtractAsTagXML_COM(a, count, ids), t.Get());
  }
  for (unsigned short i = 0; i < colorwaysWritten(false); ++i) {
    const auto t = tagOf(&colorway(i));
    VEYRA_CHECK(t->ExtractAsTagXML_COM(a, count, ids), t.Get());
  }
  a->SaveValue(QStringLiteral("</ColorInfo>\n"), "%s");
}

}  // namespace veyra::designdata
