// The vector list and the design's models: taking a model out of the objects, renumbering
// after a model was deleted, finding the objects of models, and the colours of objects
// that move into another package.
#include "document/vectorlist/error_numbers.h"
#include "framework/interfaces/tag_object.h"
#include "list_fixture.h"

namespace veyra::vectorlist::test {
namespace {

using ::testing::ElementsAre;

// Checks how a list follows changes to the models its objects are drawn in. The tests give objects
// stroke and fill models or colours, append them, call the list, and read the list's own objects
// back through at(), models() and colours(). A colour is one row of model, type and value here,
// while the objects take and return three parallel arrays, so the helpers convert both ways and
// free what the getters allocate.
struct Colour {
  unsigned short model;
  unsigned int type, value;
  bool operator==(const Colour&) const = default;
};

class ModelsTest : public ListTest {
 protected:
  // Both sets of models are in place before the object is handed on, so the list receives it
  // complete. An empty vector selects no model.
  IVectorObj* inModels(unsigned label, unsigned short package, std::vector<unsigned short> stroke,
                       std::vector<unsigned short> fill = {}, _EObjRenderMode mode = ObjRenderMode_Vector) {
    IVectorObj* o = obj(label, package, mode);
    o->SetSelectedModels(static_cast<unsigned short>(stroke.size()), stroke.data());
    o->SetSelectedFillModels(static_cast<unsigned short>(fill.size()), fill.data());
    return o;
  }
  ComPtr<IVectorObj> at(unsigned i) const {
    ComPtr<IVectorObj> o;
    list->GetObject(i, o.ReleaseAndGetAddressOf());
    return o;
  }
  static std::vector<unsigned short> models(IVectorObj* o, bool fill) {
    // The zero and the null give an empty result if the getter writes nothing; freeing null
    // afterwards does no harm.
    unsigned short n = 0;
    unsigned short* m = nullptr;
    fill ? o->GetSelectedFillModels(&n, &m) : o->GetSelectedModels(&n, &m);
    std::vector<unsigned short> out(m, m + n);
    CoTaskMemFree(m);
    return out;
  }
  static void setStroke(IVectorObj* o, std::vector<Colour> c) {
    std::vector<unsigned short> m;
    std::vector<unsigned int> t, v;
    // The three arrays must stay equally long, because the setter takes a single count for all of
    // them.
    for (const Colour& x : c) m.push_back(x.model), t.push_back(x.type), v.push_back(x.value);
    o->SetStrokeColor(static_cast<unsigned short>(c.size()), m.data(), t.data(), v.data());
  }
  static void setFill(IVectorObj* o, std::vector<Colour> c) {
    std::vector<unsigned short> m;
    std::vector<unsigned int> t, v;
    for (const Colour& x : c) m.push_back(x.model), t.push_back(x.type), v.push_back(x.value);
    o->SetFillColor(static_cast<unsigned short>(c.size()), m.data(), t.data(), v.data());
  }
  static std::vector<Colour> colours(IVectorObj* o, bool fill) {
    unsigned short n = 0;
    unsigned short* m = nullptr;
    unsigned int *t = nullptr, *v = nullptr;
    fill ? o->GetFillColor(&n, &m, &t, &v) : o->GetStrokeColor(&n, &m, &t, &v);
    std::vector<Colour> out;
    for (unsigned k = 0; k < n; ++k) out.push_back({m[k], t[k], v[k]});
    CoTaskMemFree(m);
    CoTaskMemFree(t);
    CoTaskMemFree(v);
    return out;
  }
  // A raw list only releases its objects: the sub id goes back before the list ends.
  void setSubId(short sub) {
    ComPtr<ITagObject> tag;
    queryInterface(list.get(), &tag);
    tag->SetSubID_COM(sub);
  }
};

TEST_F(ModelsTest, DeselectingAModelEndsTheObjectsOfThatModelOnly) {
  makeList();
  // The whole initialiser list is built before the loop begins, so all five objects exist before
  // the first is appended.
  for (IVectorObj* o : {inModels(1, 0, {1}), inModels(2, 0, {1}, {1}), inModels(3, 0, {1}, {2}), inModels(4, 0, {2}),
                        inModels(5, 1, {1})})
    ASSERT_EQ(list->AppendObject(o), S_OK);
  group({0, 1, 2});
  // These references let the two objects be asked about their end after the list has dropped them.
  ComPtr<IVectorObj> first = at(0), second = at(1);
  ASSERT_EQ(list->DeselectModelInAllObjects(0, 1), S_OK);
  // The two objects in model 1 alone went, one after the other at the same index.
  EXPECT_EQ(labels(), (std::vector<unsigned>{3, 4, 5}));
  for (const auto& gone : {first, second}) {
    ComPtr<ITestVectorObj> t;
    queryInterface(gone.Get(), &t);
    EXPECT_TRUE(t->WasDestroyed());
  }
  // This object had model 1 as stroke and model 2 as fill: it loses the stroke and stays because
  // of the fill.
  EXPECT_EQ(models(at(0).Get(), false), std::vector<unsigned short>{});
  EXPECT_EQ(models(at(0).Get(), true), std::vector<unsigned short>{2});
  EXPECT_EQ(models(at(2).Get(), false), std::vector<unsigned short>{1});  // another package
  EXPECT_EQ(topLevel(), (std::vector<Range>{{0, 1}, {2, 2}, kEmpty}));
  EXPECT_TRUE(groupsAt({0}).empty());  // the group was left with one object
  // Starts at 1, so the 0 expected below must have been written by the call.
  char removing = 1;
  list->IsDuringRemoveModels(&removing);
  EXPECT_EQ(removing, 0);

  setSubId(10000);
  EXPECT_EQ(list->DeselectModelInAllObjects(0, 2), E_NOTIMPL);
  char has = 0;
  EXPECT_EQ(list->HasModelVectorObjs(2, 0, &has), E_NOTIMPL);
  setSubId(0);
}

TEST_F(ModelsTest, ModelNumbersAboveADeletedModelMoveDownInThatPackage) {
  makeList();
  list->AppendObject(inModels(1, 0, {1, 3, 5}, {4}));
  list->AppendObject(inModels(2, 1, {3}));
  list->AppendObject(inModels(3, 0, {2}, {}, ObjRenderMode_Bitmap));
  // Model 2 of package 0 is the deleted one: strokes 1, 3, 5 become 1, 2, 4 and fill 4 becomes 3,
  // while the 3 in package 1 stays.
  ASSERT_EQ(list->UpdateModelNrs(0, 2), S_OK);
  EXPECT_EQ(models(at(0).Get(), false), (std::vector<unsigned short>{1, 2, 4}));
  EXPECT_EQ(models(at(0).Get(), true), (std::vector<unsigned short>{3}));
  EXPECT_EQ(models(at(1).Get(), false), (std::vector<unsigned short>{3}));
  EXPECT_EQ(models(at(2).Get(), false), (std::vector<unsigned short>{2}));  // the deleted number stays
}

TEST_F(ModelsTest, TheObjectsOfModelsComeWithTheirMarks) {
  makeList();
  list->AppendObject(inModels(1, 0, {1}));
  list->AppendObject(inModels(2, 0, {2, 3}));
  IVectorObj* fit = inModels(3, 0, {3});
  ComPtr<ITestVectorObj> t;
  queryInterface(fit, &t);
  t->SetTouchFit(true);
  list->AppendObject(fit);
  list->AppendObject(inModels(4, 1, {3}));
  list->AppendObject(inModels(5, 0, {3}, {}, ObjRenderMode_Bitmap));

  struct Case {
    std::vector<unsigned short> models;
    // An entry is an index combined with mark bits. Asking for models 3 and 1, in that order,
    // still gives ascending indexes. Object 4 uses model 3 too but is in package 1, and object 5
    // is left out with its bitmap mode.
    std::vector<unsigned> indexes;
  } cases[] = {
      {{3, 1}, {0, 1 | ModelIndex_Multiple, 2 | ModelIndex_TouchFit}},
      {{2}, {1 | ModelIndex_Multiple}},
      {{7}, {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.models[0]);
    unsigned n = 99;
    // A start value other than null shows that an empty result really writes null.
    unsigned* idx = reinterpret_cast<unsigned*>(1);
    ASSERT_EQ(list->GetIndexesOfModels(0, static_cast<unsigned>(c.models.size()), c.models.data(), &n, &idx), S_OK);
    EXPECT_EQ(std::vector<unsigned>(idx, idx + n), c.indexes);
    if (c.indexes.empty()) {
      EXPECT_EQ(idx, nullptr);
    }
    CoTaskMemFree(idx);
  }
  char has = 0;
  // The model comes first and the package second, the reverse of DeselectModelInAllObjects().
  ASSERT_EQ(list->HasModelVectorObjs(3, 1, &has), S_OK);
  EXPECT_TRUE(has);
  ASSERT_EQ(list->HasModelVectorObjs(7, 0, &has), S_OK);
  EXPECT_FALSE(has);
}

TEST_F(ModelsTest, MergedObjectsTakeThePairedModelsWithTheirOpacity) {
  makeList();
  // Model 3 has no object: its colours keep their value.
  design->opacities[1] = {100, 50, 25, CFakeContainer::kNoModel};
  list->AppendObject(obj(1, 0));
  IVectorObj* moved = obj(2, 1);
  // The source model's opacity scales the value: 200 at 50 percent gives 100, and 0xFFFFFFFF at 25
  // percent gives 1073741823, rounded down. The second value also catches a product cut to 32
  // bits. Model 5 is in no pair and keeps its number and value.
  setStroke(moved, {{1, 7, 200}, {2, 7, 0xFFFFFFFF}, {5, 7, 9}, {3, 7, 77}});
  setFill(moved, {{0, 8, 33}});
  list->AppendObject(moved);
  // Model 1 goes to 4, model 2 to 6 and model 3 to 8; the last value has no partner.
  unsigned short pairs[] = {1, 4, 2, 6, 3, 8, 0};
  _SimpleIndexOPRec* recs = nullptr;
  unsigned n = 0;
  ASSERT_EQ(list->CombineTopLevelGroups(0, 1, pairs, 7, &recs, &n), S_OK);
  takeRecords(recs, n);
  EXPECT_EQ(packages(), (std::vector<unsigned short>{0, 0}));
  EXPECT_THAT(colours(at(1).Get(), false),
              ElementsAre(Colour{4, 7, 100}, Colour{6, 7, 1073741823}, Colour{5, 7, 9}, Colour{8, 7, 77}));
  EXPECT_THAT(colours(at(1).Get(), true), ElementsAre(Colour{0, 8, 33}));
  EXPECT_TRUE(colours(at(0).Get(), false).empty());

  // Without the source package's models the merge cannot weigh the colours.
  list->AppendObject(obj(3, 2));
  unsigned short one[] = {0, 1};
  EXPECT_EQ(list->CombineTopLevelGroups(0, 2, one, 2, &recs, &n), E_FAIL);
  // The refused merge leaves the object in package 2.
  EXPECT_EQ(packages(), (std::vector<unsigned short>{0, 0, 2}));
}

}  // namespace
}  // namespace veyra::vectorlist::test
