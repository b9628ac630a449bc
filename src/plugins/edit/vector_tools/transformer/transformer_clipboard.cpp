// Copying the selection into a clipboard shape: a small design file in the clipboard-shape
// folder that holds copies of the selected objects and only the screens they draw with, which
// other designs insert. The objects are taken as the design stores them.
#include "transformer_clipboard.h"

#include <algorithm>
#include <map>

#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/clipboard_shapes.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/transformer/wait_cursor.h"
#include "vector_transformer.h"

namespace veyra::vector_tools {

namespace {

// A model list in task memory, freed on every path.
struct ClipModelList {
  unsigned short n = 0;
  unsigned short* models = nullptr;
  ClipModelList() = default;
  ClipModelList(const ClipModelList&) = delete;
  ClipModelList& operator=(const ClipModelList&) = delete;
  ~ClipModelList() { CoTaskMemFree(models); }
};

// A colour list (models, pixel types, values) in task memory.
struct ClipColourList {
  unsigned short n = 0;
  unsigned short* models = nullptr;
  unsigned int* types = nullptr;
  unsigned int* values = nullptr;
  ClipColourList() = default;
  ClipColourList(const ClipColourList&) = delete;
  ClipColourList& operator=(const ClipColourList&) = delete;
  ~ClipColourList() {
    CoTaskMemFree(models);
    CoTaskMemFree(types);
    CoTaskMemFree(values);
  }
};

template <class T>
ComPtr<T> partOf(IPattern* design, HRESULT (IPattern::*get)(T**)) {
  ComPtr<T> part;
  VEYRA_CHECK((design->*get)(part.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(part.Get());
  return part;
}

short screenOfModel(IScreenInfoHeader* screens, unsigned short model, unsigned short package) {
  short s = 0;
  VEYRA_CHECK(screens->GetScreenNrFromPosition(model, package, &s), screens);
  return s;
}

// The base colour of a screen in the source's current colorway, as a colour of its own.
ComPtr<IBaseColor> baseColourOf(IPattern* source, unsigned short screen) {
  const ComPtr<IColorInfo> info = partOf<IColorInfo>(source, &IPattern::GetColorInfo);
  unsigned short colorway = 0;
  VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf()), info.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(queryInterface(header.Get(), colours.ReleaseAndGetAddressOf()), header.Get());
  VEYRA_REQUIRE_IN(colours.Get());
  ComPtr<IBaseColor> held;
  VEYRA_CHECK(colours->GetColor(screen, held.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(held.Get());
  ComPtr<IBaseColor> own;
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, own.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(own->CopyFrom(held.Get()), own.Get());
  return own;
}

struct ScreenLook {
  _EHalftoneMode halftone{};
  _ECMYKProperty cmyk{};
  QString name;
};
ScreenLook lookOf(IScreenInfo* screens, unsigned short s) {
  ScreenLook look;
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(s, &shades), screens);
  look.halftone = static_cast<_EHalftoneMode>(shades);
  VEYRA_CHECK(screens->GetCMYKProperty(s, &look.cmyk), screens);
  VEYRA_CHECK(screens->GetName(s, &look.name), screens);
  return look;
}

// The shape's design with its models: a white picture and every used screen behind it, or
// the first used screen as model 0 and the others behind it; used screen k is screen k + 1.
void createShapeContent(IPattern* source, IPattern* shape, const ShapeExtent& extent, double resX, double resY,
                        const ShapeScreens& s) {
  const ComPtr<IScreenInfo> from = partOf<IScreenInfo>(source, &IPattern::GetScreenInfo);
  const bool picture = s.picture || s.used.empty();
  std::size_t next = 0;
  if (picture) {
    VEYRA_CHECK(shape->NewFile(extent.width, extent.height, 0.0, DropKind_Side, resX, resY, 0xFFFFFF, HalftoneMode_None,
                               CompressMode_Default, 1),
                shape);
  } else {
    const auto first = static_cast<unsigned short>(s.used.front());
    const ScreenLook look = lookOf(from.Get(), first);
    unsigned int rgb = 0;
    const ComPtr<IBaseColor> base = baseColourOf(source, first);
    VEYRA_CHECK(base->GetRGBColor(&rgb), base.Get());
    VEYRA_CHECK(shape->NewFile(extent.width, extent.height, 0.0, DropKind_Side, resX, resY, rgb, look.halftone,
                               CompressMode_Default, 1),
                shape);
    const ComPtr<IScreenInfo> to = partOf<IScreenInfo>(shape, &IPattern::GetScreenInfo);
    VEYRA_CHECK(to->SetCMYKProperty(1, look.cmyk, 0, 0), to.Get());
    VEYRA_CHECK(to->SetName(1, look.name), to.Get());
    next = 1;
  }
  const ComPtr<IColorInfo> info = partOf<IColorInfo>(shape, &IPattern::GetColorInfo);
  const ComPtr<IScreenInfo> to = partOf<IScreenInfo>(shape, &IPattern::GetScreenInfo);
  for (; next < s.used.size(); ++next) {
    const auto screen = static_cast<unsigned short>(s.used[next]);
    const ScreenLook look = lookOf(from.Get(), screen);
    const ComPtr<IBaseColor> base = baseColourOf(source, screen);
    VEYRA_CHECK(info->AddScreen(look.halftone, base.Get(), 0, 0, 1, 0, -1, 1, 0, look.cmyk, 1), info.Get());
    VEYRA_CHECK(to->SetName(static_cast<unsigned short>(next + 1), look.name), to.Get());
  }
}

// The source's screen sequence of package 0, reduced to the used screens.
void copySequence(IPattern* source, IPattern* shape, const std::vector<short>& used) {
  const auto header = [](IPattern* design) {
    const ComPtr<IColorInfo> info = partOf<IColorInfo>(design, &IPattern::GetColorInfo);
    unsigned short colorway = 0;
    VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
    ComPtr<IColorwayHeader> h;
    VEYRA_CHECK(info->GetColorwayHeader(colorway, h.ReleaseAndGetAddressOf()), info.Get());
    VEYRA_REQUIRE_IN(h.Get());
    return h;
  };
  const ComPtr<IColorwayHeader> from = header(source);
  ClipModelList inverse;
  VEYRA_CHECK(from->GetSequenceInverse(0, &inverse.n, &inverse.models, 0), from.Get());
  if (inverse.n > 0) VEYRA_REQUIRE_IN(inverse.models);
  std::vector<unsigned short> seq =
      CompactScreenSequence(std::vector<unsigned short>(inverse.models, inverse.models + inverse.n), used);
  const ComPtr<IColorwayHeader> to = header(shape);
  VEYRA_CHECK(to->SetSequenceInverse(static_cast<unsigned short>(seq.size()), seq.data()), to.Get());
}

// The new shape design, ended the framework's way on every path: Destroy, its final destroy,
// the release.
struct ShapeDesign {
  ComPtr<IPattern> design;
  ShapeDesign() = default;
  ShapeDesign(const ShapeDesign&) = delete;
  ShapeDesign& operator=(const ShapeDesign&) = delete;
  ~ShapeDesign() {
    if (!design) return;
    design->Destroy();
    ComPtr<IFinalDestroy> last;
    const bool ends = SUCCEEDED(design->GetFinalDestroy(last.ReleaseAndGetAddressOf())) && last;
    design = nullptr;
    if (ends) last->FinalDestroy();
  }
  IPattern* Get() const { return design.Get(); }
};

// The package an object is appended in: package 0 while the shape's list takes its copy,
// its own again afterwards, whatever fails in between.
struct PackageZeroForAppend {
  IVectorObj* object;
  unsigned short own = 0;
  explicit PackageZeroForAppend(IVectorObj* o) : object(o) {
    VEYRA_CHECK(object->GetPackageNr(&own), object);
    if (own != 0) VEYRA_CHECK(object->SetPackageNr(0), object);
  }
  ~PackageZeroForAppend() {
    if (own != 0) object->SetPackageNr(own);
  }
  PackageZeroForAppend(const PackageZeroForAppend&) = delete;
  PackageZeroForAppend& operator=(const PackageZeroForAppend&) = delete;
};

// A colour list's models as the shape's: each through its screen in the source package.
void renumberColours(IVectorObj* copy, bool fill, IScreenInfoHeader* screens, unsigned short package,
                     const std::vector<short>& used, bool picture) {
  ClipColourList c;
  if (fill)
    VEYRA_CHECK(copy->GetFillColor(&c.n, &c.models, &c.types, &c.values), copy);
  else
    VEYRA_CHECK(copy->GetStrokeColor(&c.n, &c.models, &c.types, &c.values), copy);
  if (c.n == 0) return;
  VEYRA_REQUIRE_IN(c.models && c.types && c.values);
  for (unsigned short i = 0; i < c.n; ++i)
    c.models[i] = ShapeModelOfScreen(screenOfModel(screens, c.models[i], package), used, picture);
  if (fill)
    VEYRA_CHECK(copy->SetFillColor(c.n, c.models, c.types, c.values), copy);
  else
    VEYRA_CHECK(copy->SetStrokeColor(c.n, c.models, c.types, c.values), copy);
}

// Every object of the shape moved so that the copy origin is (0, 0), its touch-fit screens
// renumbered to the shape's.
void placeObjects(IVectorObjList* list, const ShapeExtent& extent, const std::vector<short>& used) {
  unsigned int n = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&n), list);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    VEYRA_CHECK(list->GetObject(i, o.ReleaseAndGetAddressOf()), list);
    VEYRA_REQUIRE_IN(o.Get());
    double m[6] = {};
    VEYRA_CHECK(o->GetTransformationMatrixArray(m), o.Get());
    VEYRA_CHECK(o->SetTransformationMatrix(m[0], m[1], m[2], m[3], m[4] - extent.originX, m[5] - extent.originY),
                o.Get());
    short fill = -2, stroke = -2;
    // An object without touch-fit screens has none to renumber.
    const HRESULT touchFit = o->GetTouchFitScreen(&fill, &stroke);
    if (touchFit == E_NOTIMPL) continue;
    VEYRA_CHECK(touchFit, o.Get());
    VEYRA_CHECK(o->SetTouchFitScreen(ShapeTouchFitScreen(fill, used), ShapeTouchFitScreen(stroke, used)), o.Get());
  }
}

}  // namespace

