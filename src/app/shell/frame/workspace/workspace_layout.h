#pragma once
// What the frame keeps of the arranged bars beside each bar's button list: the user
// toolbars there are, the user image each command shows, the docked places and visibility of
// every bar (QMainWindow's state), and the language the layout was arranged in. Stored
// values that cannot be used are dropped and logged; they never fail the frame.
#include <QByteArray>
#include <QRect>
#include <map>
#include <optional>
#include <vector>

namespace veyra::shell {

inline constexpr int kFirstUserToolbarId = 58800;
inline constexpr int kMaxUserToolbars = 10;  // 58800 ... 58809
inline constexpr int kLastUserToolbarCommand = 58810;

// The stored user toolbar ids, each once, at most ten, within 58800 ... 58809.
std::vector<int> loadUserToolbarIds();
void saveUserToolbarIds(const std::vector<int>& ids);

// Command id -> index in the user image strip; pairs that cannot be used are dropped.
std::map<int, int> loadCommandImages(int imageCount);
void saveCommandImages(const std::map<int, int>& images);

QByteArray loadFrameState();
void saveFrameState(const QByteArray& state);

// The main window as it was closed: its normal geometry (the client area) and whether it was
// maximised; none when nothing usable is stored.
struct FramePlacement {
  QRect normal;
  bool maximised = false;
};
std::optional<FramePlacement> loadFramePlacement();
void saveFramePlacement(const FramePlacement& placement);
void forgetFramePlacement();

// The language (language, sub-language) the layout was stored in; false when none is.
bool loadLayoutLanguage(unsigned short& language, unsigned short& subLanguage);
void saveLayoutLanguage(unsigned short language, unsigned short subLanguage);

}  // namespace veyra::shell
