// Document files of the substitute CAD program: load-save-load exactness, refusal of malformed
// files with the JSON path, and attribute definitions travelling with a document.
#include "platform/cad/sim/SimSwFile.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwSimFixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

class SwDocumentFileTest : public TSwSimTest
{
protected:
  /// A definition with two text parameters, registered with the running instance.
  std::shared_ptr<IAttributeDef> Definition(const std::shared_ptr<ISldWorks>& aSw)
  {
    auto D = aSw->IDefineAttribute("KRVVedidiSwAttributes");
    D->AddParameter("SwElementName", 1, 0, 0);
    D->AddParameter("SwDesignator", 1, 0, 0);
    EXPECT_TRUE(D->Register());
    return D;
  }

  /// A part with planes, sketches on planes and faces, a boss, a cut, a folder, an offset plane,
  /// an attribute, colours, a configuration, properties and summary.
  std::shared_ptr<IModelDoc2> RichPart()
  {
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane")
        .Line(0, 0, 0.1, 0)
        .Line(0.1, 0, 0.1, 0.05)
        .Line(0.1, 0.05, 0.06, 0.05)
        .Arc(0.05, 0.05, 0.06, 0.05, 0.04, 0.05, 1)
        .Line(0.04, 0.05, 0, 0.05)
        .Line(0, 0.05, 0, 0);
    B.Sketches->CreateLine(0.01, 0.01, 0, 0.02, 0.02, 0)->SetConstructionGeometry(true);
    const auto Board = B.Extrude(0.0016, true, false);
    EXPECT_TRUE(Board);
    Board->SetName("PcbOutlineFeature");
    Board->SetDescription("Extrude for PcbOutlineFeature");
    Board->SetMaterialPropertyValues2({0, 0.5, 0, 1, 1, 0.5, 0.3125, 0, 0}, 0, {});
    B.SketchOn(FaceWithNormal(Board, 0, 0, 1)).Circle(0.02, 0.02, 0.0015);
    EXPECT_TRUE(B.CutThroughAll());
    EXPECT_TRUE(B.Feature("Front Plane")->Select2(false, 0));
    const auto Plane = B.Doc->CreatePlaneAtOffset3(0.0016, true, true);
    EXPECT_TRUE(Plane);
    B.SketchOn(Plane).Circle(0.03, 0.03, 0.001);
    EXPECT_TRUE(B.Doc->InsertSketchText(0.03, 0.03, 0, "U1", 0, 0, 0, 100, 100));
    B.CloseSketch();
    EXPECT_TRUE(B.Feature("Cut-Extrude1")->Select2(false, 0));
    EXPECT_TRUE(B.Doc->FeatureManager()->InsertFeatureTreeFolder2(swFeatureTreeFolder_Containing));
    const auto Tag =
        Definition(Sw())->CreateInstance5(B.Doc, Board, "SwBoardOutlineExtrudeAttribute", 1, 2);
    EXPECT_TRUE(Tag);
    Tag->GetParameter("SwElementName")->SetStringValue("PcbOutlineFeature");
    B.Doc->AddConfiguration2("PcbOnly", "PCB Only", "View of Pcb Without Components", true, true,
                             true, true, 0);
    B.Doc->ShowConfiguration2("Default");
    B.Doc->Extension()->CustomPropertyManager("")->Add2("DesList", swCustomInfoText, "R1,R2");
    B.Doc->SetSummaryInfo(0, "PCB Assembly");
    B.Doc->SetSummaryInfo(1, "Tessarynth");
    return B.Doc;
  }

  std::string Bytes(const std::string& aFile)
  {
    std::string B;
    EXPECT_TRUE(ReadFileBytes(aFile, B)) << aFile;
    return B;
  }

  /// Names and types of the tree, sub-features indented.
  static std::vector<std::string> Tree(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    std::vector<std::string> Lines;
    for (auto F = aDoc->FirstFeature(); F; F = F->GetNextFeature())
    {
      Lines.push_back(F->Name() + " " + F->GetTypeName() + " " + F->Description());
      for (auto S = F->GetFirstSubFeature(); S; S = S->GetNextSubFeature())
        Lines.push_back("  " + S->Name() + " " + S->GetTypeName());
    }
    return Lines;
  }
};