ShapeExtent SelectionExtent(const std::vector<ComPtr<IVectorObj>>& objects, double resX, double resY) {
  std::vector<RectMM> rects;
  for (const ComPtr<IVectorObj>& o : objects) {
    ClipColourList stroke;
    VEYRA_CHECK(o->GetStrokeColor(&stroke.n, &stroke.models, &stroke.types, &stroke.values), o.Get());
    ComPtr<IVectorObjUIHelper> helper;
    VEYRA_CHECK(queryInterface(o.Get(), helper.ReleaseAndGetAddressOf()), o.Get());
    VEYRA_REQUIRE_IN(helper.Get());
    double x = 0, y = 0, w = 0, h = 0;
    if (stroke.n > 0)
      VEYRA_CHECK(helper->GetBoundingRect(&x, &y, &w, &h), helper.Get());
    else
      VEYRA_CHECK(helper->GetBoundingRectWithoutPen(&x, &y, &w, &h), helper.Get());
    rects.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)});
  }
  return ExtentOfRects(rects, resX, resY);
}

ShapeScreens UsedScreens(IPattern* source, const std::vector<ComPtr<IVectorObj>>& objects) {
  const ComPtr<IImageModelContainerHeader> packages =
      partOf<IImageModelContainerHeader>(source, &IPattern::GetImageModelContainerHeader);
  const ComPtr<IScreenInfoHeader> screens = partOf<IScreenInfoHeader>(source, &IPattern::GetScreenInfoHeader);
  ShapeScreens s;
  std::map<unsigned short, std::vector<std::size_t>> buckets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    IVectorObj* o = objects[i].Get();
    unsigned short package = 0, bucket = 0;
    VEYRA_CHECK(o->GetPackageNr(&package), o);
    VEYRA_CHECK(packages->GetPackageFromPosition(package, &bucket), packages.Get());
    buckets[bucket].push_back(i);
    short picture = -1;
    if (!s.picture) {
      ComPtr<IImageModelContainer> container;
      VEYRA_CHECK(source->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), source);
      VEYRA_REQUIRE_IN(container.Get());
      VEYRA_CHECK(container->GetPicturePosition(&picture), container.Get());
    }
    for (const bool fill : {false, true}) {
      ClipModelList m;
      if (fill)
        VEYRA_CHECK(o->GetSelectedFillModels(&m.n, &m.models), o);
      else
        VEYRA_CHECK(o->GetSelectedModels(&m.n, &m.models), o);
      if (m.n > 0) VEYRA_REQUIRE_IN(m.models);
      for (unsigned short k = 0; k < m.n; ++k) {
        if (!s.picture && picture >= 0 && m.models[k] == picture) s.picture = true;
        const short screen = screenOfModel(screens.Get(), m.models[k], package);
        if (screen > 0 && std::find(s.used.begin(), s.used.end(), screen) == s.used.end()) s.used.push_back(screen);
      }
    }
  }
  std::sort(s.used.begin(), s.used.end());
  for (const auto& [bucket, members] : buckets) s.order.insert(s.order.end(), members.begin(), members.end());
  return s;
}

