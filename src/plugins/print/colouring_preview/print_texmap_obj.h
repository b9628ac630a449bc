#pragma once
// The texture-map print object: the picture of a texture-mapping scene embedded in its
// design, fitted into the rectangle with the scene's aspect ratio and rendered only when the
// re-render flag is set. Without a design it draws a placeholder frame.
#include <QImage>

#include "framework/interfaces/texmap_scene.h"
#include "print_object.h"

namespace veyra::print::colouring_preview {

class CPrintTexMapObj : public CPrintObject {
 public:
  CPrintTexMapObj(int index, IPattern* design);

  void Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress) override;
  bool Print(IPrintingOutOfProcess* surface, const QRect& dots, bool lab, CRenderProgress* progress) override;

  // No new reference.
  ITexMapScene* GetScene() const { return scene_.Get(); }
  void SetScene(ITexMapScene* scene) { scene_ = scene; }
  int GetFirstEntry() const { return first_; }
  void SetFirstEntry(int i) { first_ = i; }
  int GetSecondEntry() const { return second_; }
  void SetSecondEntry(int i) { second_ = i; }
  // Its design's first texture-mapping scene (none without one), at entries 0, rendered anew.
  void TakeSceneOfDesign();

  // The picture's size in cx x cy for an aspect ratio; a ratio that is not a positive number
  // fills the rectangle.
  static QSize FitSize(int cx, int cy, double ratio);

 private:
  class ProgressFace : public ComEmbedded<ProgressFace, ITexMapProgress> {
   public:
    explicit ProgressFace(CPrintTexMapObj* owner) : owner_(owner) {}
    HRESULT Progress(int percent, int) override;

   private:
    CPrintTexMapObj* owner_;
  };

  void findScene(bool first = false);
  void drawPlaceholder(CVeyraColorDC* dc, int x, int y, int cx, int cy);
  void render(const QSize& size, const QString& first, const QString& second);
  // The scene's names and the picture's size in cx x cy.
  QSize sceneSize(int cx, int cy, QString* first, QString* second) const;

  ComPtr<ITexMapScene> scene_;
  int first_ = 0;
  int second_ = 0;
  QImage image_;
  ProgressFace face_{this};
};

}  // namespace veyra::print::colouring_preview
