#pragma once
// A print object: a rectangle of the printed page, in millimetres, that draws itself through
// the colour-managed drawing context and is stored as one tag of the layout print file. The
// control's list owns the objects; the ITagObject and IQVError faces count no references.
#include <QRect>
#include <QString>

#include <cstdint>

#include "document/models/tag_object_frame.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/qv_error.h"
#include "page_rect.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

class CVeyraColorDC;
struct IPrintingOutOfProcess;

namespace veyra::print::colouring_preview {

class CRenderProgress;

// Kinds as the control tests them (1 is a bitmap object the system never makes).
enum PrintObjectKind : int {
  PrintObjectKind_Text = 0,
  PrintObjectKind_Varitint = 2,
  PrintObjectKind_TexMap = 3,
};

inline constexpr short kPrintObjectMainID = 25384;
inline constexpr short kPrintObjectVersion = 100;
inline constexpr short kSubIDText = 10;
inline constexpr short kSubIDVaritint = 20;
inline constexpr short kSubIDTexMap = 30;
inline constexpr short kSubIDLayoutHeader = 40;

class CPrintObject : public ComEmbedded<CPrintObject, CTagObjectFrame<CPrintObject>, CQVErrorImpl> {
 public:
  // A reference to the design is taken when one is given.
  CPrintObject(int index, int kind, IPattern* design);
  ~CPrintObject() override;
  CPrintObject(const CPrintObject&) = delete;
  CPrintObject& operator=(const CPrintObject&) = delete;

  // A null design changes nothing.
  virtual void SetPattern(IPattern* design);
  // Draws into (x, y, cx, cy) of the context's pixels; zoom is context pixels per printer dot.
  // The base only sets up colour management.
  virtual void Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress);

  // Prints the object onto the print surface at its rectangle in printer dots (zoom 1); lab:
  // the printer takes Lab buffers. False when the user stopped the print. The base prints
  // nothing.
  virtual bool Print(IPrintingOutOfProcess* surface, const QRect& dots, bool lab, CRenderProgress* progress);

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;

  // With a new reference; null stays null.
  void GetPattern(IPattern** out) const;
  IPattern* Pattern() const { return design_.Get(); }
  CPageRect& GetPageRect() { return rect_; }
  const CPageRect& GetPageRect() const { return rect_; }
  int GetKind() const { return kind_; }
  QString& GetName() { return name_; }
  int GetVisible() const { return visible_; }
  void SetVisible(int visible) { visible_ = visible; }
  IPrinter* GetPrinter() const { return printer_.Get(); }
  void SetPrinter(IPrinter* printer) { printer_ = printer; }
  bool GetReRender() const { return reRender_; }
  void SetReRender(bool reRender) { reRender_ = reRender; }
  // Set when a colouring draw drew no colour blocks; read by the page after Draw.
  bool GetBlocksOffNotice() const { return blocksOffNotice_; }
  IICC* Transform() const { return icc_.Get(); }

  static constexpr std::uint64_t kBaseBytes = 34;

 protected:
  void setBlocksOffNotice(bool on) { blocksOffNotice_ = on; }
  CRenderProgress* progress() const { return progress_; }
  void setProgress(CRenderProgress* p) { progress_ = p; }

 private:
  void setUpColourManagement();

  int index_ = 0;
  ComPtr<IPattern> design_;
  CPageRect rect_;
  int kind_ = PrintObjectKind_Text;
  QString name_;
  int visible_ = 1;
  ComPtr<IPrinter> printer_;
  CRenderProgress* progress_ = nullptr;
  ComPtr<IICC> icc_;
  bool reRender_ = true;
  bool blocksOffNotice_ = false;
};

}  // namespace veyra::print::colouring_preview
