// Attribute definitions and instances of the substitute CAD program.
#include "platform/cad/sim/SimSwFile.h"
#include "tests/support/cad/SwDocumentBuilder.h"
#include "tests/support/cad/SwProbe.h"
#include "tests/support/cad/SwSimFixture.h"

// Exercises attribute definitions and their named instances through the Sw() application object,
// from registration to deletion, saving and reopening. SetUp leaves each test a definition with
// two parameters, not yet registered, and a part holding one extruded body. A test registers the
// definition, creates an instance on a feature or on the document itself, and then checks it from
// several sides: the instance, its owner and its entry in the feature tree. Registration has to
// come after the parameters are added and before any instance is created.
class SwAttributeTest : public TSwSimTest
{
protected:
  void SetUp() override
  {
    // The base fixture comes first, because the lines below already use Sw() and NewPart().
    TSwSimTest::SetUp();
    // Left unregistered on purpose: parameters can only be added before Register, and one test
    // needs the unregistered state.
    Def = Sw()->IDefineAttribute("KRVVedidiSwAttributes");
    for (const char* P : {"SwElementName", "SwDesignator"})
      ASSERT_TRUE(Def->AddParameter(P, 1, 0, 0));
    B = std::make_unique<TSwPartBuilder>(NewPart());
    B->SketchOn("Front Plane").Rectangle(0, 0, 0.1, 0.05);
    Board = B->Extrude(0.0016, true);
    ASSERT_TRUE(Board);
  }

  std::shared_ptr<IAttributeDef> Def;
  std::unique_ptr<TSwPartBuilder> B;
  std::shared_ptr<IFeature> Board;
};

TEST_F(SwAttributeTest, UnregisteredDefinitionGivesNoInstance)
{
  // The refused call must leave nothing behind, since the same name "Tag" is accepted two lines
  // later.
  EXPECT_FALSE(Def->CreateInstance5(B->Doc, Board, "Tag", 1, 2));
  ASSERT_TRUE(Def->Register());
  // Registering freezes the parameter list.
  EXPECT_FALSE(Def->AddParameter("Late", 1, 0, 0));
  EXPECT_TRUE(Def->CreateInstance5(B->Doc, Board, "Tag", 1, 2));
}

TEST_F(SwAttributeTest, InstanceBelongsToItsFeatureAndItsName)
{
  ASSERT_TRUE(Def->Register());
  const auto Tag = Def->CreateInstance5(B->Doc, Board, "SwBoardOutlineExtrudeAttribute", 1, 2);
  ASSERT_TRUE(Tag);
  // GetEntity gives the general dispatch interface, so the owner is cast to that type to compare
  // the same object.
  EXPECT_EQ(Tag->GetEntity(), std::dynamic_pointer_cast<ISwDispatch>(Board));
  EXPECT_EQ(std::dynamic_pointer_cast<IFeature>(Tag->GetEntity()), Board);
  // The index counts this definition's instances on the feature: 0 is the only one, so 1 finds
  // nothing.
  EXPECT_EQ(Board->FindAttribute(Def, 0), Tag);
  EXPECT_FALSE(Board->FindAttribute(Def, 1));
  // The lookup ignores case and returns the owning feature, not the attribute's own entry.
  EXPECT_EQ(SwProbe::FeatureByTag(B->Doc, "swboardoutlineextrudeattribute"), Board);
  // The instance is a sub-feature of type "Attribute" in the feature name space.
  const auto Entry = Board->GetFirstSubFeature()->GetNextSubFeature();
  ASSERT_TRUE(Entry);
  EXPECT_EQ(Entry->GetTypeName(), "Attribute");
  EXPECT_EQ(Entry->Name(), "SwBoardOutlineExtrudeAttribute");
  EXPECT_TRUE(
      B->Doc->FeatureManager()->IsNameUsed(swFeatureName, "SWBOARDOUTLINEEXTRUDEATTRIBUTE"));
  // Parameters: set and read back, unset ones empty, unknown ones absent.
  EXPECT_TRUE(Tag->GetParameter("SwElementName")->SetStringValue("PcbOutlineFeature"));
  // Parameter names ignore case too.
  EXPECT_EQ(Tag->GetParameter("swelementname")->GetStringValue(), "PcbOutlineFeature");
  EXPECT_EQ(Tag->GetParameter("SwDesignator")->GetStringValue(), "");
  EXPECT_FALSE(Tag->GetParameter("NoSuchParameter"));
  EXPECT_EQ(Tag->GetDefinition()->GetName(), "KRVVedidiSwAttributes");
}

