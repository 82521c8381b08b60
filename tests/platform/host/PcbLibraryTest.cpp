// PCB libraries and footprints of the substitute PCB editor.
#include "platform/host/sim/SimPcbBodies.h"
#include "platform/host/sim/SimPcbLibrary.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

namespace
{

class PcbLibraryTest : public THostSimTest
{
protected:
  // The library is built directly and starts without footprints. The test framework constructs a
  // new fixture for each test, so nothing carries over between them.
  std::shared_ptr<TSimLibrary> Library =
      std::make_shared<TSimLibrary>("C:\\Libs\\Parts.PcbLib", nullptr);
};

TEST_F(PcbLibraryTest, IteratorWalksFootprintsInLibraryOrder)
{
  Library->addFootprint("SOIC8");
  Library->addFootprint("0805");
  auto iterator = Library->LibraryIterator_Create();
  iterator->SetState_FilterAll();
  std::vector<std::string> names;
  for (auto footprint = iterator->FirstPCBObject(); footprint;
       footprint = iterator->NextPCBObject())
    names.push_back(footprint->GetState_Pattern());
  EXPECT_EQ(names, (std::vector<std::string>{"SOIC8", "0805"}));
  // Reaching the end of the walk does not release the iterator; it counts as live until it is
  // handed back.
  EXPECT_EQ(Library->LiveIterators(), 1);
  Library->LibraryIterator_Destroy(iterator);
  Library->LibraryIterator_Destroy(iterator); // a second hand-back is not counted
  EXPECT_EQ(Library->LiveIterators(), 0);
  // The first footprint added became the current one, and adding a second did not change that.
  EXPECT_EQ(Library->CurrentComponent()->GetState_Pattern(), "SOIC8");
  EXPECT_EQ(Library->Board()->GetState_FileName(), "C:\\Libs\\Parts.PcbLib");
}

TEST_F(PcbLibraryTest, FootprintGroupIteratorFiltersKindsAndKeepsOrder)
{
  auto footprint = Library->addFootprint("RES", 100, 200);
  auto pad = std::make_shared<TSimPad>();
  auto body = std::make_shared<TSimComponentBody>();
  auto track = std::make_shared<TSimTrack>();
  footprint->AddPCBObject(pad);
  footprint->AddPCBObject(body);
  footprint->AddPCBObject(track);
  footprint->AddPCBObject(pad); // once only
  auto iterator = footprint->GroupIterator_Create();
  // The filter names the body before the pad, yet the result must come in the order in which the
  // children were added: pad, then body.
  iterator->AddFilter_ObjectSet(TObjectSet{eComponentBodyObject, ePadObject});
  std::vector<std::shared_ptr<IPCB_Primitive>> found;
  for (auto object = iterator->FirstPCBObject(); object; object = iterator->NextPCBObject())
    found.push_back(object);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].get(), static_cast<IPCB_Primitive*>(pad.get()));
  EXPECT_EQ(found[1].get(), static_cast<IPCB_Primitive*>(body.get()));
  // Iterators over a footprint's children are counted by the library that owns the footprint, in
  // the same counter as its own iterators.
  EXPECT_EQ(Library->LiveIterators(), 1);
  footprint->GroupIterator_Destroy(iterator);
  EXPECT_EQ(Library->LiveIterators(), 0);
  footprint->RemovePCBObject(body);
  // Three distinct children, since the repeated pad was not added again, less the body that was
  // removed.
  EXPECT_EQ(footprint->Children.size(), 2u);
}

TEST_F(PcbLibraryTest, RegisteredFootprintsJoinOnce)
{
  auto footprint = std::make_shared<TSimLibComponent>();
  footprint->SetState_Pattern("NEW");
  // No footprint was current before, so the first one registered becomes current. The second call
  // with the same object must leave the list at one entry.
  Library->RegisterComponent(footprint);
  Library->RegisterComponent(footprint);
  ASSERT_EQ(Library->Components.size(), 1u);
  EXPECT_EQ(Library->CurrentComponent(), footprint);
  auto other = Library->addFootprint("OTHER");
  Library->SetState_CurrentComponent(other);
  EXPECT_EQ(Library->CurrentComponent(), other);
  Library->SetState_CurrentComponent(
      std::make_shared<TSimLibComponent>()); // not in the library: ignored
  // A footprint that the library does not hold cannot become current, and the earlier choice stays
  // in place.
  EXPECT_EQ(Library->CurrentComponent(), other);
}

} // namespace