TEST_F(SwDocumentFileTest, LoadSaveLoadKeepsTheTreeAndTheBytes)
{
  const auto Doc = RichPart();
  SaveAs(Doc, "board.sldprt");
  const std::vector<std::string> Before = Tree(Doc);
  const TSwDoubles BoxBefore =
      std::dynamic_pointer_cast<IPartDoc>(Doc)->GetBodies2(0, false).at(0)->GetBodyBox();

  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("board.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  EXPECT_EQ(Errors, 0);
  EXPECT_EQ(Tree(Loaded), Before);
  EXPECT_EQ(std::dynamic_pointer_cast<IPartDoc>(Loaded)->GetBodies2(0, false).at(0)->GetBodyBox(),
            BoxBefore);
  ASSERT_TRUE(Loaded->SaveAs4(File("again.sldprt"), 0, 1, Errors, Warnings));
  EXPECT_EQ(Bytes(File("again.sldprt")), Bytes(File("board.sldprt")));
  EXPECT_EQ(Loaded->GetTitle(), "again.sldprt");
  EXPECT_EQ(Loaded->GetPathName(), File("again.sldprt"));
  // A document as a person reads it: named features, metres.
  const std::string Text = Bytes(File("board.sldprt"));
  EXPECT_NE(Text.find("\"name\": \"PcbOutlineFeature\""), std::string::npos);
  EXPECT_NE(Text.find("0.0016"), std::string::npos);
}

namespace
{

/// Every sketch entity of a document, sketch by sketch: its kind, ends, centre, radius,
/// direction and construction flag, every number to the last bit.
std::vector<std::string> EntitiesOf(const TSimSwModel& aModel)
{
  std::vector<std::string> Lines;
  aModel.ForEachFeature(
      [&Lines](TSimSwFeature& F)
      {
        if (!F.Sketch())
          return;
        for (const TSimSwEntity& E : F.Sketch()->Entities)
        {
          std::ostringstream Out;
          Out.precision(17);
          // A document writes -0 as 0.
          Out << F.FeatureName << " " << E.Kind();
          for (const double V : {E.X1, E.Y1, E.X2, E.Y2, E.XC(), E.YC(), E.R()})
            Out << " " << V + 0.0;
          Out << " " << E.Direction() << " " << E.Construction();
          Lines.push_back(Out.str());
        }
      });
  return Lines;
}

} // namespace

TEST_F(SwDocumentFileTest, LinesAndArcsAreRowsOfAPointTableThatHoldsEachPointOnce)
{
  // A closed chain of lines and two arcs, a point written -0 and 0, and a construction line: each
  // shared end is one point of the table, and the part reads back to the same entities.
  const auto Make = [this](int aSteps)
  {
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane");
    const double Step = 0.000127;
    for (int I = 0; I < aSteps; ++I)
      B.Line(I * Step, (I % 2) * Step, (I + 1) * Step, ((I + 1) % 2) * Step);
    B.Arc(aSteps * Step + Step, (aSteps % 2) * Step, aSteps * Step, (aSteps % 2) * Step,
          aSteps * Step + 2 * Step, (aSteps % 2) * Step, 1)
        .Arc(aSteps * Step / 2, 0.001, aSteps * Step + 2 * Step, (aSteps % 2) * Step, -0.0, 0.0, 1);
    B.Sketches->CreateLine(0.01, 0.01, 0, 0.02, 0.02, 0)->SetConstructionGeometry(true);
    B.CloseSketch();
    return B.Doc;
  };
  const auto Doc = Make(1000);
  SaveAs(Doc, "rows.sldprt");
  const auto Tree = nlohmann::json::parse(Bytes(File("rows.sldprt")));
  EXPECT_EQ(Tree["version"], 2);
  const auto& Sketch = Tree["features"][3]["sketch"];
  // 1001 ends of the zigzag, the arcs' far end and their two centres; (-0, 0) is the first end.
  // A row that goes on from the end of the row before leaves its start out.
  ASSERT_EQ(Sketch["points"].size(), 1004u);
  EXPECT_EQ(Sketch["entities"][0], nlohmann::json::parse("[0,1]"));
  EXPECT_EQ(Sketch["entities"][999], nlohmann::json::parse("[1000]"));
  EXPECT_EQ(Sketch["entities"][1000], nlohmann::json::parse("[1001,1002,1]"));
  EXPECT_EQ(Sketch["entities"][1001], nlohmann::json::parse("[1003,0,1]"));
  EXPECT_EQ(Sketch["entities"][1002]["construction"], true);
  EXPECT_EQ(Sketch["points"][1], nlohmann::json::parse("[0.000127, 0.000127]"));

  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("rows.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  const auto Entities = EntitiesOf(*std::dynamic_pointer_cast<TSimSwModel>(Loaded));
  ASSERT_EQ(Entities.size(), 1003u);
  EXPECT_EQ(Entities, EntitiesOf(*std::dynamic_pointer_cast<TSimSwModel>(Doc)));
  EXPECT_EQ(SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Loaded)),
            Bytes(File("rows.sldprt")));
  // What a line more costs: its row and its new end, not two points and the keys of each.
  SaveAs(Make(10), "few.sldprt");
  const double PerLine =
      static_cast<double>(Bytes(File("rows.sldprt")).size() - Bytes(File("few.sldprt")).size()) /
      990;
  EXPECT_LT(PerLine, 50);
}

