// Jobs 35 and 36: screens of 256 shades made two-level (every shade above 0 becomes full, in
// the lines, the model colours and the vector objects' values), or two-level screens given
// 256 shades (their lines stay).
#include <QtGlobal>
#include <algorithm>

#include "design_parts_p.h"
#include "error_numbers.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "halftone_jobs_p.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"

namespace veyra::colorinfo::halftone {
namespace {

using namespace parts;

constexpr unsigned short kTwoLevel = 2, kShades = 256;
constexpr unsigned int kIndexBits = 0x3FFFFFFF;

unsigned short shadesOf(IScreenInfo* info, unsigned short s) {
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNrOfShades(s, &n), info);
  return n;
}

// The ground colour's screen while the colorway shows one; -1 otherwise.
int groundScreen(IPattern* d) {
  unsigned short n = 0;
  char blotch = 0;
  const ComPtr<IColorwayHeader> way = colorway(colorInfo(d).Get());
  VEYRA_CHECK(way->GetNrOfScreens(&n, &blotch), way.Get());
  // The ground colour's screen is the last one: 6 screens with a blotch give screen 5.
  return blotch ? n - 1 : -1;
}

// Calls f with the package and the model number for each pair of package and listed screen. A
// screen without a model in a package gives a negative number and is passed over.
template <class F>
void forEachModelOf(IPattern* d, const std::vector<int>& screens, F&& f) {
  unsigned short packages = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
  const ComPtr<IScreenInfo> info = parts::screens(d);
  for (unsigned short p = 0; p < packages; ++p)
    for (const int s : screens) {
      const short m = screenModel(info.Get(), static_cast<unsigned short>(s), p);
      if (m >= 0) f(p, static_cast<unsigned short>(m));
    }
}

// Owns the three arrays a colour getter allocates and frees them on each way out, also when the
// setter's check throws. CoTaskMemFree accepts null, so a getter that failed early does no harm.
struct TaskArrays {
  unsigned short* models = nullptr;
  unsigned int* types = nullptr;
  unsigned int* values = nullptr;
  ~TaskArrays() {
    CoTaskMemFree(models);
    CoTaskMemFree(types);
    CoTaskMemFree(values);
  }
};

// Each value of the model made two-level; written back only when one changed.
template <class Get, class Set>
void twoLevelValues(IVectorObj* o, unsigned short model, Get get, Set set) {
  unsigned short n = 0;
  TaskArrays a;
  VEYRA_CHECK((o->*get)(&n, &a.models, &a.types, &a.values), o);
  bool changed = false;
  // An object can carry values of several models; entries of other models keep theirs. For the
  // model itself 0 and 255 stay and the rest becomes full: 0, 40, 255 turns into 0, 255, 255.
  for (unsigned short i = 0; i < n && a.models && a.values; ++i)
    if (a.models[i] == model && a.values[i] != 0 && a.values[i] != 255) {
      a.values[i] = 255;
      changed = true;
    }
  if (changed) VEYRA_CHECK((o->*set)(n, a.models, a.types, a.values), o);
}

std::vector<unsigned int> objectsOf(IVectorObjList* list, unsigned short package, std::vector<unsigned short> models) {
  // Without models there is nothing to ask the list for.
  if (models.empty()) return {};
  unsigned int n = 0;
  unsigned int* indexes = nullptr;
  VEYRA_CHECK(list->GetIndexesOfModels(package, static_cast<unsigned int>(models.size()), models.data(), &n, &indexes),
              list);
  std::vector<unsigned int> out;
  // The top two bits are not part of the index GetObject takes: 0xC0000005 is object 5.
  for (unsigned int i = 0; i < n && indexes; ++i) out.push_back(indexes[i] & kIndexBits);
  CoTaskMemFree(indexes);
  return out;
}

ComPtr<IVectorObjList> objectList(IPattern* d) {
  return take<IVectorObjList>(d, [&](IVectorObjList** p) { return d->GetVectorObjList(p); });
}

// Converts everything about the screen except its lines: the shade count first, then in each
// package the model's colour and opacity and the values of the vector objects using that model.
void makeTwoLevel(IPattern* d, unsigned short s) {
  const ComPtr<IScreenInfo> info = screens(d);
  VEYRA_CHECK(info->SetNrOfShades(s, kTwoLevel), info.Get());
  const ComPtr<IVectorObjList> list = objectList(d);
  forEachModelOf(d, {s}, [&](unsigned short p, unsigned short m) {
    const ComPtr<IImageModelContainer> c = package(d, p);
    const ComPtr<IImageModel> model =
        take<IImageModel>(c.Get(), [&](IImageModel** o) { return c->GetImageModel(o, m); });
    VEYRA_CHECK(model->SetModelColor(255), model.Get());
    unsigned short opacity = 100;
    VEYRA_CHECK(model->GetModelOpacity(&opacity), model.Get());
    // Partial opacity is raised to full only in packages after the first: 60 becomes 100, while 0
    // stays 0.
    if (p != 0 && opacity >= 1 && opacity <= 99) VEYRA_CHECK(model->SetModelOpacity(100), model.Get());
    for (const unsigned int x : objectsOf(list.Get(), p, {m})) {
      ComPtr<IVectorObj> o;
      VEYRA_CHECK(list->GetObject(x, o.ReleaseAndGetAddressOf()), list.Get());
      if (!o) continue;
      twoLevelValues(o.Get(), m, &IVectorObj::GetFillColor, &IVectorObj::SetFillColor);
      twoLevelValues(o.Get(), m, &IVectorObj::GetStrokeColor, &IVectorObj::SetStrokeColor);
    }
  });
}

// Each value of the model taken through the table (a value beyond it stays); written back
// only when one changed.
template <class Get, class Set>
void mappedValues(IVectorObj* o, unsigned short model, const std::vector<unsigned short>& table, Get get, Set set) {
  unsigned short n = 0;
  TaskArrays a;
  VEYRA_CHECK((o->*get)(&n, &a.models, &a.types, &a.values), o);
  bool changed = false;
  // The value is checked against the table's size before it is used as an index: with 256 entries
  // a value of 300 is left alone. An entry that maps to itself does not count as a change, so an
  // object without real changes is not written.
  for (unsigned short i = 0; i < n && a.models && a.values; ++i)
    if (a.models[i] == model && a.values[i] < table.size() && a.values[i] != table[a.values[i]]) {
      a.values[i] = table[a.values[i]];
      changed = true;
    }
  if (changed) VEYRA_CHECK((o->*set)(n, a.models, a.types, a.values), o);
}

// The vector objects of package that use the screen's model of any package.
void remapScreenObjects(IPattern* d, unsigned short s, unsigned short package,
                        const std::vector<unsigned short>& table) {
  const ComPtr<IVectorObjList> list = objectList(d);
  forEachModelOf(d, {s}, [&](unsigned short p, unsigned short m) {
    for (const unsigned int x : objectsOf(list.Get(), p, {m})) {
      ComPtr<IVectorObj> o;
      VEYRA_CHECK(list->GetObject(x, o.ReleaseAndGetAddressOf()), list.Get());
      if (!o) continue;
      unsigned short owner = 0;
      VEYRA_CHECK(o->GetPackageNr(&owner), o.Get());
      // The list is asked per model, not per owner, so objects belonging to other packages are
      // sorted out here.
      if (owner != package) continue;
      mappedValues(o.Get(), m, table, &IVectorObj::GetFillColor, &IVectorObj::SetFillColor);
      mappedValues(o.Get(), m, table, &IVectorObj::GetStrokeColor, &IVectorObj::SetStrokeColor);
    }
  });
}

}  // namespace

