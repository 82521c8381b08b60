// Tests of the PCB Tools engine's part data: the data of one selected component shown, the records
// of the part-data grid and the rows the user edited written back, the assignment through the
// feature-definition dialog's rows, and the automatic tags.
#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwModel.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/swlayer/PcbToolsFixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace
{

class PcbToolsPartDataTest : public TPcbToolsTest
{
protected:
  /// A new assembly with one component per file, in order.
  std::shared_ptr<IModelDoc2> Assembly(const std::vector<std::string>& aFiles)
  {
    const auto Doc = NewAssembly();
    for (const auto& File : aFiles)
      EXPECT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->AddComponent4(File, "", 0, 0, 0));
    return Doc;
  }
  std::shared_ptr<IAttribute> TagOf(const std::shared_ptr<IModelDoc2>& aDoc,
                                    const std::shared_ptr<IComponent2>& aComponent)
  {
    return FindComponentAttributeOnly(Def, aDoc, aComponent);
  }
  std::string TagValue(const std::shared_ptr<IModelDoc2>& aDoc,
                       const std::shared_ptr<IComponent2>& aComponent, const char* aParameter)
  {
    return GetAttributeParameterValue(TagOf(aDoc, aComponent), aParameter);
  }
  void Tag(const std::shared_ptr<IModelDoc2>& aDoc, const std::shared_ptr<IComponent2>& aComponent,
           const std::string& aDesignator, const std::string& aFootprint,
           const std::string& aPackage, const std::string& aPartNumber, const std::string& aType)
  {
    std::string Message;
    ASSERT_TRUE(CreateComponentAttribute(Def, aDoc, aComponent, aDesignator + "_" + aPackage,
                                         "SwElementName", aDesignator, aFootprint, aPackage,
                                         aPartNumber, aType, Message))
        << Message;
  }
  void Move(const std::shared_ptr<IComponent2>& aComponent, const TSwDoubles& aValues)
  {
    ASSERT_TRUE(aComponent->SetTransform2(Sw()->GetMathUtility()->CreateTransform(aValues)));
  }
  /// The row the grid shows for a record: package name column the part name when it has none.
  static TPartDataRow Row(const TSwPartPlacementObject& aRecord)
  {
    return {aRecord.FPartName, aRecord.FDes,
            aRecord.FPackageName.empty() ? aRecord.FPartName : aRecord.FPackageName,
            aRecord.FComment, aRecord.IsElectricalAsString()};
  }
  std::shared_ptr<TSwPartPlacementObject> Record(TSwPartPlacementObjectList& aList, int aIndex)
  {
    return aList.GetPartRecordAs<TSwPartPlacementObject>(aIndex);
  }
  /// The lines of the data box, without the copy question.
  std::vector<std::string> ShownLines()
  {
    const auto Texts = BoxTexts();
    if (Texts.empty())
      return {};
    std::string Text = Texts.back();
    const std::string Question = "\r\n\n\rCopy to Clipboard?";
    if (Text.size() < Question.size() ||
        Text.compare(Text.size() - Question.size(), Question.size(), Question) != 0)
      return {Text};
    Text.resize(Text.size() - Question.size());
    std::vector<std::string> Lines;
    size_t Start = 0;
    for (size_t At; (At = Text.find("\r\n", Start)) != std::string::npos; Start = At + 2)
      Lines.push_back(Text.substr(Start, At - Start));
    Lines.push_back(Text.substr(Start));
    return Lines;
  }
};