TEST_F(SwDocumentFileTest, AStoredVersionOneDocumentReadsAsTheModelItIsRewrittenAs)
{
  // Documents stored before the point tables hold each entity as an object: the shipped example
  // part (lines and circles), and a sketch of a line and an arc.
  const std::string Stored[] = {
      Bytes(ShippedTemplateFolder() + "/../hand-made-board.sldprt"),
      R"({"format": "vantori-cad-document", "version": 1, "type": "part", "features": [
          {"name": "S", "type": "ProfileFeature", "sketch": {
           "frame": {"origin": [0, 0, 0], "u": [1, 0, 0], "v": [0, 1, 0]},
           "entities": [{"kind": "line", "start": [0.0, 0.0], "end": [0.1, 0.0]},
                        {"kind": "arc", "centre": [0.05, 0.05], "start": [0.1, 0.0],
                         "end": [0.0, 0.0], "direction": -1}]}}]})"};
  for (const std::string& Text : Stored)
  {
    ASSERT_NE(Text.find("\"version\": 1"), std::string::npos);
    ASSERT_NE(Text.find("\"kind\": \"line\""), std::string::npos);
    std::string Error;
    const auto Old = ReadSwDocumentText(*Sw(), Text, Error);
    ASSERT_TRUE(Old) << Error;
    const std::string Rewritten = SwDocumentText(*Old);
    EXPECT_NE(Rewritten.find("\"version\": 2"), std::string::npos);
    EXPECT_NE(Rewritten.find("\"points\": ["), std::string::npos);
    EXPECT_EQ(Rewritten.find("\"kind\": \"line\""), std::string::npos);
    EXPECT_EQ(Rewritten.find("\"kind\": \"arc\""), std::string::npos);
    const auto New = ReadSwDocumentText(*std::make_shared<TSimSldWorks>(), Rewritten, Error);
    ASSERT_TRUE(New) << Error;
    const auto Entities = EntitiesOf(*Old);
    EXPECT_GE(Entities.size(), 2u);
    EXPECT_EQ(EntitiesOf(*New), Entities);
    EXPECT_EQ(SwDocumentText(*New), Rewritten);
  }
}

