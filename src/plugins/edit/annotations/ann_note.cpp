// The note annotation's data and stored body.
#include "ann_note.h"

#include <limits>

#include "plugins/edit/annotations/annotation_classes.h"
#include "plugins/edit/annotations/annotation_tag.h"
#include "tagfile/bin_archiver.h"

namespace veyra::glossmark {

namespace {

constexpr std::uint64_t kBodyFixedBytes = 21;  // corner, size, text length, transparent flag

// The far edge of a side that starts at `from` and is `size` pixels long, in 64 bits: one
// beyond the 32-bit range is no rectangle of a design.
std::int32_t farEdge(CBinFileArchiver* a, std::int32_t from, std::uint32_t size) {
  const std::int64_t edge = static_cast<std::int64_t>(from) + static_cast<std::int64_t>(size) - 1;
  if (edge > std::numeric_limits<std::int32_t>::max()) payloadDamaged(a, "note size");
  return static_cast<std::int32_t>(edge);
}

}  // namespace

CVeyraAnnNote::CVeyraAnnNote() : CAnnotationObjImpl(noteClass()) {}

CVeyraAnnNote::~CVeyraAnnNote() = default;

CVeyraAnnNote::Note CVeyraAnnNote::note() {
  std::lock_guard g(lock());
  return note_;
}

void CVeyraAnnNote::setNote(std::int32_t left, std::int32_t bottom, std::uint32_t width, std::uint32_t height,
                            const QString& text, bool transparent) {
  std::lock_guard g(lock());
  note_.left = left;
  note_.bottom = bottom;
  note_.width = width;
  note_.height = height;
  note_.right = static_cast<std::int32_t>(static_cast<std::int64_t>(left) + width - 1);
  note_.top = static_cast<std::int32_t>(static_cast<std::int64_t>(bottom) + height - 1);
  note_.text = text;
  note_.transparent = transparent;
  setObjectRect({note_.left, note_.bottom, note_.right, note_.top});
}

HRESULT CVeyraAnnNote::GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peUpdateMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peUpdateMode);
  *u_peUpdateMode = UpdateMode_Rect;
  if (!u_pCorner1 || !u_pCorner2) return S_OK;
  const vector::DesignGeometry geometry = designGeometry();
  const Note n = note();
  VEYRA_CHECK(u_pCorner1->SetRes(geometry.resX, geometry.resY), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetRes(geometry.resX, geometry.resY), u_pCorner2);
  VEYRA_CHECK(u_pCorner1->SetFP(n.left, n.bottom), u_pCorner1);
  VEYRA_CHECK(u_pCorner2->SetFP(n.right, n.top), u_pCorner2);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

std::uint64_t CVeyraAnnNote::BodyBytes() { return kBodyFixedBytes + 2 * static_cast<std::uint64_t>(note_.text.size()); }

void CVeyraAnnNote::SaveBody(CBinFileArchiver* a) {
  a->SaveValue(note_.left);
  a->SaveValue(note_.bottom);
  a->SaveValue(note_.width);
  a->SaveValue(note_.height);
  const auto length = static_cast<std::int32_t>(note_.text.size());
  a->SaveValue(length);
  if (length > 0) a->SaveString_U(note_.text, static_cast<UINT>(length));
  a->SaveValue(static_cast<bool>(note_.transparent));
}

void CVeyraAnnNote::LoadBody(CBinFileArchiver* a, std::uint64_t payloadEnd) {
  Note n;
  a->LoadValue(n.left);
  a->LoadValue(n.bottom);
  a->LoadValue(n.width);
  a->LoadValue(n.height);
  std::int32_t length = 0;
  a->LoadValue(length);
  // A length the payload cannot hold (a negative one included) allocates nothing.
  if (length < 0) payloadDamaged(a, "note text");
  requirePayloadRoom(a, payloadEnd, static_cast<std::uint64_t>(length), 2, 1);
  if (length > 0) a->LoadString_U(n.text, static_cast<UINT>(length));
  bool transparent = false;
  a->LoadValue(transparent);
  n.transparent = transparent;
  n.right = farEdge(a, n.left, n.width);
  n.top = farEdge(a, n.bottom, n.height);
  note_ = n;
  SetVersion(noteClass().tagVersion);
}

}  // namespace veyra::glossmark