TEST_F(PcbToolsPartDataTest, ShowPartDataOfATopAndABottomComponent)
{
  const auto Doc = Assembly({PartFile("so8.sldprt"), PartFile("r0805.sldprt")});
  const auto Placed = Components(Doc);
  ASSERT_EQ(Placed.size(), 2u);
  // Turned by 90 degrees (c = 0, s = -1) at 25.4, 12.7, 1.6 mm; the boss reaches 2 mm higher.
  Move(Placed[0], {0, 1, 0, -1, 0, 0, 0, 0, 1, 0.0254, 0.0127, 0.0016, 1, 0, 0, 0});
  Tag(Doc, Placed[0], "U1", "SOIC8", "SO8", "PN-1", "Electrical");
  // Element 8 = -1 with element 0 = 1, hanging 1.6 mm below the board.
  Move(Placed[1], {1, 0, 0, 0, -1, 0, 0, 0, -1, 0.01, 0.02, -0.0016, 1, 0, 0, 0});
  Tag(Doc, Placed[1], "R1", "", "0805", "RC0805", "Mechanical");

  ASSERT_TRUE(Placed[0]->Select4(false, 0));
  Dialogs->QueueButton(mrNo);
  Tools.RunShowPartData();
  EXPECT_EQ(ShownLines(),
            (std::vector<std::string>{
                "Data For so8-1:", "Designator : U1", "Footprint : SOIC8", "Package Name : SO8",
                "Comment : PN-1", "IDF Type : Electrical", "x : 25.400mm", "y : 12.700mm",
                "z : 1.600mm", "Rotation : 90", "Height : 3.60mm", "Layer : TOP"}));
  ASSERT_FALSE(Dialogs.Sim().Shown().empty());
  EXPECT_EQ(Dialogs.Sim().Shown().back().Buttons, mbYesNo);

  // Below zero the height is the box's extent; no footprint, no footprint line; the user's
  // decimal separator.
  TFormatSettings Comma;
  Comma.DecimalSeparator = ',';
  TFormatSettingsScope Scope(Comma);
  ASSERT_TRUE(Placed[1]->Select4(false, 0));
  Dialogs->QueueButton(mrNo);
  Tools.RunShowPartData();
  EXPECT_EQ(ShownLines(),
            (std::vector<std::string>{"Data For r0805-1:", "Designator : R1", "Package Name : 0805",
                                      "Comment : RC0805", "IDF Type : Mechanical", "x : 10,000mm",
                                      "y : 20,000mm", "z : -1,600mm", "Rotation : 180",
                                      "Height : 2,00mm", "Layer : BOTTOM"}));
}

TEST_F(PcbToolsPartDataTest, ShowPartDataNeedsOneTaggedComponentSelected)
{
  const auto Doc = Assembly({PartFile("a.sldprt"), PartFile("b.sldprt")});
  const auto Placed = Components(Doc);
  Tag(Doc, Placed[0], "U1", "", "A", "PN", "Electrical");
  // The component's entry in the feature tree, not the component.
  const auto Reference = std::dynamic_pointer_cast<TSimSwComponent>(Placed[1])->Feature.lock();
  ASSERT_TRUE(Reference);
  const struct
  {
    std::function<void()> Select;
    const char* Text;
  } Cases[] = {
      {[] {}, "No objects are selected"},
      {[&]
       {
         Placed[0]->Select4(false, 0);
         Placed[1]->Select4(true, 0);
       },
       "More than one object selected"},
      {[&] { Placed[0]->Select4(false, 1); }, "Failed to get Selected Object"},
      {[&] { Reference->Select2(false, 0); },
       "Failed to get the selected Part - Select the Part in the Feature Manager"},
      {[&] { Placed[1]->Select4(false, 0); }, "No Attribute Data on Part"},
  };
  for (const auto& Case : Cases)
  {
    Doc->ClearSelection2(true);
    Case.Select();
    Dialogs.Sim().ClearRecord();
    Tools.RunShowPartData();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Case.Text}));
    ASSERT_FALSE(Dialogs.Sim().Shown().empty());
    EXPECT_EQ(Dialogs.Sim().Shown()[0].DlgType, mtInformation) << Case.Text;
  }
}