// The fields must be read in the recorded order: package, screen, model, values. An empty table is
// refused while reading, before any design is touched. The returned action shares ownership of
// pass, so it can run after this call has returned.
JobAction ReadValueTable(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->package = r.u16();
  pass->screen = r.u16();
  pass->model = static_cast<short>(r.u16());
  pass->values = r.shorts();
  pass->screens = {pass->screen};
  if (pass->values.empty())
    VEYRA_THROW_TEXT(err::BadJobArgument, QStringLiteral("The recorded value table has no values."));
  return [pass](IPattern* d) {
    // The numbers can only be checked now, since the design is not known while the job is read.
    // The check comes before the first change.
    CheckValueTable(*pass, d);
    // Of the jobs with a value table only 48, the inversion, also takes the vector objects' values
    // through it.
    if (pass->code == 48) remapScreenObjects(d, pass->screen, pass->package, pass->values);
    VEYRA_CHECK(d->SetModifiedFlag(1), d);
  };
}

void CheckValueTable(const PixelPass& pass, IPattern* d) {
  if (const unsigned short n = screenCount(colorInfo(d).Get()); pass.screen >= n)
    replay::outOfRange("screen", pass.screen, n);
  unsigned short packages = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
  if (pass.package >= packages) replay::outOfRange("package", pass.package, packages);
  unsigned short models = 0;
  const ComPtr<IImageModelContainer> c = package(d, pass.package);
  VEYRA_CHECK(c->GetNrOfModels(&models), c.Get());
  // Compared without sign, so a recorded model of -1 becomes 65535 and is refused like any other
  // number that is too high.
  if (static_cast<unsigned short>(pass.model) >= models)
    replay::outOfRange("model", static_cast<unsigned short>(pass.model), models);
}

