// Placement synchronisation through its command bodies, on product assemblies built by hand in the
// substitute CAD program: the PCB follows the assembly, the differences are listed, the part
// heights reach the PCB, the request closes however it ends, and the assembly's feature tree names.
#include "platform/host/sim/SimPcbPrimitives.h"
#include "tests/swbuilder/SyncFixture.h"

#include <algorithm>

namespace
{

/// The requests as the command bodies run them, each on a new link.
void RunUpdateComponentLocationsFromSW()
{
  MakeSetUpLink()->ImportDataFromSw({.ComponentsFromSw = true});
}
void RunSynchSwComponentLocations()
{
  MakeSetUpLink()->ImportDataFromSw({.ComponentsToSw = true});
}
void RunShowPlacementDifferences()
{
  MakeSetUpLink()->ImportDataFromSw({.ShowPlacementDiffs = true});
}
void RunUpdateHeightsFromSW()
{
  MakeSetUpLink()->UpdateAdComponentHeightsFromSwPartHeights();
}
void RunUpdateFeatureManagerDisplay()
{
  MakeSetUpLink()->UpdateFeatureMgrPartDisplay();
}

/// R1 at (1000, 500) mil, C1 at (2000, 1000) mil turned 90 degrees, U1 on the bottom at
/// (3000, 1500) mil turned 90 degrees: the board and an assembly that matches it.
class PlacementSyncTest : public TSyncTest
{
protected:
  void SetUp() override
  {
    TSyncTest::SetUp();
    R1 = Board->addComponent("R1", "R0805", 1000 * cMil, 500 * cMil);
    C1 = Board->addComponent("C1", "C0603", 2000 * cMil, 1000 * cMil);
    C1->Rotation = 90;
    U1 = Board->addComponent("U1", "SO8", 3000 * cMil, 1500 * cMil, BottomLayerV7());
    U1->Rotation = 90;
    Resistor = MakePart("R0805");
    Capacitor = MakePart("C0603", 0.001);
  }
  /// The assembly matching the board; R1's transform may be given.
  void MatchingAssembly(const TSwDoubles* aR1 = nullptr)
  {
    StartAssembly();
    Place("R1", "R0805", Resistor,
          aR1 ? *aR1 : FrontTransform(Metres(1000 * cMil), Metres(500 * cMil), 0, 0, true));
    Place("C1", "C0603", Capacitor,
          FrontTransform(Metres(2000 * cMil), Metres(1000 * cMil), 0, 90, true));
    Place("U1", "SO8", Resistor,
          FrontTransform(Metres(3000 * cMil), Metres(1500 * cMil), -0.0016, 90, false));
    SaveAssembly();
  }

