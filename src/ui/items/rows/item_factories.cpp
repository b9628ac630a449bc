/*
 * Builds the rows of the dialogs' lists behind plain functions, so that callers see only
 * IScrollContainerItem. Each factory turns its flat arguments into a constructor call, through an
 * Options struct where there are many, and passes the new row to made, which creates the row's
 * window and cleans up if that fails. The row's constructor therefore runs before its window
 * exists. No state is kept between calls.
 */
#include "item_factories.h"

#include "bitmap_item.h"
#include "color_item.h"
#include "color_text_item.h"
#include "coloring_modify_item.h"
#include "colorway_item.h"
#include "edit_text_color_item.h"
#include "framework/scope_exit.h"
#include "mask_item.h"
#include "model_item.h"
#include "picture_item.h"
#include "sample_items.h"
#include "screen_colour_item.h"
#include "screen_item.h"
#include "single_color_item.h"
#include "stripe_item.h"
#include "text_item.h"

namespace veyra::items {

namespace {

// The row's window, or the row gone and the failure passed on.
template <class Item>
IScrollContainerItem* made(Item* item, QWidget* parent, int windowId) {
  // The guard has to stand before createItemWindow, the step that can throw: unwinding then
  // deletes the row and the exception goes on to the caller. It is dismissed only after success,
  // since otherwise the returned pointer would point to a deleted row. A constructor that throws
  // never gets this far; the language itself frees the memory of that new expression.
  ScopeExit gone([&] { delete item; });
  item->createItemWindow(parent, windowId);
  gone.dismiss();
  return item;
}

}  // namespace

// The flag bytes become bools by a test against 0, so 2 or 255 counts as set just as 1 does, while
// option keeps its number. Screen, model and package are all integers that convert into each other
// silently: a call with two of them swapped still compiles.
IScrollContainerItem* CreateColorItem(unsigned int height, QWidget* parent, short screen, int model, int package,
                                      IPattern* design, unsigned char hasCheck, unsigned char showFocusFrame,
                                      unsigned char option, const QPixmap& first, const QPixmap& second) {
  CColorItem::Options o;
  o.screen = screen;
  o.model = model;
  o.package = package;
  o.design = design;
  o.hasCheck = hasCheck != 0;
  o.showFocusFrame = showFocusFrame != 0;
  o.option = option;
  o.first = first;
  o.second = second;
  return made(new CColorItem(int(height), parent, o), parent, 70);
}

// The two unnamed ints keep the argument order in line with CreateColorItem, and their values are
// dropped here.
IScrollContainerItem* CreateColorTextItem(unsigned int height, QWidget* parent, short screen, int, int,
                                          IPattern* design, unsigned char hasCheck, unsigned char showFocusFrame,
                                          unsigned char option) {
  CColorTextItem::Options o;
  o.screen = screen;
  o.design = design;
  o.hasCheck = hasCheck != 0;
  o.showFocusFrame = showFocusFrame != 0;
  o.option = option;
  return made(new CColorTextItem(int(height), parent, o), parent, 70);
}

// As in the other factories, the unsigned height is cast to the int the row's constructor takes,
// and parent is used twice: for the constructor and again for the window made afterwards.
IScrollContainerItem* CreateTextItem(unsigned int height, QWidget* parent, int callerValue, int package,
                                     IPattern* design, unsigned char option) {
  return made(new CTextItem(int(height), parent, callerValue, package, design, option), parent, 100);
}

IScrollContainerItem* CreateColorwayItem(unsigned int height, QWidget* parent, IPattern* design,
                                         unsigned short colorway, unsigned char option) {
  return made(new CColorwayItem(int(height), parent, design, colorway, option), parent, 100);
}

// Here model and package come before the design and the mask number after it, the same order as in
// the CMaskItem constructor. Package is a short in this signature, so a larger int from a caller
// is narrowed before it arrives.
IScrollContainerItem* CreateMaskItem(unsigned int height, QWidget* parent, int model, short package, IPattern* design,
                                     short mask, unsigned char option) {
  return made(new CMaskItem(int(height), parent, model, package, design, mask, option), parent, 100);
}

IScrollContainerItem* CreateBitmapItem(unsigned int height, QWidget* parent, IPattern* design, int bitmap,
                                       unsigned char option) {
  return made(new CBitmapItem(int(height), parent, design, bitmap, option), parent, 100);
}

// Screen stands before package here, whereas CreateBitmapItem has its number after the design.
IScrollContainerItem* CreateStripeItem(unsigned int height, QWidget* parent, short screen, int package,
                                       IPattern* design, unsigned char option) {
  return made(new CStripeItem(int(height), parent, screen, package, design, option), parent, 70);
}

IScrollContainerItem* CreatePictureItem(unsigned int height, QWidget* parent, int callerValue, int package,
                                        IPattern* design, unsigned char option, unsigned char hasEditToggle) {
  return made(new CPictureItem(int(height), parent, callerValue, package, design, option, hasEditToggle != 0), parent,
              100);
}

IScrollContainerItem* CreateColoringModifyItem(unsigned int height, QWidget* parent, const float colour1[3],
                                               const float colour2[3], const float colour3[3], const QString& caption,
                                               unsigned short screen, IPattern* design, int, int showDescription,
                                               int twoFields) {
  CColoringModifyItem::Options o;
  // The array parameters are plain pointers, so each must point to at least three floats and none
  // may be null. Values are copied one by one, colour1 to row 0, colour2 to row 1 and colour3 to
  // row 2; the commas make the three assignments one loop body. All three are read even when
  // twoFields is 0.
  for (int i = 0; i < 3; ++i) o.colours[0][i] = colour1[i], o.colours[1][i] = colour2[i], o.colours[2][i] = colour3[i];
  o.caption = caption;
  o.screen = screen;
  o.design = design;
  o.showDescription = showDescription != 0;
  o.twoFields = twoFields != 0;
  return made(new CColoringModifyItem(int(height), parent, o), parent, 100);
}

// Screen follows the design here, unlike in CreateColorItem. The five trailing bytes are not all
// flags: option, the third, is passed on as a number, and the other four are reduced to bools.
IScrollContainerItem* CreateScreenColorItem(unsigned int height, QWidget* parent, int model, int package,
                                            IPattern* design, short screen, unsigned char background,
                                            unsigned char plainMesh, unsigned char option, unsigned char withEditToggle,
                                            unsigned char useCurrentColorway) {
  CScreenColorItem::Options o;
  o.model = model;
  o.package = package;
  o.design = design;
  o.screen = screen;
  o.background = background != 0;
  o.plainMesh = plainMesh != 0;
  o.option = option;
  o.withEditToggle = withEditToggle != 0;
  o.useCurrentColorway = useCurrentColorway != 0;
  return made(new CScreenColorItem(int(height), parent, o), parent, 100);
}

// Takes the same leading arguments as CreateScreenColorItem up to option, but has no edit toggle
// or colorway choice to pass on.
IScrollContainerItem* CreateScreenItem(unsigned int height, QWidget* parent, int model, int package, IPattern* design,
                                       short screen, unsigned char background, unsigned char plainMesh,
                                       unsigned char option) {
  CScreenItem::Options o;
  o.model = model;
  o.package = package;
  o.design = design;
  o.screen = screen;
  o.background = background != 0;
  o.plainMesh = plainMesh != 0;
  o.option = option;
  return made(new CScreenItem(int(height), parent, o), parent, 100);
}

// The owner comes first and the height only after the texts, unlike in the other factories. Each
// value travels with its own minimum and maximum, in the order value, min, max; they are handed
// over as given, with no check of the range at this point.
IScrollContainerItem* CreateEditTextColorItem(QWidget* owner, const QString& label1, const QString& label2,
                                              const QString& unit1, const QString& unit2, unsigned int height,
                                              unsigned int labelWidth, unsigned int editWidth, unsigned int unitWidth,
                                              unsigned int swatchWidth, int userValue, float value1, float min1,
                                              float max1, float value2, float min2, float max2, int) {
  CEditTextColorItem::Options o;
  o.label1 = label1, o.label2 = label2, o.unit1 = unit1, o.unit2 = unit2;
  o.labelWidth = labelWidth, o.editWidth = editWidth, o.unitWidth = unitWidth, o.swatchWidth = swatchWidth;
  o.userValue = userValue;
  o.value1 = value1, o.min1 = min1, o.max1 = max1, o.value2 = value2, o.min2 = min2, o.max2 = max2;
  return made(new CEditTextColorItem(int(height), owner, o), owner, 70);
}

IScrollContainerItem* CreatePlintorSampleItem(unsigned int height, QWidget* owner, int value, int percentage) {
  return made(new CPlintorSampleItem(int(height), owner, value, percentage), owner, 70);
}

// The value and its maximum go straight to the constructor, and the factory does not compare them.
IScrollContainerItem* CreateFocusOptItem(unsigned int height, QWidget* owner, int number, float value, float maximum) {
  return made(new CFocusOptItem(int(height), owner, number, value, maximum), owner, 70);
}

IScrollContainerItem* CreateSingleColorItem(unsigned int height, QWidget* owner, unsigned char option) {
  return made(new CSingleColorItem(int(height), owner, option), owner, 100);
}

// A row that fails while it is being constructed is undone by the language, and one that fails
// while its window is made is undone by the guard in made, so the caller gets either a complete
// row or an exception.
IScrollContainerItem* CreateModelItem(unsigned int height, QWidget* owner, int callerValue, int package,
                                      IPattern* design, int isMask, short model, unsigned char option) {
  CModelItem::Options o;
  o.callerValue = callerValue, o.package = package, o.design = design;
  o.mask = isMask != 0, o.model = model, o.option = option;
  return made(new CModelItem(int(height), owner, o), owner, 100);
}

}  // namespace veyra::items
