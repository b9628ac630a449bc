/*
 * Turns screening enumeration values into display names in two steps: a table gives the text
 * number for the value, and the message catalog gives the text in the current language. The three
 * methods differ only in their table and share one path for errors.
 */
#include "text_manager_vb_p.h"

#include <array>
#include <span>

#include "message_catalog.h"
#include "message_numbers_p.h"
#include "platform/class_table.h"

namespace veyra::textmanager {

namespace {
// The position in each table is the enumeration value, so entries must keep the order of the
// enumeration.
constexpr std::array kRasterModes{23, 24, 26, 27, 28, 29, 30, 31, 32, 341, 342};
constexpr std::array kRasterCorrs{33, 35, 401, 400, 399};
constexpr std::array kScreenTypes{134, 135, 136};

// For kRasterCorrs, value 2 gives text 401, while 5 or -1 lies outside the five entries and gives
// kTextUnknownValue.
int lookup(std::span<const int> texts, int value) {
  return value >= 0 && static_cast<std::size_t>(value) < texts.size() ? texts[value] : kTextUnknownValue;
}

// The object is passed in as store so that this free function can report a failure, such as a null
// output, on it.
HRESULT answer(CQVErrorImpl& store, int text, QString* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  *out = GetSingleString(text);
  return S_OK;
  VEYRA_COM_CATCH(store)
}
}  // namespace

int rasterModeText(int mode) { return lookup(kRasterModes, mode); }
int rasterCorrText(int corr) { return lookup(kRasterCorrs, corr); }
int screenTypeText(int type) { return lookup(kScreenTypes, type); }

HRESULT CTextManagerVB::GetRasterModeString(_ERasterMode u_eMode, QString* u_pbstrName) {
  return answer(*this, rasterModeText(u_eMode), u_pbstrName);
}
HRESULT CTextManagerVB::GetRasterCorrString(_ERasterCorr u_eMode, QString* u_pbstrName) {
  return answer(*this, rasterCorrText(u_eMode), u_pbstrName);
}
HRESULT CTextManagerVB::GetScreenTypeString(_EScreenType u_eMode, QString* u_pbstrName) {
  return answer(*this, screenTypeText(u_eMode), u_pbstrName);
}

}  // namespace veyra::textmanager

namespace {
using veyra::textmanager::CTextManagerVB;
}
VEYRA_REGISTER_CLASS(CTextManagerVB, "{1316BDB5-6509-40DC-821E-C74D0DBCD2C7}", "Lexivar.TextManagerVB.1",
                     "Lexivar.TextManagerVB", "")