  std::shared_ptr<TSimComponent> R1, C1, U1;
  std::string Resistor, Capacitor;
};

TEST_F(PlacementSyncTest, AMatchingAssemblyGivesNoDifferences)
{
  MatchingAssembly();
  RunUpdateComponentLocationsFromSW();
  EXPECT_TRUE(PanelHas("Part Counts: Assembly > 3 | PCB > 3"));
  EXPECT_TRUE(PanelHas("Orientation read from Board Outline : Default"));
  EXPECT_TRUE(PanelHas("No placement differences between Assembly and PCB"));
  EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
  EXPECT_EQ(PanelStarting("Time for Orientation Test ").size(), 1u);
  EXPECT_EQ(PanelStarting("Assembly Placelist ").size(), 1u);
  EXPECT_EQ(R1->X, 1000 * cMil);
  EXPECT_FALSE(Sw()->CommandInProgress) << "the session is ended";
  EXPECT_EQ(Sw()->CallLog.Count("IFeatureManager.UpdateFeatureTree"), 1) << "the tree refreshed";
  // Nothing was changed in the assembly.
  EXPECT_FALSE(Sw()->FindByName("Main.sldasm")->GetSaveFlag());
}

TEST_F(PlacementSyncTest, AMoveAndTurnInTheAssemblyMovesAndTurnsThePcbComponent)
{
  const double X = Metres(1000 * cMil) + 0.001, Y = Metres(500 * cMil) - 0.002;
  const TSwDoubles Moved = FrontTransform(X, Y, 0, 90, true);
  MatchingAssembly(&Moved);
  RunUpdateComponentLocationsFromSW();
  EXPECT_EQ(R1->X, std::llround(Units(X)));
  EXPECT_EQ(R1->Y, std::llround(Units(Y)));
  EXPECT_EQ(R1->Rotation, 90);
  EXPECT_EQ(R1->Layer, TopLayerV7());
  EXPECT_TRUE(PanelHas("R1  Moved "));
  // The others stay where they are.
  EXPECT_EQ(C1->X, 2000 * cMil);
  EXPECT_EQ(U1->X, 3000 * cMil);
  EXPECT_EQ(U1->Layer, BottomLayerV7());
  EXPECT_FALSE(PanelHas("No placement differences between Assembly and PCB"));
}

TEST_F(PlacementSyncTest, AStopAskedForEndsTheRequestOnceBothListsAreLoaded)
{
  const TSwDoubles Moved = FrontTransform(Metres(1100 * cMil), Metres(500 * cMil), 0, 0, true);
  MatchingAssembly(&Moved);
  const auto L = MakeSetUpLink();
  L->FAllowStop = true;
  L->FStopRequest = true;
  L->ImportDataFromSw({.ComponentsFromSw = true});
  EXPECT_TRUE(PanelHas("Part Counts: Assembly > 3 | PCB > 3"));
  EXPECT_EQ(R1->X, 1000 * cMil) << "nothing moved";
  EXPECT_FALSE(PanelHas("R1  Moved "));
  EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
}

TEST_F(PlacementSyncTest, ABoardOriginIsKeptWhenThePcbFollows)
{
  Board->SetState_XOrigin(100 * cMil);
  Board->SetState_YOrigin(200 * cMil);
  // The assembly's coordinates are relative to the board origin.
  const TSwDoubles Moved = FrontTransform(Metres(1000 * cMil), Metres(400 * cMil), 0, 0, true);
  StartAssembly();
  Place("R1", "R0805", Resistor, Moved);
  SaveAssembly();
  RunUpdateComponentLocationsFromSW();
  EXPECT_EQ(R1->X, 1100 * cMil);
  EXPECT_EQ(R1->Y, 600 * cMil);
}

TEST_F(PlacementSyncTest, ComponentsOnOneSideOnlyAndDesignatorsDifferingInCase)
{
  Board->addComponent("r7", "R0805", 500 * cMil, 500 * cMil);
  StartAssembly();
  Place("R1", "R0805", Resistor,
        FrontTransform(Metres(1000 * cMil), Metres(500 * cMil), 0, 0, true));
  Place("C1", "C0603", Capacitor,
        FrontTransform(Metres(2000 * cMil), Metres(1000 * cMil), 0, 90, true));
  Place("R9", "R0805", Resistor, FrontTransform(0.05, 0.03, 0, 0, true));
  Place("R7", "R0805", Resistor, FrontTransform(0.01, 0.01, 0, 0, true));
  SaveAssembly();
  RunUpdateComponentLocationsFromSW();

  // Only in the assembly: created in the PCB with the rectangle of the part's box as its outline.
  const auto R9 = Component("R9");
  ASSERT_TRUE(R9);
  EXPECT_EQ(R9->X, std::llround(Units(0.05)));
  EXPECT_EQ(R9->Y, std::llround(Units(0.03)));
  EXPECT_EQ(R9->Pattern, "R0805");
  int Tracks = 0;
  for (const auto& Child : R9->Children)
    if (const auto Track = std::dynamic_pointer_cast<TSimTrack>(Child))
    {
      ++Tracks;
      for (const TCoord X : {Track->X1, Track->X2})
        EXPECT_NEAR(std::fabs(static_cast<double>(X - R9->X)), Units(0.002), 1);
      for (const TCoord Y : {Track->Y1, Track->Y2})
        EXPECT_NEAR(std::fabs(static_cast<double>(Y - R9->Y)), Units(0.001), 1);
    }
  EXPECT_EQ(Tracks, 4);
  // "R7" of the assembly is not "r7" of the PCB: it is created, and "r7" and U1 are listed.
  EXPECT_TRUE(Component("R7"));
  EXPECT_EQ(Component("r7")->X, 500 * cMil);
  const auto Texts = PanelTexts();
  const auto Heading = std::find(Texts.begin(), Texts.end(),
                                 "The following components do not exist in the Assembly:");
  ASSERT_NE(Heading, Texts.end());
  const std::vector<std::string> Missing(Heading + 1, Heading + 3);
  EXPECT_EQ(Missing, (std::vector<std::string>{"U1", "r7"}));
}

TEST_F(PlacementSyncTest, TheUpdateReadsBoxesOnlyForTheAssemblysComponentsMissingOnThePcb)
{
  // A component on both sides is moved, never drawn from its box: only those the update makes on
  // the PCB (designators compared exactly, so "R7" is missing beside the PCB's "r7") are read with
  // the four lines of theirs; a command reading every box still gets them all.
  const auto Drawn = Board->addComponent("r7", "R1206", 500 * cMil, 500 * cMil);
  Drawn->AddPCBObject(Board->addPad("1", 450 * cMil, 500 * cMil, 40 * cMil, 60 * cMil, 0));
  Drawn->AddPCBObject(Board->addPad("2", 550 * cMil, 500 * cMil, 40 * cMil, 60 * cMil, 0));
  StartAssembly();
  Place("R1", "R0805", Resistor,
        FrontTransform(Metres(1100 * cMil), Metres(500 * cMil), 0, 0, true));
  Place("R9", "R0805", Resistor, FrontTransform(0.05, 0.03, 0, 0, true));
  Place("R7", "R0805", Resistor, FrontTransform(0.01, 0.01, 0, 0, true));
  SaveAssembly();
  for (const TAssemblyBoxes Boxes : {abOffPcb, abAll, abNone})
  {
    SCOPED_TRACE(static_cast<int>(Boxes));
    const auto L = MakeSetUpLink();
    ASSERT_TRUE(L->InitialiseSettings(true));
    L->LoadPlaceListsForCompare(Boxes);
    const auto& Assembly = *L->fSwPartPlacementList;
    ASSERT_EQ(Assembly.Count(), 3);
    for (int i = 0; i < Assembly.Count(); ++i)
    {
      const auto& Record = *Assembly[i];
      const bool Missing = Record.FDes != "R1";
      const int Lines = Record.FOutlineList() ? Record.FOutlineList()->Count() : 0;
      EXPECT_EQ(Lines, Boxes == abAll || (Boxes == abOffPcb && Missing) ? 4 : 0)
          << Record.FDes.Str();
    }
    // The PCB's automatic parts keep their footprint's outline (r7's, around its pads) for the
    // commands that draw or build from it; the update reads none of them.
    const auto& Pcb = *L->FPartPlacementList;
    ASSERT_EQ(Pcb.Count(), 4);
    for (int i = 0; i < Pcb.Count(); ++i)
    {
      const auto& Record = *Pcb.GetPartRecord(i);
      EXPECT_TRUE(Record.FAutoPart) << Record.FDes.Str();
      const int Lines = Record.FOutlineList() ? Record.FOutlineList()->Count() : 0;
      if (Boxes == abOffPcb)
        EXPECT_EQ(Lines, 0) << Record.FDes.Str();
      else if (Record.FDes == "r7")
        EXPECT_GT(Lines, 0);
    }
  }
}

TEST_F(PlacementSyncTest, TheDifferenceReportChangesNothing)
{
  const TSwDoubles Moved = FrontTransform(Metres(1100 * cMil), Metres(500 * cMil), 0, 0, true);
  StartAssembly();
  Place("R1", "R0805", Resistor, Moved);
  Place("C1", "C9999", Capacitor,
        FrontTransform(Metres(2000 * cMil), Metres(1000 * cMil), 0, 90, true));
  Place("Q5", "SOT23", Resistor, FrontTransform(0.01, 0.01, 0, 0, true));
  SaveAssembly();
  RunShowPlacementDifferences();
  EXPECT_TRUE(PanelHas("Part Counts: Assembly > 3 | PCB > 3"));
  EXPECT_EQ(PanelStarting("R1 Moved ").size(), 1u);
  EXPECT_TRUE(PanelHas("C1 Footprint Changed "));
  EXPECT_TRUE(PanelHas("U1 missing from Assembly"));
  EXPECT_TRUE(PanelHas("Q5 deleted from PCB"));
  EXPECT_EQ(R1->X, 1000 * cMil);
  EXPECT_EQ(C1->Pattern, "C0603");
  EXPECT_FALSE(Component("Q5"));
  EXPECT_FALSE(Sw()->FindByName("Main.sldasm")->GetSaveFlag());
}

TEST_F(PlacementSyncTest, AClassicModelReadsYFromTheTransform)
{
  StartAssembly(false);
  const double X = Metres(1000 * cMil) + 0.001, Y = Metres(500 * cMil) + 0.003;
  Place("R1", "R0805", Resistor, ClassicTopTransform(X, Y, 0, 90));
  Place("C1", "C0603", Capacitor,
        ClassicTopTransform(Metres(2000 * cMil), Metres(1000 * cMil), 0, 90));
  SaveAssembly();
  RunUpdateComponentLocationsFromSW();
  EXPECT_TRUE(PanelHas("Orientation read from Board Outline : Classic"));
  EXPECT_EQ(R1->X, std::llround(Units(X)));
  EXPECT_EQ(R1->Y, std::llround(Units(Y)));
  EXPECT_EQ(R1->Rotation, 90);
  EXPECT_EQ(C1->X, 2000 * cMil) << "C1 is in place";
  EXPECT_EQ(C1->Y, 1000 * cMil);
}

TEST_F(PlacementSyncTest, NoAssemblyAndTheDialogCancelled)
{
  Sw()->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, true);
  Dialogs.Sim().QueueCancel();
  for (const auto& Run : {&RunUpdateComponentLocationsFromSW, &RunSynchSwComponentLocations,
                          &RunShowPlacementDifferences})
  {
    Sim.Messages()->Rows.clear();
    Run();
    EXPECT_TRUE(PanelHas("C:\\Work\\Main.sldasm does not exist"));
    EXPECT_TRUE(PanelHas("Failed to get Assembly document for Synching components"));
    EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
    EXPECT_FALSE(Sw()->CommandInProgress);
    EXPECT_TRUE(Sw()->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart));
  }
  EXPECT_EQ(R1->X, 1000 * cMil);
}

