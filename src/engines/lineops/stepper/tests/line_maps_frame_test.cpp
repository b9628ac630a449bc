// The line maps as a plug-in reaches them: by ProgID and class id, the engine interface only
// after a successful Create, the records each refuses.
#include <gtest/gtest.h>

#include "engines/lineops/testing/line_fixture.h"
#include "framework/interfaces/channel_splitter.h"
#include "framework/interfaces/dither_applier.h"
#include "framework/interfaces/line_applier.h"
#include "framework/interfaces/lut_applier.h"

using namespace veyra::test::lineops;

namespace line_maps_frame_test {

// Runs one table of line map classes through the same creation checks. For each row, both ProgIDs
// must resolve to the class id, the engine interface must be refused before `Create`, and the
// types 0 to 7 are then tried on a new component each. An accepted type must serve the engine
// interface and lead back to the same component; a refused one must leave error 4330.
struct Engine {
  const char* progId;
  CLSID clsid;
  IID engine;
  int lastType;  // the record accepts 1 .. lastType
};

// A class added here gets all the checks below, provided its accepted types form a range starting
// at 1.
const Engine kEngines[] = {
    {"Rowsmith.ChannelSplitter", CLSID_ChannelSplitter, iid_of<IChannelSplitter>(), 4},
    {"Rowsmith.LutApplierLUT", CLSID_LutApplierLUT, iid_of<ILutApplierLUT>(), 4},
    {"Rowsmith.LutApplierLUTToLUT", CLSID_LutApplierLUTToLUT, iid_of<ILutApplierLUTToLUT>(), 4},
    {"Rowsmith.LutApplierTrcToLUT", CLSID_LutApplierTrcToLUT, iid_of<ILutApplierTrcToLUT>(), 4},
    {"Rowsmith.DitherApplier", CLSID_DitherApplier, iid_of<IDitherApplier>(), 6},
    {"Rowsmith.LineApplier", CLSID_LineApplier, iid_of<ILineApplier>(), 6},
};

}  // namespace line_maps_frame_test

using namespace line_maps_frame_test;

TEST(LineMapsFrame, EachClassIsFoundByItsProgIdsAndServesItsInterfaceOnlyOnceCreated) {
  for (const Engine& e : kEngines) {
    // Each class is registered twice, under the plain name and under the name with ".1" appended.
    for (const QString& progId : {QString::fromLatin1(e.progId), QString::fromLatin1(e.progId) + ".1"}) {
      CLSID got{};
      EXPECT_EQ(CLSIDFromProgID(progId, &got), S_OK) << progId.toStdString();
      EXPECT_EQ(got, e.clsid) << progId.toStdString();
    }
    ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(e.clsid);
    ASSERT_TRUE(create) << e.progId;
    // The non-null start value shows that the refused query writes null.
    void* engine = reinterpret_cast<void*>(1);
    EXPECT_EQ(create->QueryInterface(e.engine, &engine), E_NOINTERFACE) << e.progId;
    EXPECT_EQ(engine, nullptr);
    // 0 and 7 lie outside every range in the table; for a `lastType` of 4, types 5 and 6 must be
    // refused as well.
    for (int type = 0; type <= 7; ++type) {
      HRESULT hr = S_OK;
      auto c = created(e.clsid, {type}, &hr);
      const bool accepted = type >= 1 && type <= e.lastType;
      EXPECT_EQ(hr, accepted ? S_OK : E_FAIL) << e.progId << " type " << type;
      if (!accepted) {
        EXPECT_EQ(lastError(c.Get()), 4330);
        continue;
      }
      // The interface is known only by its id at run time, so it is held as IUnknown and queried
      // without the typed `As`.
      ComPtr<IUnknown> itf;
      ASSERT_EQ(c->QueryInterface(e.engine, reinterpret_cast<void**>(itf.ReleaseAndGetAddressOf())), S_OK);
      ComPtr<IVeyraCreate> back;
      EXPECT_EQ(itf->QueryInterface(iid_of<IVeyraCreate>(), reinterpret_cast<void**>(back.ReleaseAndGetAddressOf())),
                S_OK);
      // Going from the engine back to `IVeyraCreate` must give the very pointer the component was
      // created with.
      EXPECT_EQ(back.Get(), c.Get()) << e.progId;
    }
  }
}
