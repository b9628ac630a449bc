#pragma once
// CVeyraAnnNote: a rectangular text note pinned onto a design. Here: its stored data (the
// rectangle, the text and the transparent flag), its stored body and its update rectangle;
// a note keeps its place in the annotation list and its bytes through every load and save.
// Its tool (the popup editor) and its picture are not built: DoUI answers E_NOTIMPL.
#include <QString>

#include "plugins/edit/annotations/annotation_obj.h"

namespace veyra::glossmark {

class CVeyraAnnNote : public CAnnotationObjImpl {
 public:
  CVeyraAnnNote();
  ~CVeyraAnnNote() override;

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

 protected:
  std::vector<unsigned int> EventMask() override { return {}; }
  void OnEventImpl(const _EventMSG&) override {}
  void ModifyObjectImpl(unsigned int) override {}
  void RenderImpl(const AnnotationTile&) override {}
  std::uint64_t BodyBytes() override;
  void SaveBody(CBinFileArchiver* a) override;
  void LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) override;

 private:
  Note note_;
};

}  // namespace veyra::glossmark
