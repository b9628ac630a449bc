// The single colour field as a drop target: which drags it takes (the last present and
// allowed format decides), and what each dropped format makes of the colour.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "single_color_ctrl.h"

namespace veyra::controls::huemark {

namespace {

// Decides on a drag once, when it enters, and keeps the answer in dropAccepted_, which the move
// and drop events read through dragAction. The drop then reads the records again and applies each
// one it finds, in the order examineDrop looked at them, so the last one present sets the final
// colour. Each drop method stores names and properties, sets the colour through setByXyz and only
// then fixes type_, because setByXyz may change it. applyDrop's finish step closes each applied
// record and fires the event.
bool allows(_ESCColorTypePermission p, std::initializer_list<_ESCColorTypePermission> allowed) {
  for (auto a : allowed)
    if (a == p) return true;
  // The All permission passes whatever the list holds. DensityValueColorItem against a list with
  // only DensityValue fails, so it has to be listed where it is meant to pass.
  return p == SCColorTypePermission_All;
}

QString densityText(int first, int second) { return QStringLiteral("%1/%2").arg(first).arg(second); }

}  // namespace

// Returns 0 when there is no design or it gives no observer id.
unsigned long CSingleColorCtrl::designId() const {
  ComPtr<IObserverSink> sink;
  if (!design_ || FAILED(queryInterface(design_.Get(), &sink)) || !sink) return 0;
  unsigned long id = 0;
  return SUCCEEDED(sink->GetObserverID(&id)) ? id : 0;
}

// A field without a design takes items of any design; otherwise the item must have package number
// 0 and carry this design's id.
bool CSingleColorCtrl::itemFromOurDesign(const drag::ScreenItemRecord& r) const {
  return !design_ || (r.packageNumber == 0 && r.design == designId());
}

// Whether a drag entering the control is refused: true unless it carries a colour the control's
// permissions take (a book or set colour, a colour value, a screen of its design).
bool CSingleColorCtrl::examineDrop(const QMimeData* data, const QObject* source) {
  using namespace drag;
  // Later formats overwrite this, so the order of the checks below is part of the rule.
  bool refused = true;
  if (hasDragFormat(data, source, kColorBookItem) || hasDragFormat(data, source, kColorSetItem)) {
    const bool book = hasDragFormat(data, source, kColorBookItem);
    // Being present is not enough: the record must also read correctly, or the drag stays refused.
    // If both formats are present only the book item is read.
    if (book ? readDragRecord<ColorBookItemRecord>(data, source, kColorBookItem).has_value()
             : readDragRecord<ColorEntryRecord>(data, source, kColorSetItem).has_value())
      refused = false;
  }
  if (allows(permission_, {SCColorTypePermission_ColorValue})) {
    if (const auto r = readDragRecord<SingleColorRecord>(data, source, kSingleColor)) {
      // Brings pictureOk_ up to date before it is tested. If the pictures do not suffice, the
      // answer of the earlier formats stands.
      evaluatePictures();
      // Can also turn an earlier yes into a no. Without the drop target style only a colour that
      // started on this same field passes.
      if (pictureOk_) refused = !((style_ & SCStyle_DropTarget) || (source == this && r->source == observerId()));
    }
  }
  struct Item {
    const char* format;
    bool allowed;
  };
  const bool density = allows(permission_, {SCColorTypePermission_DensityValue});
  const Item items[] = {
      {kColorItem,
       allows(permission_, {SCColorTypePermission_DensityValue, SCColorTypePermission_DensityValueColorItem})},
      {kScreenItem, density},
      {kBgScreenItem, density},
  };
  for (const Item& i : items) {
    if (!i.allowed) continue;
    // Each readable item replaces the answer so far: a kColorItem of our design followed by a
    // kScreenItem of another one ends refused.
    if (const auto r = readDragRecord<ScreenItemRecord>(data, source, i.format)) refused = !itemFromOurDesign(*r);
  }
  // This format can only accept; when it is absent the earlier answer remains.
  if (density && readDragRecord<SpecialScreenRecord>(data, source, kSpecialScreen)) refused = false;
  return refused;
}

bool CSingleColorCtrl::enterDrag(const QMimeData* data, const QObject* source) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Starts refused, so a drag that is not examined, or whose examination breaks off, is not
    // taken.
    dropAccepted_ = false;
    if (shading_ || !enabled_ || permission_ == SCColorTypePermission_None) {
      // Stays refused until the next Style or EnableControl.
      dropTargetEnabled_ = false;
    } else if (dropTargetEnabled_) {
      dropAccepted_ = !examineDrop(data, source);
    }
    // Listeners hear of refused drags too, and only after the decision has been made.
    dragEnter_.fire(data);
  });
  return dropAccepted_;
}

