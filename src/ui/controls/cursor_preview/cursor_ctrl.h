#pragma once
// The cursor preview: a widget that is its own component (ICursorCtrl, IQVError), owned by
// its Qt parent. It draws nothing until the first SetCursor; from then on the preview,
// centred on white, in a sunken edge.
#include <QImage>
#include <QWidget>

#include "framework/interfaces/cursor_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::controls::cursor_preview {

// The preview's size and centre size for a cursor: at most kPreviewSide on the larger side,
// never enlarged. A side of 0 or less gives an empty preview.
inline constexpr int kPreviewSide = 50;
struct PreviewSize {
  int width = 0, height = 0, centreSize = 0;
  friend bool operator==(const PreviewSize&, const PreviewSize&) = default;
};
PreviewSize fitPreview(int width, int height, int centreSize);

class CCursorCtrl : public QWidget, public ComEmbedded<CCursorCtrl, ICursorCtrl, CQVErrorImpl> {
 public:
  explicit CCursorCtrl(QWidget* parent = nullptr);
  ~CCursorCtrl() override;

  HRESULT SetCursor(int width, int height, int centreSize, _ESoftType soft, int borderDensity, int centreDensity,
                    _EBodyType body) override;

  // For tests: the grey image of the last SetCursor (null before it or when empty).
  const QImage& preview() const { return preview_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage buildPreview(const PreviewSize& size, _ESoftType soft, int borderDensity, int centreDensity, _EBodyType body);

  QImage preview_;
  bool ready_ = false;  // set by the first SetCursor, never cleared
};

}  // namespace veyra::controls::cursor_preview
