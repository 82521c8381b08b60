// Tests of the part-data dialog: headings and modes, editing and type toggling, the designator
// check that keeps it open, and the widths and place it keeps.
#include "swlayer/AssignPartDataForm.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/win/sim/RegistryTestScope.h"

#include <gtest/gtest.h>

namespace
{

class AssignPartsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Reg = std::make_shared<TGetInfoFromRegistry>();
    Reg->SetKey("Vedidi\\Ra14\\SolidWorks");
  }
  /// A dialog with one data row per (part, designator, package, type).
  std::unique_ptr<TAssignParts> Dialog(const std::vector<std::array<const char*, 4>>& aRows,
                                       bool aPanel = false)
  {
    auto D = std::make_unique<TAssignParts>();
    D->FReg = Reg;
    D->fIsPanel = aPanel;
    D->sgPartData.SetRowCount(static_cast<int>(aRows.size()) + 1);
    for (size_t i = 0; i < aRows.size(); ++i)
    {
      const int Row = static_cast<int>(i) + 1;
      D->sgPartData.SetCells(0, Row, aRows[i][0]);
      D->sgPartData.SetCells(1, Row, aRows[i][1]);
      D->sgPartData.SetCells(2, Row, aRows[i][2]);
      D->sgPartData.SetCells(3, Row, "PN");
      D->sgPartData.SetCells(4, Row, aRows[i][3]);
    }
    return D;
  }
  void Script(std::initializer_list<const char*> aLines)
  {
    for (const char* Line : aLines)
      Dialogs->Queue(TDialogAnswer::FormAction(Line));
  }

  RegistryTestScope Registry;
  TDialogSimScope Dialogs;
  std::shared_ptr<TGetInfoFromRegistry> Reg;
};

TEST_F(AssignPartsTest, DuplicateDesignatorsKeepTheDialogOpen)
{
  struct
  {
    const char* Name;
    std::vector<std::array<const char*, 4>> Rows;
    const char* Row;
    const char* Box;
  } const Cases[] = {
      {"same letters, other case",
       {{"r0805", "R1", "0805", "Electrical"}, {"r0805", "r1", "0805", "Electrical"}},
       "Row : 2",
       "Duplicate Designators : r1"},
      {"the heading's word",
       {{"r0805", "Designator", "0805", "Electrical"}},
       "Row : 1",
       "Duplicate Designators : Designator"},
  };
  for (const auto& Case : Cases)
  {
    Dialogs->ClearRecord();
    auto D = Dialog(Case.Rows);
    // OK stays open after the box; the designator is mended and OK closes.
    Script({"Click OK"});
    Dialogs->QueueButton(mrOk);
    Script({"Show", "Edit sgPartData > #1 > #1 = C7", "Click OK"});
    EXPECT_EQ(D->ShowModal(), mrOk) << Case.Name;
    EXPECT_EQ(Dialogs.Sim().ShownTexts(), (std::vector<std::string>{Case.Box})) << Case.Name;
    ASSERT_FALSE(Dialogs.Sim().Views().empty()) << Case.Name;
    EXPECT_NE(Dialogs.Sim().Views().back().find(std::string("sbStatus \"\" = ") + Case.Row),
              std::string::npos)
        << Dialogs.Sim().Views().back();
    EXPECT_EQ(D->sgPartData.Cells(1, 1), "C7") << Case.Name;
  }

  // Empty designators take no part.
  auto D = Dialog({{"a", "", "P", "Electrical"}, {"b", "", "P", "Electrical"}});
  Script({"Click OK"});
  EXPECT_EQ(D->ShowModal(), mrOk);
}

