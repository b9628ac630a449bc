// The texture-map object: the scene taken from the design's embedded objects (the last one
// found), the picture fitted to the scene's aspect ratio, rendered once per re-render flag.
#include "print_texmap_obj.h"

#include <QFont>
#include <QPainter>

#include <cmath>

#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "object_image.h"
#include "qualmont_texts.h"
#include "render_progress.h"
#include "ui/widgets/color_dc.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print::colouring_preview {

namespace {

// Meant for values from 0 up: 2.5 gives 3, but the cast cuts towards zero, so -1.6 would give -1.
int rounded(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

// No scene is looked up here; the first Draw or Print does that if none has been set by then.
CPrintTexMapObj::CPrintTexMapObj(int index, IPattern* design) : CPrintObject(index, PrintObjectKind_TexMap, design) {
  SetSubID(kSubIDTexMap);
  SetVersion(kPrintObjectVersion);
}

HRESULT CPrintTexMapObj::ProgressFace::Progress(int percent, int) {
  // The plug-in goes on whatever the reporter answers.
  if (owner_->progress()) (void)owner_->progress()->Step(percent);
  return S_OK;
}

QSize CPrintTexMapObj::FitSize(int cx, int cy, double ratio) {
  // Written as a negation so that NaN, which fails every comparison, is caught as well.
  if (!(ratio > 0) || !std::isfinite(ratio)) return {cx, cy};
  // Full height is tried first, then full width. In 400 x 300 a ratio of 1 gives 300 x 300; a
  // ratio of 2 would need a width of 600, so it becomes 400 x 200.
  int w = rounded(cy * ratio), h = cy;
  if (w > cx) {
    w = cx;
    h = rounded(cx / ratio);
    if (h > cy) {
      h = cy;
      w = rounded(cy * ratio);
    }
  }
  return {w, h};
}

// Drawing takes the last scene found; placing and a new design take the first.
void CPrintTexMapObj::findScene(bool first) {
  // The caller must have checked that there is a design. When nothing is found, scene_ keeps its
  // value.
  ComPtr<IZizEmbeddedObjList> list;
  VEYRA_CHECK(Pattern()->GetEmbeddedObjList(list.ReleaseAndGetAddressOf()), Pattern());
  if (!list) return;
  unsigned int count = 0;
  VEYRA_CHECK(list->GetNrOfObjects(&count), list.Get());
  for (unsigned int i = 0; i < count; ++i) {
    ComPtr<IZizEmbeddedObject> object;
    VEYRA_CHECK(list->GetObject(i, object.ReleaseAndGetAddressOf()), list.Get());
    if (!object) continue;
    CLSID clsid{};
    VEYRA_CHECK(object->GetCLSID(&clsid), object.Get());
    if (clsid != CLSID_TexMapScene) continue;
    ComPtr<ITexMapScene> scene;
    // An object with the scene's class id that lacks the interface is passed over without an
    // error.
    if (SUCCEEDED(queryInterface(object.Get(), scene.ReleaseAndGetAddressOf())) && scene) {
      scene_ = scene;
      // The entries are indices into one scene's name lists and mean nothing in another; the
      // stored picture is outdated for the same reason.
      first_ = second_ = 0;
      SetReRender(true);
      // With scenes at positions 1 and 3 a search for the first ends at 1; otherwise the loop runs
      // on and 3 replaces it.
      if (first) return;
    }
  }
}

void CPrintTexMapObj::TakeSceneOfDesign() {
  // Dropped before the search, because findScene would leave the old design's scene in place if
  // the new one has none.
  scene_.Reset();
  first_ = second_ = 0;
  SetReRender(true);
  if (Pattern()) findScene(true);
}

void CPrintTexMapObj::drawPlaceholder(CVeyraColorDC* dc, int x, int y, int cx, int cy) {
  QPainter* p = dc->GetDC();
  p->save();
  const ScopeExit restore([p] { p->restore(); });
  p->setPen(QPen(QColor(255, 0, 0), 1));
  p->setBrush(Qt::NoBrush);
  // As the rectangle (x, y, x + cx, y + cy) of Windows: its right and bottom edges stay outside.
  p->drawRect(QRect(x, y, cx - 1, cy - 1));
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(12);
  p->setFont(font);
  p->setPen(Qt::black);  // the text colour, as the frame's pen draws no text
  const QFontMetrics metrics(font);
  // drawText takes the baseline, so the ascent is added to put the top of the text 5 pixels below
  // the frame's top.
  p->drawText(x + 5, y + 5 + metrics.ascent(), QualmontText(kTextNoScene));
}

void CPrintTexMapObj::render(const QSize& size, const QString& first, const QString& second) {
  const widgets::WaitCursor wait;
  if (progress()) progress()->Show(true);
  // The old picture goes first: two large images are not held at once, and if the scene fails, the
  // null image makes the next Draw render again.
  image_ = QImage();
  QImage image = NewObjectImage(size);
  image.fill(Qt::white);
  VEYRA_CHECK(scene_->Render(first, second, image.bits(), size.width(), size.height(), size.width(), size.height(), 0,
                             0, size.width(), size.height(), 0, 100, &face_),
              scene_.Get());
  image_ = std::move(image);
  // Cleared only after success, so a failed rendering stays due.
  SetReRender(false);
}

// Needs a scene. The aspect ratio belongs to the second name, so both names are fetched first and
// handed back for render.
QSize CPrintTexMapObj::sceneSize(int cx, int cy, QString* first, QString* second) const {
  VEYRA_CHECK(scene_->GetFirstName(unsigned(first_), first), scene_.Get());
  VEYRA_CHECK(scene_->GetSecondName(unsigned(second_), second), scene_.Get());
  double ratio = 0;
  VEYRA_CHECK(scene_->GetAspectRatio(*second, &ratio), scene_.Get());
  return FitSize(cx, cy, ratio);
}

bool CPrintTexMapObj::Print(IPrintingOutOfProcess* surface, const QRect& dots, bool, CRenderProgress* progress) {
  VEYRA_REQUIRE_IN(surface);
  if (!scene_ && Pattern()) findScene();
  // Nothing to print is not a stop: true lets the print go on, and the placeholder stays a matter
  // of the screen.
  if (!scene_) return true;
  setProgress(progress);
  // The reporter belongs to the caller; the pointer must not outlive this call, even when a step
  // throws.
  const ScopeExit forget([this] { setProgress(nullptr); });
  QString first, second;
  const QSize size = sceneSize(dots.width(), dots.height(), &first, &second);
  if (size.width() <= 0 || size.height() <= 0) return true;
  // Rendered whatever the flag says, since a stored picture may have the size of the screen and
  // not of the printer's dots.
  render(size, first, second);
  SetReRender(true);  // the page's picture has the screen's size again
  VEYRA_CHECK(surface->DibDraw(reinterpret_cast<const int*>(image_.constBits()), size.width(), size.height(),
                               dots.left(), dots.top(), RenderBufferType_RGB),
              surface);
  return !(progress && progress->Step(100));
}

void CPrintTexMapObj::Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress) {
  VEYRA_REQUIRE_IN(dc);
  CPrintObject::Draw(dc, x, y, cx, cy, zoom, progress);
  if (!scene_ && Pattern()) findScene();
  if (!scene_) {
    drawPlaceholder(dc, x, y, cx, cy);
    return;
  }
  setProgress(progress);
  const ScopeExit forget([this] { setProgress(nullptr); });
  QString first, second;
  const QSize size = sceneSize(cx, cy, &first, &second);
  // A very narrow scene can round to nothing: height 100 at a ratio of 0.004 gives width 0.
  if (size.width() <= 0 || size.height() <= 0) return;
  // Checked before any image is allocated; the cross marks the place on the page before the
  // exception leaves.
  if (!FitsImageBudget(size)) {
    DrawDottedCross(dc->GetDC(), QRect(x, y, cx, cy));
    VEYRA_THROW(CVeyraException::OutOfMemory);
  }
  if (GetReRender() || image_.isNull()) render(size, first, second);
  if (progress) progress->Step(100);
  // A size change alone does not render again: until the flag is set, the stored picture is scaled
  // to the new size.
  dc->GetDC()->drawImage(QRect(QPoint(x, y), size), image_);
}

}  // namespace veyra::print::colouring_preview
