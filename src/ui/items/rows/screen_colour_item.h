#pragma once
// The row of one screen's colour in one colorway (kinds 10 ordinary, 11 background, 12 plain
// mesh): an optional edit toggle and a main toggle, a text area with the screen's name above
// the colour's book name or values and the letters C, M and V, and a colour field (17015) on
// the right. It tells its notify window of clicks, toggles, colour changes and the C, M and
// Delete keys, is dragged as one of the three screen-colour formats and takes screen
// colours, screens (copy-only rows) and single colours. QueryInterface also answers
// IScreenColorItem.
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"
#include "screen_rows.h"

namespace veyra::controls::flipmore {
class CFlipmoreCtrl;
}
namespace veyra::controls::huemark {
class CSingleColorCtrl;
}

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace screen_colour_msg {
inline constexpr int Clicked = 1484;            // selected flag, screen
inline constexpr int EditToggle = 1485;         // edit state, screen
inline constexpr int MainToggle = 1486;         // main state, screen
inline constexpr int DoubleClick = 1487;        // screen, 0
inline constexpr int RightPress = 1488;         // screen, item id
inline constexpr int ColourChanged = 1489;      // float[3] X, Y, Z, screen
inline constexpr int CompressKey = 1490;        // new flag, screen
inline constexpr int MarkKey = 1492;            // new flag, screen
inline constexpr int ColourFocus = 1493;        // focus, screen
inline constexpr int MiddleDoubleClick = 1494;  // screen, QRect* of the text area (global)
inline constexpr int DeleteKey = 1475;          // screen, DeleteRequest*
}  // namespace screen_colour_msg

class CScreenColorItem : public CItem, public IScreenColorItem {
 public:
  struct Options {
    int model = -1;
    int package = 0;
    IPattern* design = nullptr;
    short screen = 0;
    bool background = false;
    bool plainMesh = false;
    unsigned char option = 0;
    bool withEditToggle = false;
    bool useCurrentColorway = true;
  };
  CScreenColorItem(int height, QWidget* notify, const Options& o);
  ~CScreenColorItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MoveItem(int x, int y, int w, int h) override;
  HRESULT SetEnableItem(long enable) override;
  HRESULT SetAddDisplayMode(long mode) override;

  // IScreenColorItem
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
  HRESULT Reserved2(long) override { return S_OK; }
  HRESULT Reserved3(long) override { return S_OK; }
  HRESULT Reserved4(long) override { return S_OK; }
  HRESULT Reserved5(long) override { return S_OK; }
  HRESULT Update() override;
  HRESULT SetSelected(long selected) override;
  HRESULT GetSelected(long* out) override;
  HRESULT SetXYZ(float x, float y, float z) override;
  HRESULT GetXYZ(float* x, float* y, float* z) override;
  HRESULT SetUpperText(const QString& text) override;
  HRESULT GetUpperText(QString* out) override;
  HRESULT SetLowerText(const QString& text) override;
  HRESULT GetLowerText(QString* out) override;
  HRESULT SetCompressed(unsigned char compressed) override;
  HRESULT GetCompressed(long* out) override;
  HRESULT SetShowMark(long show) override;
  HRESULT GetShowMark(long* out) override;
  HRESULT Reserved6(long) override { return S_OK; }
  HRESULT Reserved7(long* out) override;
  HRESULT SetColorwayNr(short colorway) override;
  HRESULT GetColorwayNr(short* out) override;
  HRESULT SetFocusOnMouseMove(long on) override;
  HRESULT SetColor(double x, double y, double z, const QString& name, const QString& book, long property) override;
  HRESULT GetColor(double* x, double* y, double* z, _ItemColorKey* key) override;
  HRESULT SetColorFocus(long focus) override;
  HRESULT GetColorFocus(long* out) override;
  HRESULT SetPlainMesh(unsigned char plainMesh) override;
  HRESULT GetPlainMesh(long* out) override;
  HRESULT SetShowSelection(long show) override;
  HRESULT GetShowSelection(long* out) override;
  HRESULT IsBackground(long* out) override;
  HRESULT SetColorwayLocked(unsigned char locked) override;
  HRESULT SetPackageNr(int package) override;
  HRESULT GetPackageNr(int* out) override;

  // Whether the row takes what data offers (the drag-enter decision).
  bool takesDrop(const QMimeData* data, const QObject* source);

  controls::flipmore::CFlipmoreCtrl* editToggle() const { return edit_; }
  controls::flipmore::CFlipmoreCtrl* mainToggle() const { return main_; }
  controls::huemark::CSingleColorCtrl* colourField() const { return field_; }
  ScreenVariant variant() const;
  bool crossed() const { return crossed_; }
  bool isVirtual() const { return virtual_; }
  int modelNumber() const { return model_; }
  // The lower text as painted: the short text when the full one does not fit.
  QString shownLowerText() const;
  QRect textArea() const { return QRect(QPoint(textLeft(), 0), QPoint(fieldRect_.left() - 1, height() - 1)); }
  QRect structurePictureRect() const { return pictureRect_; }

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
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // State (screen_colour_item.cpp).
  void refreshColour();
  void rebuildLowerText();
  void makeMainToggle();
  void loadToggles();
  void evaluateBackgroundLock(bool update);
  void evaluateCrossed();
  void refreshModel();
  bool hasStructurePackage() const;
  void connectField();
  void connectToggle(controls::flipmore::CFlipmoreCtrl* t, int message);
  // Painting and input (screen_colour_item_input.cpp).
  void layOut();
  int textLeft() const;
  void paintTexts(QPainter& p);
  void paintLetters(QPainter& p, int left);
  void sendDrops(const QMimeData* data, const QObject* source, Qt::DropAction* effect);
  bool inStructurePicture(QPoint at) const;

  int model_;
  int package_;
  short screen_;
  bool virtual_ = false, crossed_ = false;
  bool background_, plainMesh_;
  bool hasEdit_, useCurrent_;
  bool initialised_ = false, laidOut_ = false;
  bool colorwayLocked_ = false;
  bool selected_ = false, compressed_ = false, showMark_ = false;
  bool focusOnMove_ = false, showSelection_ = true;
  bool modelWatched_ = false;
  bool refused_ = false;
  unsigned short colorway_ = 0;
  QString upper_ = QStringLiteral("Screen"), lower_ = QStringLiteral("Farbbuch"), short_;
  controls::huemark::CSingleColorCtrl* field_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* edit_ = nullptr;
  controls::flipmore::CFlipmoreCtrl* main_ = nullptr;
  QRect editRect_, mainRect_, fieldRect_, pictureRect_;
};

}  // namespace veyra::items
