// The edit dialog's values carried into the selection's working copies, and the design's
// model changes merged into copies of different colours.
#include <gtest/gtest.h>

#include <memory>

#include "framework/interfaces/edit_plugin.h"
#include "plugins/edit/vector_tools/transformer/attribute_propagation.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

// Checks how a tool's graphic values and algorithm reach two working copies, and how changes to
// the design's colour models are merged into a copy's own colours. The fixture builds the tool and
// both copies as real box objects in an opened test design. The colour tests need no objects: they
// compare plain lists with results written by hand and, for the merge, with a second
// implementation, oracle.
class AttributePropagation : public ::testing::Test {
 protected:
  void SetUp() override {
    d.open(QStringLiteral("attribute_propagation"));
    tool = box();
    for (int i = 0; i < 2; ++i) copies.push_back(box());
  }
  ComPtr<IVectorObj> box() {
    owned.push_back(std::make_unique<CFinalDestroyPtr<IPlugInModule>>(test::makeTool(kBox)));
    ComPtr<IVectorObj> v;
    EXPECT_EQ(queryInterface(owned.back()->Get(), &v), S_OK);
    return v;
  }
  std::pair<_EVectorLineCap, _EVectorLineCap> caps(IVectorObj* o) {
    _EVectorLineCap s{}, e{};
    EXPECT_EQ(o->GetVectorLineCap(&s, &e), S_OK);
    return {s, e};
  }
  std::pair<float, std::vector<float>> dash(IVectorObj* o) {
    float off = 0, *l = nullptr;
    int n = 0;
    EXPECT_EQ(o->GetDashPattern(&off, &l, &n), S_OK);
    // The array belongs to the caller once returned, so it is copied and then freed.
    std::vector<float> v(l, l + n);
    CoTaskMemFree(l);
    return {off, v};
  }

  // Members are destroyed in reverse order: the interface pointers in copies and tool are released
  // first, then the owners of the objects, and the design goes last.
  test::ToolDesign d;
  std::vector<std::unique_ptr<CFinalDestroyPtr<IPlugInModule>>> owned;
  ComPtr<IVectorObj> tool;
  WorkCopies copies;
};

TEST_F(AttributePropagation, OnlyTheChangedCapGoesAndEachCopyKeepsItsOtherCap) {
  // The tool shows the first copy's caps; the second copy has its own start cap.
  ASSERT_EQ(copies[1]->SetVectorLineCap(VectorLineCap_Round, VectorLineCap_Flat), S_OK);
  ASSERT_EQ(tool->SetVectorLineCap(VectorLineCap_Flat, VectorLineCap_Square), S_OK);
  EXPECT_TRUE(ApplyGraphicParameters(tool.Get(), copies, false));
  EXPECT_EQ(caps(copies[0].Get()), std::make_pair(VectorLineCap_Flat, VectorLineCap_Square));
  EXPECT_EQ(caps(copies[1].Get()), std::make_pair(VectorLineCap_Round, VectorLineCap_Square));
  // The second copy still has a Round start cap where the tool has Flat, so this result shows that
  // differences are measured against the first copy, not against each one.
  EXPECT_FALSE(ApplyGraphicParameters(tool.Get(), copies, false)) << "nothing differs: no commit";
}

TEST_F(AttributePropagation, TheDashOffsetKeepsEachArrayAndOneElementGivesTheWholeArray) {
  const float own[] = {3, 1}, mine[] = {2, 2};
  ASSERT_EQ(copies[0]->SetDashPattern(0, mine, 2), S_OK);
  ASSERT_EQ(copies[1]->SetDashPattern(0, own, 2), S_OK);
  // Only the offset differs from the first copy, 5 against 0, so the second copy is expected to
  // take the 5 and keep its own {3, 1}.
  ASSERT_EQ(tool->SetDashPattern(5, mine, 2), S_OK);
  EXPECT_TRUE(ApplyGraphicParameters(tool.Get(), copies, false));
  EXPECT_EQ(dash(copies[1].Get()), std::make_pair(5.0f, std::vector<float>{3, 1}));
  // One element differs from the first copy's {2, 2}. The second copy must end with {2, 4};
  // replacing only the changed element would give {3, 4}.
  const float changed[] = {2, 4};
  ASSERT_EQ(tool->SetDashPattern(5, changed, 2), S_OK);
  EXPECT_TRUE(ApplyGraphicParameters(tool.Get(), copies, false));
  for (const auto& c : copies) EXPECT_EQ(dash(c.Get()), std::make_pair(5.0f, std::vector<float>{2, 4}));
}

