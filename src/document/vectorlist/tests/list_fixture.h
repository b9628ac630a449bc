#pragma once
// A vector list or annotation list bound to a fake design, the test objects it holds, the
// design's events as its observers see them, and readers of the order and the tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/models/final_destroy_ptr.h"
#include "fake_pattern.h"
#include "framework/interfaces/plugin.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_create.h"
#include "testsupport/plugins/test_vector_obj.h"

#include "platform/com_object.h"
#include "platform/memory.h"

inline bool operator==(const _SimpleIndexOPRec& a, const _SimpleIndexOPRec& b) {
  return a.m_uiIdx1 == b.m_uiIdx1 && a.m_uiIdx2 == b.m_uiIdx2 && a.m_uiNrOfIdx == b.m_uiNrOfIdx &&
         a.m_eIndexOP == b.m_eIndexOP;
}
inline void PrintTo(const _SimpleIndexOPRec& r, std::ostream* os) {
  *os << "{" << r.m_uiIdx1 << ", " << r.m_uiIdx2 << ", " << r.m_uiNrOfIdx << ", " << r.m_eIndexOP << "}";
}

namespace veyra::vectorlist::test {

struct Event {
  _EObserverEvent event;
  bool hasIndex;
  std::uint32_t index;
  bool operator==(const Event&) const = default;
};

class CEventLog : public ComObject<CEventLog, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }
  // Only the events of the lists: index and grouping changes.
  std::vector<Event> events;
};

// Takes over a list handed out by the list (Clone, CloneEmpty).
CFinalDestroyPtr<IVectorObjList> adoptList(IVectorObjList* raw);
std::vector<unsigned> labelsOf(IVectorObjList* l);
// The whole tree as text: every record's range, flags and name, nested lists in brackets.
std::string treeText(IVectorObjList* l);

using Range = std::pair<std::uint32_t, std::uint32_t>;
inline constexpr Range kEmpty{0xFFFFFFFF, 0xFFFFFFFF};

class ListTest : public ::testing::Test {
 protected:
  ~ListTest() override;

  // A vector list (or annotation list) of a design whose package k is at positions[k],
  // with one top-level group per package.
  void makeList(std::vector<unsigned short> positions = {0, 1, 2}, unsigned int kind = 0);
  // A caller's object: the list stores a copy of it.
  IVectorObj* obj(unsigned int label, unsigned short package = 0, _EObjRenderMode mode = ObjRenderMode_Vector);
  void append(std::initializer_list<std::pair<unsigned, unsigned short>> labelsAndPackages);

  std::vector<unsigned> labels() const { return labelsOf(list.get()); }
  std::vector<unsigned short> packages() const;
  std::vector<Range> topLevel() const;
  ComPtr<IVectorGrpList> root() const;
  // The records of a nested list reached from the root by record indexes.
  std::vector<Range> groupsAt(std::initializer_list<unsigned> path) const;
  ComPtr<IVectorGrpList> listAt(std::initializer_list<unsigned> path) const;
  // Groups the objects on the list the whole tree is reached from; expects success.
  std::vector<_SimpleIndexOPRec> group(std::vector<unsigned> idx, bool clipping = false, const QString& name = {});
  int lastError(IUnknown* of) const;

  ComPtr<CFakePattern> design;
  CFinalDestroyPtr<IVectorObjList> list;
  ComPtr<CEventLog> log;

 private:
  std::vector<CFinalDestroyPtr<IPlugIn>> made_;
};

std::vector<_SimpleIndexOPRec> takeRecords(_SimpleIndexOPRec* recs, unsigned n);

}  // namespace veyra::vectorlist::test
