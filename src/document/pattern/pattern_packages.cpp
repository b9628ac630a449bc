// The models of one package as views and plug-ins list them: kinds, visibility, selection,
// and the selection of screens and masks.
#include "pattern_p.h"

#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_packages_p.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"

namespace veyra::pattern {

namespace {

bool isCompressed(_EPixmapType type) {
  return type == PixmapType_L08Compressed || type == PixmapType_L12Compressed || type == PixmapType_TrCCompressed;
}

// The record of ObserverEvent_SelectModel.
struct SelectModelEvent {
  unsigned short usPackageNr;
  unsigned short reserved;
  _EModelType eModelType;
  _ESelectStatus eStatus;
  unsigned short usControlNr;
  char boUpdate;
  char unused;
};
static_assert(sizeof(SelectModelEvent) == 16);

}  // namespace

std::vector<_ModelProperties> CPattern::containerProperties(IImageModelContainer* container) {
  unsigned short count = 0;
  _ModelProperties* raw = nullptr;
  VEYRA_CHECK(container->GetModelsProperties(&count, &raw), container);
  const TaskMem<_ModelProperties> held(raw);
  if (count > 0 && !raw) VEYRA_THROW(CVeyraException::Unexpected);
  return std::vector<_ModelProperties>(raw, raw + count);
}

std::vector<_ModelProperties> CPattern::modelProperties(unsigned short package) {
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  return containerProperties(c.Get());
}

ComPtr<IImageModel> CPattern::modelAt(unsigned short package, unsigned short model) {
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  ComPtr<IImageModel> m;
  VEYRA_CHECK(c->GetImageModel(m.ReleaseAndGetAddressOf(), model), c.Get());
  if (!m) VEYRA_THROW(err::ModelOutOfRange);
  return m;
}

// A model by its kind and control number: the background lives in the package the header
// names for it; masks always in the main package.
CPattern::ModelRef CPattern::modelOf(unsigned short package, _EModelType kind, unsigned short control) {
  short position = -1;
  if (kind == ModelType_Screen && control == 0) {
    if (!header_) VEYRA_THROW(CVeyraException::Unexpected);
    short bkg = 0;
    VEYRA_CHECK(header_->GetPackageNrForBkgStructure(&bkg), header_.get());
    if (bkg <= 0) VEYRA_THROW(err::ModelOutOfRange);
    package = static_cast<unsigned short>(bkg);
    position = 0;
  } else if (kind == ModelType_Screen) {
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(GetScreenInfo(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!screens) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(screens->GetImageModelPosition(control, package, &position), screens.Get());
  } else if (kind == ModelType_Mask) {
    ComPtr<IMaskInfo> masks;
    VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!masks) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(masks->GetImageModelPosition(control, &position), masks.Get());
    package = 0;
  } else if (kind == ModelType_Picture) {
    ComPtr<IImageModelContainer> c;
    VEYRA_CHECK(GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    VEYRA_CHECK(c->GetPicturePosition(&position), c.Get());
  } else {
    VEYRA_THROW(err::ModelOutOfRange);
  }
  if (position < 0) VEYRA_THROW(err::ModelOutOfRange);
  ModelRef ref;
  ref.number = static_cast<unsigned short>(position);
  ref.model = modelAt(package, ref.number);
  return ref;
}

ComPtr<IColorwayColor> CPattern::currentColorwayColor() { return colorwayColor(currentColorway()); }

ComPtr<IColorwayColor> CPattern::colorwayColor(unsigned short colorway) {
  const ComPtr<IColorwayHeader> header = colorwayHeader(colorway);
  ComPtr<IColorwayColor> color;
  VEYRA_CHECK(queryInterface(header.Get(), &color), header.Get());
  return color;
}

void CPattern::modelState(unsigned short package, unsigned short model, _EModelType kind, unsigned short* control,
                          _ESelectStatus* visible, _ESelectStatus* selected) {
  *control = 0;
  *visible = SelectStatus_Off;
  *selected = SelectStatus_Off;
  char found = 0;
  if (kind == ModelType_Screen) {
    ComPtr<IScreenInfoHeader> screens;
    VEYRA_CHECK(GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!screens) VEYRA_THROW(CVeyraException::Unexpected);
    short s = -1;
    VEYRA_CHECK(screens->GetScreenNrFromPosition(model, package, &s), screens.Get());
    if (s < 0) return;
    *control = static_cast<unsigned short>(s);
    const ComPtr<IColorwayColor> cw = currentColorwayColor();
    VEYRA_CHECK(cw->GetToggleStatusForScreen(*control, package, visible, &found), cw.Get());
    VEYRA_CHECK(cw->GetSelectedStatusForScreen(*control, package, selected, &found), cw.Get());
  } else if (kind == ModelType_Mask) {
    ComPtr<IMaskInfoHeader> header;
    VEYRA_CHECK(GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    ComPtr<IMaskInfo> masks;
    VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!header || !masks) VEYRA_THROW(CVeyraException::Unexpected);
    short m = -1;
    VEYRA_CHECK(header->GetMaskNrFromPosition(model, 0, &m), header.Get());
    if (m < 0) return;
    *control = static_cast<unsigned short>(m);
    VEYRA_CHECK(masks->GetToggleStatusForMask(*control, visible), masks.Get());
    VEYRA_CHECK(masks->GetSelectedStatusForMask(*control, selected), masks.Get());
  } else if (kind == ModelType_Picture) {
    if (!colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(colorInfo_->GetToggleStatusForPicture(package, visible, &found), colorInfo_.Get());
    VEYRA_CHECK(colorInfo_->GetSelectedStatusForPicture(package, selected, &found), colorInfo_.Get());
  }
  if (*visible != SelectStatus_On) *visible = SelectStatus_Off;
}

HRESULT CPattern::IsModelDeleted(unsigned short package, unsigned short model, char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const auto props = modelProperties(package);
  if (model >= props.size()) VEYRA_THROW(err::ModelOutOfRange);
  *out = props[model].boNonDeleted == 0 ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::IsVirtualModel(unsigned short package, unsigned short model, char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const auto props = modelProperties(package);
  if (model >= props.size()) VEYRA_THROW(err::ModelOutOfRange);
  *out = static_cast<char>(props[model].boVirtual);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// A failing container fetch answers its own code here, without a record of this design.
HRESULT CPattern::GetModelProperties(unsigned short package, unsigned short model, _EModelType* type,
                                     _EPixmapType* pixmap) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(type);
  VEYRA_REQUIRE_OUT(pixmap);
  Call call(*this);
  if (package >= packages_) VEYRA_THROW(err::PackageOutOfRange);
  ComPtr<IImageModelContainer> c;
  if (const HRESULT hr = GetImageModelContainer(package, c.ReleaseAndGetAddressOf()); FAILED(hr)) return hr;
  const auto props = containerProperties(c.Get());
  if (model >= props.size()) VEYRA_THROW(err::ModelOutOfRange);
  *type = static_cast<_EModelType>(props[model].usModelType);
  *pixmap = static_cast<_EPixmapType>(props[model].usPixmapType);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetModelTypes(unsigned short package, unsigned short* count, _EModelType** types) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(types);
  *count = 0;
  *types = nullptr;
  Call call(*this);
  ComPtr<IImageModelContainer> c;
  if (const HRESULT hr = GetImageModelContainer(package, c.ReleaseAndGetAddressOf()); FAILED(hr)) return hr;
  const auto props = containerProperties(c.Get());
  TaskMem<_EModelType> out(taskArray<_EModelType>(props.size()));
  for (std::size_t i = 0; i < props.size(); ++i) out.get()[i] = static_cast<_EModelType>(props[i].usModelType);
  *count = static_cast<unsigned short>(props.size());
  *types = out.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetUIStates(unsigned short package, unsigned short* count, char** states) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(states);
  *count = 0;
  *states = nullptr;
  Call call(*this);
  const auto props = modelProperties(package);
  TaskMem<char> out(taskArray<char>(props.size()));
  for (std::size_t i = 0; i < props.size(); ++i) {
    out.get()[i] = 0;
    if (props[i].boTemporary) continue;
    unsigned short control = 0;
    _ESelectStatus visible = SelectStatus_Off, selected = SelectStatus_Off;
    modelState(package, static_cast<unsigned short>(i), static_cast<_EModelType>(props[i].usModelType), &control,
               &visible, &selected);
    out.get()[i] = visible == SelectStatus_On ? 1 : 0;
  }
  *count = static_cast<unsigned short>(props.size());
  *states = out.release();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::GetControlNrFromPosition(unsigned short package, unsigned short model, _EModelType* type,
                                           unsigned short* control) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(type);
  VEYRA_REQUIRE_OUT(control);
  Call call(*this);
  const auto props = modelProperties(package);
  if (model >= props.size()) VEYRA_THROW(err::ModelOutOfRange);
  const auto kind = static_cast<_EModelType>(props[model].usModelType);
  short nr = 0;
  if (kind == ModelType_Screen) {
    ComPtr<IScreenInfoHeader> screens;
    VEYRA_CHECK(GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!screens) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(screens->GetScreenNrFromPosition(model, package, &nr), screens.Get());
  } else if (kind == ModelType_Mask) {
    ComPtr<IMaskInfoHeader> masks;
    VEYRA_CHECK(GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!masks) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(masks->GetMaskNrFromPosition(model, 0, &nr), masks.Get());
  } else if (kind != ModelType_Picture) {
    VEYRA_THROW(err::ModelOutOfRange);
  }
  *type = kind;
  *control = static_cast<unsigned short>(nr);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::IsModelSelected(unsigned short package, unsigned short model, _ESelectStatus* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  if (package >= packages_) VEYRA_THROW(err::PackageOutOfRange);
  *out = SelectStatus_Off;
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  const auto props = containerProperties(c.Get());
  if (model >= props.size() || props[model].boTemporary) return S_OK;
  const auto kind = static_cast<_EModelType>(props[model].usModelType);
  if (kind == ModelType_Mask || kind == ModelType_AlphaMask) {
    ComPtr<IMaskInfoHeader> header;
    VEYRA_CHECK(GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    ComPtr<IMaskInfo> masks;
    VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
    if (!header || !masks) VEYRA_THROW(CVeyraException::Unexpected);
    short m = -1;
    VEYRA_CHECK(header->GetMaskNrFromPosition(model, kind == ModelType_Mask ? 0 : package, &m), header.Get());
    // A mask model no mask owns is a leftover: the container treats it as temporary.
    if (m < 0) {
      VEYRA_CHECK(c->SetTemporaryModel(model, 1), c.Get());
      return S_OK;
    }
    VEYRA_CHECK(masks->GetSelectedStatusForMask(static_cast<unsigned short>(m), out), masks.Get());
  } else if (kind == ModelType_Screen || kind == ModelType_Picture) {
    unsigned short control = 0;
    _ESelectStatus visible = SelectStatus_Off;
    modelState(package, model, kind, &control, &visible, out);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::IsModelCompressed(unsigned short package, _EModelType kind, unsigned short control, char* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  Call call(*this);
  const ModelRef ref = modelOf(package, kind, control);
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(ref.model->GetPixmapType(&type), ref.model.Get());
  *out = isCompressed(type) ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CPattern::SelectScreen(unsigned short package, unsigned short screen, _ESelectStatus status, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  if (package >= packages_) VEYRA_THROW(err::PackageOutOfRange);
  if (!colorInfo_) VEYRA_THROW(CVeyraException::Unexpected);
  unsigned short colorways = 0, current = 0;
  unsigned int mode = 0;
  VEYRA_CHECK(colorInfo_->GetNumberOfColorways(&colorways), colorInfo_.Get());
  VEYRA_CHECK(colorInfo_->GetCurrentColorway(&current), colorInfo_.Get());
  VEYRA_CHECK(colorInfo_->GetColorInfoMode(&mode), colorInfo_.Get());
  const ComPtr<IColorwayColor> cw = colorwayColor(current);
  _ESelectStatus was = SelectStatus_Off;
  char found = 0;
  VEYRA_CHECK(cw->GetSelectedStatusForScreen(screen, package, &was, &found), cw.Get());
  if (!found || was == status) return S_OK;

  for (unsigned short i = 0; i < colorways; ++i) {
    const ComPtr<IColorwayColor> each = colorwayColor(i);
    VEYRA_CHECK(each->SetSelectedStatusForScreen(screen, package, status, &found), each.Get());
  }
  if (update) {
    const SelectModelEvent e{package, 0, ModelType_Screen, status, screen, update, 0};
    inform(ObserverEvent_SelectModel, &e, sizeof e);
  }
  const bool editing = (mode & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge)) != 0;
  if (!(mode & ColorInfoMode_VectorTransformer) && status == SelectStatus_On && editing) {
    VEYRA_CHECK(colorInfo_->SetSelectedStatusForPicture(package, SelectStatus_Off, update, &found), colorInfo_.Get());
    for (unsigned short i = 0; i < colorways; ++i) {
      const ComPtr<IColorwayColor> each = colorwayColor(i);
      _ESelectStatus shown = SelectStatus_Off;
      VEYRA_CHECK(each->GetToggleStatusForScreen(screen, package, &shown, &found), each.Get());
      if (found && shown != SelectStatus_On)
        VEYRA_CHECK(each->SetToggleStatusForScreen(screen, package, SelectStatus_On, i == current ? 1 : 0, &found),
                    each.Get());
    }
  }
  if (mode & ColorInfoMode_SameBrushAndEyeState) {
    for (unsigned short i = 0; i < colorways; ++i) {
      const ComPtr<IColorwayColor> each = colorwayColor(i);
      VEYRA_CHECK(each->SetToggleStatusForScreen(screen, package, status, i == current ? 1 : 0, &found), each.Get());
    }
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// No check whether the status changes: a repeated selection is announced again.
HRESULT CPattern::SelectMask(unsigned short mask, _ESelectStatus status, char update) {
  VEYRA_COM_TRY
  Call call(*this);
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(GetMaskInfo(masks.ReleaseAndGetAddressOf()), static_cast<IPattern*>(this));
  if (!masks) VEYRA_THROW(CVeyraException::Unexpected);
  VEYRA_CHECK(masks->SetSelectedStatusForMask(mask, status), masks.Get());
  if (update) {
    const SelectModelEvent e{0, 0, ModelType_Mask, status, mask, update, 0};
    inform(ObserverEvent_SelectModel, &e, sizeof e);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

}  // namespace veyra::pattern
