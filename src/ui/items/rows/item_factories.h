#pragma once
// The factories of the rows and cells of the dialogs' lists. Each makes the object and hands
// out the interface the lists use; the caller owns it and ends it with ReleaseAllComPointer
// and KillItem. height is the row's height, parent the widget the row is made under and the
// one that receives its drag-enter and drop records (it is the notify window). A failure
// leaves as CVeyraException and leaves nothing behind.
//
//   IScrollContainerItem* row = CreateTextItem(25, dropDown, 0, package, design, 0);
//   list->AddItemAt(row, 0, 0);
#include <QPixmap>
#include <QString>

#include "framework/interfaces/scroll_items.h"

class QWidget;
struct IPattern;

namespace veyra::items {

// The colour row of screen `screen` (window "70"); first and second both given make the
// check control a toggle showing them.
IScrollContainerItem* CreateColorItem(unsigned int height, QWidget* parent, short screen, int model, int package,
                                      IPattern* design, unsigned char hasCheck, unsigned char showFocusFrame,
                                      unsigned char option, const QPixmap& first, const QPixmap& second);
// The colour and text row of screen `screen` (window "70"); model and package are not used.
IScrollContainerItem* CreateColorTextItem(unsigned int height, QWidget* parent, short screen, int model, int package,
                                          IPattern* design, unsigned char hasCheck, unsigned char showFocusFrame,
                                          unsigned char option);
// The text row (window "100"); callerValue and package travel in its drag record.
IScrollContainerItem* CreateTextItem(unsigned int height, QWidget* parent, int callerValue, int package,
                                     IPattern* design, unsigned char option);

// The row of colorway `colorway` of design (window "100").
IScrollContainerItem* CreateColorwayItem(unsigned int height, QWidget* parent, IPattern* design,
                                         unsigned short colorway, unsigned char option);
// The row of mask `mask` (window "100"); model and package (the mask's image model position and
// its alpha-mask package) travel in its drag record.
IScrollContainerItem* CreateMaskItem(unsigned int height, QWidget* parent, int model, short package, IPattern* design,
                                     short mask, unsigned char option);

// The row of bitmap `bitmap` of design (window "100").
IScrollContainerItem* CreateBitmapItem(unsigned int height, QWidget* parent, IPattern* design, int bitmap,
                                       unsigned char option);

// The row of a stripe of screen `screen` (window "70"); package travels in its drag record.
IScrollContainerItem* CreateStripeItem(unsigned int height, QWidget* parent, short screen, int package,
                                       IPattern* design, unsigned char option);

// The row of package `package`'s picture (window "100"); callerValue travels in its drag record.
IScrollContainerItem* CreatePictureItem(unsigned int height, QWidget* parent, int callerValue, int package,
                                        IPattern* design, unsigned char option, unsigned char hasEditToggle);

// The colouring-modification row (window "100"): field A from colour 1, field B (with
// twoFields) from colour 3, the caption; screen names the colorway colour of the design whose
// names field A shows; with showDescription the colour's values or names under the caption.
IScrollContainerItem* CreateColoringModifyItem(unsigned int height, QWidget* parent, const float colour1[3],
                                               const float colour2[3], const float colour3[3], const QString& caption,
                                               unsigned short screen, IPattern* design, int unused, int showDescription,
                                               int twoFields);

// The row of screen `screen`'s colour (window "100"): background and plainMesh give its
// variant (the design decides again whether it is the plain mesh), withEditToggle its edit
// toggle; without useCurrentColorway it shows the colorway set by SetColorwayNr (0 at first).
IScrollContainerItem* CreateScreenColorItem(unsigned int height, QWidget* parent, int model, int package,
                                            IPattern* design, short screen, unsigned char background,
                                            unsigned char plainMesh, unsigned char option, unsigned char withEditToggle,
                                            unsigned char useCurrentColorway);

// The row of screen `screen` with its shades (window "100"); the design decides its variant.
IScrollContainerItem* CreateScreenItem(unsigned int height, QWidget* parent, int model, int package, IPattern* design,
                                       short screen, unsigned char background, unsigned char plainMesh,
                                       unsigned char option);

// The edit text colour row (window "70"): two labelled values with their ranges and a colour
// swatch; height is also the row's height; extraValue has no effect.
IScrollContainerItem* CreateEditTextColorItem(QWidget* owner, const QString& label1, const QString& label2,
                                              const QString& unit1, const QString& unit2, unsigned int height,
                                              unsigned int labelWidth, unsigned int editWidth, unsigned int unitWidth,
                                              unsigned int swatchWidth, int userValue, float value1, float min1,
                                              float max1, float value2, float min2, float max2, int extraValue);
// The flexo calibration's sample row (window "70").
IScrollContainerItem* CreatePlintorSampleItem(unsigned int height, QWidget* owner, int value, int percentage);
// The focus optimisation row (window "70").
IScrollContainerItem* CreateFocusOptItem(unsigned int height, QWidget* owner, int number, float value, float maximum);

// The single colour row (window "100"); option 1 sinks its edge.
IScrollContainerItem* CreateSingleColorItem(unsigned int height, QWidget* owner, unsigned char option);

// The row of model `model` of design (window "100"): a screen, with isMask a mask, -1 the
// picture of package; callerValue travels in its drag record. It observes the design at once:
// a failed registration is a CVeyraException.
IScrollContainerItem* CreateModelItem(unsigned int height, QWidget* owner, int callerValue, int package,
                                      IPattern* design, int isMask, short model, unsigned char option);

}  // namespace veyra::items
