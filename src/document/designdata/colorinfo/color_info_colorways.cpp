// The colorways of the colour information: adding, removing, moving and importing them,
// the current colorway and the colours it gives the screens.
#include <algorithm>
#include <cstring>
#include <memory>

#include "document/designdata/colorinfo/color_info.h"
#include "document/designdata/error_numbers.h"
#include "document/designdata/screens/screen_name_p.h"
#include "framework/interfaces/text_manager.h"
#include "framework/out_param.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::designdata {

namespace {

constexpr int kColorwayNameText = 56;
// The length limit handed to the name check; a default name must fit stem, space and number into
// it.
constexpr int kMaxColorwayName = 10;
// Eight characters of stem, a space and one digit make exactly 10.
constexpr int kNameStemLength = 8;

using TaskArray = std::unique_ptr<unsigned short, void (*)(void*)>;

// Frees an array from the COM task allocator on every way out of the scope, exceptions included. A
// null pointer is fine, as unique_ptr does not call its deleter for null.
TaskArray hold(unsigned short* p) { return TaskArray(p, &CoTaskMemFree); }

}  // namespace

// --- colours ---

ComPtr<IBaseColor> CColorInfo::colorOf(unsigned short nr, unsigned short screen) const {
  const auto colors = colorsOf(nr);
  ComPtr<IBaseColor> c;
  VEYRA_CHECK(colors->GetColor(screen, c.ReleaseAndGetAddressOf()), colors.Get());
  return c;
}

// Copies one colour from the current colorway into the screen information. The number must be
// below screens_, since the blotch has a colour in the colorway but is not one of the screens; the
// callers see to that.
void CColorInfo::applyColor(unsigned short screen) {
  const ComPtr<IBaseColor> c = colorOf(current_, screen);
  const auto info = screenInfo();
  VEYRA_CHECK(info->SetBaseColor(screen, c.Get()), info.Get());
}

// Needed whenever current_ comes to mean another colorway; without it the screen information would
// keep the colours of the previous one.
void CColorInfo::applyColors() {
  for (unsigned short s = 0; s < screens_; ++s) applyColor(s);
}

