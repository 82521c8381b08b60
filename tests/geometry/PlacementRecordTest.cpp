// Placement record: construction, copies, properties, scaling, schematic parameters, 3D offsets,
// listings.
#include "geometry/IdfPartPlacementObject.h"
#include "platform/ui/sim/DialogSim.h"
#include "tests/geometry/PlacementTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

using namespace placement_test;

namespace
{
/// A named operation on records, for tables of operations that must leave something as it is.
struct TNamedStep
{
  const char* What;
  // Steps capture the test's locals by reference, so a step may only run while those records are
  // still in scope.
  std::function<void()> Apply;
};

// Create adds a single full turn to a negative rotation and leaves other values alone. So -90
// becomes 270, but -450 becomes -90 and stays negative, and 450 is stored as given. Callers can't
// assume a range of 0 to 360.
TEST(PlacementRecord, CreateNormalisesNegativeRotationsOnly)
{
  const struct
  {
    double In, Stored;
  } Rows[] = {{-90, 270}, {450, 450}, {-450, -90}, {-400, -40}, {0, 0}, {359.5, 359.5}};
  for (const auto& Row : Rows)
  {
    SCOPED_TRACE(Row.In);
    EXPECT_DOUBLE_EQ(Rec("R1", "0603", 0, 0, Row.In)->FRotation, Row.Stored);
  }
}

TEST(PlacementRecord, CreateSetsDefaultsAndEmptyOwnedLists)
{
  const auto R = TIdfPartPlacementObject::Create("U1", "SOIC8", "MCU", 10, 20, 90, false);
  EXPECT_EQ(R->FDes, "U1");
  EXPECT_EQ(R->FPackageName, "SOIC8");
  EXPECT_EQ(R->FComment, "MCU");
  EXPECT_EQ(R->FX, 10);
  EXPECT_EQ(R->FY, 20);
  EXPECT_FALSE(R->FTop);
  // The footprint starts as a copy of the package name; the two are separate fields afterwards.
  EXPECT_EQ(R->fFootprint, "SOIC8");
  EXPECT_TRUE(R->FIsElectrical);
  EXPECT_FALSE(R->FAutoPart);
  EXPECT_FALSE(R->FIsOffset);
  EXPECT_FALSE(R->fHasCoordSys);
  EXPECT_EQ(R->FUpdateAction, Placement::uaNONE);
  EXPECT_EQ(R->FCompareStatus, csNONE);
  EXPECT_EQ(R->FZ, 0);
  EXPECT_EQ(R->FHeight, 0);
  EXPECT_EQ(R->fSubAssyIndex, 0);
  EXPECT_EQ(R->fSilkScreen()->ListName, "SilkScreen");
  EXPECT_EQ(R->FOutlineList()->Count(), 0);
  EXPECT_EQ(R->fBodies()->Count(), 0);
  EXPECT_EQ(R->fDesListByComment()->Count(), 0);
  EXPECT_EQ(R->fStepModel()->Count(), 0);
}

TEST(PlacementRecord, CreateEmptyHasZeroFieldsButUsableLists)
{
  const auto R = TIdfPartPlacementObject::CreateEmpty();
  EXPECT_FALSE(R->FIsElectrical);
  EXPECT_TRUE(R->fFootprint.empty());
  ASSERT_NE(R->FOutlineList(), nullptr);
  R->ApplyScaleFactorToOutline(2.0); // no list is missing
  // With no designator set, the display line begins directly with its first separator.
  EXPECT_EQ(R->DisplayObject().substr(0, 3), " | ");
}

// The template form of Create must apply the same set-up as the plain one (-90 stored as 270),
// keep the derived class's own member initialisers, and yield an object whose dynamic type is the
// derived class. The cast back from the base pointer checks the last point.
TEST(PlacementRecord, DerivedClassIsMadeThroughTheBaseConstructor)
{
  const auto D =
      TIdfPartPlacementObject::Create<TDerivedPlacement>("R1", "0603", "", 0, 0, -90, true);
  EXPECT_DOUBLE_EQ(D->FRotation, 270);
  EXPECT_EQ(D->ExtraField, 7);
  TIdfPartPlacementObjectPtr AsBase = D;
  EXPECT_NE(std::dynamic_pointer_cast<TDerivedPlacement>(AsBase), nullptr);
}

/// A source record with every field set to a value different from a new record's.
TIdfPartPlacementObjectPtr FullySetRecord()
{
  // The tests that copy or scale this record rely on its exact numbers. When a field is added to
  // the record, give it a value here that a new record would not have; otherwise a copy that
  // misses it can't be told from one that takes it.
  auto S = TIdfPartPlacementObject::Create("C7", "0805", "100n", 1, 2, 45, false);
  S->FZ = 3;
  S->FHeight = 4;
  S->FPartFolder = "C:\\parts\\";
  S->FPartName = "cap";
  S->FPartExt = ".SLDPRT";
  S->FPartConfig = "Default";
  S->FPdmKey = "K1";
  S->FAttributeName = "Attr";
  S->FActualPart = "C:\\parts\\cap.SLDPRT";
  S->FAutoPart = true;
  S->FIsElectrical = false;
  S->EditExtra().FIdfOffset = 5;
  S->FUpdateAction = Placement::uaMOVE;
  S->FCompareStatus = csMOVEDINOTHERLIST;
  S->fFootprint = "CAP0805";
  S->fSubAssyIndex = 2;
  S->fSchParams = "Value=100n";
  S->fStepFileName = "cap.step";
  S->EditExtra().fStepOriginOffsetX = 6;
  S->EditExtra().fStepOriginOffsetY = 7;
  S->fPartColour = 255;
  S->fUniqueId = "UID";
  S->EditExtra().fBomData = "BOM";
  // The first three numbers are the X, Y and Z offsets and the last three the rotations. The call
  // also sets FIsOffset, which is why that flag isn't assigned here.
  S->AddOffsetData(8, 9, 10, 11, 12, 13);
  S->EditExtra().fBoardRegion = "Region";
  S->fHasCoordSys = true;
  S->FOutlineList()->AddLine(0, 0, 10, 0);
  S->fSilkScreen()->AddLine(0, 0, 0, 10);
  S->fDesListByComment()->Add("C7");
  S->fDesListByFootprint()->Add("C7");
  S->fStepModel()->Add("ISO-10303-21;");
  auto Body = std::make_shared<TBoardOutlineObjectList>();
  Body->AddCircle(0, 0, 5);
  Body->BodyHeight = 9;
  S->fBodies()->Add(Body);
  S->fAssemblyData()->Add("asm");
  return S;
}

// Fixes the set of fields UpdateFromObject takes, in both directions: the first group must arrive
// from the source, the second must keep what the destination had. A field moved from one group to
// the other changes what existing callers keep in their records.
TEST(PlacementRecord, UpdateFromObjectCopiesExactlyTheListedFields)
{
  const auto S = FullySetRecord();
  // Create makes this record electrical while the source is not, so the later check on
  // FIsElectrical can tell "kept" from "copied".
  auto D = TIdfPartPlacementObject::Create("X", "Y", "Z", 0, 0, 0, true);
  D->FOutlineList()->AddLine(5, 5, 6, 6); // emptied before the copy
  D->UpdateFromObject(*S);

  EXPECT_EQ(D->FDes, "C7");
  EXPECT_EQ(D->FPackageName, "0805");
  EXPECT_EQ(D->FComment, "100n");
  EXPECT_EQ(D->FX, 1);
  EXPECT_EQ(D->FY, 2);
  EXPECT_EQ(D->FRotation, 45);
  EXPECT_FALSE(D->FTop);
  EXPECT_EQ(D->FPartFolder, "C:\\parts\\");
  EXPECT_EQ(D->FPartName, "cap");
  EXPECT_EQ(D->FPartExt, ".SLDPRT");
  EXPECT_EQ(D->FPartConfig, "Default");
  EXPECT_EQ(D->FPdmKey, "K1");
  EXPECT_EQ(D->fStepFileName, "cap.step");
  EXPECT_EQ(D->FAttributeName, "Attr");
  EXPECT_TRUE(D->FAutoPart);
  EXPECT_EQ(D->Extra().FIdfOffset, 5);
  EXPECT_EQ(D->FActualPart, "C:\\parts\\cap.SLDPRT");
  EXPECT_EQ(D->fFootprint, "CAP0805");
  EXPECT_EQ(D->fSubAssyIndex, 2);
  EXPECT_EQ(D->fSchParams, "Value=100n");
  // The flag is copied but the offset values are not: the destination ends with FIsOffset true and
  // FXOffset still 0.
  EXPECT_TRUE(D->FIsOffset);
  EXPECT_TRUE(D->fHasCoordSys);

  // Not copied: these keep the destination's values.
  EXPECT_EQ(D->FZ, 0);
  EXPECT_EQ(D->FHeight, 0);
  EXPECT_TRUE(D->FIsElectrical);
  EXPECT_EQ(D->FUpdateAction, Placement::uaNONE);
  EXPECT_EQ(D->FCompareStatus, csNONE);
  EXPECT_EQ(D->Extra().fStepOriginOffsetX, 0);
  EXPECT_EQ(D->Extra().fStepOriginOffsetY, 0);
  EXPECT_EQ(D->fPartColour, 0);
  EXPECT_EQ(D->fUniqueId, "");
  EXPECT_EQ(D->Extra().fBomData, "");
  EXPECT_EQ(D->Extra().FXOffset, 0);
  EXPECT_EQ(D->Extra().FZRot, 0);
  EXPECT_EQ(D->fAssemblyData()->Count(), 0);
  EXPECT_EQ(D->Extra().fBoardRegion, "");

  // Lists: new element objects, the outline replaced, the others appended.
  ASSERT_EQ(D->FOutlineList()->Count(), 1);
  // X2 is 10 in the source's line and 6 in the destination's old one, so together with the count
  // of 1 this shows replacement, not appending.
  EXPECT_EQ(D->FOutlineList()->GetRecord(0)->X2, 10);
  // Reading through the non-const accessor gives a record its own elements, so the pointers differ
  // here. Read through const records, the elements of a fresh copy are still the source's objects,
  // as SameElementObjects shows.
  EXPECT_NE(D->FOutlineList()->GetRecord(0), S->FOutlineList()->GetRecord(0));
  EXPECT_EQ(D->fSilkScreen()->Count(), 1);
  EXPECT_EQ(Lines(*D->fDesListByComment()), std::vector<std::string>{"C7"});
  EXPECT_EQ(D->fStepModel()->Count(), 1);
  ASSERT_EQ(D->fBodies()->Count(), 1);
  EXPECT_NE(D->fBodies()->GetRecord(0), S->fBodies()->GetRecord(0));
  EXPECT_EQ(D->fBodies()->GetRecord(0)->Count(), 1);
  EXPECT_EQ(D->fBodies()->GetRecord(0)->BodyHeight, 9);
}

TEST(PlacementRecord, ACopyHoldsTheSourcesTextsUntilItChangesThem)
{
  const auto S = FullySetRecord();
  auto D = TIdfPartPlacementObject::CreateEmpty();
  D->UpdateFromObjectSharingModels(*S);
  // Compares the addresses of the strings, not their contents: after a copy both records must
  // refer to one stored text.
  for (const auto& [Copied, Source] : {std::pair{&D->FDes, &S->FDes},
                                       {&D->FPartFolder, &S->FPartFolder},
                                       {&D->FActualPart, &S->FActualPart},
                                       {&D->fSchParams, &S->fSchParams}})
    EXPECT_EQ(&Copied->Str(), &Source->Str()) << *Source << ": one text for both records";
  // Assignment, += and Edit() are three separate ways to write a text field. Each must detach the
  // copy's text first, or the source would change along with it.
  D->FDes = "C8";
  D->FComment += " | Offset";
  D->FPartFolder.Edit().clear();
  EXPECT_EQ(S->FDes, "C7");
  EXPECT_EQ(S->FComment, "100n");
  EXPECT_EQ(S->FPartFolder, "C:\\parts\\");
  EXPECT_EQ(D->FComment, "100n | Offset");
  EXPECT_TRUE(D->FPartFolder.empty());
}

// Extra() only reads and falls back to common defaults, EditExtra() gives write access, and
// SetExtra() writes one field. The block behind them should exist only for records that need it,
// so the steps in the table must leave ExtraMade() false.
TEST(PlacementRecord, RarelySetFieldsAreHeldApartOnceOneIsWritten)
{
  const auto R = Rec("R1");
  const auto Other = Rec("R2");
  // Reading, copying, scaling and writing defaults make no block; reads give the defaults.
  const TNamedStep Untouching[] = {
      {"read", [&] { (void)R->DisplayObject(); }},
      {"offset test",
       [&]
       {
         bool NoOffsets = false;
         EXPECT_FALSE(R->Adjust3dPartToMatchEcadOriginAndOrientation(0.001, NoOffsets));
       }},
      {"scale", [&] { R->ApplyScaleFactor(2); }},
      {"copy", [&] { R->UpdateFromObject(*Other); }},
      {"init", [&] { R->InitObject(); }},
      {"default writes",
       [&]
       {
         // Writing a value equal to the default while no block exists is a no-op, so code can set
         // these fields unconditionally without giving each record a block.
         R->SetExtra(&TPlacementExtra::FIdfOffset, 0.0);
         R->SetExtra(&TPlacementExtra::FPlaceSectionIndex, 0);
         R->SetExtra(&TPlacementExtra::fBomData, std::string());
       }},
  };
  // The steps run one after another on the same record, so a block made by one step would also
  // show in the checks after the following ones.
  for (const auto& Row : Untouching)
  {
    SCOPED_TRACE(Row.What);
    Row.Apply();
    EXPECT_FALSE(R->ExtraMade());
    EXPECT_EQ(R->Extra().FIdfOffset, 0);
    EXPECT_EQ(R->Extra().FZRot, 0);
    EXPECT_EQ(R->Extra().FPlaceSectionIndex, 0);
    EXPECT_TRUE(R->Extra().fBoardRegion.empty());
    EXPECT_TRUE(R->UniquePackageName().empty());
  }

  // A negative scale turns the zeros into negative zeros, as it would held inline.
  R->ApplyScaleFactor(-1);
  EXPECT_TRUE(R->ExtraMade());
  // A negative zero compares equal to zero, so only the sign bit can show that the factor of -1
  // was really applied.
  EXPECT_TRUE(std::signbit(R->Extra().FXOffset));

  R->SetExtra(&TPlacementExtra::FIdfOffset, 5.0);
  R->EditExtra().fBomData = "BOM";
  EXPECT_EQ(R->Extra().FIdfOffset, 5);
  EXPECT_EQ(Other->Extra().FIdfOffset, 0) << "the defaults read by others stay";
  EXPECT_FALSE(Other->ExtraMade());

  // A copy holds its own block: changing either leaves the other.
  const auto C = Rec("R3");
  C->UpdateFromObject(*R);
  EXPECT_EQ(C->Extra().FIdfOffset, 5);
  C->EditExtra().FIdfOffset = 7;
  // The block exists by now, so this writes into it; the fBomData set earlier must survive, as
  // checked below.
  R->SetExtra(&TPlacementExtra::FIdfOffset, 9.0);
  EXPECT_EQ(C->Extra().FIdfOffset, 7);
  EXPECT_EQ(R->Extra().FIdfOffset, 9);
  EXPECT_EQ(R->Extra().fBomData, "BOM");
  EXPECT_TRUE(C->Extra().fBomData.empty()) << "not among the fields a copy takes";
}

// The same idea as for the rarely set fields, with two levels: ListsMade() tells whether the block
// exists, ListMade() whether one given list in it does. The plain accessors create what they
// return, so checks for absence must go through these two.
TEST(PlacementRecord, OwnedListsAreHeldInABlockMadeWhenTheFirstIsUsed)
{
  const auto R = Rec("R1");
  const auto Other = Rec("R2");
  // Scaling, moving and copying records whose lists are unused make no block on either side.
  const TNamedStep Untouching[] = {
      {"scale", [&] { R->ApplyScaleFactorToOutline(2), R->ApplyScaleFactorToBodies(2); }},
      {"move", [&] { R->OffsetToObjectOutlines(1, 1); }},
      {"copy", [&] { R->UpdateFromObject(*Other); }},
      {"copy sharing models", [&] { R->UpdateFromObjectSharingModels(*Other); }},
      {"copy made",
       [&] { EXPECT_FALSE(TIdfPartPlacementObject::CreateFromObject(*R)->ListsMade()); }},
      {"init", [&] { R->InitObject(); }},
  };
  for (const auto& Row : Untouching)
  {
    SCOPED_TRACE(Row.What);
    Row.Apply();
    EXPECT_FALSE(R->ListsMade());
    // The source of a copy is checked as well: copying must look at its lists without creating
    // them.
    EXPECT_FALSE(Other->ListsMade());
  }

  // Using one list makes the block but not the other lists; a copy shares or copies that list
  // only, and an empty designator list makes nothing on the copy.
  R->fStepModel()->Add("ISO-10303-21;");
  // Calling the accessor creates this list, and Clear leaves it empty. That gives a source with a
  // list that exists but holds nothing, the case checked on the sharing copy below.
  R->fDesListByComment()->Clear();
  EXPECT_TRUE(R->ListsMade());
  EXPECT_TRUE(R->ListMade(&TPlacementLists::fStepModel));
  EXPECT_FALSE(R->ListMade(&TPlacementLists::fBodies));
  const auto Sharing = TIdfPartPlacementObject::CreateEmpty();
  Sharing->UpdateFromObjectSharingModels(*R);
  // UpdateFromObjectSharingModels makes both records point at one step model list, so a change
  // made through one is seen by the other. UpdateFromObject, tested next, duplicates the list
  // instead.
  EXPECT_EQ(Sharing->fStepModel().get(), R->fStepModel().get());
  EXPECT_FALSE(Sharing->ListMade(&TPlacementLists::fDesListByComment));
  const auto Copy = TIdfPartPlacementObject::CreateEmpty();
  Copy->UpdateFromObject(*R);
  EXPECT_NE(Copy->fStepModel().get(), R->fStepModel().get());
  Copy->fStepModel()->Add("changed");
  EXPECT_EQ(Lines(*R->fStepModel()), std::vector<std::string>{"ISO-10303-21;"});

  // The silkscreen list of a record set up by InitObject is named whenever it is first used,
  // that of an empty record is not; InitObject drops the lists held.
  EXPECT_EQ(Other->fSilkScreen()->ListName, "SilkScreen");
  EXPECT_EQ(TIdfPartPlacementObject::CreateEmpty()->fSilkScreen()->ListName, "");
  R->InitObject();
  // This check has to come before the next one, because calling fStepModel() creates the block
  // again.
  EXPECT_FALSE(R->ListsMade());
  EXPECT_TRUE(R->fStepModel()->IsEmpty());
  EXPECT_EQ(R->fSilkScreen()->ListName, "SilkScreen");
}

/// The points of each element of a record's outline, read through the const record (no copy).
std::vector<std::vector<double>> OutlinePoints(const TIdfPartPlacementObject& aRecord)
{
  std::vector<std::vector<double>> Points;
  // Seven numbers stand for each element: both ends, the centre and the radius. Arc angles and
  // list properties such as BodyHeight are not among them, so tests check those separately where
  // they matter.
  for (const auto& E : *aRecord.FOutlineList())
    Points.push_back({E->X1, E->Y1, E->X2, E->Y2, E->xc, E->yc, E->Rad});
  return Points;
}

/// A record with an outline of a 20 x 10 rectangle and an arc, height 3 and its own colour.
TIdfPartPlacementObjectPtr OutlinedRecord(const std::string& aDes)
{
  auto R = Rec(aDes, "0603", 100, 200, 90, true);
  // The non-const accessor is right here: the record is new and its elements belong to it alone.
  auto& Outline = *R->FOutlineList();
  Outline.AddRectangleAsLines(-10, -5, 10, 5, 0);
  Outline.AddArc(0, 0, 0, 0, 0, 0, 2, 0, 90);
  Outline.BodyHeight = 3;
  Outline.Colour = 7;
  return R;
}

/// Whether the two records' outlines hold the same element objects (read without copying).
bool SameElementObjects(const TIdfPartPlacementObject& aOne, const TIdfPartPlacementObject& aTwo)
{
  const auto& One = *aOne.FOutlineList();
  const auto& Two = *aTwo.FOutlineList();
  // Two empty outlines count as not shared, so a check for sharing can't succeed merely because
  // nothing was copied.
  if (One.Count() != Two.Count() || One.IsEmpty())
    return false;
  for (int i = 0; i < One.Count(); ++i)
    if (One.GetRecord(i) != Two.GetRecord(i))
      return false;
  return true;
}

// Runs five ways of copying against four ways of changing, with the change made once to the copy
// and once to the source: 40 combinations. A new way to copy or change an outline belongs in these
// tables, since missing the split in just one of them would let a change leak into another record.
TEST(PlacementRecord, AnOutlineIsSharedWithItsCopiesUntilOneOfThemChangesIt)
{
  // Every way a record's outline is copied to another record.
  struct TCopy
  {
    const char* What;
    // The source is passed as const, so the copy can't go through the source's non-const accessor,
    // which would split the elements before the test looks at them.
    std::function<TIdfPartPlacementObjectPtr(const TIdfPartPlacementObject&)> Make;
  };
  const TCopy Copies[] = {
      {"UpdateFromObject",
       [](const TIdfPartPlacementObject& S)
       {
         auto D = OutlinedRecord("X"); // its own elements are replaced
         D->UpdateFromObject(S);
         return D;
       }},
      {"UpdateFromObjectSharingModels",
       [](const TIdfPartPlacementObject& S)
       {
         auto D = TIdfPartPlacementObject::CreateEmpty();
         D->UpdateFromObjectSharingModels(S);
         return D;
       }},
      {"CreateFromObject", [](const TIdfPartPlacementObject& S)
       { return TIdfPartPlacementObject::CreateFromObject(S); }},
      {"a list's UpdateFromObject",
       [](const TIdfPartPlacementObject& S)
       {
         TIdfPartPlacementObjectList L;
         // The list needs a record at index 0 for UpdateFromObject to overwrite.
         L.Add(OutlinedRecord("X"));
         L.UpdateFromObject(0, S);
         // The returned shared pointer keeps the record alive after the local list is gone.
         return L.GetPartRecord(0);
       }},
      {"a list's AddFromRecord",
       [](const TIdfPartPlacementObject& S)
       {
         TIdfPartPlacementObjectList L;
         L.AddFromRecord(S);
         return L.GetPartRecord(0);
       }},
  };
  // Every way a record's outline is changed through the record.
  struct TChange
  {
    const char* What;
    std::function<void(const TIdfPartPlacementObjectPtr&)> Apply;
  };
  const TChange Changes[] = {
      {"moved",
       [](const TIdfPartPlacementObjectPtr& R) { R->FOutlineList()->AddOffsetToList(1, 2); }},
      {"scaled", [](const TIdfPartPlacementObjectPtr& R) { R->ApplyScaleFactorToOutline(2); }},
      {"offset", [](const TIdfPartPlacementObjectPtr& R) { R->OffsetToObjectOutlines(3, 4); }},
      {"turned by its list",
       [](const TIdfPartPlacementObjectPtr& R)
       {
         TIdfPartPlacementObjectList L;
         L.Add(R);
         L.XformOutline(0, 0, 0);
       }},
  };
  for (const auto& Copy : Copies)
    for (const auto& Change : Changes)
      for (const bool ChangeTheCopy : {true, false})
      {
        SCOPED_TRACE(std::string(Copy.What) + ", " + Change.What +
                     (ChangeTheCopy ? ": the copy changed" : ": the source changed"));
        // Each combination needs a new source, because the change may alter it.
        const auto S = OutlinedRecord("R1");
        const auto Before = OutlinePoints(*S);
        const auto D = Copy.Make(*S);
        // Must be checked before the change is applied, as the change is what ends the sharing.
        EXPECT_TRUE(SameElementObjects(*S, *D)) << "the elements are held once";
        EXPECT_EQ(OutlinePoints(*D), Before);
        // Changed refers to the pointer, which the change functions take, while Other is the const
        // record, so reading it can't split the outline.
        const auto& Changed = ChangeTheCopy ? D : S;
        const auto& Other = ChangeTheCopy ? *S : *D;
        Change.Apply(Changed);
        EXPECT_EQ(OutlinePoints(Other), Before) << "the other record's outline is as it was";
        EXPECT_NE(OutlinePoints(*Changed), Before);
        EXPECT_FALSE(SameElementObjects(*S, *D));
        // The list properties were never shared: the copy's stay its own.
        EXPECT_EQ(S->FOutlineList()->Colour, 7);
      }
}

// Scaling a whole list has to satisfy three things at once: elements shared inside the list are
// scaled once and stay shared, heights are scaled per record, and a sharer outside the list keeps
// its old points. Scaling record by record would break the sharing; scaling in place would alter
// Outside.
TEST(PlacementRecord, ScalingAListScalesSharedElementsOnceAndLeavesRecordsOutsideIt)
{
  // R1 and R2 share R1's elements, R3 has its own; Outside is a copy of R1 in no list.
  TIdfPartPlacementObjectList L;
  const auto R1 = OutlinedRecord("R1");
  const auto R2 = Rec("R2");
  R2->ShareOutlineElementsOf(*R1);
  // The const accessor still lets the list's properties be written. The non-const one would first
  // give R2 its own elements and defeat the purpose of the line before.
  std::as_const(*R2).FOutlineList()->BodyHeight = 5; // its own list properties
  const auto R3 = OutlinedRecord("R3");
  AddAll(L, {R1, R2, R3});
  // This copy shares R1's elements too, so the list can't scale those objects where they are.
  const auto Outside = TIdfPartPlacementObject::CreateFromObject(*R1);
  const auto Before = OutlinePoints(*R1);

  L.ApplyScaleFactorToOutlines(2);

  // Every value in OutlinePoints is a length or coordinate and so doubles. A shared element scaled
  // once per record would come out four times as large.
  std::vector<std::vector<double>> Doubled = Before;
  for (auto& Element : Doubled)
    for (double& Value : Element)
      Value *= 2;
  for (const auto& R : {R1, R2, R3})
  {
    SCOPED_TRACE(R->FDes);
    EXPECT_EQ(OutlinePoints(*R), Doubled) << "each element scaled once";
  }
  EXPECT_TRUE(SameElementObjects(*R1, *R2)) << "still held once";
  // Heights belong to each record's own list: 3 becomes 6 for R1 and 5 becomes 10 for R2, although
  // the elements were scaled together.
  EXPECT_EQ(std::as_const(*R1).FOutlineList()->BodyHeight, 6);
  EXPECT_EQ(std::as_const(*R2).FOutlineList()->BodyHeight, 10);
  EXPECT_EQ(OutlinePoints(*Outside), Before) << "a copy outside the list is not scaled";

  // Fetching R2's outline for writing splits it from R1, so the move reaches R2 alone.
  R2->FOutlineList()->AddOffsetToList(1, 0);
  EXPECT_EQ(OutlinePoints(*R1), Doubled);
  EXPECT_EQ(OutlinePoints(*Outside), Before);
}

TEST(PlacementRecord, ElementsLeftToOneRecordAreScaledWhereTheyAre)
{
  // R2 takes R1's elements (as a PCB record takes an assembly record's), then R1 is let go.
  TIdfPartPlacementObjectList L;
  auto R1 = OutlinedRecord("R1");
  const auto R2 = Rec("R2");
  R2->TakeOutlineElementsOf(*R1);
  const auto Before = OutlinePoints(*R2);
  // Kept only to compare identity later. It is read through the const accessor so that looking at
  // the element doesn't cause the very copy the test rules out.
  const TOutlineObject* First = std::as_const(*R2).FOutlineList()->Items(0).get();
  // R1 is the other possible holder of the elements. Once it is gone, R2 is the only one left and
  // scaling in place affects nobody else.
  R1.reset();
  AddAll(L, {R2});

  L.ApplyScaleFactorToOutlines(2);

  std::vector<std::vector<double>> Doubled = Before;
  for (auto& Element : Doubled)
    for (double& Value : Element)
      Value *= 2;
  EXPECT_EQ(OutlinePoints(*R2), Doubled);
  EXPECT_EQ(std::as_const(*R2).FOutlineList()->Items(0).get(), First) << "no copy made";
}

// UpdateFromObject empties the destination's outline before copying and appends to the designator
// lists. With source and destination the same record, that order would lose the outline and double
// the designators, so both counts must stay 1.
TEST(PlacementRecord, UpdateFromItselfKeepsItsOutline)
{
  const auto S = FullySetRecord();
  S->UpdateFromObject(*S);
  EXPECT_EQ(S->FOutlineList()->Count(), 1);
  EXPECT_EQ(S->fDesListByComment()->Count(), 1);
}

// CreateFromObject takes a different set of fields from UpdateFromObject: it carries over
// FIsElectrical and FUpdateAction, which the other leaves, but not FPartName, which the other
// copies. The two are not interchangeable.
TEST(PlacementRecord, CreateFromObjectCopiesItsFields)
{
  const auto S = FullySetRecord();
  const auto C = TIdfPartPlacementObject::CreateFromObject(*S);
  EXPECT_EQ(C->FDes, "C7");
  EXPECT_EQ(C->FActualPart, S->FActualPart);
  EXPECT_FALSE(C->FIsElectrical);
  EXPECT_EQ(C->FUpdateAction, Placement::uaMOVE);
  EXPECT_EQ(C->FPartConfig, "Default");
  EXPECT_EQ(C->fFootprint, "CAP0805");
  EXPECT_EQ(C->FOutlineList()->Count(), 1);
  EXPECT_NE(C->FOutlineList()->GetRecord(0), S->FOutlineList()->GetRecord(0));
  EXPECT_EQ(C->fStepModel()->Count(), 1);
  EXPECT_EQ(C->FPartName, ""); // not among the fields it takes
}

// Both setters ignore case but need the whole word, and any other text means the opposite state:
// "Elec" gives Mechanical, and "Electrical" given to the side setter gives Bottom. Each row is
// passed to both setters to show this. Reading back returns the standard spelling, not the text
// that was set.
TEST(PlacementRecord, SideAndKindTextsReadAndWrite)
{
  const auto R = Rec("R1");
  const struct
  {
    const char* Text;
    bool Top, Electrical;
  } Rows[] = {{"Top", true, false},        {"TOP", true, false},        {"Bottom", false, false},
              {"Electrical", false, true}, {"electrical", false, true}, {"Elec", false, false}};
  for (const auto& Row : Rows)
  {
    SCOPED_TRACE(Row.Text);
    R->SetTopAsString(Row.Text);
    R->SetIsElectricalAsString(Row.Text);
    EXPECT_EQ(R->FTop, Row.Top);
    EXPECT_EQ(R->FIsElectrical, Row.Electrical);
    EXPECT_EQ(R->TopAsString(), Row.Top ? "Top" : "Bottom");
    EXPECT_EQ(R->IsElectricalAsString(), Row.Electrical ? "Electrical" : "Mechanical");
  }
}

// Starts from FullySetRecord's values, so a factor of 2 turns X 1 into 2, the height 4 into 8 and
// the X offset 8 into 16. Angles and the step origin offsets must not change.
TEST(PlacementRecord, ScaleFactorLeavesRotationsAndStepOffsets)
{
  const auto R = FullySetRecord();
  R->ApplyScaleFactor(2);
  EXPECT_EQ(R->FX, 2);
  EXPECT_EQ(R->FY, 4);
  EXPECT_EQ(R->FZ, 6);
  EXPECT_EQ(R->FHeight, 8);
  EXPECT_EQ(R->Extra().FIdfOffset, 10);
  EXPECT_EQ(R->Extra().FXOffset, 16);
  EXPECT_EQ(R->Extra().FZOffset, 20);
  EXPECT_EQ(R->FRotation, 45);
  EXPECT_EQ(R->Extra().FXRot, 11);
  EXPECT_EQ(R->Extra().fStepOriginOffsetX, 6);
  EXPECT_EQ(R->FOutlineList()->GetRecord(0)->X2, 10); // outlines untouched

  // Outlines have their own scaling call, which covers the silkscreen as well: both lines go from
  // 10 to 5.
  R->ApplyScaleFactorToOutline(0.5);
  EXPECT_EQ(R->FOutlineList()->GetRecord(0)->X2, 5);
  EXPECT_EQ(R->fSilkScreen()->GetRecord(0)->Y2, 5);
  R->OffsetToObject(1, -1);
  // Follows from the scaled position: 2 + 1 and 4 - 1 both give 3.
  EXPECT_EQ(R->FX, 3);
  EXPECT_EQ(R->FY, 3);
}

TEST(PlacementRecord, SchematicParametersAreDelimitedByBarsWithQuoting)
{
  const auto R = Rec("R1");
  R->fSchParams = "Value=10k|Tolerance=5%";
  EXPECT_EQ(R->GetParamValue("Value"), "10k");
  EXPECT_EQ(R->GetParamValue("value"), "10k");
  EXPECT_EQ(R->GetParamValue("Power"), "");
  EXPECT_TRUE(R->CheckForParameter("TOLERANCE", "5%"));
  EXPECT_FALSE(R->CheckForParameter("Tolerance", "1%"));
  // A missing parameter doesn't match an empty value, although GetParamValue returns an empty text
  // for it. CheckForParameter can therefore tell absent from empty.
  EXPECT_FALSE(R->CheckForParameter("Power", ""));

  TStringList Params;
  Params.Add("Part Number=A B");
  Params.Add("Note=say \"hi\"");
  Params.Add("Pipe=a|b");
  R->SetSchParamsFromList(Params);
  // Blanks, quotes and bars inside an item are protected by enclosing the item in quotes, and a
  // quote inside it is doubled. The bar in "Pipe=a|b" therefore doesn't split the item when it is
  // read back.
  EXPECT_EQ(R->fSchParams, "\"Part Number=A B\"|\"Note=say \"\"hi\"\"\"|\"Pipe=a|b\"");
  EXPECT_EQ(R->GetParamValue("Part Number"), "A B");
  EXPECT_EQ(R->GetParamValue("Note"), "say \"hi\"");
  EXPECT_EQ(R->GetParamValue("Pipe"), "a|b");

  // An unquoted blank ends an item when read back.
  R->fSchParams = "Value=10 k|Tol=5%";
  TStringList Read;
  R->SchParamsToList(Read);
  EXPECT_EQ(Lines(Read), (std::vector<std::string>{"Value=10", "k", "Tol=5%"}));
}

// The offset rows turn on the tolerance passed in: 2e-6 counts, 0.5e-6 does not. Rotations are
// judged by a coarser limit of their own, since 0.05 is ignored although it far exceeds the
// tolerance, while 0.2 counts. A true result with NoOffsets also true means that only a rotation
// has to be applied.
TEST(PlacementRecord, ThreeDOffsetTestPrefersOffsetsOverRotations)
{
  const double Tol = 1e-6;
  const struct
  {
    const char* Name;
    double XOff, ZRot;
    bool Result, NoOffsets;
  } Rows[] = {{"nothing", 0, 0, false, true},
              {"small turn", 0, 0.05, false, true},
              {"turn", 0, 0.2, true, true},
              {"offset", 2 * Tol, 0, true, false},
              {"offset within tolerance", 0.5 * Tol, 0, false, true}};
  for (const auto& Row : Rows)
  {
    SCOPED_TRACE(Row.Name);
    const auto R = Rec("R1");
    R->EditExtra().FXOffset = Row.XOff;
    R->EditExtra().FZRot = Row.ZRot;
    // Starts as the opposite of the expected value, so the call must really write it for the check
    // to pass.
    bool NoOffsets = !Row.NoOffsets;
    EXPECT_EQ(R->Adjust3dPartToMatchEcadOriginAndOrientation(Tol, NoOffsets), Row.Result);
    EXPECT_EQ(NoOffsets, Row.NoOffsets);
  }
}

TEST(PlacementRecord, BodyOperationsBuildTheOutlineAndMergeLikeBodies)
{
  const auto R = Rec("U1", "QFN");
  // The bodies span X 0 to 5 and 10 to 15, with heights 3 and 4. Scaling by 2 makes that 0 to 10
  // and 20 to 30, with heights 6 and 8, which the checks below rely on.
  for (int k = 0; k < 2; ++k)
  {
    auto Body = std::make_shared<TBoardOutlineObjectList>();
    Body->AddRectangleAsLines(k * 10, 0, k * 10 + 5, 5, 0);
    Body->OutlineType = otBodyExtruded;
    Body->BodyHeight = 3 + k;
    R->fBodies()->Add(Body);
  }
  R->ApplyScaleFactorToBodies(2);
  EXPECT_EQ(R->fBodies()->GetRecord(1)->BodyHeight, 8);

  // The bodies are used up: their shapes become one outline around both, from X 0 to 30, and the
  // body list is left empty. The outline gets the height 8 of the taller body.
  R->PopulateOutlineFromBodies();
  EXPECT_EQ(R->fBodies()->Count(), 0);
  EXPECT_EQ(R->FOutlineList()->ListName, "QFN_Default_Brect");
  EXPECT_EQ(R->FOutlineList()->BodyHeight, 8);
  double xl = 1e9, yl = 1e9, xh = -1e9, yh = -1e9;
  R->FOutlineList()->GetBoundingRectangle(xl, yl, xh, yh);
  EXPECT_EQ(xl, 0);
  EXPECT_EQ(xh, 30);

  R->OffsetToObjectOutlines(1, 1);
  R->FOutlineList()->GetBoundingRectangle(xl, yl, xh, yh);
  // xl still holds 0 from the earlier call, so a result of 1 also shows that GetBoundingRectangle
  // sets its results anew and doesn't just widen the values passed in.
  EXPECT_EQ(xl, 1);

  // Two bodies of one kind, height and offset merge into one list.
  for (int k = 0; k < 2; ++k)
  {
    auto Body = std::make_shared<TBoardOutlineObjectList>();
    Body->AddCircle(k * 10, 0, 1);
    Body->OutlineType = otBodyExtruded;
    Body->BodyHeight = 2;
    R->fBodies()->Add(Body);
  }
  R->GroupBodies();
  ASSERT_EQ(R->fBodies()->Count(), 1);
  EXPECT_EQ(R->fBodies()->GetRecord(0)->Count(), 2);
}

TEST(PlacementRecord, SmallOperationsDoWhatTheirNamesSay)
{
  const auto R = TIdfPartPlacementObject::Create("R1", "0603", "10k", 0, 0, 0, true);
  R->ExchangePackageNameAndPartNumber();
  EXPECT_EQ(R->FPackageName, "10k");
  // The part number in the method's name is held in FComment.
  EXPECT_EQ(R->FComment, "0603");
  R->AddOffsetData(1, 2, 3, 4, 5, 6);
  EXPECT_TRUE(R->FIsOffset);
  EXPECT_EQ(R->Extra().FYOffset, 2);
  EXPECT_EQ(R->Extra().FYRot, 5);
}

TEST(PlacementRecord, DisplayLineFollowsTheHeading)
{
  const auto R = TIdfPartPlacementObject::Create("R1", "0603", "10k", 100, 200, 90, false);
  R->FPartFolder = "C:\\p\\";
  R->FPartName = "res";
  R->FPartExt = ".SLDPRT";
  R->FHeight = 5;
  R->fSchParams = "Value=10k";
  // Spelled out in full because the order and separators must agree with the heading from
  // ShowFields. Unset fields still take their place between bars, and folder, name and extension
  // are joined into one path.
  EXPECT_EQ(R->DisplayObject(),
            "R1 | 0603 | 10k | C:\\p\\res.SLDPRT |  | 100, 200, 90, 5 | Bottom | 0603 |  | "
            "Electrical | Existing Part | 0 | Value=10k | Offsets : 0, 0, 0, 0, 0, 0 | ");
  R->fHasCoordSys = true;
  R->FAutoPart = true;
  R->FOutlineList()->AddLine(0, 0, 1, 0);
  R->FOutlineList()->AddLine(1, 0, 1, 1);
  const std::string Line = R->DisplayObject();
  EXPECT_NE(Line.find("| Auto Part |"), std::string::npos);
  // The last 20 characters are exactly this text. The number in brackets is the count of outline
  // elements, here the two lines just added.
  EXPECT_EQ(Line.substr(Line.size() - 20), " | Has Coord Sys [2]");
  EXPECT_EQ(TIdfPartPlacementObject::ShowFields().substr(0, 26), "Des | PackageName | Commen");
}

TEST(PlacementRecord, ListingsAppendOutlineBodyAndAssemblyData)
{
  const auto R = FullySetRecord();
  auto Asm = std::make_shared<TBoardOutlineObjectList>();
  Asm->AddLine(0, 0, 1, 1);
  // FullySetRecord already holds the plain entry "asm"; this one carries an outline as its object,
  // so the listing must print the entry's text and then the elements below it.
  R->fAssemblyData()->AddObject("asm outline", Asm);

  TStringList Outline, Bodies, Assembly, All;
  R->DisplayPartOutline(Outline);
  R->DisplayBodies(Bodies);
  R->DisplayAssemblyData(Assembly);
  R->DisplayObjectShapesToList(All);
  EXPECT_GT(Outline.Count(), 1);
  EXPECT_GT(Bodies.Count(), 1);
  EXPECT_EQ(Assembly[0], "asm");
  EXPECT_EQ(Assembly[1], "asm outline");
  EXPECT_GT(Assembly.Count(), 2);
  // The combined listing is the display line followed by the three separate listings, with no
  // further lines between them.
  EXPECT_EQ(All.Count(), 1 + Outline.Count() + Bodies.Count() + Assembly.Count());
  EXPECT_EQ(All[0], R->DisplayObject());

  TDialogSimScope Dialogs;
  // The answer has to be queued before ShowObjectShapes is called, because the simulated dialog
  // takes it while that call runs.
  Dialogs->QueueButton(mrNo);
  R->ShowObjectShapes();
  ASSERT_EQ(Dialogs->Shown().size(), 1u);
  EXPECT_NE(Dialogs->Shown()[0].Text.find(R->DisplayObject()), std::string::npos);
}
} // namespace
