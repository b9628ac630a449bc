// The transformer's key table, its nine hot keys, the rubber band's test of one object and the
// repeat's shifts of a place into an object.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plugins/edit/vector_tools/transformer/repeat_hits.h"
#include "plugins/edit/vector_tools/transformer/transformer_input.h"

namespace veyra::vector_tools {
namespace {

using A = TransformerKeyAction;

TEST(TransformerKeys, TheKeyTableWithItsModifiers) {
  struct Row {
    unsigned int key;
    A none, ctrl, alt, both;
  };
  const Row rows[] = {
      {'A', A::None, A::SelectAll, A::None, A::SelectAll},
      {'C', A::None, A::CopyToClipboardShape, A::Duplicate, A::Duplicate},
      {'G', A::None, A::Group, A::None, A::Group},
      {'M', A::None, A::ClippingGroup, A::None, A::ClippingGroup},
      {'R', A::None, A::ReleaseClipping, A::None, A::ReleaseClipping},
      {'U', A::None, A::Ungroup, A::None, A::Ungroup},
      {'X', A::None, A::Cut, A::None, A::Cut},
      {'5', A::MirrorStep, A::None, A::None, A::None},
      {kVkNumpad5, A::MirrorStep, A::None, A::None, A::None},
      {'V', A::None, A::None, A::None, A::None},
      {'B', A::None, A::None, A::None, A::None},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TransformerKey(r.key, false, false), r.none) << r.key;
    EXPECT_EQ(TransformerKey(r.key, true, false), r.ctrl) << r.key;
    EXPECT_EQ(TransformerKey(r.key, false, true), r.alt) << r.key;
    EXPECT_EQ(TransformerKey(r.key, true, true), r.both) << r.key;
  }
  // The guard is cleared before C, G, M, R, U and X, not before select all or the mirror.
  EXPECT_FALSE(ClearsObserverGuard(A::SelectAll));
  EXPECT_FALSE(ClearsObserverGuard(A::MirrorStep));
  EXPECT_FALSE(ClearsObserverGuard(A::None));
  for (A a :
       {A::Duplicate, A::CopyToClipboardShape, A::Group, A::ClippingGroup, A::ReleaseClipping, A::Ungroup, A::Cut})
    EXPECT_TRUE(ClearsObserverGuard(a));
}

TEST(TransformerKeys, NineHotKeysInTheirOrder) {
  const auto& keys = TransformerHotKeys();
  const char expectedKeys[] = "ACCXVUGMR";
  const unsigned int expectedModifiers[] = {kVkControl, kVkMenu,    kVkControl, kVkControl, kVkMenu,
                                            kVkControl, kVkControl, kVkControl, kVkControl};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].key, static_cast<unsigned int>(expectedKeys[i])) << i;
    EXPECT_EQ(keys[i].modifier, expectedModifiers[i]) << i;
  }
}

TEST(TransformerRubberBand, ACornerOverlapTakesAnObjectAndAnEdgeAloneDoesNot) {
  // Resolution 10 pixels per millimetre; the object covers pixels 100..200 x 50..150.
  const BandRect object{10, 5, 10, 10};
  EXPECT_TRUE(RubberBandTakes({195, 145, 40, 40}, object, 0.2, 10, 10));    // over its lower right corner
  EXPECT_TRUE(RubberBandTakes({235, 185, -40, -40}, object, 0.2, 10, 10));  // the same, drawn backwards
  EXPECT_FALSE(RubberBandTakes({200, 150, 40, 40}, object, 0.2, 10, 10));   // meets the corner only
  EXPECT_FALSE(RubberBandTakes({200, 60, 40, 10}, object, 0.2, 10, 10));    // meets the right edge only
  EXPECT_TRUE(RubberBandTakes({120, 70, 10, 10}, object, 0.2, 10, 10));     // inside it
  EXPECT_FALSE(RubberBandTakes({120, 70, 0, 10}, object, 0.2, 10, 10));     // a band without width
  EXPECT_FALSE(RubberBandTakes({120, 70, 10, 0}, object, 0.2, 10, 10));
}