TEST_F(PcbToolsPartDataTest, DecodeTransformBothOrientations)
{
  const double C = std::cos(std::numbers::pi / 6), S = 0.5; // 30 degrees
  const struct
  {
    bool Front;
    double c, s, Side;
    double Angle;
    bool Top;
  } Cases[] = {
      // Front: c element 0, s element 3, side element 8.
      {true, 1, 0, 1, 0, true},
      {true, 0, -1, 1, 90, true},
      {true, -1, 0, -1, 180, false},
      {true, 0, 1, 0, 270, true},
      {true, C, -S, 1, 30, true},
      {true, -C, -S, 1, 150, true},
      {true, -C, S, 1, 210, true},
      {true, C, S, -1, 330, false},
      {true, 2, 3, 1, 0, true},
      // Not front: s element 6, side element 4.
      {false, 1, 0, 1, 0, true},
      {false, 0, 1, 1, 90, true},
      {false, -1, 0, -1, 180, false},
      {false, 0, -1, 1, 270, true},
      {false, C, S, 1, 30, true},
      {false, -C, S, 1, 150, true},
      {false, -C, -S, 1, 210, true},
      {false, C, -S, 1, 330, true},
  };
  for (const auto& Case : Cases)
  {
    TSwDoubles T(16, 0.0);
    T[0] = Case.c;
    T[Case.Front ? 3 : 6] = Case.s;
    T[Case.Front ? 8 : 4] = Case.Side;
    T[9] = 0.001;
    T[10] = 0.002;
    T[11] = 0.003;
    bool Top = false;
    double Angle = -1, X = 0, Y = 0, Z = 0;
    TPcbToolsFunctions::DecodePartDataTransform(T, Case.Front, Top, Angle, X, Y, Z);
    const std::string Name = std::string(Case.Front ? "front " : "not front ") +
                             std::to_string(Case.c) + " " + std::to_string(Case.s);
    EXPECT_NEAR(Angle, Case.Angle, 1e-9) << Name;
    EXPECT_EQ(Top, Case.Top) << Name;
    EXPECT_EQ(X, 0.001) << Name;
    EXPECT_EQ(Y, 0.002) << Name;
    EXPECT_EQ(Z, Case.Front ? 0.003 : -0.003) << Name;
  }
}

