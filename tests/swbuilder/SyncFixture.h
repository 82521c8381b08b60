// Fixture of the placement synchronisation tests: a board in the substitute host, drive C: in a
// scratch folder, and a product assembly built by hand in the substitute CAD program (a tagged
// board part and tagged component parts placed by transform), as a build leaves it.
#pragma once

#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"
#include "swlayer/SwAttributeUtils.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/swbuilder/LinkFixture.h"

#include <cmath>
#include <numbers>

/// Metres per host unit, and host units per mil.
inline constexpr double cMetresPerUnit = 2.54e-9;
inline constexpr TCoord cMil = 10000;

/// A component's transform in the front orientation (board on the XY plane): turned by aRotation
/// degrees on the top side, or flipped onto the bottom side with the PCB's rotation aRotation.
inline TSwDoubles FrontTransform(double aX, double aY, double aZ, double aRotation, bool aTop)
{
  // The angle the transform shows: the PCB's rotation on the top, 360 less it on the bottom.
  const double Angle = (aTop ? aRotation : 360 - aRotation) * std::numbers::pi / 180;
  double c = std::cos(Angle), s = std::sin(Angle);
  // Quarter turns exactly, as the CAD program gives them.
  c = std::round(c * 1e12) / 1e12;
  s = std::round(s * 1e12) / 1e12;
  if (aTop)
    return {c, s, 0, -s, c, 0, 0, 0, 1, aX, aY, aZ, 1, 0, 0, 0};
  // Turned over about the X axis as well.
  return {c, -s, 0, -s, -c, 0, 0, 0, -1, aX, aY, aZ, 1, 0, 0, 0};
}

/// The same in the classic orientation (board on the XZ plane, PCB Y along -Z, heights along +Y),
/// top side.
inline TSwDoubles ClassicTopTransform(double aX, double aY, double aZ, double aRotation)
{
  const double Angle = aRotation * std::numbers::pi / 180;
  const double c = std::round(std::cos(Angle) * 1e12) / 1e12;
  const double s = std::round(std::sin(Angle) * 1e12) / 1e12;
  return {c, 0, -s, 0, 1, 0, s, 0, c, aX, aZ, -aY, 1, 0, 0, 0};
}

class TSyncTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Root = CreateUniqueTempDir("vantori-sync-");
    SetDriveRoot("C", Root);
    ASSERT_TRUE(ForceDirectories("C:\\Work"));
    ASSERT_TRUE(ForceDirectories("C:\\Parts"));
    Def = Sw()->IDefineAttribute(cSwAttributeDefinitionName);
    for (const char* Parameter : cSwAttributeParameters)
      ASSERT_TRUE(Def->AddParameter(Parameter, 1, 0.0, 0));
    ASSERT_TRUE(Def->Register());
  }
  void TearDown() override
  {
    Link.reset();
    SetDriveRoot("C", "");
    DeleteTree(Root);
    TLinkTest::TearDown();
  }

  std::shared_ptr<IModelDoc2> NewDocument(int aTemplate)
  {
    return Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(aTemplate), 0, 100, 100);
  }
  void SaveAs(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFile)
  {
    int Errors = 0, Warnings = 0;
    ASSERT_TRUE(aDoc->SaveAs4(aFile, 0, swSaveAsOptions_Silent, Errors, Warnings))
        << aFile << " error " << Errors;
  }
  /// A component part: a 4 x 2 mm block of aHeight metres, saved under C:\Parts.
  std::string MakePart(const std::string& aName, double aHeight = 0.002)
  {
    TSwPartBuilder B(NewDocument(swDefaultTemplatePart));
    B.SketchOn("Front Plane").Rectangle(-0.002, -0.001, 0.002, 0.001);
    EXPECT_TRUE(B.Extrude(aHeight));
    const std::string File = "C:\\Parts\\" + aName + ".sldprt";
    SaveAs(B.Doc, File);
    Sw()->CloseDoc(aName + ".sldprt");
    return File;
  }
  /// The board part "MainOutLine": a 100 x 50 mm outline on the front (or top) plane extruded
  /// reversed by the board thickness, tagged as the board outline.
  std::string MakeBoardPart(bool aFront)
  {
    TSwPartBuilder B(NewDocument(swDefaultTemplatePart));
    B.SketchOn(aFront ? "Front Plane" : "Top Plane").Rectangle(0, 0, 0.1, 0.05);
    const auto Extrusion = B.Extrude(0.0016, true, false);
    std::string Message;
    EXPECT_TRUE(TagBoardOutlineExtrusion(Def, B.Doc, Extrusion, Message)) << Message;
    const std::string File = "C:\\Work\\MainOutLine.sldprt";
    SaveAs(B.Doc, File);
    Sw()->CloseDoc("MainOutLine.sldprt");
    return File;
  }
  /// A new product assembly holding the tagged board part; saved by SaveAssembly.
  void StartAssembly(bool aFront = true)
  {
    const std::string BoardFile = MakeBoardPart(aFront);
    Assembly = NewDocument(swDefaultTemplateAssembly);
    const auto BoardComponent =
        std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(BoardFile, "", 0, 0, 0);
    ASSERT_TRUE(BoardComponent);
    ASSERT_TRUE(TagBoardOutlinePart(Assembly, Def, BoardComponent));
  }
  /// Places a part as a component tagged with its designator and footprint.
  std::shared_ptr<IComponent2> Place(const std::string& aDes, const std::string& aFootprint,
                                     const std::string& aFile, const TSwDoubles& aTransform)
  {
    auto C = std::dynamic_pointer_cast<IAssemblyDoc>(Assembly)->AddComponent4(aFile, "", 0, 0, 0);
    EXPECT_TRUE(C) << aFile;
    if (!C)
      return nullptr;
    EXPECT_TRUE(C->SetTransform2(Sw()->GetMathUtility()->CreateTransform(aTransform)));
    std::string Message;
    EXPECT_TRUE(CreateComponentAttribute(Def, Assembly, C, aDes + "_" + aDes, "PcbPart", aDes,
                                         aFootprint, "10K", "", "", Message))
        << Message;
    return C;
  }
  void SaveAssembly() { SaveAs(Assembly, "C:\\Work\\Main.sldasm"); }

  /// The PCB component of a designator; nullptr when the board has none.
  std::shared_ptr<TSimComponent> Component(const std::string& aDes) const
  {
    for (const auto& Object : Board->Objects())
      if (auto C = std::dynamic_pointer_cast<TSimComponent>(Object);
          C && C->Name() && C->Name()->GetState_Text() == aDes)
        return C;
    return nullptr;
  }
  /// Host units of a length in metres.
  static double Units(double aMetres) { return aMetres / cMetresPerUnit; }
  static double Metres(double aUnits) { return aUnits * cMetresPerUnit; }
  bool PanelHas(const std::string& aText) const
  {
    for (const auto& Text : PanelTexts())
      if (Text == aText)
        return true;
    return false;
  }
  /// The Messages-panel texts that start with aPrefix.
  std::vector<std::string> PanelStarting(const std::string& aPrefix) const
  {
    std::vector<std::string> Found;
    for (const auto& Text : PanelTexts())
      if (Text.rfind(aPrefix, 0) == 0)
        Found.push_back(Text);
    return Found;
  }

  std::string Root;
  std::shared_ptr<IAttributeDef> Def;
  std::shared_ptr<IModelDoc2> Assembly;
};
