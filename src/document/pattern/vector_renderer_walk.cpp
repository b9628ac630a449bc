// The group walk of the vector renderer: every top-level group in order, clipping groups
// as a stack of regions that lives for one top-level group.
#include <deque>
#include <optional>

#include "document/pattern/vector_renderer_p.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/veyra_exception.h"

namespace veyra::pattern {

namespace {

// Draws the objects of a list by walking its group tree: run hands each top-level group to
// drawGroup, which recurses into subgroups and sends single objects to renderObject. What stands
// first in a clipping group is not drawn; its outlines go onto clips_, and the objects behind it
// are drawn with the top of that stack as their region. drawGroup leaves its own regions on the
// stack, so the caller takes them off: run by clearing it, an outer drawGroup by cutting it back
// to the earlier depth.
constexpr unsigned int kNoIndex = 0xFFFFFFFF;

bool isEmpty(const _SimpleGroupInfo& g) { return g.m_uiStartIdx == kNoIndex && g.m_uiEndIdx == kNoIndex; }

using Region = std::optional<QPainterPath>;

class GroupWalk {
 public:
  GroupWalk(IVectorObjList* list, const RenderArgs& args, _EDropKind dropKind, void* data,
            const std::vector<char>* shown)
      : list_(list), args_(args), dropKind_(dropKind), data_(data), shown_(shown) {}

  void run() {
    ComPtr<IVectorGrpList> root;
    checkRenderCall(list_->GetVectorGrpList(root.ReleaseAndGetAddressOf()), list_, __LINE__);
    if (!root) return;
    unsigned int count = 0;
    checkRenderCall(root->GetNrOfGroups(&count), root.Get(), __LINE__);
    for (unsigned int k = 0; k < count; ++k) {
      _SimpleGroupInfo info;
      checkRenderCall(root->GetGroupInfo(k, &info), root.Get(), __LINE__);
      bool clipFlag = false;
      drawGroup(info, std::nullopt, clipFlag);
      clips_.clear();
    }
  }

 private:
  // An object the tile cannot show is not even fetched; one beyond the cull's list is.
  bool culled(unsigned int i) const { return shown_ && i < shown_->size() && !(*shown_)[i]; }

  // No value means that nothing clips. An empty path is still a region, and whatever is
  // intersected with it stays empty.
  Region top() const { return clips_.empty() ? Region{} : Region{clips_.back()}; }

  ComPtr<IVectorObj> object(unsigned int i) {
    ComPtr<IVectorObj> obj;
    checkRenderCall(list_->GetObject(i, obj.ReleaseAndGetAddressOf()), list_, __LINE__);
    if (!obj) VEYRA_THROW(CVeyraException::Unexpected);
    return obj;
  }

  // The object's outline, or none for an object that cannot draw (a class not installed).
  QPainterPath outline(IVectorObj* obj) {
    QPainterPath path;
    ComPtr<IVectorObjRendering> drawing;
    if (SUCCEEDED(queryInterface(obj, &drawing)))
      checkRenderCall(drawing->PutGraphicsPathIntoRegion(&path), drawing.Get(), __LINE__);
    return path;
  }

  void pushClip(IVectorObj* obj, const Region& enclosing) {
    QPainterPath region = outline(obj);
    // Cut with the enclosing region before it is stored, so the top entry alone carries the clip
    // of all levels and renderObject has nothing to combine.
    if (enclosing) region = region.intersected(*enclosing);
    clips_.push_back(region);
  }

  void renderObject(IVectorObj* obj, bool clipFlag) {
    ComPtr<IVectorObjRendering> drawing;
    if (FAILED(queryInterface(obj, &drawing))) return;
    if (clipFlag)
      checkRenderCall(drawing->SetClippingRegion(clips_.empty() ? nullptr : &clips_.back()), drawing.Get(), __LINE__);
    const RenderArgs& a = args_;
    checkRenderCall(
        drawing->Render(a.blendBuffers, a.nrOfBuffers, a.resultBuffer, a.posx, a.posy, a.w, a.h, a.tileWidth,
                        a.tileHeight, a.viewStartX, a.viewStartY, a.viewWidth, a.viewHeight, a.fileStartX, a.fileStartY,
                        a.fileWidth, a.fileHeight, a.fileDrop, dropKind_, a.zoomX, a.zoomY, a.dibNr, data_),
        drawing.Get(), __LINE__);
  }

