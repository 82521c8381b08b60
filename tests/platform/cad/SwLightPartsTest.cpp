// Parts an assembly holds lightly: let go once unchanged and held by no one, read again from their
// files when asked for, and the same to every caller as a part held all along.
#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/FileIO.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwSimFixture.h"

#include <functional>

namespace
{

/// Four block parts P0 to P3, (i + 1) mm wide, 1 mm high and 0.5 mm thick; the assembly
/// board.sldasm places P0 to P3 at i x 10 mm along x, then P0 again at 50 mm.
constexpr int cParts = 4;
/// A summary field of a document (its author).
constexpr int cAuthorField = 2;

/// A change made to P1 and how to see it kept.
struct TChange
{
  const char* Name;
  std::function<void(TSimSwModel&)> Make;
  std::function<bool(TSimSwModel&)> Kept;
};

class SwLightPartsTest : public TSwSimTest
{
protected:
  void SetUp() override
  {
    TSwSimTest::SetUp();
    for (int I = 0; I < cParts; ++I)
    {
      TSwPartBuilder B(NewPart());
      B.SketchOn("Front Plane").Rectangle(-Width(I) / 2, -0.0005, Width(I) / 2, 0.0005);
      ASSERT_TRUE(B.Extrude(0.0005));
      SaveAs(B.Doc, PartName(I));
      Sw()->CloseDoc(PartName(I));
    }
    const auto Doc = NewAssembly();
    const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
    for (int I = 0; I <= cParts; ++I)
      ASSERT_TRUE(Assembly->AddComponent4(File(PartName(I % cParts)), "", X(I), 0, 0));
    SaveAs(Doc, "board.sldasm");
    Sw()->CloseDoc("board.sldasm");
    ASSERT_TRUE(Sw()->Documents.empty());
    ASSERT_TRUE(ReadFileBytes(File("board.sldasm"), AssemblyBytes));
    // Every part past the one read last may be let go.
    Sw()->LightPartLimit = 0;
  }

  static double Width(int aPart) { return 0.001 * (aPart + 1); }
  static double X(int aComponent) { return 0.01 * aComponent; }
  static std::string PartName(int aPart) { return "P" + std::to_string(aPart) + ".sldprt"; }

