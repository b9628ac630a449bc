/*
 * Numbers the events that pass from an information source to its sinks and pins the list at
 * compile time. A source names one of these values in InformObservers or Disarm of CObserverImpl,
 * which forwards it to the observer service with the source's observer id, a data pointer and a
 * size; a sink gets its event in InformedAction. The value is what tells one kind of event from
 * another, so both ends must be built with the same list. The count and the assertions at the end
 * stop the build when the last entry or one of two anchors moves.
 */
#pragma once
// The events the observer service delivers to the sinks of an information source.
//
// The values run in sequence from 0; the comment gives each one's number. Components of
// every library compare these numbers, so a value is never inserted or removed: a new
// event takes a reserved slot. Events marked "own number" got their number from this
// system (they took free slots); all others keep the numbers the components agree on.
enum _EObserverEvent : int {
  // The one explicit initializer: each later value is its predecessor plus one, so position alone
  // decides a number. Since 0 is a real event, a zero-initialized _EObserverEvent reads as Destroy
  // and cannot stand for "no event".
  ObserverEvent_Destroy = 0,                      // 0
  // An own number, once taken, is as fixed as the agreed ones, because components compare it in
  // the same way.
  ObserverEvent_ScreenSequenceChanged,            // 1  (own number)
  ObserverEvent_MaskSequenceChanged,              // 2  (own number)
  ObserverEvent_PackageSequenceChanged,           // 3
  // Base colors have three separate values: this one, BaseColorForColorwayNrChanged (105) and
  // MultipleBaseColorChanged (113). A sink that must react to all of them has to test for each.
  ObserverEvent_BaseColorChanged,                 // 4
  // The two area events are distinct from MarkChanged (21) and ProtectChanged (22); a test for 5
  // does not match 21.
  ObserverEvent_MarkAreaChanged,                  // 5
  ObserverEvent_ProtectAreaChanged,               // 6
  ObserverEvent_AddScreen,                        // 7
  ObserverEvent_RemoveScreen,                     // 8
  ObserverEvent_CopyScreen,                       // 9
  ObserverEvent_AddMask,                          // 10
  ObserverEvent_RemoveMask,                       // 11
  ObserverEvent_AddColorway,                      // 12
  ObserverEvent_RemoveColorway,                   // 13
  ObserverEvent_AddPicture,                       // 14
  ObserverEvent_RemovePicture,                    // 15
  // A second add and remove pair exists for packages, 138 and 139, so a sink that handles just 16
  // and 17 passes over those.
  ObserverEvent_AddPackage,                       // 16
  ObserverEvent_RemovePackage,                    // 17
  ObserverEvent_BlotchChanged,                    // 18
  ObserverEvent_SendEventFromHandler,             // 19
  ObserverEvent_UndoRedoListChanged,              // 20
  ObserverEvent_MarkChanged,                      // 21
  ObserverEvent_ProtectChanged,                   // 22
  ObserverEvent_MarkColorChanged,                 // 23
  ObserverEvent_ScreenNameChanged,                // 24
  ObserverEvent_MaskNameChanged,                  // 25  (own number)
  ObserverEvent_PictureNameChanged,               // 26
  ObserverEvent_PackageNameChanged,               // 27
  ObserverEvent_ColorwayNameChanged,              // 28
  ObserverEvent_CursorTypeChanged,                // 29
  ObserverEvent_CursorColorChanged,               // 30
  ObserverEvent_LineStyleChanged,                 // 31
  ObserverEvent_ProgressInitialized,              // 32
  ObserverEvent_ProgressUpdated,                  // 33
  ObserverEvent_ProgressTerminated,               // 34
  // Numbers are identities, not an order in time: ProgressPreTerminated comes after
  // ProgressTerminated here. Nor do the progress events form one closed range, as ProgressError is
  // 41 and a test for 32 to 36 would miss it.
  ObserverEvent_ProgressPreTerminated,            // 35
  ObserverEvent_ProgressNrOfThreadsChanged,       // 36  (own number)
  ObserverEvent_AutoProgressing,                  // 37  (own number)
  ObserverEvent_PatternLockChanged,               // 38
  // First anchor of the assertions below: one entry inserted anywhere above would make this 40 and
  // stop the build.
  ObserverEvent_ThreadTerminated,                 // 39
  ObserverEvent_DestroyAdditionalPattern,         // 40  (own number)
  ObserverEvent_ProgressError,                    // 41
  ObserverEvent_ColorwayChanged,                  // 42
  ObserverEvent_UpdatePreviewSlider,              // 43
  ObserverEvent_ResizePreview,                    // 44
  // Holds its place so that HidePreview stays 46. Renaming this entry gives a new event the number
  // 45 and moves nothing; deleting it would make HidePreview 45 and the last event 184.
  ObserverEvent_Reserved45,                       // 45
  ObserverEvent_HidePreview,                      // 46
  ObserverEvent_ColorInfoLoaded,                  // 47
  ObserverEvent_ModelCompress,                    // 48
  ObserverEvent_ModelOpacityChanged,              // 49
  ObserverEvent_BlendOpacityChanged,              // 50
  ObserverEvent_BrevannicChanged,                 // 51
  ObserverEvent_ToggleScreen,                     // 52  (own number)
  ObserverEvent_ToggleMask,                       // 53
  ObserverEvent_TogglePicture,                    // 54
  ObserverEvent_PatternChanged,                   // 55
  ObserverEvent_HiddenPatternReopened,            // 56  (own number)
  ObserverEvent_PreviewPartSelected,              // 57
  ObserverEvent_StartPreviewPartSelect,           // 58
  ObserverEvent_StartPreviewPartSet,              // 59
  // Distinct from MultipleSelectModel (95); a sink interested in both has to test for both.
  ObserverEvent_SelectModel,                      // 60
  ObserverEvent_CurrentPackageChanged,            // 61
  ObserverEvent_BeforeDocChanged,                 // 62
  ObserverEvent_DocChanged,                       // 63
  ObserverEvent_OverlayStructChanged,             // 64
  ObserverEvent_AddItemsToOverlayStruct,          // 65
  ObserverEvent_UpdatePreview,                    // 66
  ObserverEvent_DropChanged,                      // 67
  ObserverEvent_PictureEditColorChanged,          // 68
  // Two free slots in a row. Taking one must leave the other's entry standing, or RawDataChanged
  // would no longer be 71.
  ObserverEvent_Reserved69,                       // 69
  ObserverEvent_Reserved70,                       // 70
  ObserverEvent_RawDataChanged,                   // 71
  ObserverEvent_ColorInfoModeChanged,             // 72
  ObserverEvent_EyeDropperChanged,                // 73
  ObserverEvent_EyeDropperColorChanged,           // 74
  ObserverEvent_PreviewDisplayModeChanged,        // 75
  ObserverEvent_CursorChanged,                    // 76
  ObserverEvent_LoadModel,                        // 77  (own number)
  ObserverEvent_UnloadModel,                      // 78  (own number)
  ObserverEvent_RemoveTemporaryModel,             // 79  (own number)
  ObserverEvent_EntireModel,                      // 80
  ObserverEvent_Reserved81,                       // 81
  ObserverEvent_ScreenShadingChanged,             // 82
  // Not covered by a test for ToggleScreen, ToggleMask or TogglePicture (52 to 54), which are
  // values of their own.
  ObserverEvent_MultipleToggleModel,              // 83
  ObserverEvent_PreviewPartAborted,               // 84
  ObserverEvent_StartGlobalSelection,             // 85  (own number)
  ObserverEvent_GlobalFetchingStatusChanged,      // 86  (own number)
  ObserverEvent_RubberStatusChanged,              // 87  (own number)
  ObserverEvent_Reserved88,                       // 88
  ObserverEvent_LumetraNewColor,                  // 89
  ObserverEvent_DisplayModeChanged,               // 90
  ObserverEvent_Reserved91,                       // 91
  ObserverEvent_SetPatternToRenderPipeline,       // 92
  ObserverEvent_AnnotationStatusChanged,          // 93
  ObserverEvent_RegistrySettingsChanged,          // 94
  ObserverEvent_MultipleSelectModel,              // 95
  ObserverEvent_SaveCIStructs,                    // 96
  ObserverEvent_LoadCIStructs,                    // 97
  ObserverEvent_ProtectMarkClipboardChanged,      // 98  (own number)
  ObserverEvent_UnitChanged,                      // 99
  ObserverEvent_OverlayProtectionChanged,         // 100
  ObserverEvent_EyeDropperSelectionChanged,       // 101
  ObserverEvent_ColorModelChanged,                // 102
  ObserverEvent_PreChangePatternOfDocAndView,     // 103
  ObserverEvent_OpenColorwayView,                 // 104
  ObserverEvent_BaseColorForColorwayNrChanged,    // 105
  ObserverEvent_ColorwayPropertyChanged,          // 106  (own number)
  ObserverEvent_ConfirmationSettingsChanged,      // 107
  ObserverEvent_ColorBookColorClicked,            // 108
  ObserverEvent_ColorPickTargetChanged,           // 109  (own number)
  ObserverEvent_ColorSetChanged,                  // 110
  ObserverEvent_CWOnlineChanged,                  // 111  (own number)
  ObserverEvent_PreviewZoomChanged,               // 112
  ObserverEvent_MultipleBaseColorChanged,         // 113
  ObserverEvent_PackagePosChanged,                // 114
  ObserverEvent_NewColorSetCreated,               // 115
  ObserverEvent_ColorSetDeleted,                  // 116
  ObserverEvent_ColorSetRenamed,                  // 117
  ObserverEvent_ColorSetDuplicated,               // 118
  ObserverEvent_ColorSetImported,                 // 119
  ObserverEvent_EngravingModeChanged,             // 120
  ObserverEvent_Reserved121,                      // 121
  // Start and end are independent values with nothing here to tie them together. A sink that holds
  // InformedActionGuard ignores events arriving while it handles another, so state kept between
  // 122 and 123 must not rely on seeing both.
  ObserverEvent_StartPaste,                       // 122
  ObserverEvent_EndPaste,                         // 123
  ObserverEvent_RemoveModel,                      // 124
  ObserverEvent_MaskOverviewChanged,              // 125  (own number)
  ObserverEvent_MaskContentChanged,               // 126
  ObserverEvent_MaskContentEmpty,                 // 127
  ObserverEvent_QuickMaskDisplayModeChanged,      // 128
  ObserverEvent_LastUsedPrinterChanged,           // 129
  ObserverEvent_ColorwaySequenceChanged,          // 130
  ObserverEvent_HotKeyPressed,                    // 131
  ObserverEvent_ModelContainerDestroy,            // 132
  ObserverEvent_PrinterProfileChanged,            // 133
  ObserverEvent_StartReorgMemory,                 // 134
  ObserverEvent_EndReorgMemory,                   // 135
  ObserverEvent_PatternValidityChanged,           // 136
  ObserverEvent_Reserved137,                      // 137
  ObserverEvent_AddPackageForBkgStructure,        // 138
  ObserverEvent_RemovePackageForBkgStructure,     // 139
  ObserverEvent_BeginPackageTransformation,       // 140  (own number)
  ObserverEvent_EndPackageTransformation,         // 141  (own number)
  ObserverEvent_CAMGUIScreenNrChanged,            // 142
  ObserverEvent_CAMGUIBrevannicChanged,           // 143
  ObserverEvent_CAMGUIRasterParameterChanged,     // 144
  ObserverEvent_Reserved145,                      // 145
  ObserverEvent_RenderingColorSpaceChanged,       // 146
  ObserverEvent_SimulationParameterChanged,       // 147
  ObserverEvent_Reserved148,                      // 148
  ObserverEvent_Reserved149,                      // 149
  ObserverEvent_ToggleStatusForBkgStruct,         // 150
  ObserverEvent_UpdateForBrevannic,               // 151
  ObserverEvent_PCPChanged,                       // 152
  ObserverEvent_HalftoneXYZChanged,               // 153  (own number)
  ObserverEvent_Reserved154,                      // 154
  ObserverEvent_CMYKPropertyChanged,              // 155
  ObserverEvent_CMYKProfileChanged,               // 156
  ObserverEvent_BrushGroupChanged,                // 157
  ObserverEvent_ModelSelectionAndColorChanged,    // 158
  ObserverEvent_FlashDisplayModeChanged,          // 159
  ObserverEvent_VectorMultiplyDisplayModeChanged, // 160
  ObserverEvent_JobSizeDisplayModeChanged,        // 161
  ObserverEvent_JobSizeModeChanged,               // 162
  ObserverEvent_JobSizeChanged,                   // 163
  ObserverEvent_ObjectFlattened,                  // 164
  ObserverEvent_VectorObjectSet,                  // 165
  // Second anchor: it catches a shift that begins after ThreadTerminated, for example an entry
  // inserted at 50, which would make this 167.
  ObserverEvent_EditUndo,                         // 166
  ObserverEvent_PCPCalibrationNameChanged,        // 167
  ObserverEvent_VectorObjIdxChanged,              // 168
  ObserverEvent_LowPhysicalMemory,                // 169
  ObserverEvent_TouchFitScreenInCIChanged,        // 170
  ObserverEvent_TouchFitFocusChanged,             // 171
  ObserverEvent_PressureMappingModeChanged,       // 172
  ObserverEvent_VectorObjGroupingChanged,         // 173
  ObserverEvent_VectorObjSelectionChanged,        // 174
  ObserverEvent_VectorObjShouldBeSelected,        // 175
  ObserverEvent_ActiveCAMDeviceChanged,           // 176
  ObserverEvent_VectorInfoFocusChanged,           // 177
  ObserverEvent_LoomvaleFlagChanged,              // 178
  // The last two free slots. From 181 on every number is taken, so a new event belongs in a
  // reserved entry and not at the end, where it would also break the count.
  ObserverEvent_Reserved179,                      // 179
  ObserverEvent_Reserved180,                      // 180
  ObserverEvent_EnableColorInfoOpacitySlider,     // 181
  ObserverEvent_MaterialListChanged,              // 182
  ObserverEvent_MaterialCurveChanged,             // 183
  ObserverEvent_VectorGroupNameChanged,           // 184
  // Must stay the last entry, because the count is checked against it.
  ObserverEvent_DestroySceneObject,               // 185
};

// One more than the highest value: events run from 0 to 185, so a table indexed by event needs 186
// elements. As a constant outside the enumeration it adds no enumerator that a switch over the
// events would have to handle.
constexpr int ObserverEventCount = 186;
// Checks the interior, which the total alone cannot: an entry inserted before 39 and another
// removed after 166 would leave the count at 186, yet ThreadTerminated would be 40. When editing
// between the anchors, compare each entry with the number in its comment.
static_assert(ObserverEvent_ThreadTerminated == 39 && ObserverEvent_EditUndo == 166);
// Compares the list's real length with the constant: now 185 + 1 = 186, while one inserted entry
// would give 187 and one removed entry 185, and either fails.
static_assert(ObserverEvent_DestroySceneObject + 1 == ObserverEventCount,
              "every event keeps its number: take a reserved slot instead of inserting");
