// Packages coming and going: additions, removals, names, the display order and the
// background structure, with the design's other data told of every renumbering.
#include "container_header_p.h"
#include "error_numbers.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "model_container_p.h"
#include "peer_query_p.h"
#include "platform/memory.h"

namespace veyra::models {

// Until the design hands out its header there are no other packages to compare with.
QString CImageModelContainerHeader::checkedName(const QString& name, short exclude) {
  if (partOf(pattern_.Get(), &IPattern::GetImageModelContainerHeader)) {
    QString checked;
    const HRESULT hr = pattern_->CheckPackageName(name, exclude, &checked);
    if (patternCarries(hr)) {
      VEYRA_CHECK(hr, pattern_.Get());
      return checked.left(kNameUnits);
    }
  }
  return name.trimmed().left(kNameUnits);
}

// Room for a new ordinary package before the background package, which stays last.
// Returns the new package's number.
unsigned short CImageModelContainerHeader::growForNewPackage() {
  // The count goes up before ordinaryCount() is asked, so the design hears the new number. With
  // two ordinary packages and a background package at 2, count goes from 3 to 4, last is 3, the
  // background moves from 2 to 3 and the new package gets number 2.
  table_.count = static_cast<unsigned short>(table_.count + 1);
  if (pattern_) VEYRA_CHECK(pattern_->SetNrOfPackages(ordinaryCount()), pattern_.Get());
  containers_.emplace_back();
  if (hasBkgPackage()) {
    const unsigned short last = static_cast<unsigned short>(count() - 1);
    containers_[last] = std::move(containers_[last - 1]);
    table_.entries[last] = table_.entries[last - 1];
    VEYRA_CHECK(containers_[last]->SetPackageNr(last), containers_[last].get());
    SetPackagePosition(last, last);
    // The old slot still holds the background's name, flag and rectangle; clearing it keeps them
    // out of the new package's entry. The container slot stays empty until addOrdinaryPackage()
    // fills it.
    table_.entries[last - 1] = PackageEntry();
  }
  const unsigned short g = static_cast<unsigned short>(ordinaryCount() - 1);
  table_.entries[g].position = static_cast<short>(g);
  history_.append({g, 0xFFFF});
  return g;
}

// Does the work shared by both ways of adding an ordinary package. The limit and the name are
// checked before growForNewPackage(), so a refusal there leaves the table, the containers and the
// history as they were.
void CImageModelContainerHeader::addOrdinaryPackage(const QString& name, unsigned int x, unsigned int y, unsigned int w,
                                                    unsigned int h, bool pictureLines) {
  if (ordinaryCount() >= kMaxOrdinaryPackages) VEYRA_THROW(err::TooManyPackages);
  // Only width and height both zero mean the whole design; with w 0 and h 50 the sizes are taken
  // as given. In a design of 2000 by 1000, 0 by 0 gives cw 2000 and ch 1000.
  const bool wholeDesign = w == 0 && h == 0;
  const unsigned int cw = wholeDesign ? designWidth_ : w, ch = wholeDesign ? designHeight_ : h;
  const unsigned int cx = wholeDesign ? 0 : x, cy = wholeDesign ? 0 : y;
  const QString checked = checkedName(name, -1);
  const unsigned short g = growForNewPackage();
  PackageEntry& e = table_.entries[g];
  e.x = cx;
  e.y = cy;
  e.width = cw;
  e.height = ch;
  containers_[g] = makeContainer(createRecord(g, pictureLines ? designWidth_ : cw, LoadModelMode_Full));
  e.x = x;
  e.y = y;
  e.width = wholeDesign ? designWidth_ : w;
  e.height = wholeDesign ? designHeight_ : h;
  e.models = 1;
  e.name = checked;
  // The callers add the picture or screen after this notice, so an observer reached here finds the
  // package's entry filled in but not yet its models.
  informDesign(ObserverEvent_AddPackage);
}

HRESULT CImageModelContainerHeader::AddImageModelContainer(const QString& name, const QString& pictureName,
                                                           unsigned int x, unsigned int y, unsigned int w,
                                                           unsigned int h, unsigned int alphaFill, char isVirtual,
                                                           _ECompressMode compress) {
  VEYRA_COM_TRY
  addOrdinaryPackage(name, x, y, w, h, true);
  const unsigned short g = static_cast<unsigned short>(ordinaryCount() - 1);
  IImageModelContainer* c = container(g);
  VEYRA_CHECK(c->AddPicture(0xFFFFFF, compress, isVirtual), c);
  VEYRA_CHECK(c->SetPictureName(pictureName), c);
  if (const auto info = colorInfoOf(pattern_.Get()))
    VEYRA_CHECK(info->AddMask(ModelType_AlphaMask, alphaFill, g, 0), info.Get());
  setModified();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::AddImageModelContainerWithOneScreen(const QString& name, unsigned int x,
                                                                        unsigned int y, unsigned int w, unsigned int h,
                                                                        _EHalftoneMode halftone, IBaseColor* color,
                                                                        char intoColorInfo, unsigned short screen,
                                                                        unsigned int alphaFill, _ECMYKProperty cmyk,
                                                                        char isVirtual) {
  VEYRA_COM_TRY
  addOrdinaryPackage(name, x, y, w, h, false);
  const unsigned short g = static_cast<unsigned short>(ordinaryCount() - 1);
  // Both the screen and the alpha mask are made through the colour information; a design without
  // it gets the package but neither of them.
  if (const auto info = colorInfoOf(pattern_.Get())) {
    VEYRA_CHECK(info->AddScreen(halftone, color, 0, g, intoColorInfo, screen, -1, 1, 0, cmyk, isVirtual), info.Get());
    VEYRA_CHECK(info->AddMask(ModelType_AlphaMask, alphaFill, g, 0), info.Get());
  }
  setModified();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The objects of package p go; those of later packages move one package down.
void CImageModelContainerHeader::renumberVectorObjects(unsigned short p) {
  const ComPtr<IVectorObjList> list = partOf(pattern_.Get(), &IPattern::GetVectorObjList);
  const auto objects = queryPeer<IVectorObjPackages>(list.Get());
  if (!objects) return;
  VEYRA_CHECK(objects->RemoveAllObjectsOfPackage(static_cast<unsigned short>(table_.entries[p].position), 1),
              objects.Get());
  // The containers still have their old numbers, so g finds the objects and g - 1 is what they
  // get. The order must be upward: with p 2, objects of 3 become 2 before those of 4 become 3.
  // Going down, objects just moved from 4 to 3 would be found again and end at 2.
  for (unsigned short g = static_cast<unsigned short>(p + 1); g < ordinaryCount(); ++g) {
    unsigned short n = 0;
    VEYRA_CHECK(container(g)->GetNrOfModels(&n), container(g));
    std::vector<unsigned short> models(n);
    for (unsigned short i = 0; i < n; ++i) models[i] = i;
    unsigned int count = 0;
    unsigned int* indexes = nullptr;
    VEYRA_CHECK(objects->GetIndexesOfModels(g, n, models.data(), &count, &indexes), objects.Get());
    const std::unique_ptr<unsigned int, void (*)(void*)> hold(indexes, &CoTaskMemFree);
    for (unsigned int k = 0; indexes && k < count; ++k) {
      ComPtr<IVectorObj> o;
      // Only the low 30 bits serve as the index: 0x40000005 asks for object 5.
      VEYRA_CHECK(objects->GetObject(indexes[k] & 0x3FFFFFFFu, o.ReleaseAndGetAddressOf()), objects.Get());
      if (o) VEYRA_CHECK(o->SetPackageNr(static_cast<unsigned short>(g - 1)), o.Get());
    }
  }
}

// The design's vector objects, masks and screens let go of package p before it goes.
void CImageModelContainerHeader::letPeersGo(unsigned short p) {
  // The steps below work with the old package numbers, so RemoveImageModelContainer() calls this
  // before it touches the table or the containers.
  renumberVectorObjects(p);
  const auto info = colorInfoOf(pattern_.Get());
  if (info) VEYRA_CHECK(info->RemovePicture(p, 1), info.Get());
  if (const auto masks = queryPeer<IMaskInfoPackages>(maskHeaderOf(pattern_.Get()).Get())) {
    short mask = -1;
    VEYRA_CHECK(masks->GetAlphaMaskNrForPackage(p, &mask), masks.Get());
    // Only the mask's record goes, not its model: the package's models are moved to package 0
    // afterwards and an undo needs them there. A negative number means there is no mask to remove.
    if (mask >= 0 && info) VEYRA_CHECK(info->RemoveAlphaMaskButNotModel(static_cast<unsigned short>(mask)), info.Get());
    unsigned short n = 0;
    // Counted after the removal above, so the loop runs over the masks that remain. With p 2,
    // owners 3 and 4 become 2 and 3, while owner 1 or a negative owner stays.
    if (info) VEYRA_CHECK(info->GetNumberOfMasks(&n), info.Get());
    for (unsigned short m = 0; m < n; ++m) {
      short owner = -1;
      VEYRA_CHECK(masks->GetPackageNrForAlphaMask(m, &owner), masks.Get());
      if (owner > static_cast<short>(p))
        VEYRA_CHECK(masks->SetPackageNrForAlphaMask(m, static_cast<unsigned short>(owner - 1)), masks.Get());
    }
  }
  const ComPtr<IScreenInfoHeader> screens = partOf(pattern_.Get(), &IPattern::GetScreenInfoHeader);
  if (!screens) return;
  const auto renumber = queryPeer<IScreenInfoPackages>(screens.Get());
  if (!renumber) return;
  // Returns a copy and frees the callee's array at once, so the loops below do not depend on a
  // list whose screens are being renumbered. A null list gives an empty vector, whatever n says.
  auto screensOf = [&](unsigned short pkg) {
    unsigned short n = 0;
    unsigned short* list = nullptr;
    VEYRA_CHECK(screens->GetScreensFromSecondaryPackage(pkg, &n, &list), screens.Get());
    std::vector<unsigned short> out(list, list + (list ? n : 0));
    CoTaskMemFree(list);
    return out;
  };
  for (unsigned short s : screensOf(p)) VEYRA_CHECK(renumber->RemoveScreenFromPackage(s, p), renumber.Get());
  // Upward again, so that the screens of package i - 1 are already dealt with when those of i take
  // its number; going down would move some screens twice.
  for (unsigned short i = static_cast<unsigned short>(p + 1); i < ordinaryCount(); ++i)
    for (unsigned short s : screensOf(i))
      VEYRA_CHECK(renumber->ReplacePackageNr(s, i, static_cast<unsigned short>(i - 1)), renumber.Get());
}

// Package 0 cannot be removed, as the models of removed packages are parked in it. Both p 0 and a
// p past the end return S_OK with nothing changed.
HRESULT CImageModelContainerHeader::RemoveImageModelContainer(unsigned short p) {
  VEYRA_COM_TRY
  if (p == 0 || p >= count()) return S_OK;
  // The background package skips both the peers and the RemovePackage notice;
  // RemovePackageForBkgStructure() sends a notice of its own.
  const bool bkg = hasBkgPackage() && p == count() - 1;
  if (!bkg) letPeersGo(p);
  table_.removeEntry(p);
  // Read before the transfer, because m is the place in package 0 where the parked models begin.
  // With 3 models there and 2 in p, m is 3 and the parked ones follow at 3 and 4.
  unsigned short m = 0;
  VEYRA_CHECK(container(0)->GetNrOfModels(&m), container(0));
  // Its models wait at the end of package 0 for an undo of the removal.
  container(p)->TransferModelsToPackageZero();
  history_.append({p, m});
  containers_[p].reset();
  containers_.erase(containers_.begin() + p);
  table_.count = static_cast<unsigned short>(table_.count - 1);
  if (bkg) table_.bkgCount = 0;
  renumberContainers();
  updateMemCache();
  setModified();
  modifiedExceptBitmap_ = true;
  if (bkg) dropBkgRaw();
  if (pattern_) VEYRA_CHECK(pattern_->SetNrOfPackages(ordinaryCount()), pattern_.Get());
  if (!bkg) informDesign(ObserverEvent_RemovePackage, &p, 2);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::ChangePackageSequence(unsigned short oldPosition, unsigned short newPosition) {
  VEYRA_COM_TRY
  if (oldPosition == newPosition) return S_OK;
  requirePackage(oldPosition);
  requirePackage(newPosition);
  informDesign(ObserverEvent_BeforeDocChanged);
  // Only the display order is changed: containers_ is not touched here, so package numbers stay
  // valid and no peer is renumbered.
  table_.moveInSequence(oldPosition, newPosition);
  if (pattern_) {
    const HRESULT hr = pattern_->HalftoneInitialize();
    if (patternCarries(hr)) VEYRA_CHECK(hr, pattern_.Get());
  }
  const unsigned short positions[3] = {oldPosition, newPosition, 0};
  informDesign(ObserverEvent_PackageSequenceChanged, positions, 6);
  setModified();
  modifiedExceptBitmap_ = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetPackageName(unsigned short p, const QString& name) {
  VEYRA_COM_TRY
  requirePackage(p);
  IImageModelContainerHeader* known = nullptr;
  if (pattern_) VEYRA_CHECK(pattern_->GetImageModelContainerHeader(&known), pattern_.Get());
  ComPtr<IImageModelContainerHeader> hold;
  hold.Attach(known);
  // Passing p as the package to leave out keeps its present name from counting as a clash with the
  // new one. Without a handed-out header the name is only cut, neither trimmed nor compared.
  table_.entries[p].name = known ? checkedName(name, static_cast<short>(p)) : name.left(kNameUnits);
  setModified();
  informDesign(ObserverEvent_PackageNameChanged, &p, 2);
  modifiedExceptBitmap_ = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetBackgroundFlag(unsigned short p, char flag, char update) {
  VEYRA_COM_TRY
  requirePackage(p);
  const auto value = static_cast<unsigned char>(flag);
  if (table_.entries[p].bkgFlag == value) return S_OK;
  // With update zero only the entry changes: no notice goes out and the overlay structure is not
  // updated.
  if (update) informDesign(ObserverEvent_BeforeDocChanged);
  table_.entries[p].bkgFlag = value;
  if (update && pattern_) VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A missing raw, an existing background package and an empty size are refused, and the clone is
// made, before the header changes. The new package takes the number count() had, which makes it
// the last: with 3 packages present it becomes number 3.
HRESULT CImageModelContainerHeader::AddPackageForBkgStructure(IRawData* raw, char compressed, unsigned short opacity,
                                                              char updateOverlay) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(raw);
  if (hasBkgPackage()) VEYRA_THROW(err::BkgStructureExists);
  unsigned int w = 0, h = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&w), raw);
  VEYRA_CHECK(raw->GetHeightPixel(&h), raw);
  if (w == 0 || h == 0) VEYRA_THROW(err::EmptyBkgStructure);
  ComPtr<IRawData> clone;
  VEYRA_CHECK(raw->Clone(clone.ReleaseAndGetAddressOf()), raw);
  if (!clone) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(clone->SetVersionOfBackgroundStructure(), clone.Get());
  if (const auto tag = queryPeer<ITagObject>(clone.Get())) VEYRA_CHECK(tag->SetSubID_COM(10), tag.Get());
  bkgRaw_ = clone;
  const auto p = count();
  history_.append({p, 0xFFFF});
  table_.count = static_cast<unsigned short>(p + 1);
  table_.bkgCount = 1;
  containers_.emplace_back();
  PackageEntry& e = table_.entries[p];
  e.x = e.y = 0;
  e.width = w;
  e.height = h;
  containers_[p] = makeContainer(createRecord(p, w, LoadModelMode_Full));
  IImageModelContainer* c = container(p);
  unsigned short index = 0;
  VEYRA_CHECK(
      c->AddModel(compressed ? PixmapType_L08Compressed : PixmapType_L08Expanded, ModelType_Screen, 0, &index, 0), c);
  VEYRA_CHECK(c->SetPictureName(QStringLiteral("Bkg Structure")), c);
  // Written straight into the model's properties at the index AddModel returned; at() throws if
  // there is no such entry. Later changes go through SetBkgStructureOpacity().
  static_cast<CImageModelContainer*>(c)->state().props.at(index).usOpacity = opacity;
  VEYRA_CHECK(c->SetBkgStructure(1), c);
  e.models = 1;
  e.name = QStringLiteral("Bkg Structure");
  setModified();
  table_.toggle = 1;
  informDesign(ObserverEvent_AddPackageForBkgStructure);
  if (updateOverlay && pattern_) VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::RemovePackageForBkgStructure() {
  VEYRA_COM_TRY
  if (!hasBkgPackage()) return S_OK;
  // RemoveImageModelContainer() catches its own exceptions and returns a result, so without this
  // check a failed removal would still clear the toggle and tell the design.
  VEYRA_CHECK(RemoveImageModelContainer(static_cast<unsigned short>(count() - 1)), self());
  table_.toggle = 0;
  if (pattern_) VEYRA_CHECK(pattern_->UpdateStructForOverlayCalc(1), pattern_.Get());
  informDesign(ObserverEvent_RemovePackageForBkgStructure);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetBkgStructureToggleStatus(char status) {
  VEYRA_COM_TRY
  const auto value = static_cast<unsigned char>(status);
  if (value == table_.toggle) return S_OK;
  table_.toggle = value;
  informDesign(ObserverEvent_ToggleStatusForBkgStruct);
  setModified();
  modifiedExceptBitmap_ = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::GetBkgStructureOpacity(unsigned short* opacity) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(opacity);
  if (!hasBkgPackage()) {
    *opacity = 0;
    // As an HRESULT, 0xFFFF has its top bit clear, so FAILED() does not catch it. A caller must
    // compare with this value to tell a missing background package from an opacity of 0. The
    // setter answers S_FALSE in the same case.
    return 0xFFFF;
  }
  IImageModelContainer* c = container(count() - 1u);
  ComPtr<IImageModel> m;
  VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), c);
  if (!m) VEYRA_THROW(err::ModelOutOfRange);
  VEYRA_CHECK(m->GetModelOpacity(opacity), m.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CImageModelContainerHeader::SetBkgStructureOpacity(unsigned short opacity) {
  VEYRA_COM_TRY
  if (!hasBkgPackage()) return S_FALSE;
  IImageModelContainer* c = container(count() - 1u);
  ComPtr<IImageModel> m;
  VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), 0), c);
  if (!m) VEYRA_THROW(err::ModelOutOfRange);
  VEYRA_CHECK(m->SetModelOpacity(opacity), m.Get());
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// 0 when the last package has no models.
HRESULT CImageModelContainerHeader::GetBkgStructureLoadStatus(char* loaded) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(loaded);
  *loaded = 0;
  IImageModelContainer* c = container(count() - 1u);
  unsigned short n = 0;
  _ModelProperties* props = nullptr;
  VEYRA_CHECK(c->GetModelsProperties(&n, &props), c);
  if (props && n > 0) *loaded = static_cast<char>(props[0].boLoaded);
  // CoTaskMemFree accepts null, so an answer without properties needs no test here.
  CoTaskMemFree(props);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
