#pragma once
// The chooser of the design a colouring or texture-map object shows: the designs open when it
// was made, those the host reports as opened since and design files added from disk, each
// listed once by path with its overview and path; in texture-map mode only a design with a
// texture-mapping scene can be confirmed. It holds the designs until it ends, then gives the
// application's holds back and ends the designs it had opened.
#include <QDialog>

#include <vector>

#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "platform/com_ptr.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace veyra::print::colouring_preview {

class COverviewWnd;

class CFromFileDialog : public QDialog, public CObserverEmbedded<CFromFileDialog> {
 public:
  explicit CFromFileDialog(QWidget* parent = nullptr, bool texMap = false);
  ~CFromFileDialog() override;

  void SetMode(bool texMap) { texMap_ = texMap; }
  // The selected design, without a reference; null when none is selected.
  IPattern* GetPattern() const;
  void NewPatternOpened(IPattern* design);
  // Adds the design unless one of the same path (case counts) is listed.
  void AddPattern(IPattern* design);
  // The files at the paths, each once; the last listed one is selected. Failures throw.
  void AddFiles(const QStringList& paths);
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  int Count() const { return int(designs_.size()); }
  int Selected() const { return selected_; }
  bool OkEnabled() const;
  QListWidget* List() const { return list_; }
  COverviewWnd* Overview() const { return overview_; }
  void Select(int index);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct Entry {
    ComPtr<IPattern> design;
    unsigned long id = 0;
    QString path;
    bool texMap = false;
  };
  void fillList();
  void onSelectDesign();
  void onAddFiles();
  void updateOk();
  void release(Entry& e, bool destroy);
  int indexOfPath(const QString& path) const;

  std::vector<Entry> designs_;
  int selected_ = -1;
  bool texMap_ = false;
  QListWidget* list_ = nullptr;
  QLabel* path_ = nullptr;
  COverviewWnd* overview_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace veyra::print::colouring_preview
