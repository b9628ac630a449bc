#pragma once
// The document behind a design window: it owns the design (one pattern), makes it new,
// opens it from a ".ziz", a ".lyc" or an image, titles it, saves it through the pattern and
// asks before a modified design is closed. Every failure is shown and leaves the previous
// file and the program as they were.
//
//   CVeyraDoc doc(hooks);
//   if (!doc.OnOpenDocument(path)) return;  // already told to the user
//   ... doc.DoFileSave(); ... if (doc.SaveModified()) doc.OnCloseDocument();
#include <QString>
#include <functional>

#include "app/shell/documents/document_hooks.h"
#include "platform/com_ptr.h"
#include "platform/guid.h"

struct IPattern;

namespace veyra::app {

class CVeyraDoc {
 public:
  explicit CVeyraDoc(DocumentHooks hooks);
  ~CVeyraDoc();
  CVeyraDoc(const CVeyraDoc&) = delete;
  CVeyraDoc& operator=(const CVeyraDoc&) = delete;

  bool OnNewDocument();
  bool OnOpenDocument(const QString& path);
  // Save: the design's own file, or a prompt when it has none.
  bool DoFileSave();
  // Saves under name (a prompt when empty, proposing the path or the title); the document
  // takes the new name unless it writes the version-3.00 copy.
  bool DoSave(QString name, bool replace);
  bool OnFileSaveAs();
  bool OnFileSaveAs_3_00();
  // Before closing: true when the design may go (saved, discarded or unchanged).
  bool SaveModified();
  void OnCloseDocument();

  // Rebuilds the title from the pattern (the argument is not used, as the framework's).
  void SetTitle(const QString& = {});
  QString GetTitle() const { return title_; }
  QString GetPathName() const { return path_; }
  // The design now comes from path (it was reopened from there).
  void SetPathName(const QString& path) {
    path_ = path;
    SetTitle();
  }
  // The framework's flag or the design's own unsaved changes.
  bool IsModified() const;
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  IPattern* pattern() const { return pattern_.Get(); }
  void LoadProjectIdentification();
  // Called after every change of the title (the window follows it).
  void setTitleListener(std::function<void()> listener) { titleChanged_ = std::move(listener); }

  bool m_bClosing = false;
  bool m_bPatternLocked = false;
  bool m_bFullModel = true;
  bool m_bPatternModified = false;
  bool m_bEventsEnabled = true;
  GUID m_ProjectIdentification{};
  bool m_bSaveAs_3_00 = false;

 private:
  bool CreatePattern();
  void adoptPattern(ComPtr<IPattern> design);
  enum class TakeOver { None, Taken, Refused };
  TakeOver takeOverHiddenDesign(const QString& path);
  void ClosePattern();
  void openDesign(const QString& path);
  bool openCompressed(const QString& path);
  bool importFile(const QString& path);
  QString checkedImportTarget(QString target);
  void writeDesign(const QString& name);

  DocumentHooks hooks_;
  ComPtr<IPattern> pattern_;
  QString title_;
  QString path_;
  bool modified_ = false;
  std::function<void()> titleChanged_;
};

}  // namespace veyra::app
