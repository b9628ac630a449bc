#pragma once
// CVeyraAnnLine: a red poly-line of fixed width drawn over a design to point at something.
// The user draws it with the view's polygon handler (connected lines), and may reopen a
// stored one to move its vertices: Return or a click outside commits, Delete removes it.
// The same object is the tool the user starts and the object the annotation list keeps.
#include <QPen>
#include <QRect>
#include <vector>

#include "framework/interfaces/coord.h"
#include "plugins/edit/annotations/annotation_obj.h"

namespace veyra::annotations {

class CVeyraAnnLine : public CAnnotationObjImpl {
 public:
  static constexpr int kPenWidth = 5;

  CVeyraAnnLine();
  ~CVeyraAnnLine() override;

  HRESULT DoUI(_EUIJob u_eJob) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peUpdateMode) override;

  // The vertices (file pixels) as a drawing leaves them, with their rectangles.
  void setVertices(const std::vector<int>& xs, const std::vector<int>& ys, double resX, double resY, _ERoundMode round);
  std::array<std::int32_t, 4> bounds();

 protected:
  std::vector<unsigned int> EventMask() override;
  void OnPolygonReadyImpl(ICoordPolygon* polygon) override;
  void OnPolygonAbortedImpl() override;
  void OnPolygonChangedImpl(ICoordPolygon* polygon) override;
  void OnEventImpl(const _EventMSG& event) override;
  void ModifyObjectImpl(unsigned int index) override;
  void RenderImpl(const AnnotationTile& tile) override;
  std::uint64_t BodyBytes() override;
  void SaveBody(CBinFileArchiver* a) override;
  void LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) override;

 private:
  ICoordPolygon* points();
  // The vertices' surrounding rectangle widened by half the pen and one; also the object rectangle.
  void calcBounds();
  void clearBounds();
  void startFetch();
  // The end of drawing or of a modification: the handler let go, the tool inactive.
  void finish();
  void commitModification();
  // The vertices in view pixels of the tile's view (the cache), false for fewer than two.
  bool viewPoints(const AnnotationTile& t);
  QRect penArea(const AnnotationTile& t, int penWidth) const;

  ComPtr<ICoordPolygon> points_;
  std::array<std::int32_t, 4> bounds_{};  // left, bottom, right, top (file pixels)
  QPen pen_;
  bool active_ = true;
  int editMode_ = 0;  // 1 while a stored line is modified
  unsigned int editIndex_ = 0;
  std::vector<int> viewX_, viewY_;
};

}  // namespace veyra::annotations