TEST_F(SwDocumentFileTest, DefinitionSavedWithADocumentIsRegisteredAfterLoading)
{
  SaveAs(RichPart(), "tagged.sldprt");
  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("tagged.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  ASSERT_TRUE(Fresh->Registered("KRVVedidiSwAttributes"));
  // An identical definition registers again; its instances are found on the loaded features.
  const auto Same = Definition(Fresh);
  TSwPartBuilder B(Loaded);
  const auto Board = B.Feature("PcbOutlineFeature");
  const auto Tag = Board->FindAttribute(Same, 0);
  ASSERT_TRUE(Tag);
  EXPECT_EQ(Tag->GetName(), "SwBoardOutlineExtrudeAttribute");
  EXPECT_EQ(Tag->GetParameter("SwElementName")->GetStringValue(), "PcbOutlineFeature");
  EXPECT_EQ(Tag->GetParameter("SwDesignator")->GetStringValue(), "");
  EXPECT_TRUE(Same->CreateInstance5(Loaded, B.Feature("Cut-Extrude1"), "HoleTag", 1, 2));
  // A different definition of that name is refused.
  auto Other = Fresh->IDefineAttribute("KRVVedidiSwAttributes");
  Other->AddParameter("SwElementName", 1, 0, 0);
  EXPECT_FALSE(Other->Register());
}

TEST_F(SwDocumentFileTest, ANameByteThatIsNoUtf8IsKeptAsItsAnsiCharacter)
{
  // "\xE9" is the system's "ANSI" e acute; saved, it must neither be lost nor fail the save.
  const auto Doc = RichPart();
  TSwPartBuilder B(Doc);
  B.Feature("PcbOutlineFeature")->SetName("Caf\xE9");
  SaveAs(Doc, "name.sldprt");
  EXPECT_NE(Bytes(File("name.sldprt")).find("\"name\": \"Caf\xC3\xA9\""), std::string::npos);
  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("name.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  EXPECT_TRUE(TSwPartBuilder(Loaded).Feature("Caf\xC3\xA9"));
  // Valid UTF-8 is written as it is.
  EXPECT_EQ(SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Loaded)),
            Bytes(File("name.sldprt")));
}

TEST_F(SwDocumentFileTest, TheSavedFileIsTheDocumentsTextForPartsAssembliesAndEmptyTrees)
{
  // The file is written one top-level feature at a time; it must still be the document's text.
  const auto Part = RichPart();
  TSwPartBuilder B(Part);
  // Texts that look like the document's own feature list, and a byte that is no UTF-8.
  B.Feature("PcbOutlineFeature")->SetDescription("\n  \"features\": []\n");
  B.Feature("Cut-Extrude1")->SetName("Cut \xE9");
  Part->Extension()->CustomPropertyManager("")->Add2("Note", swCustomInfoText,
                                                     "  \"features\": [] \xE9");
  // Sketches are written entity by entity: one at the top level with a text that is no UTF-8
  // and one with no entity, beside the bosses' own.
  B.SketchOn("Top Plane").Line(0, 0, 0.01, 0).Circle(0.02, 0.02, 0.001);
  // Lines are written without a tree of their own: whole, tiny, long and negative zero numbers, and
  // a construction line, must still read as the tree writes them.
  B.Line(-0.0, 1e-12, 3, -2.5e-7).Line(0.1 + 0.2, 123456.789, -0.0, 1);
  const auto Construction = Part->SketchManager()->CreateLine(0.5, 0.5, 0, 0.75, -1.0 / 3, 0);
  ASSERT_TRUE(Construction);
  Construction->SetConstructionGeometry(true);
  // Arcs too, either way round, one of them construction geometry.
  B.Arc(-0.0, 0.25, 1e-9, 0.25, 0, 0.25 + 1e-9, 1).Arc(1.0 / 3, 0, 2.0 / 3, 0, 0, 0, -1);
  const auto ConstructionArc =
      Part->SketchManager()->CreateArc(0.1 + 0.2, 0.5, 0, 0.4, 0.5, 0, 0.2, 0.5, 0, -1);
  ASSERT_TRUE(ConstructionArc);
  ConstructionArc->SetConstructionGeometry(true);
  ASSERT_TRUE(Part->InsertSketchText(0.001, 0.001, 0, "T\xE9xt", 0, 0, 0, 100, 100));
  ASSERT_TRUE(B.CloseSketch());
  B.SketchOn("Right Plane");
  ASSERT_TRUE(B.CloseSketch());
  SaveAs(Part, "board.sldprt");

  const auto Assembly = NewAssembly();
  const auto Parts = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly);
  ASSERT_TRUE(Parts);
  const auto U1 = Parts->AddComponent4(File("board.sldprt"), "", 0.01, 0.02, 0);
  const auto U2 = Parts->AddComponent4(File("board.sldprt"), "", 0.03, 0, 0);
  ASSERT_TRUE(U1 && U2);
  const auto Tag = Definition(Sw())->CreateInstance5(Assembly, U2, "U2Tag", 1, 2);
  ASSERT_TRUE(Tag);
  Tag->GetParameter("SwDesignator")->SetStringValue("U2");

  std::string Error;
  const auto Empty = ReadSwDocumentText(
      *Sw(), R"({"format": "vantori-cad-document", "version": 1, "type": "part", "features": []})",
      Error);
  ASSERT_TRUE(Empty) << Error;
  ASSERT_TRUE(Empty->Top.empty());

  const std::vector<std::pair<std::string, std::shared_ptr<TSimSwModel>>> Cases = {
      {"part", std::dynamic_pointer_cast<TSimSwModel>(Part)},
      {"assembly", std::dynamic_pointer_cast<TSimSwModel>(Assembly)},
      {"no features", Empty}};
  for (const auto& [Name, Model] : Cases)
  {
    SCOPED_TRACE(Name);
    ASSERT_TRUE(Model);
    const std::string Path = File(Name + ".doc");
    ASSERT_TRUE(WriteSwDocumentFile(*Model, Path, Error)) << Error;
    EXPECT_EQ(Bytes(Path), SwDocumentText(*Model));
  }
  EXPECT_NE(Bytes(File("no features.doc")).find("\"features\": [],"), std::string::npos);
}