  /// Opens board.sldasm; its components in order.
  std::vector<std::shared_ptr<TSimSwComponent>> OpenBoard()
  {
    int Errors = 0, Warnings = 0;
    Board = Sw()->OpenDoc6(File("board.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
    EXPECT_TRUE(Board) << Sw()->LastLoadError;
    std::vector<std::shared_ptr<TSimSwComponent>> List;
    if (Board)
      for (const auto& C : Board->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren())
        List.push_back(std::dynamic_pointer_cast<TSimSwComponent>(C));
    EXPECT_EQ(List.size(), static_cast<size_t>(cParts + 1));
    return List;
  }

  /// Asks every component but aSkip for its model and box, twice over: each part read again
  /// gives the program the occasion to let others go.
  static void AskAllBut(const std::vector<std::shared_ptr<TSimSwComponent>>& aList, size_t aSkip)
  {
    for (int Round = 0; Round < 2; ++Round)
      for (size_t I = 0; I < aList.size(); ++I)
        if (I != aSkip)
        {
          EXPECT_TRUE(aList[I]->GetModelDoc());
          EXPECT_EQ(aList[I]->GetBox(false, false).size(), 6u);
        }
  }

  /// The box component aComponent must have: its part's block at its place.
  static TSwDoubles ExpectedBox(int aComponent)
  {
    const double W = Width(aComponent % cParts), At = X(aComponent);
    return {At - W / 2, -0.0005, 0, At + W / 2, 0.0005, 0.0005};
  }

  /// Opens the board, makes aChange to P1 (placed once) and gives its handle up, then asks the
  /// other components until parts are let go: P1 stays held, the same document with the change.
  void ExpectChangedPartHeld(const TChange& aChange, bool aClearModifiedFlag)
  {
    const auto List = OpenBoard();
    ASSERT_EQ(List.size(), static_cast<size_t>(cParts + 1));
    const TSimSwModel* Changed = nullptr;
    {
      const auto Part = std::dynamic_pointer_cast<TSimSwModel>(List[1]->GetModelDoc());
      ASSERT_TRUE(Part) << aChange.Name;
      aChange.Make(*Part);
      if (aClearModifiedFlag)
        Part->Dirty = false;
      Changed = Part.get();
    }
    AskAllBut(List, 1);
    EXPECT_GT(Sw()->LetGoCount(), 0u) << aChange.Name;
    EXPECT_FALSE(List[1]->ModelLetGo()) << aChange.Name;
    const auto Again = std::dynamic_pointer_cast<TSimSwModel>(List[1]->GetModelDoc());
    ASSERT_TRUE(Again) << aChange.Name;
    EXPECT_EQ(Again.get(), Changed) << aChange.Name;
    EXPECT_TRUE(aChange.Kept(*Again)) << aChange.Name;
    Board.reset();
    Sw()->CloseDoc("board.sldasm");
    EXPECT_TRUE(Sw()->Documents.empty()) << aChange.Name;
    EXPECT_EQ(Sw()->LetGoCount(), 0u) << aChange.Name << ": the parts let go go with the assembly";
  }

  /// Gives P1 what the changes below reach through objects of their own: a sketch text and a
  /// tagged extrusion (definition "LightTag", value "as read"). Returns the definition.
  std::shared_ptr<IAttributeDef> GiveP1ATextAndATag()
  {
    auto* Sw = this->Sw().get();
    int Errors = 0, Warnings = 0;
    const auto Doc = Sw->OpenDoc6(File("P1.sldprt"), swDocPART, 1, "", Errors, Warnings);
    EXPECT_TRUE(Doc);
    if (!Doc)
      return nullptr;
    TSwPartBuilder B(Doc);
    B.SketchOn("Top Plane");
    EXPECT_TRUE(Doc->InsertSketchText(0, 0, 0, "U1", 0, 0, 0, 100, 100));
    B.CloseSketch();
    const auto Definition = Sw->IDefineAttribute("LightTag");
    Definition->AddParameter("Value", 1, 0, 0);
    EXPECT_TRUE(Definition->Register());
    const auto Tag = Definition->CreateInstance5(Doc, B.Feature("Boss-Extrude1"), "Tag", 1, 2);
    EXPECT_TRUE(Tag && Tag->GetParameter("Value")->SetStringValue("as read"));
    EXPECT_TRUE(Doc->Save3(1, Errors, Warnings)) << Errors;
    Sw->CloseDoc("P1.sldprt");
    return Definition;
  }

  std::shared_ptr<IModelDoc2> Board;
  std::string AssemblyBytes;
};

void ExpectBox(const TSwDoubles& aBox, const TSwDoubles& aExpected, const std::string& aWhat)
{
  ASSERT_EQ(aBox.size(), 6u) << aWhat;
  for (int I = 0; I < 6; ++I)
    EXPECT_NEAR(aBox[I], aExpected[I], 1e-12) << aWhat << ", value " << I;
}

TEST_F(SwLightPartsTest, APartLetGoAndAskedAgainAnswersAsItsFile)
{
  const auto List = OpenBoard();
  ASSERT_EQ(List.size(), static_cast<size_t>(cParts + 1));
  EXPECT_GT(Sw()->LetGoCount(), 0u) << "the parts read before the last one are let go";
  bool SeenLetGo = false;
  for (int Round = 0; Round < 3; ++Round)
    for (size_t I = 0; I < List.size(); ++I)
    {
      const std::string What =
          "component " + std::to_string(I) + ", round " + std::to_string(Round);
      SeenLetGo = SeenLetGo || List[I]->ModelLetGo();
      const auto Part = std::dynamic_pointer_cast<TSimSwModel>(List[I]->GetModelDoc());
      ASSERT_TRUE(Part) << What;
      EXPECT_FALSE(List[I]->ModelLetGo()) << What;
      const std::string Name = PartName(static_cast<int>(I) % cParts);
      EXPECT_EQ(Part->GetPathName(), File(Name)) << What;
      EXPECT_EQ(List[I]->GetPathName(), File(Name)) << What;
      EXPECT_TRUE(Part->FindFeature("Boss-Extrude1")) << What;
      std::string Bytes;
      ASSERT_TRUE(ReadFileBytes(File(Name), Bytes));
      EXPECT_EQ(SwDocumentText(*Part), Bytes) << What;
      EXPECT_FALSE(Part->GetSaveFlag()) << What;
      ExpectBox(List[I]->GetBox(false, false), ExpectedBox(static_cast<int>(I)), What);
      EXPECT_EQ(List[I]->IGetChildrenCount(), 0) << What;
    }
  EXPECT_TRUE(SeenLetGo);
  // P0, placed twice, is one document to both components.
  const auto First = List[0]->GetModelDoc();
  EXPECT_EQ(List[cParts]->GetModelDoc(), First);
}

TEST_F(SwLightPartsTest, AChangedPartIsNeverLetGo)
{
  // Each change is kept by the part's file when saved; only the first sets the modified flag.
  const std::vector<TChange> Changes = {
      {"a feature renamed", [](TSimSwModel& M) { M.FindFeature("Boss-Extrude1")->SetName("Body"); },
       [](TSimSwModel& M) { return M.FindFeature("Body") != nullptr; }},
      {"a named view shown", [](TSimSwModel& M) { M.ShowNamedView2("*Front", 1); },
       [](TSimSwModel& M) { return M.NamedViews == std::vector<std::string>{"*Front"}; }},
      {"a zoom to fit recorded", [](TSimSwModel& M) { M.ViewZoomtofit2(); },
       [](TSimSwModel& M) { return M.ZoomToFitCount == 1; }},
  };
  for (const auto& Change : Changes)
    ExpectChangedPartHeld(Change, false);
}

TEST_F(SwLightPartsTest, AChangeThroughAnyObjectHandedOutKeepsThePartHeld)
{
  const auto Definition = GiveP1ATextAndATag();
  ASSERT_TRUE(Definition);
  ASSERT_TRUE(Sw()->Documents.empty());
  const auto FeatureOf = [](TSimSwModel& M, const char* aName) -> std::shared_ptr<IFeature>
  { return M.FindFeature(aName)->shared_from_this(); };
  const auto Segment = [](TSimSwModel& M, const char* aSketch)
  { return M.FindFeature(aSketch)->Sketch()->GetSketchSegments().front(); };
  // Each object handed out changes the part in its own way, some without the modified flag.
  const std::vector<TChange> Changes = {
      {"the document: a summary field",
       [](TSimSwModel& M) { M.SetSummaryInfo(cAuthorField, "Lead"); },
       [](TSimSwModel& M) { return M.GetSummaryInfo(cAuthorField) == "Lead"; }},
      {"the document: a toggle", [](TSimSwModel& M) { M.SetUserPreferenceToggle(3, true); },
       [](TSimSwModel& M) { return M.GetUserPreferenceToggle(3); }},
      {"the document: a configuration added",
       [](TSimSwModel& M) { M.AddConfiguration2("Second", "", "", false, false, false, false, 0); },
       [](TSimSwModel& M) { return M.FindConfiguration("Second") != nullptr; }},
      {"a feature: its description",
       [&](TSimSwModel& M) { FeatureOf(M, "Boss-Extrude1")->SetDescription("Block"); },
       [](TSimSwModel& M) { return M.FindFeature("Boss-Extrude1")->Description() == "Block"; }},
      {"a feature: suppressed",
       [&](TSimSwModel& M) {
         FeatureOf(M, "Boss-Extrude1")->SetSuppression2(swSuppressFeature, swThisConfiguration, {});
       },
       [](TSimSwModel& M) { return M.FindFeature("Boss-Extrude1")->Suppressed; }},
      {"a feature: its material",
       [&](TSimSwModel& M) {
         FeatureOf(M, "Boss-Extrude1")->SetMaterialPropertyValues2({1, 0, 0}, 0, {});
       },
       [](TSimSwModel& M) { return M.FindFeature("Boss-Extrude1")->Material().size() == 3; }},
      {"an extrusion's definition: a depth set and never applied",
       [&](TSimSwModel& M)
       {
         const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(
             FeatureOf(M, "Boss-Extrude1")->GetDefinition());
         ASSERT_TRUE(Data && Data->AccessSelections(M.shared_from_this(), nullptr));
         Data->SetDepth(true, 0.002);
         Data->ReleaseSelectionAccess();
       },
       [](TSimSwModel& M) { return M.FindFeature("Boss-Extrude1")->Solid()->Depth1 == 0.002; }},
      {"a sketch segment: made construction geometry",
       [&](TSimSwModel& M) { Segment(M, "Sketch1")->SetConstructionGeometry(true); },
       [&](TSimSwModel& M) { return Segment(M, "Sketch1")->ConstructionGeometry(); }},
      {"a sketch text: its format",
       [&](TSimSwModel& M)
       {
         TSwTextFormat Format;
         Format.CharHeight = 0.004;
         std::dynamic_pointer_cast<ISketchText>(Segment(M, "Sketch2"))
             ->SetTextFormat(false, Format);
       },
       [&](TSimSwModel& M)
       {
         return std::dynamic_pointer_cast<ISketchText>(Segment(M, "Sketch2"))
                    ->GetTextFormat()
                    .CharHeight == 0.004;
       }},
      {"the document's custom property manager: a property added",
       [](TSimSwModel& M) { M.CustomPropertyManager("")->Add2("Maker", swCustomInfoText, "V"); },
       [](TSimSwModel& M) { return M.CustomPropertyManager("")->Get("Maker") == "V"; }},
      {"a configuration's custom property manager: a property added",
       [](TSimSwModel& M)
       {
         M.GetConfigurationByName("Default")->CustomPropertyManager()->Add2("Maker",
                                                                            swCustomInfoText, "V");
       },
       [](TSimSwModel& M) { return M.CustomPropertyManager("Default")->Get("Maker") == "V"; }},
      {"an attribute: its value",
       [&](TSimSwModel& M)
       {
         FeatureOf(M, "Boss-Extrude1")
             ->FindAttribute(Definition, 0)
             ->GetParameter("Value")
             ->SetStringValue("changed");
       },
       [&](TSimSwModel& M)
       {
         return FeatureOf(M, "Boss-Extrude1")
                    ->FindAttribute(Definition, 0)
                    ->GetParameter("Value")
                    ->GetStringValue() == "changed";
       }},
      {"an attribute: deleted",
       [&](TSimSwModel& M)
       { FeatureOf(M, "Boss-Extrude1")->FindAttribute(Definition, 0)->Delete(false); },
       [](TSimSwModel& M) { return M.FindFeature("Tag") == nullptr; }},
  };
  // The modified flag, which some changes leave clear, is cleared for all: the count decides.
  for (const auto& Change : Changes)
    ExpectChangedPartHeld(Change, true);
}

TEST_F(SwLightPartsTest, AnUnchangedPartHandedOutIsLetGoWithoutItsTextMade)
{
  const auto List = OpenBoard();
  ASSERT_EQ(List.size(), static_cast<size_t>(cParts + 1));
  // P1 handed out and read through its objects, nothing changed.
  {
    const auto Part = std::dynamic_pointer_cast<TSimSwModel>(List[1]->GetModelDoc());
    ASSERT_TRUE(Part);
    ASSERT_TRUE(Part->HandedOut);
    const auto Feature = Part->FindFeature("Boss-Extrude1")->shared_from_this();
    EXPECT_EQ(Feature->Description(), "");
    const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(Feature->GetDefinition());
    ASSERT_TRUE(Data);
    EXPECT_EQ(Data->GetDepth(true), 0.0005);
    EXPECT_EQ(Part->FindFeature("Sketch1")->Sketch()->GetSketchSegments().size(), 4u);
    EXPECT_EQ(Part->CustomPropertyManager("")->Count(), 0);
    EXPECT_EQ(Part->GetConfigurationNames(), TSwStrings{"Default"});
  }
  const uint64_t TextsMade = SwDocumentTextsMade();
  AskAllBut(List, 1);
  EXPECT_TRUE(List[1]->ModelLetGo());
  EXPECT_EQ(SwDocumentTextsMade(), TextsMade) << "no document's text is made to know it unchanged";
  // Read again, it is its file.
  const auto Again = std::dynamic_pointer_cast<TSimSwModel>(List[1]->GetModelDoc());
  ASSERT_TRUE(Again);
  std::string Bytes;
  ASSERT_TRUE(ReadFileBytes(File(PartName(1)), Bytes));
  EXPECT_EQ(SwDocumentText(*Again), Bytes);
  EXPECT_EQ(SwDocumentTextsMade(), TextsMade + 1);
}

TEST_F(SwLightPartsTest, APartOrAnObjectOfItHeldByACallerIsNotLetGo)
{
  const auto List = OpenBoard();
  ASSERT_EQ(List.size(), static_cast<size_t>(cParts + 1));
  // The caller holds P1's document, and of P2 only its block's feature and sketch segments.
  const auto HeldPart = List[1]->GetModelDoc();
  std::shared_ptr<IFeature> HeldFeature;
  std::vector<std::shared_ptr<ISketchSegment>> HeldSegments;
  {
    const auto P2 = std::dynamic_pointer_cast<TSimSwModel>(List[2]->GetModelDoc());
    ASSERT_TRUE(P2);
    HeldFeature = P2->FindFeature("Boss-Extrude1")->shared_from_this();
    HeldSegments = P2->FindFeature("Sketch1")->Sketch()->GetSketchSegments();
  }
  AskAllBut(List, 1);
  EXPECT_GT(Sw()->LetGoCount(), 0u);
  EXPECT_FALSE(List[1]->ModelLetGo());
  EXPECT_EQ(List[1]->GetModelDoc(), HeldPart);
  EXPECT_FALSE(List[2]->ModelLetGo());
  EXPECT_EQ(HeldFeature->Name(), "Boss-Extrude1");
  const auto P2 = std::dynamic_pointer_cast<TSimSwModel>(List[2]->GetModelDoc());
  ASSERT_TRUE(P2);
  EXPECT_EQ(P2->FindFeature("Boss-Extrude1"), HeldFeature.get());
  EXPECT_EQ(HeldSegments.size(), 4u);
  EXPECT_EQ(P2->FindFeature("Sketch1")->Sketch()->GetSketchSegments(), HeldSegments);
}

TEST_F(SwLightPartsTest, AnAssemblySavedAfterItsPartsWereLetGoIsTheSameBytes)
{
  const auto List = OpenBoard();
  ASSERT_EQ(List.size(), static_cast<size_t>(cParts + 1));
  AskAllBut(List, List.size());
  ASSERT_GT(Sw()->LetGoCount(), 0u);
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(Board->Save3(1, Errors, Warnings)) << Errors;
  std::string Saved;
  ASSERT_TRUE(ReadFileBytes(File("board.sldasm"), Saved));
  EXPECT_EQ(Saved, AssemblyBytes);
  ASSERT_TRUE(Board->SaveAs4(File("copy.sldasm"), 0, 1, Errors, Warnings)) << Errors;
  ASSERT_TRUE(ReadFileBytes(File("copy.sldasm"), Saved));
  EXPECT_EQ(Saved, AssemblyBytes);
  EXPECT_GT(Sw()->LetGoCount(), 0u) << "saving the assembly reads no part again";
}

TEST_F(SwLightPartsTest, PartsLetGoAreFoundByFileAndNameAndListedInLoadOrder)
{
  const auto List = OpenBoard();
  ASSERT_EQ(List.size(), static_cast<size_t>(cParts + 1));
  AskAllBut(List, List.size());
  ASSERT_GT(Sw()->LetGoCount(), 0u);
  // Another document cannot take a part's file, let go or not.
  const auto Other = NewPart();
  for (int I = 0; I < cParts; ++I)
  {
    int Errors = 0, Warnings = 0;
    EXPECT_FALSE(Other->SaveAs4(File(PartName(I)), 0, 1, Errors, Warnings)) << I;
    EXPECT_EQ(Errors, swFileLockError) << I;
  }
  Sw()->CloseDoc(Other->GetTitle());
  AskAllBut(List, List.size());
  ASSERT_GT(Sw()->LetGoCount(), 0u);
  // Listed as loaded: the parts in the order the assembly read them, then the assembly.
  std::vector<std::string> Titles;
  {
    const auto Enum = Sw()->EnumDocuments2();
    while (const auto D = Enum->Next())
      Titles.push_back(D->GetTitle());
  }
  EXPECT_EQ(Titles, (std::vector<std::string>{"P0.sldprt", "P1.sldprt", "P2.sldprt", "P3.sldprt",
                                              "board.sldasm"}));
  AskAllBut(List, List.size());
  ASSERT_GT(Sw()->LetGoCount(), 0u);
  // Found by name and by file, as the document its components place.
  for (int I = 0; I < cParts; ++I)
  {
    int Errors = 0, Warnings = 0;
    const auto ByFile = Sw()->OpenDoc6(File(PartName(I)), swDocPART, 1, "", Errors, Warnings);
    ASSERT_TRUE(ByFile) << I;
    EXPECT_EQ(Errors, 0) << I;
    EXPECT_EQ(ByFile, List[I]->GetModelDoc()) << I;
    Sw()->CloseDoc(PartName(I));
  }
  AskAllBut(List, List.size());
  ASSERT_GT(Sw()->LetGoCount(), 0u);
  for (int I = 0; I < cParts; ++I)
  {
    int Errors = 0;
    const auto ByName = Sw()->IActivateDoc3("p" + std::to_string(I) + ".SLDPRT", true, Errors);
    ASSERT_TRUE(ByName) << I;
    EXPECT_EQ(ByName->GetPathName(), File(PartName(I))) << I;
    EXPECT_EQ(ByName, List[I]->GetModelDoc()) << I;
    Sw()->CloseDoc(PartName(I));
  }
}

} // namespace