void CVectorTransformer::CopySelectionToShape() {
  const std::vector<ComPtr<IVectorObj>>& objects = selection_->Objects();
  if (objects.empty()) return;
  WaitCursor wait;
  IPattern* source = pattern();
  VEYRA_REQUIRE_IN(source);
  // The clone takes a name of its own: the source's would mark the source for replacement.
  ShapeDesign shape;
  VEYRA_CHECK(source->CloneWithoutModels(shape.design.ReleaseAndGetAddressOf(), nullptr, QString(), 0), source);
  VEYRA_REQUIRE_IN(shape.Get());
  GetClipboardShapeName(source, shape.Get());
  const vector::DesignGeometry g = designGeometry();
  const ShapeExtent extent = SelectionExtent(objects, g.resX, g.resY);
  copyOriginX_ = extent.originX;
  copyOriginY_ = extent.originY;
  const ShapeScreens used = UsedScreens(source, objects);
  createShapeContent(source, shape.Get(), extent, g.resX, g.resY, used);
  copySequence(source, shape.Get(), used.used);

  const ComPtr<IVectorObjList> from = objectList();
  VEYRA_REQUIRE_IN(from.Get());
  const ComPtr<IVectorObjList> to = partOf<IVectorObjList>(shape.Get(), &IPattern::GetVectorObjList);
  const ComPtr<IScreenInfoHeader> screens = partOf<IScreenInfoHeader>(source, &IPattern::GetScreenInfoHeader);
  const bool picture = used.picture || used.used.empty();
  std::vector<unsigned int> indexes;
  for (std::size_t at = 0; at < used.order.size(); ++at) {
    IVectorObj* object = objects[used.order[at]].Get();
    unsigned short package = 0;
    {
      PackageZeroForAppend zero(object);
      package = zero.own;
      VEYRA_CHECK(to->AppendObject(object), to.Get());
    }
    ComPtr<IVectorObj> copy;
    VEYRA_CHECK(to->GetObject(static_cast<unsigned int>(at), copy.ReleaseAndGetAddressOf()), to.Get());
    VEYRA_REQUIRE_IN(copy.Get());
    renumberColours(copy.Get(), true, screens.Get(), package, used.used, picture);
    renumberColours(copy.Get(), false, screens.Get(), package, used.used, picture);
    indexes.push_back(selection_->Indexes()[used.order[at]]);
  }
  // Object i of the shape is the source's object at indexes[i], in the copy's order.
  VEYRA_CHECK(to->ModifiedCopyTreeFrom(from.Get(), indexes.data(), static_cast<unsigned int>(indexes.size())),
              to.Get());
  placeObjects(to.Get(), extent, used.used);

  IPattern* done = shape.Get();
  VEYRA_CHECK(done->SetShapeFlag(1), done);
  // Closing keeps what was saved: the shape is written first.
  VEYRA_CHECK(done->SaveFile(QString()), done);
  VEYRA_CHECK(done->CloseFile(1), done);
}

}  // namespace veyra::vector_tools