TEST_F(SwDocumentFileTest, LengthsInMillimetresAreAccepted)
{
  SaveAs(RichPart(), "mm.sldprt");
  std::string Text = Bytes(File("mm.sldprt"));
  const std::string Depth = "\"depth1\": 0.0016";
  const size_t At = Text.find(Depth);
  ASSERT_NE(At, std::string::npos);
  Text.replace(At, Depth.size(), "\"depth1\": \"1.6mm\"");
  ASSERT_TRUE(WriteFileAtomically(File("mm.sldprt"), Text));
  auto Fresh = std::make_shared<TSimSldWorks>();
  int Errors = 0, Warnings = 0;
  const auto Loaded = Fresh->OpenDoc6(File("mm.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(
      TSwPartBuilder(Loaded).Feature("PcbOutlineFeature")->GetDefinition());
  ASSERT_TRUE(Data);
  EXPECT_DOUBLE_EQ(Data->GetDepth(true), 0.0016);
}

TEST_F(SwDocumentFileTest, MalformedFileIsRefusedWithOneErrorNamingItsPath)
{
  SaveAs(RichPart(), "good.sldprt");
  const std::string Good = Bytes(File("good.sldprt"));
  struct TCase
  {
    const char* Name;
    std::string From, To; // replaced once in the good text
    std::string Error;    // expected start of the message after the file name
  };
  const TCase Cases[] = {
      {"not JSON", "{", "[", "$: "},
      {"wrong format", "\"vantori-cad-document\"", "\"other\"", "$.format: "},
      {"unknown type", "\"type\": \"part\"", "\"type\": \"drawing\"", "$.type: "},
      {"depth as text without unit", "\"depth1\": 0.0016", "\"depth1\": \"0.0016\"",
       "$.features[3].solid.depth1: "},
      {"negative depth", "\"depth1\": 0.0016", "\"depth1\": -0.0016",
       "$.features[3].solid.depth1: "},
      {"unknown key", "\"description\"", "\"descripton\"", "$.features[3].descripton: "},
      {"repeated feature name", "\"name\": \"Top Plane\"", "\"name\": \"Front Plane\"",
       "$.features[1].name: "},
      {"sketch on a missing plane", "\"feature\": \"Front Plane\"", "\"feature\": \"Back Plane\"",
       "$.features[3].subFeatures[0].sketch.on.feature: "},
      {"arc direction", "[4,5,1]", "[4,5,2]",
       "$.features[3].subFeatures[0].sketch.entities[3][2]: 1 or -1 expected"},
      {"arc direction one turn of 16 bits past 1", "[4,5,1]", "[4,5,65537]",
       "$.features[3].subFeatures[0].sketch.entities[3][2]: 1 or -1 expected"},
      {"a row naming no point of the table", "[4,5,1]", "[4,99,1]",
       "$.features[3].subFeatures[0].sketch.entities[3][1]: the index of a point"},
      {"a row of five", "[4,5,1]", "[4,5,1,1,1]",
       "$.features[3].subFeatures[0].sketch.entities[3]: "},
      {"a line back to its start", "[0,1]", "[0,0]",
       "$.features[3].subFeatures[0].sketch.entities[0]: a line of zero length"},
      {"a first row that goes on from no row", "[0,1]", "[1]",
       "$.features[3].subFeatures[0].sketch.entities[0]: a row that goes on"},
      {"a point table in a version 1 document", "\"version\": 2", "\"version\": 1",
       "$.features[3].subFeatures[0].sketch.points: a point table needs version 2"},
      {"a later version", "\"version\": 2", "\"version\": 3", "$.version: version 1 to 2 expected"},
      {"attribute of an unknown definition", "\"definition\": \"KRVVedidiSwAttributes\"",
       "\"definition\": \"Other\"", "$.features[3].subFeatures[1].attribute.definition: "},
      {"repeated key", "\"type\": \"part\",", "\"type\": \"part\", \"type\": \"part\",", "$: "},
      {"repeated key inside a feature", "\"depth1\": 0.0016",
       "\"depth1\": 0.0016, \"depth1\": 0.0016", "$.features[3].solid: the key \"depth1\""},
  };
  auto Fresh = std::make_shared<TSimSldWorks>();
  for (const TCase& C : Cases)
  {
    std::string Text = Good;
    const size_t At = Text.find(C.From);
    ASSERT_NE(At, std::string::npos) << C.Name;
    Text.replace(At, C.From.size(), C.To);
    ASSERT_TRUE(WriteFileAtomically(File("bad.sldprt"), Text));
    int Errors = 0, Warnings = 0;
    EXPECT_FALSE(Fresh->OpenDoc6(File("bad.sldprt"), swDocPART, 1, "", Errors, Warnings)) << C.Name;
    EXPECT_EQ(Errors, swFileLoadError_GenericError) << C.Name;
    const std::string Prefix = File("bad.sldprt") + ": ";
    ASSERT_EQ(Fresh->LastLoadError.compare(0, Prefix.size(), Prefix), 0) << Fresh->LastLoadError;
    EXPECT_EQ(Fresh->LastLoadError.substr(Prefix.size(), C.Error.size()), C.Error)
        << C.Name << ": " << Fresh->LastLoadError;
    EXPECT_EQ(Fresh->LastLoadError.find('\n'), std::string::npos) << C.Name;
    EXPECT_TRUE(Fresh->Documents.empty()) << C.Name;
    EXPECT_FALSE(Fresh->Registered("Other")) << C.Name;
  }
}

TEST_F(SwDocumentFileTest, AFileReportsTheFaultItsTextReportsAndFaultsOfTheWholeTextComeFirst)
{
  SaveAs(RichPart(), "good.sldprt");
  const std::string Good = Bytes(File("good.sldprt"));
  const std::pair<std::string, std::string> BadDepth{"\"depth1\": 0.0016", "\"depth1\": -0.0016"};
  struct TCase
  {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Edits; // each replaced once in the good text
    std::string Text;  // the text itself when there are no edits
    std::string Error; // expected start of the message
  };
  const std::string Head =
      R"({"format": "vantori-cad-document", "version": 1, "type": "part", "features": )";
  std::string ManyKeys = Head.substr(0, Head.size() - 12);
  for (int K = 0; K < 20; ++K)
    ManyKeys += "\"k" + std::to_string(K) + "\": 0, ";
  const TCase Cases[] = {
      {"a broken text after a feature's fault",
       {BadDepth, {"\"views\"", "\"views\" \"views\""}},
       "",
       "$: not a JSON document ("},
      {"a repeated key after a feature's fault",
       {BadDepth, {"\"type\": \"part\",", "\"type\": \"part\", \"type\": \"part\","}},
       "",
       "$: the key \"type\" appears twice in one object"},
      {"a fault read before the features",
       {BadDepth, {"\"vantori-cad-document\"", "\"x\""}},
       "",
       "$.format: "},
      {"a feature's fault before a configuration's written ahead of it",
       {BadDepth, {"\"activeConfiguration\": \"Default\"", "\"activeConfiguration\": \"None\""}},
       "",
       "$.features[3].solid.depth1: "},
      {"features that are no list", {}, Head + "5}", "$.features: an array expected"},
      {"a feature that is no object", {}, Head + "[[], 5]}", "$.features[0]: an object expected"},
      {"a key repeated after an object's first sixteen",
       {},
       ManyKeys + R"("k17": 1, "features": []})",
       "$: the key \"k17\" appears twice in one object"},
      {"a key repeated in an object after a sibling with the same keys",
       {},
       Head.substr(0, Head.size() - 12) +
           R"("a": {"x": 1, "y": 2}, "b": {"x": 1, "y": 2, "y": 3}})",
       "$.b: the key \"y\" appears twice in one object"},
  };
  for (const TCase& C : Cases)
  {
    std::string Text = C.Text.empty() ? Good : C.Text;
    for (const auto& [From, To] : C.Edits)
    {
      const size_t At = Text.find(From);
      ASSERT_NE(At, std::string::npos) << C.Name << ": " << From;
      Text.replace(At, From.size(), To);
    }
    // Spaces after the document make a file large enough to be read in parts, not whole.
    Text += std::string(300000, ' ');
    std::string FromText;
    EXPECT_FALSE(ReadSwDocumentText(*std::make_shared<TSimSldWorks>(), Text, FromText)) << C.Name;
    EXPECT_EQ(FromText.substr(0, C.Error.size()), C.Error) << C.Name << ": " << FromText;
    ASSERT_TRUE(WriteFileAtomically(File("bad.sldprt"), Text));
    auto Fresh = std::make_shared<TSimSldWorks>();
    int Errors = 0, Warnings = 0;
    EXPECT_FALSE(Fresh->OpenDoc6(File("bad.sldprt"), swDocPART, 1, "", Errors, Warnings)) << C.Name;
    EXPECT_EQ(Fresh->LastLoadError, File("bad.sldprt") + ": " + FromText) << C.Name;
    EXPECT_TRUE(Fresh->Documents.empty()) << C.Name;
  }
}

TEST_F(SwDocumentFileTest, AFileOfManyBlocksLoadsWholeAndAFailedReadAnywhereRefusesIt)
{
  // A description long enough that the file is read in parts, in five blocks.
  const auto Doc = RichPart();
  Doc->FirstFeature()->SetDescription(std::string(300000, 'd'));
  SaveAs(Doc, "long.sldprt");
  const std::string Saved = Bytes(File("long.sldprt"));
  ASSERT_GT(Saved.size(), 4u * 65536);
  ASSERT_LT(Saved.size(), 5u * 65536);
  {
    auto Fresh = std::make_shared<TSimSldWorks>();
    int Errors = 0, Warnings = 0;
    const auto Loaded = Fresh->OpenDoc6(File("long.sldprt"), swDocPART, 1, "", Errors, Warnings);
    ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
    EXPECT_EQ(Tree(Loaded), Tree(Doc));
    ASSERT_TRUE(Loaded->SaveAs4(File("again.sldprt"), 0, 1, Errors, Warnings));
    EXPECT_EQ(Bytes(File("again.sldprt")), Saved);
  }
  // The failed read is the second of the file, or the second of its second reading (the first
  // reading takes six: five blocks and the end).
  for (const int Read : {2, 8})
  {
    TFaultScope Faults;
    Faults.Arm("FileRead", Read);
    auto Fresh = std::make_shared<TSimSldWorks>();
    int Errors = 0, Warnings = 0;
    EXPECT_FALSE(Fresh->OpenDoc6(File("long.sldprt"), swDocPART, 1, "", Errors, Warnings)) << Read;
    EXPECT_EQ(Fresh->LastLoadError, File("long.sldprt") + ": cannot be read") << Read;
    EXPECT_TRUE(Fresh->Documents.empty()) << Read;
  }
}

TEST_F(SwDocumentFileTest, TemporariesOfAnInterruptedSaveAreRemovedByTheNextSave)
{
  // A save killed before its rename once left "<document>.tmp-<pid>-<n>" beside it for good.
  const pid_t Ended = ::fork();
  if (Ended == 0)
    ::_exit(0);
  ::waitpid(Ended, nullptr, 0);
  const std::string Dead = File("board.sldprt.tmp-" + std::to_string(Ended) + "-0");
  const std::string Other = File("other.sldprt.tmp-" + std::to_string(Ended) + "-0");
  std::ofstream(Dead) << "half a document";
  std::ofstream(Other) << "another document's";
  const auto Doc = NewPart();
  SaveAs(Doc, "board.sldprt");
  EXPECT_FALSE(FileExists(Dead));
  EXPECT_TRUE(FileExists(Other));
  std::ofstream(Dead) << "half a document";
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(Doc->Save3(1, Errors, Warnings)) << Errors;
  EXPECT_FALSE(FileExists(Dead));
}

TEST_F(SwDocumentFileTest, ASaveOfManyDocumentsFailingMidwayLeavesEveryEarlierDocumentWhole)
{
  // As a command saves its documents: one after another, the folder flushed once at the end.
  std::vector<std::shared_ptr<IModelDoc2>> Docs;
  std::vector<std::vector<std::string>> Saved;
  for (int I = 0; I < 5; ++I)
  {
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Circle(0.01 * (I + 1), 0, 0.002);
    B.CloseSketch();
    SaveAs(B.Doc, "doc" + std::to_string(I) + ".sldprt");
    Saved.push_back(Tree(B.Doc));
    B.SketchOn("Top Plane").Line(0, 0, 0.01 * (I + 1), 0.01);
    B.CloseSketch();
    Docs.push_back(B.Doc);
  }
  TFaultScope Faults;
  Faults.Arm("AtomicWrite.Write", 3);
  Faults.Arm("AtomicWrite.SyncFolder", 1 << 30); // counts the folder flushes
  std::vector<bool> Ok;
  {
    TFolderSyncScope Command;
    for (const auto& Doc : Docs)
    {
      int Errors = 0, Warnings = 0;
      Ok.push_back(Doc->Save3(swSaveAsOptions_Silent, Errors, Warnings));
    }
    EXPECT_EQ(TFaultInjection::Uses("AtomicWrite.SyncFolder"), 0);
  }
  EXPECT_EQ(TFaultInjection::Uses("AtomicWrite.SyncFolder"), 1);
  EXPECT_EQ(Ok, (std::vector<bool>{true, true, false, true, true}));
  auto Fresh = std::make_shared<TSimSldWorks>();
  for (int I = 0; I < 5; ++I)
  {
    SCOPED_TRACE(I);
    int Errors = 0, Warnings = 0;
    const auto Loaded = Fresh->OpenDoc6(File("doc" + std::to_string(I) + ".sldprt"), swDocPART, 1,
                                        "", Errors, Warnings);
    ASSERT_TRUE(Loaded) << Fresh->LastLoadError;
    // the failed save leaves the document as it was last saved, the others as they are now
    EXPECT_EQ(Tree(Loaded), I == 2 ? Saved[I] : Tree(Docs[I]));
    EXPECT_NE(Tree(Loaded), I == 2 ? Tree(Docs[I]) : Saved[I]);
    EXPECT_EQ(Docs[I]->GetSaveFlag(), I == 2);
    if (I != 2)
      EXPECT_EQ(Bytes(File("doc" + std::to_string(I) + ".sldprt")),
                SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Docs[I])))
          << "the file is the document's whole text";
  }
  // no temporary is left beside the documents
  int Entries = 0;
  for (const auto& E : std::filesystem::directory_iterator(Folder))
    Entries += E.path().extension() == ".sldprt" ? 1 : 100;
  EXPECT_EQ(Entries, 5);
}