TEST_F(PcbToolsPartDataTest, GridRecordsAndRowsWrittenBack)
{
  Reg->SetIntegerInRegistry("FeatureManagerNamesIndex", 0);
  const auto Doc = Assembly({PartFile("board.sldprt"), PartFile("r0805.sldprt"),
                             PartFile("c0603.sldprt"), PartFile("l1210.sldprt")});
  const auto Placed = Components(Doc);
  ASSERT_EQ(Placed.size(), 4u);
  ASSERT_TRUE(TagBoardOutlinePart(Doc, Def, Placed[0]));
  Tag(Doc, Placed[2], "R1", "", "0805", "RC0805", "Mechanical");

  TSwPartPlacementObjectList List;
  Tools.CollectPartDataRecords(Doc, List);
  // The tagged component first, then the untagged ones but the board part.
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(Record(List, 0)->fSwComp, Placed[2]);
  EXPECT_EQ(Record(List, 0)->FDes, "R1");
  EXPECT_EQ(Record(List, 0)->IsElectricalAsString(), "Mechanical");
  EXPECT_EQ(Record(List, 1)->fSwComp, Placed[1]);
  EXPECT_EQ(Record(List, 1)->FPartName, "r0805");
  EXPECT_EQ(Record(List, 1)->FDes, "");
  EXPECT_TRUE(Record(List, 1)->FTop);
  EXPECT_EQ(Record(List, 2)->FPartName, "l1210");

  // Rows as the grid showed them: nothing written, no message.
  const std::string Before = SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Doc));
  for (int i = 0; i < List.Count(); ++i)
    Tools.ApplyPartDataRow(Doc, Row(*Record(List, i)), *Record(List, i));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Doc)), Before);
  EXPECT_FALSE(TagOf(Doc, Placed[1]));

  // A row of another part is not this record's.
  TPartDataRow Other = Row(*Record(List, 1));
  Other.PartName = "l1210";
  Other.Designator = "X1";
  Tools.ApplyPartDataRow(Doc, Other, *Record(List, 1));
  EXPECT_FALSE(TagOf(Doc, Placed[1]));

  // A part number without a designator.
  TPartDataRow NoDesignator = Row(*Record(List, 1));
  NoDesignator.PartNumber = "PN-7";
  Tools.ApplyPartDataRow(Doc, NoDesignator, *Record(List, 1));
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Designator not assigned : " + Placed[1]->Name2()}));
  EXPECT_FALSE(TagOf(Doc, Placed[1]));

  // A designator without a package name: the message names the row's component too.
  Dialogs.Sim().ClearRecord();
  TPartDataRow NoPackage = Row(*Record(List, 1));
  NoPackage.Designator = "R7";
  NoPackage.PackageName = "";
  Tools.ApplyPartDataRow(Doc, NoPackage, *Record(List, 1));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Package Name not assigned : R7 (" +
                                                  Placed[1]->Name2() + ")"}));
  EXPECT_FALSE(TagOf(Doc, Placed[1]));

  // The tagged component's part number changed: its tag rewritten, its type kept, named R1.
  Dialogs.Sim().ClearRecord();
  TPartDataRow NewNumber = Row(*Record(List, 0));
  NewNumber.PartNumber = "RC0805-1%";
  Tools.ApplyPartDataRow(Doc, NewNumber, *Record(List, 0));
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwPartNumber"), "RC0805-1%");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwComponentType"), "Mechanical");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwDesignator"), "R1");
  EXPECT_EQ(Placed[2]->Name2(), "R1-1");

  // Only the package name changed: written too.
  TPartDataRow NewPackage = Row(*Record(List, 0));
  NewPackage.PackageName = "0805W";
  Tools.ApplyPartDataRow(Doc, NewPackage, *Record(List, 0));
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwPackageName"), "0805W");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwFootprint"), "0805W");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwPartNumber"), "RC0805-1%");

  // An untagged component given a designator: tagged with its part name as package name and
  // part number, electrical when the type is empty.
  TPartDataRow Designated = Row(*Record(List, 1));
  Designated.Designator = "C1";
  Designated.Type = "";
  Tools.ApplyPartDataRow(Doc, Designated, *Record(List, 1));
  const auto NewTag = TagOf(Doc, Placed[1]);
  ASSERT_TRUE(NewTag);
  EXPECT_EQ(NewTag->GetName(), "C1_r0805");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwPackageName"), "r0805");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwPartNumber"), "r0805");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwComponentType"), "Electrical");
  EXPECT_EQ(Placed[1]->Name2(), "C1-1");
  EXPECT_TRUE(BoxTexts().empty());

  // Renames refused by the program: the tag is written all the same.
  Sw()->SetUserPreferenceToggle(swExtRefUpdateCompNames, true);
  TPartDataRow Refused = Row(*Record(List, 2));
  Refused.Designator = "L1";
  Tools.ApplyPartDataRow(Doc, Refused, *Record(List, 2));
  EXPECT_EQ(TagValue(Doc, Placed[3], "SwDesignator"), "L1");
  EXPECT_EQ(Placed[3]->Name2(), "l1210-1");
}