TEST_F(PlacementSyncTest, AnAssemblyPickedInTheDialogIsAskedForOnce)
{
  MatchingAssembly();
  Sw()->CloseDoc("Main.sldasm");
  ASSERT_TRUE(CopyFile("C:\\Work\\Main.sldasm", "C:\\Work\\Other.sldasm", false));
  ASSERT_TRUE(DeleteFile("C:\\Work\\Main.sldasm"));
  Dialogs.Sim().QueuePick("C:\\Work\\Other.sldasm");
  RunUpdateComponentLocationsFromSW();
  EXPECT_TRUE(PanelHas("No placement differences between Assembly and PCB"));
  EXPECT_EQ(Dialogs.Sim().Pending(), 0u);
}

TEST_F(PlacementSyncTest, HeightsOfTheAssemblysPartsReachThePcb)
{
  MatchingAssembly();
  C1->Height = 123;
  RunUpdateHeightsFromSW();
  // R1's block stands 2 mm above the board, C1's 1 mm; U1 hangs 2 mm below the board's underside.
  EXPECT_EQ(R1->Height, std::llround(Units(0.002)));
  EXPECT_EQ(C1->Height, std::llround(Units(0.001)));
  EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
  EXPECT_FALSE(Sw()->CommandInProgress);
}

TEST_F(PlacementSyncTest, HeightsReachOnlyTheComponentsOfTheAssemblyAndOnlyWhenTheyChange)
{
  // U1 is not in the assembly: its height stays, however the list fills it in.
  StartAssembly();
  Place("R1", "R0805", Resistor,
        FrontTransform(Metres(1000 * cMil), Metres(500 * cMil), 0, 0, true));
  Place("C1", "C0603", Capacitor,
        FrontTransform(Metres(2000 * cMil), Metres(1000 * cMil), 0, 90, true));
  SaveAssembly();
  U1->Height = 0;
  RunUpdateHeightsFromSW();
  EXPECT_EQ(R1->Height, std::llround(Units(0.002)));
  EXPECT_EQ(C1->Height, std::llround(Units(0.001)));
  EXPECT_EQ(U1->Height, 0);

  // Again with nothing changed: the board is not touched.
  Board->Document.lock()->Modified = false;
  const int Messages = Sim.Log().Count("board-message");
  RunUpdateHeightsFromSW();
  EXPECT_FALSE(Board->Document.lock()->Modified);
  EXPECT_EQ(Sim.Log().Count("board-message"), Messages);
}

