// The vector objects of the jobs that remove screens, a package or a picture, on a real design
// run by the real host: an object that lay only in what goes goes with it, the others lose the
// removed models (or, behind a removed package, move one package down); undo gives back every
// object's record byte for byte and redo the job's result.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/plugin_registrar.h"
#include "replay_fixture.h"
#include "vector_objects.h"

namespace veyra::colorinfo::test {
namespace {

// What the test reads of an object: its label, package and (stroke) models.
struct Placed {
  unsigned int label = 0;
  unsigned short package = 0;
  std::vector<unsigned short> models;
  bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Placed& p) {
  o << p.label << "@" << p.package << "[";
  for (const unsigned short m : p.models) o << m << " ";
  return o << "]";
}

// Each object's stroke values are its label.
std::vector<Placed> placedObjects(IVectorObjList* list) {
  unsigned int n = 0;
  EXPECT_EQ(list->GetNrOfObjects(&n), S_OK);
  std::vector<Placed> out;
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> o;
    EXPECT_EQ(list->GetObject(i, o.ReleaseAndGetAddressOf()), S_OK);
    Placed p;
    o->GetPackageNr(&p.package);
    unsigned short count = 0, *models = nullptr;
    unsigned int *types = nullptr, *values = nullptr;
    o->GetStrokeColor(&count, &models, &types, &values);
    if (models) p.models.assign(models, models + count);
    if (values && count) p.label = values[0];
    CoTaskMemFree(models);
    CoTaskMemFree(types);
    CoTaskMemFree(values);
    out.push_back(p);
  }
  return out;
}

// The vector tools' box, whose record keeps its colours and their models.
const CLSID kBoxClass = GUID::parse("{CB7A26C3-C9ED-465C-8F4E-9B93093894DE}");

short screenModelIn(IPattern* d, unsigned short screen, unsigned short package) {
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  short m = -1;
  if (info) info->GetImageModelPosition(screen, package, &m);
  return m;
}

short picturePositionIn(IPattern* d, unsigned short package) {
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(package, c.ReleaseAndGetAddressOf());
  short m = -1;
  if (c) c->GetPicturePosition(&m);
  return m;
}

// A model of the design named by a screen (a picture: -1) and its package.
struct ModelRef {
  int screen;
  unsigned short package;
  unsigned short of(IPattern* d) const {
    return static_cast<unsigned short>(screen < 0 ? picturePositionIn(d, package) : screenModelIn(d, screen, package));
  }
};

// Which models of which package the job removes, or the package it removes.
struct Removal {
  std::vector<ModelRef> models;
  int package = -1;
};

std::vector<Placed> expectedAfter(IPattern* d, const std::vector<Placed>& was, const Removal& r) {
  std::vector<Placed> out;
  for (Placed p : was) {
    if (r.package >= 0) {
      if (p.package == r.package) continue;
      if (p.package > r.package) --p.package;
      out.push_back(p);
      continue;
    }
    std::set<unsigned short> gone;
    for (const ModelRef& m : r.models)
      if (m.package == p.package) gone.insert(m.of(d));
    const bool hit = std::ranges::any_of(p.models, [&](unsigned short m) { return gone.contains(m); });
    std::erase_if(p.models, [&](unsigned short m) { return gone.contains(m); });
    if (!hit || !p.models.empty()) out.push_back(p);
  }
  return out;
}

// The differences of two snapshots without where each object lay in the file it was read
// from: a copy that undo puts back was read from the undo storage. A box keeps that offset in
// its identity, after the section's header and the render mode; the test objects at the end.
QStringList differencesOfBoxes(DesignSnapshot expected, DesignSnapshot actual) {
  const QByteArray box(reinterpret_cast<const char*>(&kBoxClass), sizeof kBoxClass);
  for (DesignSnapshot* s : {&expected, &actual})
    for (auto it = s->begin(); it != s->end(); ++it) {
      if (!it.key().startsWith(QStringLiteral("vector object"))) continue;
      const qsizetype at = it.value().indexOf(box);
      if (at < 0)
        it.value().chop(8);
      else if (at + 36 <= it.value().size())
        it.value().replace(at + 28, 8, QByteArray(8, '\0'));
    }
  return veyra::test::snapshotDifferences(expected, actual);
}

struct RemovalCase {
  const char* name;
  QByteArray bytes;
  Removal removal;
};

std::ostream& operator<<(std::ostream& o, const RemovalCase& c) { return o << c.name; }

class RemovedModelsObjects : public ColorInfoReplay, public ::testing::WithParamInterface<RemovalCase> {
 protected:
  static void SetUpTestSuite() {
    ColorInfoReplay::SetUpTestSuite();
    PluginRegistrar::instance().scan(QStringLiteral(TINTWISE_SHAPES_PLUGIN_DIR));
  }
  // Besides the design's own two objects on package 0's model 1: objects on one screen, on
  // two, on a screen and the picture, on the picture alone, and on the second and a third
  // package's models.
  void placeObjects() {
    ComPtr<IImageModelContainerHeader> header;
    ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("Third"), QStringLiteral("Third picture"), 10, 4, 12, 8,
                                             0xFFFFFF, 0, CompressMode_Expanded),
              S_OK);
    ASSERT_EQ(design->GetVectorObjList(list.ReleaseAndGetAddressOf()), S_OK);
    place(1, 0, {{1, 0}});
    place(2, 0, {{1, 0}, {2, 0}});
    place(3, 0, {{2, 0}, {-1, 0}});
    place(4, 0, {{-1, 0}});
    place(5, 1, {{3, 1}});
    place(6, 2, {{-1, 2}});
  }
  void place(unsigned int label, unsigned short package, std::vector<ModelRef> refs) {
    std::vector<unsigned short> models;
    for (const ModelRef& r : refs) {
      const unsigned short m = r.of(design.Get());
      ASSERT_NE(m, 0xFFFF) << "object " << label;
      models.push_back(m);
    }
    ComPtr<IPlugInModule> made;
    ASSERT_EQ(CoCreateInstance(kBoxClass, nullptr, CLSCTX_INPROC_SERVER, iid_of<IPlugInModule>(),
                               reinterpret_cast<void**>(made.ReleaseAndGetAddressOf())),
              S_OK);
    CFinalDestroyPtr<IPlugInModule> box(std::move(made));
    ComPtr<IVectorObj> v;
    ASSERT_EQ(queryInterface(box.Get(), &v), S_OK);
    const double x[] = {2.0 + label, 20, 20, 2.0 + label}, y[] = {2, 2, 12, 12};
    ASSERT_EQ(v->SetVectorPolygon(x, y, 4), S_OK);
    ASSERT_EQ(v->SetPackageNr(package), S_OK);
    std::vector<unsigned int> types(models.size()), values(models.size(), label);
    ASSERT_EQ(v->SetStrokeColor(static_cast<unsigned short>(models.size()), models.data(), types.data(), values.data()),
              S_OK);
    ASSERT_EQ(list->AppendObject(v.Get()), S_OK) << veyra::test::errorText(list.Get()).toStdString();
  }
  // Undo gives back the objects and every record of the design, redo the job's, and again.
  void undoneAndRedone(unsigned int id, const std::vector<Placed>& was, const DesignSnapshot& before,
                       const std::vector<Placed>& expected, const DesignSnapshot& after) {
    undo(id);
    EXPECT_EQ(placedObjects(list.Get()), was);
    EXPECT_EQ(differencesOfBoxes(before, records()), QStringList());
    redo(id);
    EXPECT_EQ(placedObjects(list.Get()), expected);
    EXPECT_EQ(differencesOfBoxes(after, records()), QStringList());
    undo(id);
    EXPECT_EQ(differencesOfBoxes(before, records()), QStringList());
  }
  ComPtr<IVectorObjList> list;
};