TEST_F(SwAttributeTest, AnInstanceKeptPastItsEntryLosesItsName)
{
  // An instance reaches its name through its tree entry: while a caller holds the deleted entry
  // the name is still there; once the entry is gone the instance has none and cannot be deleted
  // again, though its values still answer.
  ASSERT_TRUE(Def->Register());
  const auto Tag = Def->CreateInstance5(B->Doc, Board, "Kept", 1, 2);
  ASSERT_TRUE(Tag);
  ASSERT_TRUE(Tag->GetParameter("SwDesignator")->SetStringValue("R1"));
  // Holding this pointer keeps the deleted entry alive until the reset below. The instance is the
  // second sub-feature, hence the step past the first.
  auto Entry = Board->GetFirstSubFeature()->GetNextSubFeature();
  ASSERT_TRUE(Entry);
  ASSERT_TRUE(Tag->Delete(false));
  EXPECT_FALSE(Board->FindAttribute(Def, 0));
  EXPECT_EQ(Tag->GetName(), "Kept");
  // The name still answers, yet a second deletion fails: being deleted does not depend on the name
  // being gone.
  EXPECT_FALSE(Tag->Delete(false));
  Entry.reset();
  EXPECT_EQ(Tag->GetName(), "");
  EXPECT_FALSE(Tag->Delete(false));
  EXPECT_EQ(Tag->GetParameter("SwDesignator")->GetStringValue(), "R1");
  EXPECT_TRUE(Tag->GetParameter("SwDesignator")->SetStringValue("R2"));
  EXPECT_EQ(Tag->GetParameter("SwDesignator")->GetStringValue(), "R2");
  // The same when the instance goes with its owner.
  const auto Second = Def->CreateInstance5(B->Doc, Board, "Second", 1, 2);
  ASSERT_TRUE(Second && Board->Select2(false, 0));
  ASSERT_TRUE(B->Doc->Extension()->DeleteSelection2(swDelete_Absorbed));
  // No entry is held this time, so the name is lost as soon as the owner is deleted.
  EXPECT_EQ(Second->GetName(), "");
  EXPECT_FALSE(Second->Delete(false));
}

TEST_F(SwAttributeTest, SecondInstanceOfANameIsRefused)
{
  ASSERT_TRUE(Def->Register());
  ASSERT_TRUE(Def->CreateInstance5(B->Doc, Board, "SwBoardOutlineExtrudeAttribute", 1, 2));
  // This rectangle starts at 0.2, clear of the first one, which ends at 0.1.
  B->SketchOn("Front Plane").Rectangle(0.2, 0, 0.3, 0.05);
  const auto Second = B->Extrude(0.0016, true);
  ASSERT_TRUE(Second);
  // The owner differs, so the refusal shows that names are unique across the document, not per
  // feature.
  EXPECT_FALSE(Def->CreateInstance5(B->Doc, Second, "SwBoardOutlineExtrudeAttribute", 1, 2));
  EXPECT_FALSE(Def->CreateInstance5(B->Doc, Second, "swboardoutlineextrudeattribute", 1, 2));
  // A feature's own name is taken as well.
  EXPECT_FALSE(Def->CreateInstance5(B->Doc, Second, "Boss-Extrude1", 1, 2));
  // Renaming the old instance frees the name.
  const auto Old = SwProbe::FeatureByTag(B->Doc, "SwBoardOutlineExtrudeAttribute");
  ASSERT_EQ(Old, Board);
  // The rename goes through the tree entry, which is where the instance's name lives.
  ASSERT_TRUE(Board->GetFirstSubFeature()->GetNextSubFeature()->SetName(
      "SwBoardOutlineExtrudeAttribute_UnknownAttribute"));
  EXPECT_TRUE(Def->CreateInstance5(B->Doc, Second, "SwBoardOutlineExtrudeAttribute", 1, 2));
}

TEST_F(SwAttributeTest, OwnerOfAnotherDocumentIsRefused)
{
  ASSERT_TRUE(Def->Register());
  TSwPartBuilder Other(NewPart());
  Other.SketchOn("Front Plane").Rectangle(0, 0, 1, 1);
  const auto Foreign = Other.Extrude(0.001);
  ASSERT_TRUE(Foreign);
  // The feature itself is valid; only its document differs from the one passed in.
  EXPECT_FALSE(Def->CreateInstance5(B->Doc, Foreign, "Tag", 1, 2));
  EXPECT_FALSE(Def->CreateInstance5(B->Doc, nullptr, "Tag", 1, 2));
}

