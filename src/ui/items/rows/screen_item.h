#pragma once
// The row of one screen with all its shades (kinds 1 ordinary, 2 background, 3 plain mesh):
// an edit toggle and a main toggle beside the screen display (17004), which draws the shades,
// protection, marks, compression and the name. The display's and the toggles' events become
// messages to the notify window; a drag begun on the display's bar drags the row as one of
// the three screen formats with the selected shade's colour; the row takes screens, screen
// colours (copy-only rows), single colours and colour-book and colour-set colours.
// QueryInterface also answers IScreenItem and hands out the display's ITintwellCtl and
// ICostumTintwellCtl.
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"
#include "screen_rows.h"

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}
namespace veyra::controls::tintwell {
class CTintwellCtl;
}

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace screen_msg {
inline constexpr int FocusChanged = 1524;        // focus, screen
inline constexpr int MarkAreaChanged = 1525;     // screen, 0
inline constexpr int MarkChanged = 1526;         // mark, screen
inline constexpr int ProtectAreaChanged = 1527;  // screen, 0
inline constexpr int ProtectChanged = 1528;      // protect, screen
inline constexpr int CompressionChanged = 1529;  // compress, screen
inline constexpr int DoubleClick = 1530;         // shade colour, screen
inline constexpr int RightButton = 1531;         // shade colour or edit state, screen
inline constexpr int EditPress = 1532;           // edit state, screen
inline constexpr int EditChanged = 1533;         // new state, screen
inline constexpr int EditPress3 = 1534;          // edit state, screen
inline constexpr int MainPress = 1535;           // main state, screen
inline constexpr int MainChanged = 1536;         // new state, screen
inline constexpr int MainPress3 = 1537;          // main state, screen
inline constexpr int EditShade = 1538;           // EditShadeRecord*, 0
inline constexpr int UpdateEditShade = 1539;     // edit shade, screen
inline constexpr int MarkColour = 1540;          // MarkColourRecord*, screen
inline constexpr int Event21 = 1541;             // the flag, screen
inline constexpr int HalftoneKey = 1542;         // screen, 0
inline constexpr int DeleteKey = 1475;           // screen, DeleteRequest*
}  // namespace screen_msg

struct EditShadeRecord {
  std::int32_t screen = 0;
  std::int32_t shade = 0;
  std::int32_t keyPressed = 0;
};
struct MarkColourRecord {
  std::int32_t colour = 0;
  std::int32_t state = 0;
};

class CScreenItem : public CItem, public IScreenItem {
 public:
  struct Options {
    int model = -1;
    int package = 0;
    IPattern* design = nullptr;
    short screen = 0;
    bool background = false;
    bool plainMesh = false;
    unsigned char option = 0;
  };
  CScreenItem(int height, QWidget* notify, const Options& o);
  ~CScreenItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT SetEnableItem(long enable) override;
  HRESULT SetAddDisplayMode(long mode) override;

  // IScreenItem
  HRESULT Reserved1(long) override { return S_OK; }
  HRESULT SetMainToggleState(long state) override;
  HRESULT GetMainToggleState(long* out) override;
  HRESULT LockMainToggle(long lock) override;
  HRESULT IsMainToggleLocked(long* out) override;
  HRESULT SetEditToggleState(long state) override;
  HRESULT GetEditToggleState(long* out) override;
  HRESULT LockEditToggle(long lock) override;
  HRESULT IsEditToggleLocked(long* out) override;
  HRESULT GetPattern(IPattern** out) override;
  HRESULT SetScreenNr(short screen) override;
  HRESULT GetScreenNr(short* out) override;
  HRESULT GetEditToggleRect(QRect* out) override;
  HRESULT GetMainToggleRect(QRect* out) override;
  HRESULT SetEditShade(long shade) override;
  HRESULT GetEditShade(char* out) override;
  HRESULT Reserved2(long) override { return S_OK; }
  HRESULT Reserved3(long) override { return S_OK; }
  HRESULT Update() override;
  HRESULT SetOverlayProtection(long on) override;
  HRESULT GetOverlayProtection(long* out) override;
  HRESULT SetPlainMesh(unsigned char plainMesh) override;
  HRESULT GetPlainMesh(long* out) override;
  HRESULT SetFocusOnMouseMove(long on) override;
  HRESULT SetColorKey(const QString& name, const QString& book, long property) override;
  HRESULT GetColorKey(_ItemColorKey* out) override;
  HRESULT SetPackageNr(int package) override;
  HRESULT GetPackageNr(int* out) override;
  HRESULT SetColorwayLocked(unsigned char locked) override;

  // Whether the row takes what data offers (the drag-enter decision).
  bool takesDrop(const QMimeData* data, const QObject* source);

  controls::tintwell::CTintwellCtl* display() const { return display_; }
  controls::flipmore::CFlipmoreCtrl* editToggle() const { return edit_; }
  controls::flipmore::CFlipmoreCtrl* mainToggle() const { return main_; }
  ScreenVariant variant() const;
  bool isVirtual() const { return virtual_; }
  int modelNumber() const { return model_; }

 protected:
  void onInitItem() override;
  void onInformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;
  void onLockItem() override;
  void onReleaseAllComPointer() override;

  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // State (screen_item.cpp).
  void loadDisplay();
  void makeMainToggle();
  void loadToggles();
  void evaluateBackgroundLock(bool update);
  void refreshModel();
  bool tells(bool busy) const { return !locked() && !(busy && addDisplayMode()); }
  // Input (screen_item_input.cpp).
  void connectDisplay();
  void connectToggles();
  void layOut();
  short displayScreen() const;

  int model_;
  int package_;
  short screen_;
  bool virtual_ = false;
  bool background_, plainMesh_;
  bool needsInit_ = true, laidOut_ = false;
  bool colorwayLocked_ = false, focusOnMove_ = false;
  bool refused_ = false;
  long mainState_ = 0;
  _ItemColorKey key_;
  controls::tintwell::CTintwellCtl* display_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* edit_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* main_ = nullptr;
  QRect editRect_, mainRect_, controlRect_;
};

}  // namespace veyra::items