TEST_P(RemovedModelsObjects, GoOrChangeWithTheJobAndComeBackWithUndo) {
  const RemovalCase& c = GetParam();
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  placeObjects();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<Placed> was = placedObjects(list.Get());
  const std::vector<Placed> expected = expectedAfter(design.Get(), was, c.removal);
  ASSERT_NE(expected, was) << "the case touches no object";
  const DesignSnapshot before = records();

  const unsigned int id = run(c.bytes);
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  EXPECT_EQ(placedObjects(list.Get()), expected);
  const DesignSnapshot after = records();

  undoneAndRedone(id, was, before, expected, after);
}

// Removing a screen from every package takes along a package that held that screen alone:
// its objects go, those of the packages after it move one package down, and undo and redo
// give back each side's objects.
TEST_F(RemovedModelsObjects, GoWithAPackageTheRemovedScreenHeldAlone) {
  open(false);
  ASSERT_FALSE(HasFatalFailure());
  placeObjects();
  ASSERT_FALSE(HasFatalFailure());
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorInfo> info;
  ASSERT_EQ(design->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  unsigned short screens = 0;
  ASSERT_EQ(info->GetNumberOfScreens(0, &screens), S_OK);
  // Package 3 holds only a new screen, package 4 comes after it.
  ASSERT_EQ(header->AddImageModelContainerWithOneScreen(QStringLiteral("Alone"), 0, 0, 8, 8, HalftoneMode_256, nullptr,
                                                        1, screens, 0, CMYKProperty_None, 0),
            S_OK);
  ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("Last"), QStringLiteral("Last picture"), 4, 4, 8, 8, 0xFFFFFF,
                                           0, CompressMode_Expanded),
            S_OK);
  place(7, 3, {{static_cast<int>(screens), 3}});
  place(8, 4, {{-1, 4}});
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<Placed> was = placedObjects(list.Get());
  std::vector<Placed> expected;
  for (Placed p : was) {
    if (p.label == 7) continue;
    if (p.label == 8) p.package = 3;
    expected.push_back(p);
  }
  const DesignSnapshot before = records();

  const unsigned int id = run(job(3, [&](Bytes& b) { b.u16(0).u16(screens); }));
  ASSERT_NE(id, kNoCmdID) << veyra::test::errorText(static_cast<IVeyraCommand*>(colorInfo.Get())).toStdString();
  unsigned short packages = 0;
  ASSERT_EQ(design->GetNrOfPackages(&packages), S_OK);
  EXPECT_EQ(packages, 4);
  EXPECT_EQ(placedObjects(list.Get()), expected);
  const DesignSnapshot after = records();

  undoneAndRedone(id, was, before, expected, after);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, RemovedModelsObjects,
    ::testing::Values(
        RemovalCase{"AScreenOfEveryPackage", job(3, [](Bytes& b) { b.u16(0).u16(1); }), {{{1, 0}, {1, 1}, {1, 2}}}},
        RemovalCase{"AScreenOfTheSecondPackage", job(3, [](Bytes& b) { b.u16(1).u16(3); }), {{{3, 1}}}},
        RemovalCase{"TwoScreens",
                    job(4, [](Bytes& b) { b.u16(0).i32(2).i32(2).i32(1); }),
                    {{{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}}},
        RemovalCase{"AllScreensButOne",
                    job(5, [](Bytes& b) { b.u16(0).u16(3); }),
                    {{{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}}},
        RemovalCase{"ThePictureOfThePackage", job(15, [](Bytes& b) { b.u16(0); }), {{{-1, 0}}}},
        RemovalCase{"APackageBeforeAnother", job(14, [](Bytes& b) { b.u16(1); }), {{}, 1}}));

}  // namespace
}  // namespace veyra::colorinfo::test
