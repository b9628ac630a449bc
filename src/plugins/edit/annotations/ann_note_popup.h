#pragma once
// CAnnotationEdit: the editor of a note, a borderless pale yellow popup with rounded corners
// floating over the design view: a title, the note's text, a "transparent" check box, a
// resize grip and the close, accept and (for a stored note) delete buttons it draws itself.
// The object is the note's and outlives its window, which it creates again on demand; the
// same object draws the note's picture for the view (RenderSymbol).
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;
class QPlainTextEdit;
class QCheckBox;

namespace veyra::annotations {

// The owner of a popup: told which button was released over itself, while the window and its
// controls still exist. It may end the popup's object inside the call.
class CAnnotationEditCallback {
 public:
  virtual void OnPopupOk() = 0;
  virtual void OnPopupClose() = 0;
  virtual void OnPopupDelete() = 0;

 protected:
  ~CAnnotationEditCallback() = default;
};

class NotePopupWindow;

class CAnnotationEdit {
 public:
  enum class Area { None, Grip, Close, Accept, Delete };
  static constexpr int kHelpTopic = 1900;

  CAnnotationEdit();
  ~CAnnotationEdit();
  CAnnotationEdit(const CAnnotationEdit&) = delete;
  CAnnotationEdit& operator=(const CAnnotationEdit&) = delete;

  void SetMinSize(int width, int height);
  // The rectangle is on the screen and includes its right and bottom edges; the window is made
  // hidden, owned by the parent's top-level window.
  void Create(const QRect& screenRect, QWidget* parent, CAnnotationEditCallback* owner, bool withDelete);
  void SetTitle(const QString& text);
  void SetText(const QString& text);
  QString GetText() const;
  bool IsTransparent() const;
  void SetTransparent(bool transparent);
  // The note's picture on `background` in an image of width x height (top row first).
  void RenderSymbol(int width, int height, QImage* image, QRgb background) const;

  QWidget* window() const;
  void Show();
  void Hide();
  // The window destroyed (deferred: a handler of it may still be running); the object stays.
  void DestroyWindow();

  // The hit areas of a client area whose right and bottom are w and h, s the scroll bar extent.
  static Area hitArea(int x, int y, int w, int h, int s);

 private:
  friend class NotePopupWindow;
  Area areaAt(int x, int y) const;
  void pressed(int x, int y, const QPoint& windowOrigin);
  void moved(const QPoint& global, bool leftDown);
  void released(int x, int y);
  void layoutControls(int cx, int cy);

  QPointer<NotePopupWindow> window_;
  // The window that was active when the popup took the keyboard: it gets it back when the
  // popup goes, so the frame's keys (Ctrl+S) work again without a click.
  QPointer<QWidget> returnTo_;
  void giveKeyboardBack(QWidget* popup);
  QImage grip_, acceptGlyph_, deleteGlyph_, closeGlyph_;
  QPoint press_, resizeOrigin_;
  bool resizing_ = false, closePressed_ = false, acceptPressed_ = false, deletePressed_ = false, withDelete_ = false;
  QString title_, text_;
  int minWidth_ = 0, minHeight_ = 0;
  CAnnotationEditCallback* owner_ = nullptr;
};

}  // namespace veyra::annotations