TEST(TransformerRubberBand, AZeroHeightLineIsCrossedWithinHalfItsStrokeWidth) {
  // A horizontal line at y = 10 mm, stroke 1 mm: it spans 9.5..10.5 mm, 95..105 pixels.
  const BandRect line{2, 10, 6, 0};
  EXPECT_TRUE(RubberBandTakes({30, 104, 10, 20}, line, 1.0, 10, 10));   // from 0.1 mm below the centre
  EXPECT_TRUE(RubberBandTakes({30, 80, 10, 16}, line, 1.0, 10, 10));    // up to 0.4 mm above it
  EXPECT_FALSE(RubberBandTakes({30, 106, 10, 20}, line, 1.0, 10, 10));  // past half the stroke
  EXPECT_FALSE(RubberBandTakes({30, 80, 10, 14}, line, 1.0, 10, 10));
  // Without a stroke width the line is 0.1 mm thick.
  EXPECT_TRUE(RubberBandTakes({30, 99.6, 10, 10}, line, 0.0, 10, 10));
  EXPECT_FALSE(RubberBandTakes({30, 100.6, 10, 10}, line, 0.0, 10, 10));
  // A vertical line the same way in x.
  EXPECT_TRUE(RubberBandTakes({54, 0, 10, 200}, {5, 1, 0, 8}, 1.0, 10, 10));
  EXPECT_FALSE(RubberBandTakes({56, 0, 10, 200}, {5, 1, 0, 8}, 1.0, 10, 10));
}

// The whole-repeat shifts that take a place into a target: a side drop moves each column down,
// a head drop each row across; a place of many repeats meets every copy it covers.
TEST(TransformerRepeatShifts, ShiftsFollowTheDropAndCoverThePlace) {
  using V = std::vector<std::pair<double, double>>;
  const auto shifts = [](const Span& place, const Span& target, const RepeatLattice& l) {
    V out;
    for (const Shift& s : RepeatShiftsMeeting(place, target, l)) out.emplace_back(s.x, s.y);
    return out;
  };
  const Span box{1, 1, 2, 2};
  struct Case {
    const char* what;
    Span place;
    RepeatLattice lattice;
    V expected;
  };
  const Case cases[] = {
      {"inside", {1.5, 1.5, 1.5, 1.5}, {10, 8, 0, DropKind_None}, V{{0, 0}}},
      {"two right, one up", {21.5, -6.5, 21.5, -6.5}, {10, 8, 0, DropKind_None}, V{{20, -8}}},
      {"between copies", {5, 5, 5, 5}, {10, 8, 0, DropKind_None}, V{}},
      {"side drop 3: one column right is 3 lower", {11.5, 4.5, 11.5, 4.5}, {10, 8, 3, DropKind_Side}, V{{10, 3}}},
      {"side drop, no drop kind", {11.5, 4.5, 11.5, 4.5}, {10, 8, 3, DropKind_None}, V{}},
      {"head drop 4: one row down is 4 across", {5.5, 9.5, 5.5, 9.5}, {10, 8, 4, DropKind_Head}, V{{4, 8}}},
      {"a band over two columns", {0, 1.5, 12, 1.6}, {10, 8, 0, DropKind_None}, V{{0, 0}, {10, 0}}},
      {"no repeat", {1.5, 1.5, 1.5, 1.5}, {0, 8, 0, DropKind_None}, V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(shifts(c.place, box, c.lattice), c.expected) << c.what;
  const Span everything{-1e9, -1e9, 1e9, 1e9};
  EXPECT_EQ(RepeatShiftsMeeting(everything, box, {1, 1, 0, DropKind_None}).size(), kMaxRepeatShifts);
}

}  // namespace
}  // namespace veyra::vector_tools
