#pragma once
// The application's one document template: it makes a document with its design window in
// the main frame's MDI area for File New and File Open, and activates the window already
// open on a file instead of opening the file twice. The application's stop on the road of
// commands.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

struct IPattern;

#include "app/shell/documents/document_hooks.h"
#include "app/shell/documents/recent_files.h"
#include "app/shell/frame/commands/command_target.h"

class QMdiArea;

namespace veyra::app {

class CDocWindow;
class CVeyraDoc;

class CDocTemplate : public shell::CommandTarget {
 public:
  CDocTemplate(QMdiArea* area, DocumentHooks hooks);

  // A new design from the new-file dialog; null when cancelled or failed (then shown).
  CDocWindow* OpenNewDocument();
  // The window showing path: the open one, or a new one; null when the open failed.
  CDocWindow* OpenDocumentFile(const QString& path);
  CDocWindow* findDocument(const QString& path) const;
  // File Open: the chosen files that exist, each in its window (a missing one is told).
  void OnFileOpen();

  // The open design documents, in the order they were opened.
  int GetPatternDocCount() const;
  CVeyraDoc* GetPatternDoc(int index) const;
  IPattern* GetPatternOfDoc(int index) const;

  bool handlesCommand(int id) const override;
  void onCommand(int id) override;
  // The recent-file entries: shown with their files' names, the first greyed while none is kept.
  bool updateCommand(int id, shell::CommandState& state) override;
  const RecentFileList& recentFiles() const { return *recent_; }

 private:
  CDocWindow* show(CDocWindow* window);
  void OnOpenRecentFile(int index);

  QMdiArea* area_;
  // The view whose window was activated last, shared with the windows' activation handlers,
  // which may outlive the template.
  std::shared_ptr<QPointer<QObject>> lastActive_ = std::make_shared<QPointer<QObject>>();
  // Shared with the documents' hooks, which may outlive the template.
  std::shared_ptr<RecentFileList> recent_ = std::make_shared<RecentFileList>();
  DocumentHooks hooks_;
};

}  // namespace veyra::app
