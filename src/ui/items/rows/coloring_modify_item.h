#pragma once
// The colouring-modification row: colour field A (control 102) and, when asked for, field B
// (103) beside it, then a caption and, when asked for, a description of field A's colour.
// Every change the user makes to field A's colour reaches the notify window as message 2004
// (wParam: X, Y, Z of field A as three floats, valid during the call; lParam: the row's id).
// Never a drag source; a single colour dragged over it makes it refuse drops until the owner
// allows them again. QueryInterface answers IColoringModifyItem only.
#include <array>

#include "framework/interfaces/coloring_modify_item.h"
#include "item.h"
#include "item_colours.h"

namespace veyra::controls::huemark {
class CSingleColorCtrl;
}

namespace veyra::items {

inline constexpr int kColouringModified = 2004;

class CColoringModifyItem : public CItem, public IColoringModifyItem {
 public:
  struct Options {
    std::array<std::array<float, 3>, 3> colours{};
    QString caption;
    unsigned short screen = 0;
    IPattern* design = nullptr;
    bool showDescription = false;
    bool twoFields = false;
  };
  CColoringModifyItem(int height, QWidget* notify, const Options& o);
  ~CColoringModifyItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT SetHighlighted(int on) override;
  HRESULT GetHighlighted(int* out) override;
  HRESULT GetColorA(float* x, float* y, float* z) override;
  HRESULT GetColorSpare(float* x, float* y, float* z) override;
  HRESULT GetColorB(float* x, float* y, float* z) override;
  HRESULT GetScreenNr(unsigned short* out) override;
  HRESULT SetColorA(float x, float y, float z) override;
  HRESULT SetColorSpare(float x, float y, float z) override;
  HRESULT SetColorB(float x, float y, float z) override;
  HRESULT SetCaption(const QString& caption) override;
  HRESULT SetScreenNr(unsigned short screen) override;
  HRESULT SetColorName(const QString& name) override;
  HRESULT GetColorName(QString* out) override;
  HRESULT SetColorTypePermission(int fieldA, int fieldB) override;
  HRESULT SetColorBook(const QString& book) override;
  HRESULT GetColorBook(QString* out) override;
  HRESULT EnableShadingText(int on) override;
  HRESULT SetValue(int value) override;
  HRESULT GetValue(int* out) override;

  HRESULT GetEnableItem(long* out) override;
  HRESULT SetEnableItem(long enable) override;

  controls::huemark::CSingleColorCtrl* fieldA() const { return a_; }
  controls::huemark::CSingleColorCtrl* fieldB() const { return b_; }
  // Where the caption starts: right of field B, or of field A alone.
  int textX() const { return b_ ? 98 : 48; }

 protected:
  void onInitItem() override;
  void onReleaseAllComPointer() override;
  void paintEvent(QPaintEvent*) override;
  void dragEnterEvent(QDragEnterEvent* e) override;

 private:
  controls::huemark::CSingleColorCtrl* makeField(int id);
  void fieldAChanged();
  void describe(const float xyz[3], QString name, QString book);
  void placeFields();

  Options options_;
  std::array<float, 3> spare_{};
  controls::huemark::CSingleColorCtrl* a_ = nullptr;
  controls::huemark::CSingleColorCtrl* b_ = nullptr;
  QString caption_, name_, book_;
  bool highlighted_ = false, placed_ = false, itemEnabled_ = true, initialised_ = false;
  int value_ = 0;
};

}  // namespace veyra::items