TEST_F(PcbToolsPartDataTest, DialogRowsTagAndUpdateComponents)
{
  Reg->SetIntegerInRegistry("FeatureManagerNamesIndex", 1);
  const std::string R = PartFile("r0805.sldprt");
  const auto Doc = Assembly({PartFile("board.sldprt"), R, R, R, PartFile("c0603.sldprt"), R});
  const auto Placed = Components(Doc);
  ASSERT_EQ(Placed.size(), 6u);
  Tag(Doc, Placed[4], "C9", "0603", "0603", "CC0603", "Electrical");

  // The board outline part choice: row 1 names it (any case).
  TDefFeatsChoices Board;
  Board.Rows = {{"Board Outline Part", "Component"}, {"Board Outline Part", "BOARD-1"}};
  TSwInterfaceList Untagged;
  Tools.GetUntaggedComponents(Doc, Untagged);
  EXPECT_EQ(Untagged.size(), 5u);
  Tools.ApplyAssignPartDataRows(Doc, true, Untagged, Board);
  ASSERT_TRUE(FindBoardOutlinePartAttribute(Doc));
  EXPECT_EQ(FindBoardOutlinePartAttribute(Doc)->GetEntity(), Placed[0]);

  TSwInterfaceList Parts;
  Tools.GetComponentsExceptBoardPart(Doc, Parts);
  EXPECT_EQ(Parts.size(), 6u); // the board part's document holds no tag of its own
  Parts.erase(Parts.begin());
  // The rows: two resistors without part number share one made-up number; one without a
  // designator stays untagged; the capacitor's tag takes the new values that differ.
  TDefFeatsChoices Rows;
  Rows.Rows = {{"Component", "Part Data"},
               {"r0805-1", "R1, , , Electrical"},
               {"R0805-2", "R2"},
               {"r0805-3", ", 0805, PN"},
               {"c0603-1", "C10, 0603X, CC0603, MEC"},
               {"r0805-4", "R4, 0805, RC-4"}};
  Tools.ApplyAssignPartDataRows(Doc, false, Parts, Rows);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(TagOf(Doc, Placed[1])->GetName(), "R1_r0805-1");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwPackageName"), "r0805");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwPartNumber"), "DummyPartNumber_0");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwPartNumber"), "DummyPartNumber_0");
  // A new tag's footprint is its package name, as an update writes it.
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwFootprint"), "r0805");
  EXPECT_FALSE(TagOf(Doc, Placed[3]));
  EXPECT_EQ(TagValue(Doc, Placed[5], "SwPartNumber"), "RC-4");
  EXPECT_EQ(Placed[1]->Name2(), "R1-1");
  EXPECT_EQ(Placed[5]->Name2(), "R4-1");
  EXPECT_EQ(TagValue(Doc, Placed[4], "SwDesignator"), "C10");
  EXPECT_EQ(TagValue(Doc, Placed[4], "SwPackageName"), "0603X");
  EXPECT_EQ(TagValue(Doc, Placed[4], "SwFootprint"), "0603X");
  EXPECT_EQ(TagValue(Doc, Placed[4], "SwComponentType"), "Mechanical");
  EXPECT_EQ(Placed[4]->Name2(), "C10-1");

  // A designator whose tag name is in use.
  const auto Other = Assembly({R, R});
  const auto Two = Components(Other);
  Tag(Other, Two[0], "R7", "", "r0805-2", "PN", "Electrical");
  TSwInterfaceList Both(Two.begin(), Two.end());
  TDefFeatsChoices Clash;
  Clash.Rows = {{"Component", "Part Data"}, {"r0805-2", "R7"}};
  Tools.ApplyAssignPartDataRows(Other, false, Both, Clash);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Failed to add Attribute for : R7"}));
}

TEST_F(PcbToolsPartDataTest, AutomaticTagsFromTheBoardPartNamedPcb)
{
  const std::string Board = PartFile("board.sldprt");
  const auto Doc = Assembly({Board, PartFile("r0805.sldprt"), PartFile("c0603.sldprt")});
  const auto Placed = Components(Doc);
  // Without a component named PCB.
  Tools.RunAutoAssignPartData();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Board Outline Part named PCB not found"}));
  EXPECT_FALSE(TagOf(Doc, Placed[1]));

  Dialogs.Sim().ClearRecord();
  ASSERT_TRUE(Placed[0]->Select4(false, 0));
  Placed[0]->SetName2("PCB");
  Tools.RunAutoAssignPartData();
  EXPECT_TRUE(BoxTexts().empty());
  const auto BoardDoc = Placed[0]->GetModelDoc();
  EXPECT_TRUE(HasBoardOutlinePartAttribute(BoardDoc));
  EXPECT_FALSE(TagOf(Doc, Placed[0]));
  EXPECT_EQ(TagOf(Doc, Placed[1])->GetName(), "r0805-1_r0805");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwDesignator"), "r0805-1");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwPartNumber"), "DummyPartNumber_1");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwPartNumber"), "DummyPartNumber_2");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwComponentType"), "Electrical");
  // The board part's own tag travels with its file.
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(BoardDoc->Save3(1, Errors, Warnings));
  TStringList Saved;
  Saved.LoadFromFile(Board);
  EXPECT_NE(Saved.Text().find("\"document\": true"), std::string::npos);

  // The board part is skipped by the grid's components now.
  TSwInterfaceList Parts;
  Tools.GetComponentsExceptBoardPart(Doc, Parts);
  EXPECT_EQ(Parts.size(), 2u);

  // Again: the tags are in use.
  Tools.RunAutoAssignPartData();
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[0].rfind("Failed to assign attribute for r0805-1 : ", 0), 0u);
}