TEST_F(SwAttributeTest, IdenticalDefinitionRegistersAgain)
{
  ASSERT_TRUE(Def->Register());
  // Same name apart from case, with the same parameters in the same order, counts as identical.
  auto Same = Sw()->IDefineAttribute("krvvedidiswattributes");
  for (const char* P : {"SwElementName", "SwDesignator"})
    Same->AddParameter(P, 1, 0, 0);
  EXPECT_TRUE(Same->Register());
  auto Different = Sw()->IDefineAttribute("KRVVedidiSwAttributes");
  Different->AddParameter("SwElementName", 1, 0, 0);
  // One parameter instead of two under a registered name is a conflict, and the rejected
  // definition stays unusable although Def is registered under that name.
  EXPECT_FALSE(Different->Register());
  EXPECT_FALSE(Different->CreateInstance5(B->Doc, Board, "Tag", 1, 2));
}

TEST_F(SwAttributeTest, DocumentOwnsAnInstanceAtTheTopOfItsTree)
{
  ASSERT_TRUE(Def->Register());
  // The document is passed twice, as the place to create in and as the owner.
  const auto Tag = Def->CreateInstance5(B->Doc, B->Doc, "DocumentTag", 1, 2);
  ASSERT_TRUE(Tag);
  EXPECT_EQ(Tag->GetEntity(), std::dynamic_pointer_cast<ISwDispatch>(B->Doc));
  Tag->GetParameter("SwDesignator")->SetStringValue("PCB");
  const auto Entry = B->Feature("DocumentTag");
  ASSERT_TRUE(Entry);
  EXPECT_EQ(Entry->GetTypeName(), "Attribute");
  EXPECT_EQ(Entry->GetSpecificFeature2(), std::dynamic_pointer_cast<ISwDispatch>(Tag));

  SaveAs(B->Doc, "tagged.sldprt");
  // Closed before reopening, so that the checks below look at what was read from the file.
  Sw()->CloseDoc("tagged.sldprt");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("tagged.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Loaded = TSwPartBuilder(Again).Feature("DocumentTag");
  ASSERT_TRUE(Loaded);
  const auto LoadedTag = std::dynamic_pointer_cast<IAttribute>(Loaded->GetSpecificFeature2());
  ASSERT_TRUE(LoadedTag);
  // The owner must be the reopened document, not the one that was closed.
  EXPECT_EQ(LoadedTag->GetEntity(), std::dynamic_pointer_cast<ISwDispatch>(Again));
  EXPECT_EQ(LoadedTag->GetParameter("SwDesignator")->GetStringValue(), "PCB");
}

TEST_F(SwAttributeTest, ValuesKeepTheLastSetAndAreSavedInNameOrder)
{
  ASSERT_TRUE(Def->Register());
  const auto Tag = Def->CreateInstance5(B->Doc, Board, "Tag", 1, 2);
  ASSERT_TRUE(Tag);
  // Set against the definition's order, one value changed twice, one long enough that its
  // length takes more than one byte.
  const std::string Long(300, 'x');
  ASSERT_TRUE(Tag->GetParameter("SwDesignator")->SetStringValue("First"));
  ASSERT_TRUE(Tag->GetParameter("SwElementName")->SetStringValue("Second"));
  ASSERT_TRUE(Tag->GetParameter("SwDesignator")->SetStringValue(Long));
  EXPECT_EQ(Tag->GetParameter("SwElementName")->GetStringValue(), "Second");
  EXPECT_EQ(Tag->GetParameter("SwDesignator")->GetStringValue(), Long);

  // Taken before saving, to be compared with the text of the reopened document at the end.
  const std::string Text = SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(B->Doc));
  // The closing quote is part of the search, so a longer or shortened value would not match.
  const size_t Designator = Text.find("\"SwDesignator\": \"" + Long + "\"");
  const size_t Element = Text.find("\"SwElementName\": \"Second\"");
  ASSERT_NE(Designator, std::string::npos) << Text;
  ASSERT_NE(Element, std::string::npos) << Text;
  // After the shared "Sw", D sorts before E. The definition lists SwElementName first, so its
  // order would fail here.
  EXPECT_LT(Designator, Element);
  // The overwritten value must leave no trace in the text.
  EXPECT_EQ(Text.find("First"), std::string::npos);

  SaveAs(B->Doc, "values.sldprt");
  Sw()->CloseDoc("values.sldprt");
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("values.sldprt"), swDocPART, 1, "", Errors, Warnings);
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  const auto Loaded = std::dynamic_pointer_cast<IAttribute>(
      TSwPartBuilder(Again).Feature("Tag")->GetSpecificFeature2());
  ASSERT_TRUE(Loaded);
  EXPECT_EQ(Loaded->GetParameter("SwElementName")->GetStringValue(), "Second");
  EXPECT_EQ(Loaded->GetParameter("SwDesignator")->GetStringValue(), Long);
  // Equal text means that the round trip changed nothing the text records, not just these two
  // values.
  EXPECT_EQ(SwDocumentText(*std::dynamic_pointer_cast<TSimSwModel>(Again)), Text);
}