TEST_F(AttributePropagation, TheAlgorithmReachesEveryCopyWithItsName) {
  ComPtr<IEditPlugIn> edit;
  ASSERT_EQ(queryInterface(tool.Get(), edit.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(edit->SetAlgorithm(static_cast<_EEditAlgorithm>(3)), S_OK);
  ApplyAlgorithm(tool.Get(), copies, QStringLiteral("Soft light"));
  for (const ComPtr<IVectorObj>& c : copies) {
    ComPtr<IEditPlugIn> e;
    ASSERT_EQ(queryInterface(c.Get(), e.ReleaseAndGetAddressOf()), S_OK);
    _EEditAlgorithm a{};
    ASSERT_EQ(e->GetAlgorithm(&a), S_OK);
    EXPECT_EQ(a, static_cast<_EEditAlgorithm>(3));
    // Setting the algorithm clears a copy's name: the name comes after it.
    QString name;
    unsigned int id = 0;
    ASSERT_EQ(c->GetCommandNameAndID(&name, &id), S_OK);
    // Only the end of the name is compared, since the algorithm's name is expected in brackets
    // after the command's own text.
    EXPECT_TRUE(name.endsWith(QStringLiteral("(Soft light)"))) << name.toStdString();
  }
}

TEST_F(AttributePropagation, ApplyAllSetsEveryValueInEveryCopy) {
  ASSERT_EQ(copies[1]->SetVectorLineCap(VectorLineCap_Round, VectorLineCap_Round), S_OK);
  ASSERT_EQ(copies[1]->SetVectorStrokeWidth(3), S_OK);
  // The tool and the first copy are both unchanged boxes, so there is no difference to carry; the
  // true argument has to bring the second copy into line anyway.
  EXPECT_TRUE(ApplyGraphicParameters(tool.Get(), copies, true));
  double w0 = 0, w1 = 0;
  copies[0]->GetVectorStrokeWidth(&w0);
  copies[1]->GetVectorStrokeWidth(&w1);
  EXPECT_EQ(w0, w1);
  EXPECT_EQ(caps(copies[1].Get()), caps(tool.Get()));
}

// The merge written out from its steps, for the table below.
ColourEntries oracle(ColourEntries copy, const ColourEntries& before, const ColourEntries& after) {
  const auto in = [](const ColourEntries& l, std::uint16_t m, std::uint32_t t) {
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l.models[i] == m && l.types[i] == t) return int(i);
    return -1;
  };
  // Stays true only if no pair came or went. From {1} to {1, 2} the sizes differ, so a value
  // changing from 10 to 11 at the same time is not carried over, and only model 2 is added.
  bool same = before.size() == after.size();
  for (std::size_t i = 0; i < before.size(); ++i)
    if (in(after, before.models[i], before.types[i]) < 0) {
      same = false;
      // Models, types and values are parallel arrays, so all three are rebuilt together; dropping
      // an entry from one alone would shift the others against it.
      ColourEntries kept;
      for (std::size_t k = 0; k < copy.size(); ++k)
        if (!(copy.models[k] == before.models[i] && copy.types[k] == before.types[i])) {
          kept.models.push_back(copy.models[k]);
          kept.types.push_back(copy.types[k]);
          kept.values.push_back(copy.values[k]);
        }
      copy = kept;
    }
  for (std::size_t i = 0; i < after.size(); ++i) {
    // An index of 0 or more means the design had the pair before, and its value matters only if it
    // changed. At -1 the pair is new and is added only where the copy lacks it, so a copy's own
    // colour for it survives.
    const int old = in(before, after.models[i], after.types[i]);
    if (old >= 0 && same && before.values[old] != after.values[i]) {
      for (std::size_t k = 0; k < copy.size(); ++k)
        if (copy.models[k] == after.models[i] && copy.types[k] == after.types[i]) copy.values[k] = after.values[i];
    } else if (old < 0 && in(copy, after.models[i], after.types[i]) < 0) {
      copy.models.push_back(after.models[i]);
      copy.types.push_back(after.types[i]);
      copy.values.push_back(after.values[i]);
    }
  }
  return copy;
}

TEST(ColourMerge, ModelsSwitchedOnAndOffReachEveryObjectAndOwnColoursStay) {
  const ColourEntries red{{1}, {0}, {10}}, redBlue{{1, 2}, {0, 0}, {10, 20}}, green{{3}, {0}, {30}};
  struct Case {
    const char* what;
    // The copy is an object's own list, before and after are the design's lists around the change.
    // Entries are matched by model and type together, so in the last case type 0 is removed and
    // type 2 added although model and value are the same.
    ColourEntries copy, before, after, expected;
  } cases[] = {
      {"model on", green, red, redBlue, {{3, 2}, {0, 0}, {30, 20}}},
      {"model off", {{3, 2}, {0, 0}, {30, 20}}, redBlue, red, green},
      {"value change, same count", {{1, 3}, {0, 0}, {10, 30}}, red, {{1}, {0}, {11}}, {{1, 3}, {0, 0}, {11, 30}}},
      {"value change with a count change",
       {{1}, {0}, {10}},
       red,
       {{1, 2}, {0, 0}, {11, 20}},
       {{1, 2}, {0, 0}, {10, 20}}},
      {"same model, other pixmap type", {{1}, {0}, {10}}, red, {{1}, {2}, {10}}, {{1}, {2}, {10}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeColours(c.copy, c.before, c.after), c.expected) << c.what;
    EXPECT_EQ(MergeColours(c.copy, c.before, c.after), oracle(c.copy, c.before, c.after)) << c.what;
  }
}

TEST(ColourMerge, ModelsSwitchedOffOrWithoutAStateLeaveTheList) {
  const ColourEntries l{{0, 1, 5}, {0, 0, 0}, {1, 2, 3}};
  // The states are indexed by model number: model 0 has state 1 and stays, model 1 has state 0 and
  // goes, and model 5 lies beyond the two states and goes as well.
  EXPECT_EQ(KeepShownModels(l, {1, 0}), (ColourEntries{{0}, {0}, {1}}));
}

}  // namespace
}  // namespace veyra::vector_tools
