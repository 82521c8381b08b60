// Tests of the virtual bill-of-materials assembly on the rectangular example: an empty board part,
// one titled empty automatic part per component, the assembly's summary and document parameters,
// the run without the CAD program, and a later build that reuses automatic parts.
#include "platform/win/Files.h"
#include "swlayer/SwAttributeUtils.h"
#include "tests/support/BoardText.h"
#include "tests/swbuilder/LinkFixture.h"

#include <algorithm>

namespace
{

class TNoCadServer : public ISwServer
{
public:
  std::shared_ptr<ISwDispatch> Connect(TSwConnectKind, const std::string&) override
  {
    throw ESwError("no CAD program");
  }
};

class VirtualBomTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-virtualbom-");
    SetDriveRoot("C", Folder);
    ASSERT_TRUE(OpenBoardText(Sim, ExampleText("rectangular-board.json")));
    Link = MakeLink();
  }
  void TearDown() override
  {
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  size_t PanelStarting(const std::string& aText) const
  {
    size_t N = 0;
    for (const auto& Line : PanelTexts())
      N += Line.rfind(aText, 0) == 0;
    return N;
  }
  /// Solid features (extrusions, bosses, revolves) of a document.
  static int Solids(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    int N = 0;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
    {
      const std::string Type = UpperCase(F->GetTypeName());
      N += Type == "EXTRUSION" || Type == "BOSS" || Type == "REVOLUTION";
    }
    return N;
  }

  std::string Folder;
};

TEST_F(VirtualBomTest, AnEmptyBoardAndOneEmptyTitledPartPerComponent)
{
  Link->CreateDummySwAssembly();
  const std::string Text = Panel();
  // The board is one empty part under the board part's name.
  const std::string Board = "C:\\Designs\\RectangularOutLine.sldprt";
  ASSERT_TRUE(FileExists(Board)) << Text;
  EXPECT_EQ(Solids(Document(Board)), 0);

  const auto Assembly = Document("C:\\Designs\\Rectangular.sldasm");
  ASSERT_TRUE(Assembly) << Text;
  EXPECT_EQ(Assembly->GetSummaryInfo(0), "PCB Assembly");
  const auto List = Components(Assembly);
  ASSERT_EQ(List.size(), static_cast<size_t>(Link->FPartPlacementList->Count()) + 1);
  EXPECT_EQ(List[0]->Name2(), "PCB-1");
  EXPECT_EQ(ExtractFileName(List[0]->GetPathName()), "RectangularOutLine.sldprt");
  for (int i = 0; i < Link->FPartPlacementList->Count(); ++i)
  {
    const auto& Record = Link->FPartPlacementList->GetPartRecord(i);
    SCOPED_TRACE(Record->FDes);
    // Every component has an automatic part: summed up by its part name, empty.
    EXPECT_TRUE(Record->FAutoPart);
    ASSERT_TRUE(FileExists(Record->FActualPart));
    const auto Part = Document(Record->FActualPart);
    EXPECT_EQ(Part->GetSummaryInfo(0), Record->FPartName);
    EXPECT_EQ(Solids(Part), 0);
    const auto Placed = std::find_if(List.begin(), List.end(),
                                     [&](const std::shared_ptr<IComponent2>& C)
                                     { return Tag(C, "SwDesignator") == Record->FDes; });
    EXPECT_NE(Placed, List.end());
  }
  EXPECT_EQ(PanelCount("No doc. parameters selected to be added"), 1u) << Text;
  EXPECT_EQ(Text.find("not available"), std::string::npos) << Text;
  EXPECT_EQ(PanelStarting("Total Elapsed Time"), 1u) << Text;
  const auto Status = Sim.Log().OfKind("status");
  EXPECT_NE(std::find_if(Status.begin(), Status.end(),
                         [](const auto& E)
                         { return E.Fields.at(0) == "1" && E.Fields.at(1) == "Saving Assembly"; }),
            Status.end());
}

TEST_F(VirtualBomTest, WithoutTheCadProgramOnlyTheReportsAndTheClosingLines)
{
  ExchangeSwServer(std::make_shared<TNoCadServer>());
  Link = MakeLink();
  Link->CreateDummySwAssembly();
  EXPECT_EQ(PanelCount("Failed to connect to SolidWorks (Running or New): no CAD program"), 1u)
      << Panel();
  EXPECT_EQ(PanelStarting("Total Elapsed Time"), 1u) << Panel();
  EXPECT_FALSE(DirectoryExists(Folder + "/Designs"));
  ExchangeSwServer(Server);
}

TEST_F(VirtualBomTest, ALaterBuildReusingAutomaticPartsMakesTheEmptyOnesAgain)
{
  Link->CreateDummySwAssembly();
  GlobalReg->SetBooleanInRegistry("ReUseCreatedParts", true);
  Link = MakeLink();
  Link->CreateSwAssembly();
  ASSERT_TRUE(FileExists(Link->FPcbAssemblyFileName)) << Panel();
  for (int i = 0; i < Link->FPartPlacementList->Count(); ++i)
  {
    const auto& Record = Link->FPartPlacementList->GetPartRecord(i);
    SCOPED_TRACE(Record->FDes);
    if (Record->FAutoPart)
    {
      Sw()->CloseDoc(ExtractFileName(Record->FActualPart));
      EXPECT_GT(Solids(Document(Record->FActualPart)), 0);
    }
  }
  // A third build reuses the parts that now have solids: each is opened once and none is made.
  Sw()->CallLog.ClearLog();
  Link = MakeLink();
  Link->CreateSwAssembly();
  const auto Calls = [&](const std::string& aCall)
  {
    int N = 0;
    for (const auto& Line : Sw()->CallLog.Log())
      N += Line.rfind(aCall + " ", 0) == 0 && Line.find("AutoParts") != std::string::npos;
    return N;
  };
  EXPECT_EQ(Calls("ISldWorks.OpenDoc6"), 3);
  EXPECT_EQ(Calls("IModelDoc2.SaveAs4"), 0);
}

} // namespace
