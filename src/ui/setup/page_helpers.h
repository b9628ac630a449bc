#pragma once
// What the setup pages share: the settings store and its memory settings (error 3 without
// one), a single text of the text manager, a list filled from single texts, a selection by
// stored value, and the controls made by class id.
#include <QString>
#include <initializer_list>

#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"
#include "ui/widgets/wait_cursor.h"

class QComboBox;
class QWidget;
struct IMemorySettings;
struct ITextManager;

namespace veyra::setup {

ComPtr<IGeneralSettings> settingsStore();
ComPtr<IMemorySettings> memorySettings();
// The published text manager, or null.
ComPtr<ITextManager> textManager();
QString singleText(int number);

using widgets::WaitCursor;
// A drop-down list named id with the single texts in order, the entry's index its value.
QComboBox* textList(QWidget* parent, const char* id, std::initializer_list<int> texts);
// The entry at value, or none for a value outside the list.
void selectValue(QComboBox* list, int value);
// A control made by class id with the object name id; throws on failure.
template <class Interface>
Interface* makeControl(const CLSID& clsid, QWidget* parent, const char* id);

}  // namespace veyra::setup