// Offers a move only while a field with the background style shows another colour; otherwise a
// copy.
Qt::DropAction CSingleColorCtrl::dragAction() const {
  if (!dropAccepted_) return Qt::IgnoreAction;
  return (style_ & SCStyle_BGColor) && !bgColour_ ? Qt::MoveAction : Qt::CopyAction;
}

Qt::DropAction CSingleColorCtrl::dropFrom(const QMimeData* data, const QObject* source) {
  // Taken before the drop is applied, which can change bgColour_. With the background style and
  // another colour showing, a dropped kBgScreenItem is a move, yet asking afterwards would give a
  // copy.
  const Qt::DropAction action = dragAction();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Shades may have been set since the drag entered, so this is tested again.
    if (shading_ || !dropAccepted_) return;
    applyDrop(data, source);
  });
  return action;
}

void CSingleColorCtrl::dragEnterEvent(QDragEnterEvent* e) {
  if (enterDrag(e->mimeData(), e->source()))
    e->acceptProposedAction();
  else
    e->ignore();
}

// Uses the answer from the entry and does not read the records again for each mouse move.
void CSingleColorCtrl::dragMoveEvent(QDragMoveEvent* e) {
  const Qt::DropAction action = dragAction();
  if (action == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(action);
  e->accept();
}

void CSingleColorCtrl::dragLeaveEvent(QDragLeaveEvent* e) { e->accept(); }

void CSingleColorCtrl::dropEvent(QDropEvent* e) {
  const Qt::DropAction action = dropFrom(e->mimeData(), e->source());
  if (action == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(action);
  e->accept();
}

void CSingleColorCtrl::applyDrop(const QMimeData* data, const QObject* source) {
  using namespace drag;
  // Copied before the first record is applied, since finish compares the result with the state
  // before the whole drop.
  const QString keptName = name_, keptSet = setName_;
  const std::array<float, 3> keptXyz = xyz_;
  auto finish = [&](bool background) {
    // Overrides what followBackground found during setByXyz: a dropped colour that happens to
    // equal the background still counts as a chosen colour.
    bgColour_ = background;
    switchPipette(false);
    setFocus(Qt::OtherFocusReason);
    // A name before or after the drop is enough to fire the event, even if the XYZ stayed the
    // same.
    const bool names = !keptName.isEmpty() || !keptSet.isEmpty() || hasName();
    if (sendAlways_ || keptXyz != xyz_ || names) colorChanged_.fire(colour_ & 0x00FFFFFFu);
  };
  if (const auto book = readDragRecord<ColorBookItemRecord>(data, source, kColorBookItem)) {
    dropEntry(book->entry);
    finish(false);
  } else if (const auto set = readDragRecord<ColorEntryRecord>(data, source, kColorSetItem)) {
    dropEntry(*set);
    finish(false);
  }
  if (const auto single = readDragRecord<SingleColorRecord>(data, source, kSingleColor)) {
    // A colour dropped back onto its own field changes nothing.
    if (source == this && single->source == observerId()) return;
    // If the dragged field cannot be reached nothing has changed, so finish is left out.
    if (dropSingleColour(*single, source)) finish(false);
  }
  for (const char* format : {kColorItem, kScreenItem, kBgScreenItem}) {
    if (const auto item = readDragRecord<ScreenItemRecord>(data, source, format)) {
      dropItem(*item, format);
      // Compares pointers, not text, which works because format comes from this same list of
      // constants.
      finish(format == kBgScreenItem);
    }
  }
  if (const auto special = readDragRecord<SpecialScreenRecord>(data, source, kSpecialScreen)) {
    dropSpecial(*special);
    // Screen number 0 is treated as the background.
    finish(special->screenNumber == 0);
  }
  recordPending(__LINE__);
}

// Names and properties are stored before passToPicker, which sends them along, and the kind after
// setByXyz, which could reset it. A redraw failure is already recorded inside setByXyz, so its
// result is not needed here.
void CSingleColorCtrl::dropEntry(const drag::ColorEntryRecord& entry) {
  takeNames(drag::readText(entry.colourName), drag::readText(entry.bookName));
  properties_ = entry.properties;
  setByXyz(entry.x, entry.y, entry.z);
  passToPicker();
  type_ = name_.isEmpty() ? SCColorType_ColorValue : SCColorType_ColorSetValue;
}

bool CSingleColorCtrl::dropSingleColour(const drag::SingleColorRecord& r, const QObject* source) {
  ComPtr<ISingleColor> from;
  ComPtr<ICustomSingleColor> custom;
  // Both interfaces are fetched before anything is altered, so a false return leaves the field as
  // it was.
  if (FAILED(drag::dragObject(source, r.source, from)) || FAILED(drag::dragObject(source, r.source, custom)))
    return false;
  clearNames();
  _ESCColorType type = SCColorType_ColorValue;
  VEYRA_CHECK(from->get_ColorType(&type), from.Get());
  if (type == SCColorType_ColorSetValue) {
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(custom->GetColorXYZWithName(&x, &y, &z, &names), custom.Get());
    takeNames(names.bstrColorName, names.bstrColorSetName);
    properties_ = names.lngProperties;
    // The colour comes from the record; the coordinates fetched above only fill the call's
    // arguments.
    setByXyz(r.x, r.y, r.z);
    type_ = name_.isEmpty() ? SCColorType_ColorValue : SCColorType_ColorSetValue;
  } else if (type == SCColorType_DensityValue) {
    properties_ = 0;
    double x = 0, y = 0, z = 0;
    VEYRA_CHECK(custom->GetColorKey(&x, &y, &z, &key_), custom.Get());
    setByXyz(r.x, r.y, r.z);
    // The first density is printed as a signed 16-bit number, so the bits 0xFFFF appear as -1.
    densityText_ = densityText(static_cast<short>(key_.usFirstDensity), key_.usSecondDensity);
    type_ = SCColorType_DensityValue;
  } else {
    properties_ = 0;
    setByXyz(r.x, r.y, r.z);
    type_ = type;
  }
  return true;
}

void CSingleColorCtrl::dropItem(const drag::ScreenItemRecord& r, const char* format) {
  clearNames();
  properties_ = 0;
  setByXyz(r.x, r.y, r.z);
  densityText_ = densityText(r.shadeNumber, r.shadeCount);
  type_ = format == drag::kBgScreenItem ? SCColorType_ColorValue : SCColorType_DensityValue;
  // Keeps the low 16 bits: 0x12345 becomes 0x2345.
  key_.usPackageNr = static_cast<unsigned short>(r.packageNumber & 0xFFFF);
  key_.usScreenNr = static_cast<unsigned short>(r.screenNumber);
  key_.usThird = static_cast<unsigned short>(r.modelNumber & 0xFFFF);
  key_.usFirstDensity = r.shadeNumber;
  key_.usSecondDensity = r.shadeCount;
  // The other two formats leave the observer id already in key_.
  if (format == drag::kScreenItem) key_.ulObserverID = static_cast<unsigned long>(r.design);
  // setByXyz refreshed the tooltip before the kind, density text and key were set, so it is done
  // again.
  refreshTooltip();
  update();
}

void CSingleColorCtrl::dropSpecial(const drag::SpecialScreenRecord& r) {
  clearNames();
  properties_ = 0;
  setByXyz(r.x, r.y, r.z);
  densityText_ = densityText(r.shadeNumber, r.shadeCount);
  // Set for any screen number, 0 included; whether it counts as background is decided separately
  // by the caller's finish.
  type_ = SCColorType_DensityValue;
  key_.usPackageNr = static_cast<unsigned short>(r.packageNumber);
  key_.usScreenNr = static_cast<unsigned short>(r.screenNumber);
  key_.usThird = static_cast<unsigned short>(r.third);
  key_.usFirstDensity = r.shadeNumber;
  key_.usSecondDensity = r.shadeCount;
  refreshTooltip();
  update();
}

}  // namespace veyra::controls::huemark
