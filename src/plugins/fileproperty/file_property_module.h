#pragma once
// The file property command: the design's order, customer, design, date, remarks, chart
// remarks, project identification and design information (keywords, classification, counts,
// orders), edited in its dialog and written into the design's comments and raw data. It changes
// no pixels; its undo keeps exactly the comments and the raw data.
#include <QStringList>

#include "platform/guid.h"
#include "plugins/base/command_impl.h"
#include "plugins/base/parameter.h"

namespace veyra::fileproperty {

inline constexpr int kFilePropertyModuleNr = 4114;

class CFilePropertyDialog;

// After the destination path, eight buffers: remarks, customer, date, design, order, chart
// remarks, design information and the project identification as its 36-character text.
class CFilePropertyParameter final : public CParameter {
 public:
  using CParameter::CParameter;
  QString order, design, date, customer, chartRemarks, remarks;
  GUID project{};
  QString designInfo;

 private:
  void SaveValues() override;
  void LoadValues() override;
};

// The keywords of the keyword field: split at every ",", one blank after it dropped; the rest
// after the last comma is the last keyword, so an empty field gives one empty keyword.
QStringList splitKeywords(const QString& field);

class CFilePropertyModule final : public CCommandPlugInImpl {
 public:
  CFilePropertyModule() : CCommandPlugInImpl({209, 101, 102, 103, 104}) {}

  HRESULT LoadParameter() override;
  HRESULT UpdateParameter() override;
  HRESULT GetPreviewMode(_EPreviewMode* u_peMode) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) override;

  int GetModuleNumber() override { return kFilePropertyModuleNr; }
  int GetSequenceNumber() override { return 0; }
  void Run(bool foreground) override;
  void PrepareUndoExtras(bool undo) override;
  void UndoExtras() override { restoreTagObjects(true); }
  void RedoExtras() override { restoreTagObjects(false); }
  void OnInformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) override;

  const CFilePropertyParameter& parameter() const { return parameter_; }
  // The source design as the dialog reads it.
  ComPtr<IPattern> design() { return sourceDesign(); }

 protected:
  QWidget* CreateDialog() override;

 private:
  void restoreTagObjects(bool undo);
  CFilePropertyDialog* propertyDialog() const;

  CFilePropertyParameter parameter_{*this};
};

}  // namespace veyra::fileproperty