TEST_F(PlacementSyncTest, HeightsWithoutAnAssemblySayWhyAndChangeNothing)
{
  R1->Height = 40 * cMil;
  U1->Height = 0;
  Board->Document.lock()->Modified = false;
  Dialogs.Sim().QueueCancel();
  RunUpdateHeightsFromSW();
  EXPECT_TRUE(PanelHas("Failed to get Assembly document for Synching components"));
  EXPECT_EQ(PanelStarting("Update Time ").size(), 1u);
  EXPECT_EQ(R1->Height, 40 * cMil);
  EXPECT_EQ(U1->Height, 0);
  EXPECT_FALSE(Board->Document.lock()->Modified);
  EXPECT_FALSE(Sw()->CommandInProgress);
}

/// No PCB in front: only the CAD program.
class NoBoardTest : public TCadProgramTest
{
};

TEST_F(NoBoardTest, HeightsEndTheSessionAndShowTheReports)
{
  Sw()->SetUserPreferenceToggle(swSketchCreateSketchOnNewPart, true);
  RunUpdateHeightsFromSW();
  EXPECT_TRUE(Sw()->GetUserPreferenceToggle(swSketchCreateSketchOnNewPart));
  EXPECT_FALSE(Sw()->CommandInProgress);
  const auto Texts = PanelTexts();
  EXPECT_NE(std::find(Texts.begin(), Texts.end(), "Failed to assign Board"), Texts.end());
  EXPECT_EQ(std::count_if(Texts.begin(), Texts.end(),
                          [](const std::string& T) { return T.rfind("Update Time ", 0) == 0; }),
            1);
}