JobAction Read(JobReader& r, const std::shared_ptr<PixelPass>& pass) {
  pass->package = r.u16();
  // The two jobs record their fields in a different order: job 35 has one screen and then the
  // mode, job 36 the mode and then a list of screens.
  if (pass->code == 35) {
    pass->screens = {r.u16()};
    pass->halftoneMode = r.u16();
  } else {
    pass->halftoneMode = r.u16();
    pass->screens = r.ints();
  }
  return [pass](IPattern* d) {
    // The list is filled by FindTarget, which has to run before this action. With nothing to
    // convert the design is neither changed nor marked as modified.
    if (pass->converted.empty()) return;
    VEYRA_CHECK(d->EnableUpdateView(0), d);
    // Turns view updates on again when the action ends, also when a conversion throws halfway.
    struct Enable {
      IPattern* d;
      ~Enable() { d->EnableUpdateView(1); }
    } enable{d};
    const ComPtr<IScreenInfo> info = screens(d);
    for (const int s : pass->converted) {
      // The mode is the shade count the screens have now, not the one they get: 2 leads to 256
      // shades, 256 to two levels.
      if (pass->halftoneMode == kTwoLevel)
        VEYRA_CHECK(info->SetNrOfShades(static_cast<unsigned short>(s), kShades), info.Get());
      else
        makeTwoLevel(d, static_cast<unsigned short>(s));
    }
    VEYRA_CHECK(d->SetModifiedFlag(1), d);
  };
}

// Screen 0 and the ground colour's screen have no shades to convert. A listed screen of
// another shade count is left out (job 36) or refuses the job (job 35, one screen).
void FindTarget(PixelPass& pass, IPattern* d) {
  // Starts from an empty list, so a repeated call does not add screens twice. A mode other than 2
  // or 256 leaves it empty, and the action then does nothing.
  pass.converted.clear();
  if (pass.halftoneMode != kTwoLevel && pass.halftoneMode != kShades) return;
  const unsigned short count = screenCount(colorInfo(d).Get());
  const ComPtr<IScreenInfo> info = screens(d);
  const int ground = groundScreen(d);
  for (const int s : pass.screens) {
    if (s < 0 || s >= count) replay::outOfRange("screen", static_cast<unsigned int>(s), count);
    // The screen must still have the shade count the mode names. In mode 256, job 36 with screens
    // 0, 3 and 4, where 3 has 256 shades and 4 has 2, converts only 3; job 35 on screen 4 is
    // refused.
    const bool convertible =
        s != 0 && s != ground && shadesOf(info.Get(), static_cast<unsigned short>(s)) == pass.halftoneMode;
    if (convertible)
      pass.converted.push_back(s);
    else if (pass.code == 35)
      replay::outOfRange("screen to convert", static_cast<unsigned int>(s), count);
  }
}

// Tells whether a model's lines belong to the conversion. In the other direction no model is
// selected, as only the shade count changes there. The answer rests on the list FindTarget has
// filled.
bool SelectsModel(const PixelPass& pass, IPattern* d, unsigned short package, unsigned short model) {
  if (pass.halftoneMode != kShades) return false;
  const ComPtr<IScreenInfo> info = screens(d);
  return std::ranges::any_of(pass.converted, [&](int s) {
    return screenModel(info.Get(), static_cast<unsigned short>(s), package) == static_cast<short>(model);
  });
}

}  // namespace veyra::colorinfo::halftone

namespace veyra::colorinfo::pixels {

// Works from the listed screens, not from the converted ones, so screens FindTarget left out count
// too. Models are looked up anew for each package, because a screen's model number can differ
// between them.
std::vector<unsigned int> ObjectsOfScreens(const PixelPass& pass, IPattern* d) {
  const ComPtr<IVectorObjList> list = halftone::objectList(d);
  unsigned short packages = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
  const ComPtr<IScreenInfo> info = parts::screens(d);
  std::vector<unsigned int> out;
  for (unsigned short p = 0; p < packages; ++p) {
    std::vector<unsigned short> models;
    for (const int s : pass.screens) {
      const short m = parts::screenModel(info.Get(), static_cast<unsigned short>(s), p);
      if (m >= 0) models.push_back(static_cast<unsigned short>(m));
    }
    // An object using models of several screens or packages can be found more than once; it is
    // kept once, at its first place.
    for (const unsigned int x : halftone::objectsOf(list.Get(), p, models))
      if (std::ranges::find(out, x) == out.end()) out.push_back(x);
  }
  return out;
}

}  // namespace veyra::colorinfo::pixels
