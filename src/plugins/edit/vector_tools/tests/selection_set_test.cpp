// The transformer's selection set on a design's real list: random sequences of clicks, Ctrl+
// clicks, group ranges, select all and drops, with a recording object handler. After every
// operation the four sequences agree, the indexes ascend, every selected object is marked and
// observed (and no other), and the handler knows exactly the working copies.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/com_object.h"
#include "plugins/edit/vector_tools/transformer/selection_set.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

// Runs a selection set on a design of nine objects and holds it against a plain set of indexes
// that each test keeps as its model. RecordingHandler notes the working copies given to it and
// taken back, and ProbeSink notes which objects still report to the sink. After a step
// checkInvariants compares both with the model, along with the marks on the objects and the
// sequences in the set. The selection sets are locals of the tests, so they end before TearDown
// closes the design.
class RecordingHandler : public WorkCopyHandler {
 public:
  HRESULT AddVectorObject(IVectorObj* copy, char update) override {
    // Refuses before anything is noted, so known still matches the selection as it was before the
    // call.
    if (refuse) return E_FAIL;
    EXPECT_EQ(update, 0);
    // insert tells whether the pointer was new. A second hand-over of the same copy would
    // otherwise go unnoticed in a set.
    EXPECT_TRUE(known.insert(copy).second) << "a copy given twice";
    return S_OK;
  }
  HRESULT RemoveVectorObject(IVectorObj* copy, char update) override {
    EXPECT_EQ(update, 1);
    EXPECT_EQ(known.erase(copy), 1u) << "a copy the handler does not hold";
    return S_OK;
  }
  HRESULT RemoveAllVectorObjects() override {
    known.clear();
    // Counted so that a test can see whether a drop reached the handler at all.
    ++removeAlls;
    return S_OK;
  }
  HRESULT AddRepeatVectorObject(IVectorObj* copy) override { return known.insert(copy), S_OK; }
  HRESULT RemoveRepeatVectorObject(IVectorObj* copy) override { return known.erase(copy), S_OK; }
  std::set<IVectorObj*> known;
  int removeAlls = 0;
  bool refuse = false;
};

// The tool's sink: it keeps the sources of the probe event.
class ProbeSink : public ComObject<ProbeSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long source, _EObserverEvent e, unsigned char*, int) override {
    // Other events are ignored, so events of the selecting itself do not count unless they are of
    // this kind. checkInvariants clears the sources before it probes.
    if (e == ObserverEvent_VectorObjSelectionChanged) sources.insert(source);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }
  std::set<unsigned long> sources;
};

// An object reports under the address of its IObserving interface, which need not equal its
// IVectorObj address. The result is only a number to compare and holds no reference.
unsigned long observerIdOf(IVectorObj* obj) {
  ComPtr<IObserving> o;
  EXPECT_EQ(queryInterface(obj, &o), S_OK);
  return reinterpret_cast<unsigned long>(o.Get());
}

class TransformerSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    d.open(QStringLiteral("transformer_selection"));
    // Boxes have even indexes and lines odd ones, and every object has a stroke width of its own,
    // 4.5 for object 4. A width or copy that ends up beside the wrong index therefore shows.
    for (unsigned int i = 0; i < kObjects; ++i) d.append(i % 2 ? kLine : kBox, 0.5 + i);
    sink = ComPtr<ProbeSink>(new ProbeSink);
  }
  void TearDown() override { d.close(); }
  ComPtr<IVectorObj> at(unsigned int i) { return d.at(i); }

  void checkInvariants(const CSelectionSet& s, const RecordingHandler& handler, const std::set<std::uint32_t>& model) {
    const std::size_t n = s.Count();
    // The lengths come first and end the check on failure, because the loops below use one index
    // for all four sequences.
    ASSERT_EQ(s.Objects().size(), n);
    ASSERT_EQ(s.WorkCopies().size(), n);
    ASSERT_EQ(s.StrokeWidths().size(), n);
    EXPECT_EQ(std::set<std::uint32_t>(s.Indexes().begin(), s.Indexes().end()), model);
    // Strictly ascending, so an index held twice fails as well.
    for (std::size_t i = 1; i < n; ++i) EXPECT_LT(s.Indexes()[i - 1], s.Indexes()[i]);
    std::set<IVectorObj*> copies;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(s.Objects()[i].Get(), at(s.Indexes()[i]).Get()) << "entry " << i;
      EXPECT_EQ(s.StrokeWidths()[i], 0.5 + s.Indexes()[i]);
      copies.insert(s.WorkCopies()[i].Get());
      // The working copy is of the object's class and carries its width.
      double width = 0;
      s.WorkCopies()[i]->GetVectorStrokeWidth(&width);
      EXPECT_EQ(width, 0.5 + s.Indexes()[i]);
    }
    EXPECT_EQ(handler.known, copies);
    std::set<unsigned long> expectedSources;
    // The sink gathers sources over its whole life, so those of earlier steps must go before the
    // probe.
    sink->sources.clear();
    for (unsigned int k = 0; k < kObjects; ++k) {
      const ComPtr<IVectorObj> o = at(k);
      // 7 is no answer the call gives, so a value left unwritten would fail for an object that
      // should be unmarked.
      char marked = 7;
      ASSERT_EQ(o->IsObjectSelected(&marked), S_OK);
      EXPECT_EQ(marked != 0, model.count(k) > 0) << "object " << k;
      if (model.count(k)) expectedSources.insert(observerIdOf(o.Get()));
      ComPtr<IObserving> observing;
      ASSERT_EQ(queryInterface(o.Get(), &observing), S_OK);
      // Each of the nine objects sends the event, selected or not. Only those the sink observes
      // reach it, so both a missing and a leftover registration show in the comparison below.
      observing->InformObservers(ObserverEvent_VectorObjSelectionChanged, nullptr, 0);
    }
    EXPECT_EQ(sink->sources, expectedSources);
  }

  static constexpr unsigned int kObjects = 9;
  test::ToolDesign d;
  ComPtr<ProbeSink> sink;
};