TEST_F(PcbToolsPartDataTest, HiddenAndSuppressedBoardPartIsNotFound)
{
  const auto Doc = Assembly({PartFile("pcb.sldprt"), PartFile("r0805.sldprt")});
  const auto Placed = Components(Doc);
  TStringList Messages;
  EXPECT_EQ(Tools.FindChildModelByName(Doc, "pcb", Messages), Placed[0]->GetModelDoc());
  ASSERT_TRUE(Placed[0]->Select4(false, 0));
  ASSERT_TRUE(std::dynamic_pointer_cast<IAssemblyDoc>(Doc)->CompConfigProperties4(
      swComponentSuppressed, 1, false, false, "", false));
  EXPECT_TRUE(Placed[0]->IsHidden(true));
  EXPECT_TRUE(Placed[0]->IsSuppressed());
  EXPECT_FALSE(Tools.FindChildModelByName(Doc, "PCB", Messages));
  EXPECT_EQ(Messages.Text(), "Found Part PCB , but it is Hidden and Suppressed\r\n");
  Tools.RunAutoAssignPartData();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Board Outline Part named PCB not found"}));
  EXPECT_FALSE(TagOf(Doc, Placed[1]));

  const auto Empty = NewAssembly();
  Messages.Clear();
  EXPECT_FALSE(Tools.FindChildModelByName(Empty, "PCB", Messages));
  EXPECT_EQ(Messages.Text(), "Failed to Get Children from Root Component for PCB\r\n");
}

TEST_F(PcbToolsPartDataTest, InstanceSuffixAndNameLookup)
{
  const std::pair<const char*, const char*> Cases[] = {
      {"PCB-1", "PCB"}, {"PCB", "PCB"}, {"A-B-3", "A-B"}, {"R-12", "R2"}, {"X-", "X"}};
  for (const auto& [Name, Stripped] : Cases)
    EXPECT_EQ(TPcbToolsFunctions::StripInstanceSuffix(Name), Stripped) << Name;

  const auto Doc = Assembly({PartFile("r0805.sldprt"), PartFile("c0603.sldprt")});
  const auto Placed = Components(Doc);
  EXPECT_EQ(Tools.FindRootComponentByName(Doc, "C0603-1"), Placed[1]);
  EXPECT_FALSE(Tools.FindRootComponentByName(Doc, "c0603"));
}

} // namespace

namespace
{

TEST_F(PcbToolsPartDataTest, TagAndTreeNameFailuresAreReported)
{
  Reg->SetIntegerInRegistry("FeatureManagerNamesIndex", 1);
  const std::string R = PartFile("r0805.sldprt");
  const auto Doc = Assembly({R, R});
  const auto Placed = Components(Doc);
  // The tag name the row would give is in use already.
  Tag(Doc, Placed[0], "R5", "", "r0805", "PN", "Electrical");
  TSwPartPlacementObjectList List;
  Tools.CollectPartDataRecords(Doc, List);
  ASSERT_EQ(List.Count(), 2);
  TPartDataRow Row = this->Row(*Record(List, 1));
  Row.Designator = "R5";
  Tools.ApplyPartDataRow(Doc, Row, *Record(List, 1));
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], "Failed to add attribute to : R5");
  EXPECT_FALSE(TagOf(Doc, Placed[1]));
  // The name follows the row all the same.
  EXPECT_EQ(Placed[1]->Name2(), "R5-1");

  // The component cannot be selected for its new name.
  Dialogs.Sim().ClearRecord();
  Sw()->CallLog.Arm("IComponent2.Select4", 1, sfEmpty, 0, true);
  Tools.SetTreeNameToDesignator(Doc, Placed[1], "R6");
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Failed to update Designator in Feature Tree : R6"}));
  EXPECT_EQ(Placed[1]->Name2(), "R5-1");
}

