// Fixture of the PCB Tools engine's tests: the engine over the substitute CAD program with the
// registered attribute definition and a settings store, a hand-made board part (a 100 x 50 mm
// rectangle on the front plane, extruded 1.6 mm below it), bosses above, below and across it, and
// readers of what the engine left on a feature; component part files and the components of an
// assembly.
#pragma once

#include "platform/rtl/Colours.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "tests/swlayer/SwLayerFixture.h"

#include <string>
#include <vector>

// Colours ($00BBGGRR) the tests expect by the platform's names.
inline constexpr TColor cGreen = 0x008000;
inline constexpr TColor cBlue = 0xFF0000;
inline constexpr TColor cTeal = 0x808000;
inline constexpr TColor cSilver = 0xC0C0C0;
inline constexpr TColor cSkyBlue = 0xF0CAA6;

class TPcbToolsTest : public TSwLayerTest
{
protected:
  void SetUp() override
  {
    TSwLayerTest::SetUp();
    Def = Sw()->IDefineAttribute(cSwAttributeDefinitionName);
    for (const char* Parameter : cSwAttributeParameters)
      ASSERT_TRUE(Def->AddParameter(Parameter, 1, 0.0, 0));
    ASSERT_TRUE(Def->Register());
    Reg = std::make_shared<TGetInfoFromRegistry>();
    Reg->SetKey("Vedidi\\Ra14\\SolidWorks");
    Tools.FSldWorks = Sw();
    Tools.FAttDef = Def;
    Tools.FReg = Reg;
  }

  /// Where a boss stands against the board.
  enum TPlace
  {
    Above, // on the top face, 1 mm up
    Below, // on the bottom face, 1 mm down
    Across // from the bottom face through the board, 3 mm up: 1.6 mm below to 1.4 mm above
  };
  /// A 10 x 10 mm boss on the board's top or bottom face, named aName.
  std::shared_ptr<IFeature> Boss(TSwPartBuilder& aBuilder, const std::shared_ptr<IFeature>& aBoard,
                                 TPlace aPlace, const std::string& aName)
  {
    const bool OnTop = aPlace == Above;
    aBuilder.SketchOn(FaceWithNormal(aBoard, 0, 0, OnTop ? 1 : -1));
    // A face looking down has its sketch u reversed.
    const double X = OnTop ? 0.01 : -0.02;
    aBuilder.Rectangle(X, 0.01, X + 0.01, 0.02);
    auto Feature = aBuilder.Extrude(aPlace == Across ? 0.003 : 0.001, aPlace == Across);
    if (Feature)
      Feature->SetName(aName);
    return Feature;
  }

  /// The tag (first instance of the definition) on a feature, and its values.
  std::shared_ptr<IAttribute> Tag(const std::shared_ptr<IFeature>& aFeature)
  {
    return FindEntityAttribute(Def, aFeature);
  }
  std::string TagName(const std::shared_ptr<IFeature>& aFeature)
  {
    const auto Attribute = Tag(aFeature);
    return Attribute ? Attribute->GetName() : "";
  }
  std::string TagValue(const std::shared_ptr<IFeature>& aFeature, const std::string& aParameter)
  {
    return GetAttributeParameterValue(Tag(aFeature), aParameter);
  }
  std::string SketchName(const std::shared_ptr<IFeature>& aFeature)
  {
    const auto Sketch = GetProfileSketchFeature(aFeature);
    return Sketch ? Sketch->Name() : "";
  }
  /// The descriptions given since the log was last cleared, in order.
  std::vector<std::string> DescriptionsGiven()
  {
    std::vector<std::string> List;
    const std::string Call = "IFeature.SetDescription ";
    for (const std::string& Line : Sw()->CallLog.Log())
      if (Line.compare(0, Call.size(), Call) == 0)
        List.push_back(Line.substr(Call.size()));
    return List;
  }

  /// Rows of the feature-definition grid after its title row.
  static TDefFeatsChoices Grid(std::vector<std::pair<std::string, std::string>> aRows,
                               std::vector<std::string> aKinds = {})
  {
    TDefFeatsChoices Choices;
    Choices.Rows.emplace_back("Outline Feature", "Feature Type");
    for (auto& Row : aRows)
      Choices.Rows.push_back(std::move(Row));
    Choices.Kinds = std::move(aKinds);
    return Choices;
  }
  static std::vector<std::string> IdfKinds()
  {
    return {"Place OutLine", "Place Keepout", "Route OutLine", "Route Keepout",
            "Via Keepout",   "Place Region",  "Other OutLine"};
  }
  static std::vector<std::string> RuleKinds() { return {"Route Keepout", "Height Rule"}; }

  /// A component part: a 10 x 5 mm boss 2 mm high above the front plane, saved and closed; its
  /// file.
  std::string PartFile(const std::string& aName)
  {
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(0.001, 0.002, 0.011, 0.007);
    EXPECT_TRUE(B.Extrude(0.002));
    SaveAs(B.Doc, aName);
    Sw()->CloseDoc(aName);
    return File(aName);
  }
  /// The components of an assembly's root, in tree order.
  std::vector<std::shared_ptr<IComponent2>> Components(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    return aDoc->GetActiveConfiguration()->GetRootComponent3(true)->GetChildren();
  }

  std::shared_ptr<IAttributeDef> Def;
  std::shared_ptr<TGetInfoFromRegistry> Reg;
  TPcbToolsFunctions Tools;
};