TEST_F(TransformerSelection, RandomSequencesKeepTheFourSequencesInStep) {
  std::mt19937 rng(1201);
  RecordingHandler handler;
  {
    // The inner block ends the set before the last checks, which look at what its destruction
    // leaves behind.
    CSelectionSet s(sink.Get(), &handler);
    std::set<std::uint32_t> model;
    for (int step = 0; step < 300; ++step) {
      const int op = rng() % 10;
      if (op < 5) {  // a click, or a Ctrl+click
        const std::uint32_t k = rng() % kObjects;
        const bool add = rng() % 2;
        s.SelectObject(at(k).Get(), k, add);
        // The last hit is noted even when the click took the object out of the selection.
        EXPECT_EQ(s.LastHit(), k);
        // A plain click on a selected object changes nothing, and a Ctrl+click removes it. On an
        // unselected object a plain click first clears the rest.
        if (model.count(k)) {
          if (add) model.erase(k);
        } else {
          if (!add) model.clear();
          model.insert(k);
        }
      } else if (op < 8) {  // a group's range, hit at index
        // last lies between first and 8: for first 6 the remainder is taken by 3, which gives 6, 7
        // or 8.
        const std::uint32_t first = rng() % kObjects, last = first + rng() % (kObjects - first);
        const std::uint32_t index = rng() % kObjects;
        // Cleared by the caller before each range, so the count checked below is of this call
        // alone.
        s.DoneIndexes().clear();
        // A hit outside the range must return false and leave the selection as it is, so the model
        // stays unchanged too.
        const bool inside = first <= index && index <= last;
        EXPECT_EQ(s.SelectIndexRange(d.list.Get(), index, first, last), inside);
        if (inside) {
          // The state of the object hit decides for the whole range. With {2, 4} selected and the
          // range 1 to 4, a hit on 3 selects all four and a hit on 2 removes all four.
          const bool adding = !model.count(index);
          for (std::uint32_t k = first; k <= last; ++k)
            if (adding)
              model.insert(k);
            else
              model.erase(k);
          // The whole range counts as done, including objects that were already in the wanted
          // state.
          EXPECT_EQ(s.DoneIndexes().size(), last - first + 1);
        } else {
          EXPECT_TRUE(s.DoneIndexes().empty());
        }
      } else if (op < 9) {  // select all, in ascending order
        // Needed before the loop, since adding an object that is already selected would remove it.
        s.DropAll();
        for (std::uint32_t k = 0; k < kObjects; ++k) s.SelectObject(at(k).Get(), k, true);
        for (std::uint32_t k = 0; k < kObjects; ++k) model.insert(k);
      } else {
        const int before = handler.removeAlls;
        // Dropping an empty selection must not call the handler, a filled one must call it exactly
        // once.
        const bool had = s.Count() > 0;
        s.DropAll();
        EXPECT_EQ(handler.removeAlls, before + (had ? 1 : 0));
        model.clear();
      }
      checkInvariants(s, handler, model);
      // Ends at the first bad step, as every later one would start from a state that no longer
      // matches the model.
      if (HasFailure()) return;
    }
  }
  // Ending the selection drops it.
  EXPECT_TRUE(handler.known.empty());
  for (unsigned int k = 0; k < kObjects; ++k) {
    char marked = 7;
    at(k)->IsObjectSelected(&marked);
    EXPECT_EQ(marked, 0);
  }
}

TEST_F(TransformerSelection, ObjectsAreHeldInListOrderWhateverTheOrderOfSelecting) {
  RecordingHandler handler;
  CSelectionSet s(sink.Get(), &handler);
  // Neither ascending nor descending, so the order checked next can come only from sorting on
  // insertion.
  for (std::uint32_t k : {6u, 1u, 8u, 3u, 0u}) s.SelectObject(at(k).Get(), k, true);
  EXPECT_EQ(s.Indexes(), (std::vector<std::uint32_t>{0, 1, 3, 6, 8}));
  // A plain click on a selected object leaves the selection; Ctrl+click removes it.
  s.SelectObject(at(3).Get(), 3, false);
  EXPECT_EQ(s.Count(), 5u);
  s.SelectObject(at(3).Get(), 3, true);
  EXPECT_EQ(s.Indexes(), (std::vector<std::uint32_t>{0, 1, 6, 8}));
  // A plain click elsewhere selects that object alone.
  s.SelectObject(at(4).Get(), 4, false);
  EXPECT_EQ(s.Indexes(), (std::vector<std::uint32_t>{4}));
}

TEST_F(TransformerSelection, AHandlerThatRefusesTheCopyLeavesTheSelectionAsItWas) {
  RecordingHandler handler;
  CSelectionSet s(sink.Get(), &handler);
  s.SelectObject(at(2).Get(), 2, true);
  // Set only after object 2 is in, so there is a selection to keep.
  handler.refuse = true;
  EXPECT_THROW(s.SelectObject(at(5).Get(), 5, true), CVeyraException);
  // Shows more than the unchanged index: object 5 must be neither marked nor observed, and no
  // sequence may have grown by an entry for it.
  checkInvariants(s, handler, {2});
}

}  // namespace
}  // namespace veyra::vector_tools