class FeatureTreeNamesTest : public TSyncTest
{
};

TEST_F(FeatureTreeNamesTest, ComponentsTakeTheirDesignatorFootprintOrPartName)
{
  const std::string Part = MakePart("SoicWide");
  StartAssembly();
  const auto U1 = Place("U1", "SO 8/W", Part, FrontTransform(0.01, 0.01, 0, 0, true));
  const auto U2 = Place("U2", "SO 8/W", Part, FrontTransform(0.02, 0.01, 0, 0, true));
  // As the placement names them by footprint: made safe for a file name.
  U1->SetName2("SO_8_W");
  U2->SetName2("SO_8_W");
  ASSERT_EQ(U1->Name2(), "SO_8_W-1");
  SaveAssembly();
  struct
  {
    int Index;
    std::string U1, U2;
  } const Cases[] = {
      {1, "SO 8/W-1", "SO 8/W-2"}, {0, "U1-1", "U2-1"}, {2, "SoicWide-1", "SoicWide-2"}};
  for (const auto& Case : Cases)
  {
    GlobalReg->SetIntegerInRegistry("FeatureTreeDisplayIndex", Case.Index);
    RunUpdateFeatureManagerDisplay();
    EXPECT_EQ(U1->Name2(), Case.U1) << Case.Index;
    EXPECT_EQ(U2->Name2(), Case.U2) << Case.Index;
  }
  EXPECT_FALSE(Sw()->CommandInProgress);
}

TEST_F(FeatureTreeNamesTest, APartInFrontIsNotAnAssembly)
{
  MakePart("Lonely");
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(Sw()->OpenDoc6("C:\\Parts\\Lonely.sldprt", swDocPART, 1, "", Errors, Warnings));
  RunUpdateFeatureManagerDisplay();
  EXPECT_TRUE(PanelHas("Lonely.sldprt is not an Assembly"));
  EXPECT_TRUE(PanelHas("SolidWorks Vantori Status Log")) << "the reports are shown";
  EXPECT_FALSE(Sw()->CommandInProgress);
}

} // namespace
