#pragma once
// The design view of a design window: the image view over the document's design, with what
// the child frame reads of it, its magnifier and the colorway windows it opens.
#include <QPointer>
#include <functional>
#include <memory>

#include "app/views/image_view.h"

namespace veyra::app {

namespace shelldialogs {
class CGridOptionDialog;
class CMagnifierDialog;
class CVectorInfoDlg;
}  // namespace shelldialogs

class DesignView : public views::CImageView {
 public:
  // The view renders the design through a pipeline of its own (created here; a missing one
  // is logged and the view shows its background).
  explicit DesignView(IPattern* design, QWidget* parent = nullptr);
  ~DesignView() override;

  // The view shows its grid lines (then the rulers stay).
  bool gridShown() const { return m_boGridLinesShown != 0; }
  void setGridShown(bool shown) { m_boGridLinesShown = shown ? 1 : 0; }
  // Whether the view may close; a view that refuses has told the user.
  bool QueryClose() { return CloseView(); }
  // What the frame's entries ask before a command starts on the design: the rendering is
  // set up, and the design holds valid data (as its last validity event said).
  bool IsInitialized() override { return IsRenderReady(); }
  bool IsDesignReady() override { return IsDesignValid(); }

  // The magnifier (35060), made on first use and kept as long as the view; the grid options
  // (35042, while the grid lines show) in a docking bar of the design window, hidden with
  // the grid lines.
  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  bool updateCommand(int id, shell::CommandState& state) override;
  void OnDensityInfo();
  void OnRasterInfo();
  void OnMagnifier();
  void ToggleMagnifierFollow() override;
  shelldialogs::CMagnifierDialog* magnifier() const { return magnifier_.get(); }
  void OnGridOptions();
  shelldialogs::CGridOptionDialog* gridOptions() const;
  // The vector information (32917, and by itself for a design that holds vector objects) in
  // a docking bar of the design window; view message 0x50B checks its focus.
  void OnVectorInfo();
  shelldialogs::CVectorInfoDlg* vectorInfo() const;
  void RefreshVectorInfo() override;
  // The document takes the path of a design the view switched to.
  void setDocumentPathHandler(std::function<void(const QString&)> handler) { pathTaken_ = std::move(handler); }
  // The document follows the design's name and modified flag (its title and mark).
  void setIdentityHandler(std::function<void()> handler) { identityChanged_ = std::move(handler); }
  // The design window's colour-information bar shown or hidden.
  HRESULT DisplayCIDockingWindow(char show) override;
  // The host of the colour-information window in this view's design window.
  HRESULT GetDockingDlgHwnd(QWidget** out) override;
  // The vector information's focus while it shows, else null and -1.
  HRESULT GetVectorFocusInfo(IVectorGrpList** groups, unsigned int* index) override;

 protected:
  void OpenColorwayView(unsigned short colorway) override;
  // The child frame lays out anew; the grid options take the new resolution and size.
  void OnDesignGeometryChanged() override;
  void takeDocumentPath(const QString& path) override {
    if (pathTaken_) pathTaken_(path);
  }
  void OnCursorOverFile(int x, int y) override;
  void OnDesignIdentityChanged() override;
  void OnDesignValidAgain() override;
  void RedrawMagnifier() override;
  void showEvent(QShowEvent* e) override;
  // The first vector object of a design (new, imported or drawn) opens the information bar.
  void OnVectorObjectsChanged() override;

 private:
  std::unique_ptr<shelldialogs::CMagnifierDialog> magnifier_;
  // The bars own these two; the view deletes them when it goes first.
  QPointer<shelldialogs::CGridOptionDialog> gridWnd_;
  int gridBar_ = -1;
  QPointer<shelldialogs::CVectorInfoDlg> vectorInfo_;
  int vectorBar_ = -1;
  bool shownOnce_ = false;
  std::function<void(const QString&)> pathTaken_;
  std::function<void()> identityChanged_;
};

}  // namespace veyra::app
