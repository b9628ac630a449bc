#pragma once
// CVeyraAnnNote: a rectangular text note pinned onto a design: its stored data (the
// rectangle, the text and the transparent flag), its stored body and its update rectangle;
// a note keeps its place in the annotation list and its bytes through every load and save.
// As a tool it takes the rectangle the user drags and opens the popup editor over it; accept
// pins the note (or changes a reopened one), delete removes it. The view shows the note as
// the editor's picture, cached per view size and colour space.
#include <QImage>
#include <QString>

#include "framework/interfaces/general_settings.h"
#include "plugins/edit/annotations/ann_note_popup.h"
#include "plugins/edit/annotations/annotation_obj.h"

namespace veyra::annotations {

class CVeyraAnnNote : public CAnnotationObjImpl, public CAnnotationEditCallback {
 public:
  static constexpr unsigned int kClosePopupEvent = 1304;
  static constexpr int kMaxPicture = 500;

  CVeyraAnnNote();
  ~CVeyraAnnNote() override;

  HRESULT DoUI(_EUIJob u_eJob) override;
  HRESULT Destroy() override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peUpdateMode) override;

  // The note's own data, for the module's tests and the popup editor.
  struct Note {
    std::int32_t left = 0, bottom = 0, right = 0, top = 0;
    std::uint32_t width = 0, height = 0;
    QString text;
    bool transparent = true;
  };
  Note note();
  // Right and top follow from the size.
  void setNote(std::int32_t left, std::int32_t bottom, std::uint32_t width, std::uint32_t height, const QString& text,
               bool transparent);
  CAnnotationEdit& popup() { return popup_; }
  int editMode() const { return editMode_; }

  void OnPopupOk() override;
  void OnPopupClose() override;
  void OnPopupDelete() override;

  // The first corner of a picture side from..to (view pixels) capped at kMaxPicture, centred.
  static void capSide(int* from, int* to);

 protected:
  std::vector<unsigned int> EventMask() override { return {}; }
  void OnEventImpl(const _EventMSG& event) override;
  void ModifyObjectImpl(unsigned int index) override;
  void OnPolygonReadyImpl(ICoordPolygon* polygon) override;
  void OnPolygonAbortedImpl() override;
  void RenderImpl(const AnnotationTile& tile) override;
  // The picture of W x H view pixels, drawn anew unless the cached one fits.
  virtual void RenderPicture(int width, int height, QImage* image);
  std::uint64_t BodyBytes() override;
  void SaveBody(CBinFileArchiver* a) override;
  void LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) override;

 private:
  ICoordPolygon* points();
  void setCorners(std::int32_t left, std::int32_t bottom, std::int32_t right, std::int32_t top);
  // The popup over the note's rectangle, made when it has no window.
  void openPopup(bool reopened);
  // After a note is pinned, kept or deleted: the host's note tool draws the next one (its
  // handler fetches a new rectangle); a note started by the view lets its handler go.
  void afterPopup();
  // The stored note whose rectangle holds the file pixel (x, y), -1 for none; the lower index
  // wins, the larger edges are outside.
  int storedNoteAt(std::int32_t x, std::int32_t y);
  const QImage* picture(int width, int height);

  CAnnotationEdit popup_;
  ComPtr<ICoordPolygon> points_;
  Note note_;
  int editMode_ = 0;  // 0 a new note, 1 a stored one reopened, 2 the stored one deleted
  unsigned int editIndex_ = 0;
  QImage picture_;
  int pictureW_ = 0, pictureH_ = 0;
  _ERenderingColorSpace pictureSpace_ = RenderingColorSpace_RGB;
};

}  // namespace veyra::annotations