// ---- the dialogs of the part data

TEST_F(PcbToolsPartDataTest, PartDataDialogFilledAndWrittenBack)
{
  Reg->SetIntegerInRegistry("FeatureManagerNamesIndex", 0);
  const auto Doc =
      Assembly({PartFile("board.sldprt"), PartFile("r0805.sldprt"), PartFile("c0603.sldprt")});
  const auto Placed = Components(Doc);
  ASSERT_TRUE(TagBoardOutlinePart(Doc, Def, Placed[0]));
  Tag(Doc, Placed[2], "C1", "", "", "CC0603", "Mechanical");
  for (const char* Line : {"Show", "Edit sgPartData > #2 > Designator = R1",
                           "Edit sgPartData > #1 > Part Number = CC0603-X", "Click OK"})
    Dialogs->Queue(TDialogAnswer::FormAction(Line));
  Tools.RunAssignPartDataExt();
  ASSERT_EQ(Dialogs.Sim().Views().size(), 1u);
  const std::string View = Dialogs.Sim().Views()[0];
  EXPECT_NE(View.find("TForm AssignParts \"Assign PCB Parts\""), std::string::npos) << View;
  // The tagged component first (its package name empty: the part name shown), then the
  // untagged one; not the board part.
  EXPECT_NE(View.find("    Part | Designator | Package Name | Part Number | Type\n"
                      "    c0603.sldprt | C1 | c0603.sldprt | CC0603 | Mechanical *\n"
                      "    r0805 |  | r0805 |  | Electrical\n"),
            std::string::npos)
      << View;
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwPartNumber"), "CC0603-X");
  EXPECT_EQ(TagValue(Doc, Placed[2], "SwComponentType"), "Mechanical");
  EXPECT_EQ(TagValue(Doc, Placed[1], "SwDesignator"), "R1");
  EXPECT_EQ(Placed[1]->Name2(), "R1-1");
  EXPECT_TRUE(BoxTexts().empty());

  // Cancel writes nothing; a part open in place of an assembly opens no dialog.
  const std::string Before = SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Doc));
  Dialogs->Queue(TDialogAnswer::FormAction("Edit sgPartData > #2 > Designator = R9"));
  Dialogs->Queue(TDialogAnswer::FormAction("Click Cancel"));
  Tools.RunAssignPartDataExt();
  EXPECT_EQ(SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Doc)), Before);
}

TEST_F(PcbToolsPartDataTest, AssignPartDataThroughTheFeatureDialog)
{
  // No component besides the board part.
  ASSERT_TRUE(NewAssembly());
  Tools.RunAssignPartData(false);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No Parts in the Assembly"}));
  Dialogs.Sim().ClearRecord();

  const std::string R = PartFile("r0805.sldprt");
  const auto Doc = Assembly({PartFile("board.sldprt"), R});
  const auto Placed = Components(Doc);
  Tag(Doc, Placed[1], "R1", "", "0805", "RC", "Electrical");
  for (const char* Line :
       {"Show", "Edit ValueListEditor1 > PCB Outline Part > #1 = board-1", "Click OK"})
    Dialogs->Queue(TDialogAnswer::FormAction(Line));
  Tools.RunAssignPartData(true);
  ASSERT_EQ(Dialogs.Sim().Views().size(), 1u);
  EXPECT_NE(Dialogs.Sim().Views()[0].find("PCB Outline Part | board-1"), std::string::npos)
      << Dialogs.Sim().Views()[0];
  ASSERT_TRUE(FindBoardOutlinePartAttribute(Doc));
  EXPECT_EQ(FindBoardOutlinePartAttribute(Doc)->GetEntity(), Placed[0]);

  Dialogs.Sim().ClearRecord();
  Tools.RunAssignPartData(true);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Board Outline Part Already Assigned : " +
                                                  Placed[0]->GetModelDoc()->GetTitle()}));
}

} // namespace
