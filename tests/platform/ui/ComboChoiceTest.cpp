// Tests of the combo-box seam: selection rules and the user's pick through the headless service.
#include "platform/ui/ComboChoice.h"

#include "platform/ui/sim/ComboChoiceSim.h"

#include <gtest/gtest.h>

namespace
{

// The items keep the order of the list, so the first has index 0. Nothing is selected here, so a
// test sees index -1 until it sets one.
TComboBox Box(const std::string& aName, std::initializer_list<const char*> aItems)
{
  TComboBox box(aName);
  for (const char* item : aItems)
    box.Items.Add(item);
  return box;
}

TEST(ComboChoiceTest, SelectionStaysWithinTheItems)
{
  TComboBox box = Box("Layer", {"Board Shape", "Mechanical 1"});
  EXPECT_EQ(box.GetItemIndex(), -1);
  EXPECT_EQ(box.Text(), "");
  box.SetItemIndex(1);
  EXPECT_EQ(box.Text(), "Mechanical 1");
  box.SetItemIndex(2); // outside: nothing selected
  EXPECT_EQ(box.GetItemIndex(), -1);
  box.SetItemIndex(1);
  box.Items.Delete(1); // the selected item went away
  EXPECT_EQ(box.GetItemIndex(), -1);
  EXPECT_EQ(box.Text(), "");
  box.SetItemIndex(0);
  box.Clear();
  EXPECT_EQ(box.Items.Count(), 0);
  EXPECT_EQ(box.GetItemIndex(), -1);
}

TEST(ComboChoiceTest, PicksComeFromTheScriptAndAreRecorded)
{
  TComboChoiceSimScope sim;
  TComboBox box = Box("OutlineLayer", {"Board Shape", "Mechanical 1", "3DOutline"});
  box.SetItemIndex(0);
  int changes = 0;
  // The handler captures by reference, so it counts in the test's own variable and can compare
  // addresses: the event must pass the very box that was dropped down.
  box.OnChange = [&](TComboBox& aBox)
  {
    ++changes;
    EXPECT_EQ(&aBox, &box);
  };
  // Three answers are queued for four drop-downs, so the last call meets an empty script.
  sim->QueueIndex(2);
  // The text is matched without regard to case: it finds "Mechanical 1" at index 1.
  sim->QueueText("mechanical 1");
  sim->QueueClose();
  EXPECT_TRUE(box.DropDown());
  EXPECT_EQ(box.Text(), "3DOutline");
  EXPECT_TRUE(box.DropDown());
  EXPECT_EQ(box.GetItemIndex(), 1);
  EXPECT_FALSE(box.DropDown()); // closed without a pick: the selection stays, no change event
  EXPECT_FALSE(box.DropDown()); // script used up: the same
  EXPECT_EQ(box.GetItemIndex(), 1);
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(sim->Shown().size(), 4u);
  EXPECT_EQ(sim->Shown()[0].Name, "OutlineLayer");
  EXPECT_EQ(sim->Shown()[0].Items,
            (std::vector<std::string>{"Board Shape", "Mechanical 1", "3DOutline"}));
  EXPECT_EQ(sim->Shown()[0].InitialIndex, 0);
  EXPECT_EQ(sim->Shown()[0].Result, 2);
  // The second show starts from index 2, which the first pick left selected.
  EXPECT_EQ(sim->Shown()[1].InitialIndex, 2);
  EXPECT_EQ(sim->Shown()[2].Result, -1);
}

TEST(ComboChoiceTest, AScriptedPickTheListLacksIsAnError)
{
  TComboChoiceSimScope sim;
  TComboBox box = Box("CompOutlineLayer", {"Mechanical 1"});
  // The list has one item, so index 1 is the first one past its end.
  sim->QueueIndex(1);
  EXPECT_THROW(box.DropDown(), EComboScriptError);
  sim->QueueText("Mechanical 2");
  EXPECT_THROW(box.DropDown(), EComboScriptError);
  // Neither failed pick may touch the selection, which was -1 from the start.
  EXPECT_EQ(box.GetItemIndex(), -1);
}

TEST(ComboChoiceTest, TheScopeRestoresThePreviousService)
{
  const auto before = GetComboChoiceService();
  {
    TComboChoiceSimScope sim;
    // This compares the services while the scope is alive; the inner braces end it before the last
    // check.
    EXPECT_NE(GetComboChoiceService(), before);
  }
  EXPECT_EQ(GetComboChoiceService(), before);
}

} // namespace
