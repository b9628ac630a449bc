/*
 * Keeps a card in the colour-set database and mirrors it in one browser window. Colours go to the
 * database first, through take, which names them and brings back their id; the window is then
 * refilled from the card by refresh (AddColors) or handed just the new colour (AddColor). The
 * window is made by the first ShowWindow or SetPrinterMgr, so colours may be added before it
 * exists: they are loaded from the card when it is made.
 */
#include "color_clipboard.h"

#include "color_view_dialog.h"
#include "colour/colourbooks/error_numbers.h"
#include "colourbook_names.h"
#include "framework/format_values.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::swatchery {

VEYRA_REGISTER_CLASS(CColorClipboard, "{BCCE90F4-321C-4763-8EBE-BA3C11802CB2}", "Swatchery.ColorClipboard.1",
                     "Swatchery.ColorClipboard", "ColorClipboard Class")

namespace {

// The database's answer when the card exists already.
constexpr int kCardExists = colourbooks::err::CardExists;
constexpr int kLabText = 220;

}  // namespace

QString clipboardName(const _structColor& c) {
  const QString card = QString::fromUtf16(kClipboardCard);
  // A colour of the card leaves here unchanged; otherwise one named "B:A1" would come back as
  // "Clipboard:B:A1".
  if (c.bstrColorSetName == card) return c.bstrColorName;
  QString name = c.bstrColorName;
  if (name.isEmpty()) {
    const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
    float lab[3] = {};
    XYZToLab(xyz, lab);
    name = formatValues(singleText(kLabText), {double(lab[0]), double(lab[1]), double(lab[2])});
  }
  // Book "B" and colour "A1" give "B:A1"; book "B" with an unnamed colour gives "B:" and the Lab
  // text.
  return c.bstrColorSetName.isEmpty() ? name : c.bstrColorSetName + QLatin1Char(':') + name;
}

CColorClipboard::CColorClipboard() : ComObject(true) {}

// The QPointer reads null once the window has been destroyed elsewhere, and deleting null does
// nothing.
CColorClipboard::~CColorClipboard() { delete window_.data(); }

// The other methods use colorSet_ without testing it; they rely on construction failing here when
// there is no database.
HRESULT CColorClipboard::finalConstruct() {
  DllGetColorSet(colorSet_.ReleaseAndGetAddressOf());
  return colorSet_ ? S_OK : E_UNEXPECTED;
}

void CColorClipboard::makeWindow() {
  if (window_) return;
  window_ = new CColorViewDialog(true, colorSet_.Get(), nullptr, mainWindow());
  // Has to follow the assignment above, since refresh fills the window only when window_ is set.
  refresh();
}

void CColorClipboard::refresh() {
  const QString card = QString::fromUtf16(kClipboardCard);
  // Asks for the card on each refresh instead of testing for it first, so a database without the
  // card gets one before the load below.
  const HRESULT added = colorSet_->AddColorCard(card, 0);
  if (FAILED(added)) {
    ComPtr<IQVError> errors;
    int number = 0;
    const bool exists = SUCCEEDED(queryInterface(colorSet_.Get(), &errors)) && errors &&
                        SUCCEEDED(errors->GetError(&number)) && number == kCardExists;
    // The card there already is the usual case; its record is taken off the store.
    _QVComError record;
    if (exists)
      errors->GetAllInfo(&record);
    else
      VEYRA_CHECK(added, colorSet_.Get());
  }
  int count = 0, rows = 5, columns = 5;
  QList<_structColor> colours;
  VEYRA_CHECK(
      colorSet_->LoadColors(card, ColorSetType_Card, QStringLiteral("%"), &count, &colours, ColorSetSortOrder_Sequence),
      colorSet_.Get());
  VEYRA_CHECK(colorSet_->GetRowsCols(card, ColorSetType_Card, &rows, &columns), colorSet_.Get());
  if (window_) window_->fillFromColorSet(ColorSetType_Card, card, false, colours, unsigned(rows), unsigned(columns));
}

// Writes into the caller's struct: afterwards it carries the clipboard name, the card as its set
// and the id of the new record.
void CColorClipboard::take(_structColor& c) {
  const QString card = QString::fromUtf16(kClipboardCard);
  if (c.bstrColorSetName != card) {
    // The name is made before the set name is overwritten, because clipboardName reads the old set
    // name for the prefix.
    c.bstrColorName = clipboardName(c);
    c.bstrColorSetName = card;
  }
  long id = 0;
  VEYRA_CHECK(colorSet_->AddColor(card, ColorSetType_Card, c.bstrColorName, c.dblX, c.dblY, c.dblZ, c.lngProperties,
                                  c.lngColorRef, &id),
              colorSet_.Get());
  c.lngID = id;
}

HRESULT CColorClipboard::ShowWindow(char u_boShow) {
  VEYRA_COM_TRY
  makeWindow();
  if (u_boShow) {
    window_->show();
    window_->raise();
    window_->activateWindow();
  } else {
    window_->hide();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorClipboard::SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) {
  VEYRA_COM_TRY
  makeWindow();
  window_->setPrinterMgr(u_pPrinterMgr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorClipboard::AddColors(int u_inSize, _structColor* u_pStructColor) {
  VEYRA_COM_TRY
  if (u_inSize > 0) VEYRA_REQUIRE_IN(u_pStructColor);
  for (int i = 0; i < u_inSize; ++i) take(u_pStructColor[i]);
  // One refill after the whole batch; a size of zero or less stores nothing and just reloads the
  // card.
  refresh();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorClipboard::AddColor(_structColor* u_pStructColor) {
  VEYRA_COM_TRY
  if (!u_pStructColor) return S_OK;
  take(*u_pStructColor);
  if (window_) window_->appendClipboardColor(*u_pStructColor);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::swatchery