  // The next subgroup that can still start at or after i; empty ones hold no object.
  static std::optional<_SimpleGroupInfo> nextSubgroup(IVectorGrpList* subs, unsigned int count, unsigned int& next,
                                                      unsigned int i) {
    // next lives in the caller, so each record is read once per group walk and passed over for
    // good. This relies on ascending subgroups: with 0..2 and 5..7, a call at i = 3 answers 5..7.
    while (subs && next < count) {
      _SimpleGroupInfo info;
      checkRenderCall(subs->GetGroupInfo(next++, &info), subs, __LINE__);
      if (!isEmpty(info) && info.m_uiEndIdx >= i) return info;
    }
    return std::nullopt;
  }

  // Every object of a clip path, nested ones too, pushes its outline; the last is on top.
  void collectClip(const _SimpleGroupInfo& s, const Region& enclosing) {
    if (isEmpty(s)) return;
    // The end test stands behind the body: with an end index of 0xFFFFFFFF a test in the loop head
    // would never fail.
    for (unsigned int i = s.m_uiStartIdx;; ++i) {
      pushClip(object(i).Get(), enclosing);
      if (i >= s.m_uiEndIdx) break;
    }
  }

  void drawGroup(const _SimpleGroupInfo& g, Region enclosing, bool& clipFlag) {
    if (isEmpty(g)) return;
    // A clipping group turns the flag on for itself and its subgroups. If it was off on entry it
    // goes off again at the end, so later objects of an unclipped parent get no region.
    const bool flagOnEntry = clipFlag;
    IVectorGrpList* subs = g.m_pVectorGroupList.Get();
    unsigned int subCount = 0, nextSub = 0;
    if (subs) checkRenderCall(subs->GetNrOfGroups(&subCount), subs, __LINE__);
    std::optional<_SimpleGroupInfo> sub;
    for (unsigned int i = g.m_uiStartIdx;;) {
      const bool first = i == g.m_uiStartIdx;
      // In a group 0..9 with a subgroup 3..5, objects 0 to 2 are handled singly; at 3 the subgroup
      // is taken whole, last becomes 5, and the walk goes on at 6 with the next subgroup.
      if (first || (sub && i > sub->m_uiEndIdx)) sub = nextSubgroup(subs, subCount, nextSub, i);
      // True for one pass at most. In a clipping group 0..4 with a subgroup 0..1, both outlines
      // are pushed and 2 to 4 are drawn inside the outline of 1.
      const bool clipPath = first && g.m_boClippedGroup;
      unsigned int last = i;
      if (sub && i == sub->m_uiStartIdx) {
        if (clipPath) {
          collectClip(*sub, enclosing);
          clipFlag = true;
        } else {
          // A clipping subgroup leaves its regions behind; cutting back to this depth puts this
          // group's own clip on top again for the objects that follow.
          const std::size_t depth = clips_.size();
          drawGroup(*sub, top(), clipFlag);
          clips_.resize(depth);
          enclosing = top();
        }
        last = sub->m_uiEndIdx;
      } else if (clipPath || !culled(i)) {
        // A clip path object is fetched even when it is culled, because the objects behind it
        // still need its outline.
        const ComPtr<IVectorObj> obj = object(i);
        if (clipPath) {
          pushClip(obj.Get(), enclosing);
          clipFlag = true;
        } else {
          renderObject(obj.Get(), clipFlag);
        }
      }
      if (last >= g.m_uiEndIdx) break;
      i = last + 1;
    }
    if (!flagOnEntry) clipFlag = false;
  }

  IVectorObjList* list_;
  // Held by reference, like the plain pointers around it, so the walk must not outlive the call
  // that supplies them.
  const RenderArgs& args_;
  _EDropKind dropKind_;
  void* data_;
  const std::vector<char>* shown_;
  // A deque, because push_back leaves existing elements at their addresses and SetClippingRegion
  // is given a pointer to one of them.
  std::deque<QPainterPath> clips_;
};

}  // namespace

void renderVectorObjList(IVectorObjList* list, const RenderArgs& args, _EDropKind dropKind, void* renderData,
                         const std::vector<char>* shown) {
  GroupWalk(list, args, dropKind, renderData, shown).run();
}

}  // namespace veyra::pattern
