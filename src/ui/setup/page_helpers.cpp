#include "page_helpers.h"

#include <QComboBox>
#include <QGuiApplication>

#include "framework/interfaces/float_field.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/text_manager.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::setup {

ComPtr<IGeneralSettings> settingsStore() {
  ComPtr<IGeneralSettings> store = settingsStoreOrNone();
  if (!store) VEYRA_THROW(CVeyraException::Unexpected);
  return store;
}

ComPtr<IMemorySettings> memorySettings() {
  ComPtr<IMemorySettings> memory;
  const ComPtr<IGeneralSettings> store = settingsStore();
  VEYRA_CHECK(queryInterface(store.Get(), memory.ReleaseAndGetAddressOf()), store.Get());
  return memory;
}

ComPtr<ITextManager> textManager() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  return texts;
}

QString singleText(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (texts) VEYRA_CHECK(texts->GetString(number, &s), texts.Get());
  return s;
}

QComboBox* textList(QWidget* parent, const char* id, std::initializer_list<int> texts) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(id));
  for (int t : texts) list->addItem(singleText(t));
  return list;
}

void selectValue(QComboBox* list, int value) {
  list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

template <class Interface>
Interface* makeControl(const CLSID& clsid, QWidget* parent, const char* id) {
  Interface* control = nullptr;
  VEYRA_CHECK(controls::createControl(clsid, parent, iid_of<Interface>(), reinterpret_cast<void**>(&control)), nullptr);
  dynamic_cast<QObject*>(control)->setObjectName(QString::fromLatin1(id));
  return control;
}

template IFloatField* makeControl<IFloatField>(const CLSID&, QWidget*, const char*);
template IGlideryCtrl* makeControl<IGlideryCtrl>(const CLSID&, QWidget*, const char*);
template ISingleColor* makeControl<ISingleColor>(const CLSID&, QWidget*, const char*);

}  // namespace veyra::setup
