// A header for another design with this design's packages and empty models of the same kinds.
#include "container_header_p.h"
#include "design_share.h"
#include "error_numbers.h"
#include "model_container_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::models {

void CImageModelContainerHeader::copyStructureInto(CImageModelContainerHeader& n, IPattern* destination) {
  const unsigned short ordinary = ordinaryCount();
  n.SetNrOfPackages(ordinary);
  for (unsigned short i = 0; i < ordinary; ++i) {
    VEYRA_CHECK(n.SetPackageName(i, table_.entries[i].name), n.self());
    n.SetPackagePosition(i, static_cast<unsigned short>(table_.entries[i].position));
    VEYRA_CHECK(n.SetBackgroundFlag(i, static_cast<char>(table_.entries[i].bkgFlag), 0), n.self());
  }
  ComPtr<IRawData> raw;
  VEYRA_CHECK(destination->GetRawData(raw.ReleaseAndGetAddressOf()), destination);
  if (!raw) VEYRA_THROW(CVeyraException::NullPointer);
  unsigned int W = 0, H = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&W), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&H), raw.Get());
  const double sx = designWidth_ ? static_cast<double>(W) / designWidth_ : 1.0;
  const double sy = designHeight_ ? static_cast<double>(H) / designHeight_ : 1.0;
  const bool full = n.loadModelMode_ == LoadModelMode_Full;
  const unsigned int lines =
      full ? W : (n.loadModelMode_ == LoadModelMode_NotLess ? static_cast<unsigned int>(n.minFileLines_) : 1u);
  n.SetMemCacheSize(lines);
  for (unsigned short i = 0; i < ordinary; ++i) {
    const PackageEntry& e = table_.entries[i];
    const unsigned int x = full ? static_cast<unsigned int>(e.x * sx) : 0;
    const unsigned int y = full ? static_cast<unsigned int>(e.y * sy) : 0;
    n.SetShapeCoordinates(i, x, y, W, H);
    auto made = n.makeContainer(n.createRecord(i, lines, LoadModelMode_Full));
    IImageModelContainer* from = container(i);
    IImageModelContainer* to = made.get();
    unsigned short pictures = 0, count = 0, screens = 0, masks = 0;
    VEYRA_CHECK(from->GetNrOfPictures(&pictures, 0), from);
    if (pictures > 0) {
      QString name;
      VEYRA_CHECK(from->GetPictureName(&name), from);
      VEYRA_CHECK(to->SetPictureName(name), to);
    }
    VEYRA_CHECK(from->GetNrOfModels(&count), from);
    VEYRA_CHECK(to->SetNrOfModels(count), to);
    VEYRA_CHECK(n.SetNumberOfModels(i, count), n.self());
    VEYRA_CHECK(from->GetNrOfScreens(&screens, 1), from);
    VEYRA_CHECK(from->GetNrOfMasks(&masks, 1), from);
    VEYRA_CHECK(from->GetNrOfPictures(&pictures, 1), from);
    VEYRA_CHECK(to->SetNrOfScreens(screens), to);
    VEYRA_CHECK(to->SetNrOfMasks(masks), to);
    VEYRA_CHECK(to->SetNrOfPictures(pictures), to);
    _ModelProperties* props = nullptr;
    unsigned short propCount = 0;
    VEYRA_CHECK(from->GetModelsProperties(&propCount, &props), from);
    const std::unique_ptr<_ModelProperties, void (*)(void*)> hold(props, &CoTaskMemFree);
    VEYRA_CHECK(to->SetModelsProperties(propCount, props), to);
    // A package without models has none to make.
    if (count > 0) VEYRA_CHECK(to->SetNumberAndCreateModels(count), to);
    n.containers_.at(i) = std::move(made);
  }
  if (n.loadModelMode_ == LoadModelMode_MatchToMemory) n.updateMemCache();
}

CFinalDestroyPtr<IImageModelContainerHeader> CImageModelContainerHeader::newHeaderFor(const HeaderCreateInfo& info) {
  ComPtr<IVeyraCreate> create;
  VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_ImageModelContainerHeader, create.ReleaseAndGetAddressOf()), nullptr);
  ComPtr<IImageModelContainerHeader> made;
  VEYRA_CHECK(create->QueryInterface(iid_of<IImageModelContainerHeader>(),
                                     reinterpret_cast<void**>(made.ReleaseAndGetAddressOf())),
              create.Get());
  // Ended again unless it is handed out.
  CFinalDestroyPtr<IImageModelContainerHeader> owned(made);
  HeaderCreateInfo ci = info;
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&ci), sizeof ci), create.Get());
  return owned;
}

void CImageModelContainerHeader::handOut(CFinalDestroyPtr<IImageModelContainerHeader>& made,
                                         IImageModelContainerHeader** out) {
  *out = made.get();
  (*out)->AddRef();
  made.disown();
}

HRESULT CImageModelContainerHeader::CloneWithEmptyModels(IImageModelContainerHeader** out, IPattern* destination,
                                                         int minLines, char writeDirectly) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = nullptr;
  VEYRA_REQUIRE_IN(destination);
  HeaderCreateInfo ci;
  ci.pPattern = destination;
  ci.eLoadModelMode = writeDirectly ? LoadModelMode_Min : LoadModelMode_MatchToMemory;
  ci.inMinFileLines = minLines;
  if (minLines != -1) ci.eLoadModelMode = LoadModelMode_NotLess;
  ci.boWriteDirectly = writeDirectly ? 1 : 0;
  CFinalDestroyPtr<IImageModelContainerHeader> made = newHeaderFor(ci);
  auto& n = *static_cast<CImageModelContainerHeader*>(made.get());
  copyStructureInto(n, destination);
  if (bkgRaw_ && hasBkgPackage()) {
    IImageModelContainer* last = container(count() - 1u);
    unsigned short propCount = 0;
    _ModelProperties* props = nullptr;
    VEYRA_CHECK(last->GetModelsProperties(&propCount, &props), last);
    const std::unique_ptr<_ModelProperties, void (*)(void*)> hold(props, &CoTaskMemFree);
    const unsigned short type = props && propCount ? props[0].usPixmapType : 0;
    const unsigned short opacity = props && propCount ? props[0].usOpacity : 0;
    const char compressed = type == 1 || type == 3 || type == 5 ? 1 : 0;
    VEYRA_CHECK(n.AddPackageForBkgStructure(bkgRaw_.Get(), compressed, opacity, 0), n.self());
  }
  handOut(made, out);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::models