HRESULT CColorInfo::SetColor(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor) {
  VEYRA_COM_TRY
  informDesign(ObserverEvent_BeforeDocChanged);
  const auto colors = colorsOf(current_);
  VEYRA_CHECK(colors->CopyColorFrom(u_usScreenNr, u_pIBaseColor), colors.Get());
  // For the blotch, number screens_, only the colorway's colour changes and there is no screen to
  // update.
  const bool screen = u_usScreenNr < screens_;
  if (screen) applyColor(u_usScreenNr);
  halftoneInitialize();
  // Byte 0 tells whether the number is a screen, byte 1 is zero, and bytes 2 and 3 hold the number
  // in native byte order. Screen 3 of 8 gives the flag 1, a zero and then the 16-bit value 3.
  unsigned char data[4] = {static_cast<unsigned char>(screen ? 1 : 0), 0};
  std::memcpy(data + 2, &u_usScreenNr, 2);
  informOwn(ObserverEvent_BaseColorChanged, data, sizeof data);
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SetColorForColorwayNr(unsigned short u_usScreenNr, IBaseColor* u_pIBaseColor,
                                          unsigned short u_usColorwayNr) {
  VEYRA_COM_TRY
  const auto colors = colorsOf(u_usColorwayNr);  // the number is checked before any event
  informDesign(ObserverEvent_BeforeDocChanged);
  VEYRA_CHECK(colors->CopyColorFrom(u_usScreenNr, u_pIBaseColor), colors.Get());
  const bool screen = u_usScreenNr < screens_;
  if (screen) {
    // This takes the colour from the current colorway, not from u_usColorwayNr, so editing a
    // colorway that is not current does not bring its colour onto the screen.
    applyColor(u_usScreenNr);
    _ECMYKProperty cmyk = CMYKProperty_None;
    const auto info = screenInfo();
    VEYRA_CHECK(info->GetCMYKProperty(u_usScreenNr, &cmyk), info.Get());
    // The four-colour property belongs to the screen, not to a colorway. Giving the screen a
    // colour in any one colorway therefore clears it for all of them.
    if (cmyk != CMYKProperty_None)
      VEYRA_CHECK(info->SetCMYKProperty(u_usScreenNr, CMYKProperty_None, 1, 0), info.Get());
  }
  unsigned char data[6] = {static_cast<unsigned char>(screen ? 1 : 0), 0};
  // The layout of SetColor with the colorway added: for screen 2 in colorway 5 the flag 1 and a
  // zero byte are followed by the 16-bit values 2 and 5.
  std::memcpy(data + 2, &u_usScreenNr, 2);
  std::memcpy(data + 4, &u_usColorwayNr, 2);
  informOwn(ObserverEvent_BaseColorForColorwayNrChanged, data, sizeof data);
  // Only the current colorway's colours are on show, so an edit to another one needs no new
  // halftone setup.
  if (u_usColorwayNr == current_) halftoneInitialize();
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::IsSameBaseColor(unsigned short u_usScreenNr, unsigned int u_uiRGBColor, char* u_pboSame) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSame);
  // The comparison is with the current colorway and is exact: a difference of one in any RGB part
  // counts as another colour.
  const ComPtr<IBaseColor> c = colorOf(current_, u_usScreenNr);
  unsigned int rgb = 0;
  VEYRA_CHECK(c->GetRGBColor(&rgb), c.Get());
  *u_pboSame = rgb == u_uiRGBColor ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// --- the list of colorways ---

HRESULT CColorInfo::GetColorwayHeader(unsigned short u_usColorway, IColorwayHeader** u_ppHeader) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppHeader);
  *u_ppHeader = nullptr;
  IColorwayHeader& h = colorway(u_usColorway);
  h.AddRef();
  *u_ppHeader = &h;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SetColorwayHeader(unsigned short u_usColorwayNr, IColorwayHeader* u_pHeader) {
  VEYRA_COM_TRY
  if (u_usColorwayNr >= headers_.size() || headers_[u_usColorwayNr]) VEYRA_THROW(err::ColorwayOutOfRange);
  headers_[u_usColorwayNr] = CFinalDestroyPtr<IColorwayHeader>(ComPtr<IColorwayHeader>::adopt(u_pHeader));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::GetNumberOfColorways(unsigned short* u_pusCount) { return putOut(*this, u_pusCount, colorways_); }

HRESULT CColorInfo::GetCurrentColorway(unsigned short* u_pusColorway) { return putOut(*this, u_pusColorway, current_); }

HRESULT CColorInfo::GetColorwayNumber(const QString& u_bstrName, unsigned short* u_pusColorwayNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusColorwayNr);
  for (unsigned short i = 0; i < colorways_; ++i) {
    QString name;
    VEYRA_CHECK(colorway(i).GetName(&name), &colorway(i));
    // A null name matches only a colorway without one.
    if (name.isNull() == u_bstrName.isNull() && name == u_bstrName) {
      *u_pusColorwayNr = i;
      return S_OK;
    }
  }
  VEYRA_THROW(err::ColorwayOutOfRange);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SetNumberOfColorways(unsigned short u_usNrOfColorways) {
  VEYRA_COM_TRY
  // A colour information always keeps one colorway.
  if (u_usNrOfColorways == 0) VEYRA_THROW(err::ColorwayOutOfRange);
  while (headers_.size() > u_usNrOfColorways) headers_.pop_back();
  while (headers_.size() < u_usNrOfColorways) {
    ComPtr<IColorwayHeader> clone;
    VEYRA_CHECK(colorway(0).Clone(clone.ReleaseAndGetAddressOf(), design_.Get(), this), &colorway(0));
    headers_.emplace_back(clone);
  }
  colorways_ = u_usNrOfColorways;
  // Cutting 5 colorways to 3 while number 4 is current makes number 2 current, the last one left.
  if (current_ >= colorways_) current_ = static_cast<unsigned short>(colorways_ - 1);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Collects the names in use, passing over empty slots and headers beyond the count, then either
// has the wanted name checked against them or builds a default one. A name of blanks only counts
// as empty.
QString CColorInfo::checkedColorwayName(const QString& name) const {
  QStringList others;
  for (unsigned short i = 0; i < headers_.size() && i < colorways_; ++i) {
    if (!headers_[i]) continue;
    QString n;
    VEYRA_CHECK(headers_[i]->GetName(&n), headers_[i].get());
    others << n;
  }
  if (!name.trimmed().isEmpty()) return checkedScreenName(name, others, kMaxColorwayName);
  // An empty name: the default name with a number one above the highest one in use.
  ComPtr<ITextManager> tm;
  DllGetLexivar(tm.ReleaseAndGetAddressOf(), true);
  QString stem;
  // Without a text manager the stem stays empty and the name becomes the number alone.
  if (tm) VEYRA_CHECK(tm->GetString(kColorwayNameText, &stem), tm.Get());
  const QString number = checkedScreenName(QString(), others, kMaxColorwayName);
  // The stem gives way to the number so that the whole stays within 10 characters. Number "3"
  // leaves min(8, 10 - 1 - 1) = 8 characters; number "12" leaves 7, and 7 + 1 + 2 is 10 again.
  stem = stem.left(std::min<int>(kNameStemLength, kMaxColorwayName - 1 - int(number.size()))).trimmed();
  // The outer trim removes the leading space that remains when the stem is empty.
  return (stem + QLatin1Char(' ') + number).trimmed();
}

// Clones colorway `source` as the new last one; the count grows once the clone is in place.
void CColorInfo::appendClone(unsigned short source, const QString& name) {
  if (colorways_ >= kMaxColorways) VEYRA_THROW(err::ColorwayOutOfRange);
  ComPtr<IColorwayHeader> clone;
  VEYRA_CHECK(colorway(source).Clone(clone.ReleaseAndGetAddressOf(), design_.Get(), this), &colorway(source));
  // Brings the list to exactly the counted length, so the clone lands at index colorways_. This
  // also drops a header left over from an earlier attempt that failed after its clone was added
  // but before the count was raised.
  headers_.resize(colorways_);
  headers_.emplace_back(clone);
  VEYRA_CHECK(clone->SetName(name), clone.Get());
  // The count has not grown yet, so it equals the new colorway's number: with 3 colorways present,
  // the clone becomes number 3.
  VEYRA_CHECK(clone->SetColorwayNr(colorways_), clone.Get());
}

// Clones the current colorway and uses the name as given, whereas DuplicateColorway and
// ImportColorwayFromPattern pass theirs through checkedColorwayName first.
HRESULT CColorInfo::AddColorway(const QString& u_bstrName) {
  VEYRA_COM_TRY
  appendClone(current_, u_bstrName);
  ++colorways_;
  setModified();
  return InformObservers(ObserverEvent_AddColorway, nullptr, 0);
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::DuplicateColorway(unsigned short u_usColorwayNr) {
  VEYRA_COM_TRY
  colorway(u_usColorwayNr);  // checked before anything changes
  if (colorways_ >= kMaxColorways) VEYRA_THROW(err::ColorwayOutOfRange);
  // The empty name asks for a default one, so the copy does not take over the name of its source.
  appendClone(u_usColorwayNr, checkedColorwayName(QString()));
  ++colorways_;
  setModified();
  return InformObservers(ObserverEvent_AddColorway, nullptr, 0);
  VEYRA_COM_CATCH(*this)
}

// Each header keeps its own number, which must follow its index once the list has shifted. After
// number 2 of five is removed, the former 3 and 4 are told they are 2 and 3; those before the gap
// need no change.
void CColorInfo::renumberColorways(unsigned short from) {
  for (unsigned short i = from; i < colorways_; ++i) VEYRA_CHECK(colorway(i).SetColorwayNr(i), &colorway(i));
}

HRESULT CColorInfo::RemoveColorway(unsigned short u_usColorwayNr) {
  VEYRA_COM_TRY
  if (colorways_ <= 1) VEYRA_THROW(err::ColorwayOutOfRange);
  // Removing a colorway that does not exist counts as done, without an event or a change.
  if (u_usColorwayNr >= colorways_) return S_OK;
  informDesign(ObserverEvent_BeforeDocChanged);
  headers_.erase(headers_.begin() + u_usColorwayNr);
  --colorways_;
  // Keeps the same colorway current where possible. With 3 current, removing 1 gives 2, the same
  // colorway at its new place. Removing the current one leaves the number, now the next colorway,
  // unless it was the last: removing 4 of 0 to 4 makes 3 current.
  if (u_usColorwayNr < current_ || (u_usColorwayNr == current_ && current_ == colorways_)) --current_;
  renumberColorways(u_usColorwayNr);
  // The current number may now stand for another colorway, so the screens get their colours again
  // before observers are told.
  applyColors();
  informOwn(ObserverEvent_RemoveColorway, &u_usColorwayNr, 2);
  halftoneInitialize();
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::ChangeColorwaySequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) {
  VEYRA_COM_TRY
  if (u_usOldPos >= colorways_ || u_usNewPos >= colorways_ || u_usOldPos >= headers_.size() ||
      u_usNewPos >= headers_.size())
    VEYRA_THROW(err::ColorwayOutOfRange);
  if (u_usOldPos == u_usNewPos) return S_OK;
  // Moved out first, so the erase below removes an empty holder and not the colorway itself.
  CFinalDestroyPtr<IColorwayHeader> moved = std::move(headers_[u_usOldPos]);
  headers_.erase(headers_.begin() + u_usOldPos);
  // The new position counts in the finished list. Moving 0 to 2 in A B C D gives B C A D. After
  // the erase the list is one shorter, so the highest valid position inserts at the end.
  headers_.insert(headers_.begin() + u_usNewPos, std::move(moved));
  if (!u_boUpdate) return S_OK;
  unsigned short data[3] = {u_usOldPos, u_usNewPos, 0};
  informOwn(ObserverEvent_ColorwaySequenceChanged, data, sizeof data);
  unsigned short current = current_;
  // Only colorways between the two positions have shifted, so others keep their number. For a move
  // from 0 to 2, a current 0 becomes 2, 1 becomes 0, 2 becomes 1, and 3 stays.
  if (current_ >= std::min(u_usOldPos, u_usNewPos) && current_ <= std::max(u_usOldPos, u_usNewPos)) {
    if (current_ == u_usOldPos)
      current = u_usNewPos;
    else if (u_usOldPos < current_)
      current = static_cast<unsigned short>(current_ - 1);
    else
      current = static_cast<unsigned short>(current_ + 1);
  }
  // Returns at once when the number has not changed; otherwise it sends its own events after the
  // sequence event above.
  VEYRA_CHECK(SetCurrentColorway(current, 1), static_cast<IColorInfo*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::SetCurrentColorway(unsigned short u_usCurrentColorway, char u_boUpdate) {
  VEYRA_COM_TRY
  if (u_usCurrentColorway == current_) return S_OK;
  // Called only for its check, so that a bad number fails before the design is told of a change.
  colorway(u_usCurrentColorway);
  if (u_boUpdate) informDesign(ObserverEvent_BeforeDocChanged);
  current_ = u_usCurrentColorway;
  applyColors();
  if (!u_boUpdate) return S_OK;
  halftoneInitialize();
  // The event data is the new number itself, two bytes read straight from current_.
  informOwn(ObserverEvent_ColorwayChanged, &current_, 2);
  setModified();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) {
  VEYRA_COM_TRY
  unsigned short cmyks = 0;
  VEYRA_CHECK(screenHeader().GetNrOfCMYKs(&cmyks), &screenHeader());
  unsigned short to = u_usNewPos;
  // Without four-colour screens the wanted position is passed on unchanged and the sequence need
  // not be read.
  if (cmyks > 0) {
    unsigned short count = 0;
    unsigned short* seq = nullptr;
    VEYRA_CHECK(colorway(current_).GetSequence(0, &count, &seq, 1), &colorway(current_));
    const TaskArray held = hold(seq);
    if (u_usOldPos >= count || !seq) VEYRA_THROW(err::ModelNotRemovable);
    // The sequence maps a position to a screen number, so the kind of screen being moved can only
    // be learned through it.
    const unsigned short entry = seq[u_usOldPos];
    _ECMYKProperty cmyk = CMYKProperty_None;
    // An entry equal to screens_ is the blotch, which has no four-colour property to ask for and
    // is handled as an ordinary entry.
    if (entry < screens_) {
      const auto info = screenInfo();
      VEYRA_CHECK(info->GetCMYKProperty(entry, &cmyk), info.Get());
    }
    // The four-colour screens stay at the front of the sequence.
    if (cmyk != CMYKProperty_None)
      to = std::min(to, cmyks);
    else
      to = std::max<unsigned short>(to, static_cast<unsigned short>(cmyks + 1));
  }
  VEYRA_CHECK(colorway(current_).ChangeSequence(u_usOldPos, to, u_boUpdate), &colorway(current_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::GetDeletedColors(unsigned short* u_pusCount, unsigned short** u_ppusColorways,
                                     unsigned short** u_ppusScreens) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_ppusColorways);
  VEYRA_REQUIRE_OUT(u_ppusScreens);
  *u_pusCount = 0;
  *u_ppusColorways = *u_ppusScreens = nullptr;
  std::vector<unsigned short> colorwayNrs, screenNrs;
  for (unsigned short c = 0; c < colorways_; ++c) {
    unsigned short n = 0;
    char blotch = 0;
    // The count comes from the colorway and not from screens_, because it takes in the blotch slot
    // as well.
    VEYRA_CHECK(colorway(c).GetNrOfScreens(&n, &blotch), &colorway(c));
    for (unsigned short s = 0; s < n; ++s) {
      const ComPtr<IBaseColor> color = colorOf(c, s);
      char deleted = 0;
      VEYRA_CHECK(color->GetDeletedColorFlag(&deleted), color.Get());
      if (!deleted) continue;
      colorwayNrs.push_back(c);
      screenNrs.push_back(s);
    }
  }
  if (colorwayNrs.empty()) return S_OK;
  const std::size_t bytes = colorwayNrs.size() * sizeof(unsigned short);
  // Both arrays are held before either is tested, so if only one allocation succeeds it is freed
  // when the exception leaves. Ownership passes to the caller at the very end.
  TaskArray cw = hold(static_cast<unsigned short*>(CoTaskMemAlloc(bytes)));
  TaskArray sc = hold(static_cast<unsigned short*>(CoTaskMemAlloc(bytes)));
  if (!cw || !sc) throw std::bad_alloc();
  std::copy(colorwayNrs.begin(), colorwayNrs.end(), cw.get());
  std::copy(screenNrs.begin(), screenNrs.end(), sc.get());
  setModified();
  *u_pusCount = static_cast<unsigned short>(colorwayNrs.size());
  *u_ppusColorways = cw.release();
  *u_ppusScreens = sc.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorInfo::ImportColorwayFromPattern(IPattern* u_pIPattern, const QString& u_bstrColorwayName,
                                              short u_shSrcScreenNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIPattern);
  if (colorways_ >= kMaxColorways) VEYRA_THROW(err::ColorwayOutOfRange);
  ComPtr<IColorInfo> sourceInfo;
  VEYRA_CHECK(u_pIPattern->GetColorInfo(sourceInfo.ReleaseAndGetAddressOf()), u_pIPattern);
  VEYRA_REQUIRE_IN(sourceInfo.Get());
  ComPtr<IColorwayHeader> from;
  VEYRA_CHECK(
      sourceInfo->GetColorwayHeader(static_cast<unsigned short>(u_shSrcScreenNr), from.ReleaseAndGetAddressOf()),
      sourceInfo.Get());
  ComPtr<IColorwayColor> fromColors;
  VEYRA_CHECK(queryInterface(from.Get(), &fromColors), from.Get());

  // The new colorway starts as a clone of the current one, so slots that the source does not cover
  // keep the current colours.
  appendClone(current_, checkedColorwayName(u_bstrColorwayName));
  IColorwayHeader& to = *headers_.back().get();
  // The lock is taken off while the colours are written; the source's own lock state is set once
  // they are all in.
  VEYRA_CHECK(to.SetLockColorway(0), &to);
  ComPtr<IColorwayColor> toColors;
  VEYRA_CHECK(queryInterface(&to, &toColors), &to);

  unsigned short fromCount = 0, fromScreens = 0;
  unsigned short* fromSeq = nullptr;
  VEYRA_CHECK(from->GetSequence(0, &fromCount, &fromSeq, 1), from.Get());
  const TaskArray fromHeld = hold(fromSeq);
  char blotch = 0;
  VEYRA_CHECK(from->GetNrOfScreens(&fromScreens, &blotch), from.Get());
  VEYRA_CHECK(to.SetBlotch(blotch, 0), &to);
  unsigned short ownCount = screens_;
  // When there is a blotch it is the last slot of the source, as the count includes it: 7 slots
  // put it at number 6. Without one this value is not used.
  const unsigned short fromBlotch = static_cast<unsigned short>(fromScreens - 1);
  const unsigned short ownBlotch = screens_;
  if (blotch) {
    ownCount = static_cast<unsigned short>(screens_ + 1);
    unsigned short fromPos = 0, ownPos = 0;
    VEYRA_CHECK(fromColors->GetSequenceNr(fromBlotch, &fromPos), fromColors.Get());
    VEYRA_CHECK(toColors->GetSequenceNr(ownBlotch, &ownPos), toColors.Get());
    // Puts the own blotch at the position it has in the source, if this design has that many. With
    // 4 screens and a blotch the positions are 0 to 4, so a source position of 6 leaves it where
    // it is.
    if (fromPos < screens_ + 1) VEYRA_CHECK(to.ChangeSequence(ownPos, fromPos, 0), &to);
  }
  unsigned short toCount = 0;
  unsigned short* toSeq = nullptr;
  // Read only after the blotch has been moved, since the colours below are paired by position in
  // this array.
  VEYRA_CHECK(to.GetSequence(0, &toCount, &toSeq, 1), &to);
  const TaskArray toHeld = hold(toSeq);
  unsigned short sourcePackage = 0;
  VEYRA_CHECK(u_pIPattern->GetCurrentPackage(&sourcePackage), u_pIPattern);
  // The shortest list decides. A source of 6 screens with blotch and a design of 4 screens with
  // blotch give min(5, 7, 7, 5) = 5 positions, if both sequences cover all their slots.
  const unsigned short n = std::min({ownCount, fromScreens, fromCount, toCount});
  for (unsigned short k = 0; k < n; ++k) {
    const unsigned short s = fromSeq[k];
    // Colours are matched by place in the sequence, not by screen number: without a blotch, source
    // order 1, 0 and own order 0, 1 send source screen 1 to own screen 0. The source's blotch goes
    // to the own blotch whatever its place.
    const unsigned short o = s == fromBlotch && blotch ? ownBlotch : toSeq[k];
    ComPtr<IBaseColor> src, dst;
    VEYRA_CHECK(fromColors->GetColor(s, src.ReleaseAndGetAddressOf()), fromColors.Get());
    VEYRA_CHECK(toColors->GetColor(o, dst.ReleaseAndGetAddressOf()), toColors.Get());
    float x = 0, y = 0, z = 0;
    VEYRA_CHECK(src->GetXYZ(&x, &y, &z), src.Get());
    VEYRA_CHECK(dst->SetXYZ(x, y, z), dst.Get());
    _EBaseColorProperties property = BCP_None;
    VEYRA_CHECK(src->GetProperty(&property), src.Get());
    VEYRA_CHECK(dst->SetProperty(property), dst.Get());
    _ColorKey key;
    VEYRA_CHECK(src->GetColorKey(&key), src.Get());
    VEYRA_CHECK(dst->SetColorKey(key), dst.Get());
    _ESelectStatus toggle = SelectStatus_Off;
    char found = 0;
    // The toggle state is read for the source pattern's current package and written for package 0
    // here; where the source has none, the clone's state is left alone.
    VEYRA_CHECK(fromColors->GetToggleStatusForScreen(s, sourcePackage, &toggle, &found), fromColors.Get());
    if (found) VEYRA_CHECK(toColors->SetToggleStatusForScreen(o, 0, toggle, 1, &found), toColors.Get());
  }
  char locked = 0;
  VEYRA_CHECK(from->GetLockColorway(&locked), from.Get());
  VEYRA_CHECK(to.SetLockColorway(locked), &to);
  // Counted only now, so a failure in the steps above leaves the number of colorways as it was.
  ++colorways_;
  informOwn(ObserverEvent_AddColorway);
  // The new colorway becomes current, and this call also copies its colours to the screens, sets
  // up the halftones and calls setModified.
  VEYRA_CHECK(SetCurrentColorway(static_cast<unsigned short>(colorways_ - 1), 1), static_cast<IColorInfo*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