TEST_F(AssignPartsTest, HeadingsEditingAndTypeToggling)
{
  auto D = Dialog({{"r0805", "R1", "0805", "Electrical"},
                   {"c0603", "C1", "0603", "Electrical"},
                   {"r0805", "R2", "0805", "mechanical"},
                   {"r0805", "R3", "0805", "Other"},
                   {"r0805", "R4", "0805", "ELECTRICAL"}});
  Script({"Select sgPartData > #1 > #4", "Show", "Select sgPartData > #2 > #4",
          "Edit sgPartData > #2 > Part Number = 123", "Click Cancel"});
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(D->Caption, "Assign PCB Parts");
  EXPECT_EQ(D->sgPartData.ColCount(), 5);
  const std::vector<std::string> Headings = {"Part", "Designator", "Package Name", "Part Number",
                                             "Type"};
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(D->sgPartData.Cells(c, 0), Headings[static_cast<size_t>(c)]);
  // Rows of package 0805 turned together; the other package and "Other" stayed.
  EXPECT_EQ(D->sgPartData.Cells(4, 1), "Mechanical");
  EXPECT_EQ(D->sgPartData.Cells(4, 2), "Mechanical");
  EXPECT_EQ(D->sgPartData.Cells(4, 3), "Electrical");
  EXPECT_EQ(D->sgPartData.Cells(4, 4), "Other");
  EXPECT_EQ(D->sgPartData.Cells(4, 5), "Mechanical");
  EXPECT_EQ(D->sgPartData.Cells(3, 2), "123");

  // The part column and the type column do not edit.
  auto E = Dialog({{"r0805", "R1", "0805", "Electrical"}});
  Script({"Edit sgPartData > #1 > #0 = x"});
  EXPECT_THROW(E->ShowModal(), EDialogScriptError);
  EXPECT_EQ(E->sgPartData.Cells(0, 1), "r0805");
}

TEST_F(AssignPartsTest, PanelModeWidthsAndPlace)
{
  {
    auto D = Dialog({{"b", "B1", "Board", "Electrical"}});
    Script({"Click Cancel"});
    D->ShowModal();
    // The user sized the columns and moved the dialog; OK stores them.
    D->sgPartData.SetColWidths(4, 77);
    D->sgPartData.SetColWidths(1, 55);
    D->Left = 42;
    D->OkButtonClick(&D->OkButton);
  }
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("PartTypeHeadingWidth", 0), 77);
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("DesHeadingWidth", 0), 55);
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("PartHeadingWidth", 0), 100);
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("AssignPartsLeft", 0), 42);

  Reg->SetIntegerInRegistry("PartTypeHeadingWidth", 66);
  auto Panel = Dialog({{"b", "B1", "Board", "Electrical"}}, true);
  Panel->fPartColHeading = "Board";
  Panel->sgPartData.SetColWidths(4, 1);
  Script({"Click Cancel"});
  EXPECT_EQ(Panel->ShowModal(), mrCancel);
  EXPECT_EQ(Panel->Caption, "Assign Boards In Panel");
  EXPECT_EQ(Panel->sgPartData.ColCount(), 4);
  EXPECT_EQ(Panel->sgPartData.Cells(0, 0), "Board");
  EXPECT_EQ(Panel->sgPartData.ColWidths(1), 55);
  EXPECT_EQ(Panel->Left, 42);
  // The type width is neither read nor written in panel mode.
  EXPECT_EQ(Reg->GetIntegerFromRegistryExt("PartTypeHeadingWidth", 0), 66);
}

TEST_F(AssignPartsTest, TestDataAndMissingStore)
{
  TAssignParts D;
  D.PopulateForTest();
  EXPECT_EQ(D.sgPartData.Cells(0, 1), "Col0_1");
  EXPECT_EQ(D.sgPartData.Cells(4, 9), "Col4_9");
  EXPECT_EQ(D.sbStatus.Panels[0].Text, "Assign Part Data Test : " + DateToStr(Date()));
  D.FormShow(&D);
  EXPECT_EQ(Dialogs.Sim().ShownTexts(),
            (std::vector<std::string>{"Programmer Error - Reg not assigned"}));
}

} // namespace
