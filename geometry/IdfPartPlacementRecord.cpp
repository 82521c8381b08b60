// Placement record: construction, copying, scaling, offsets, schematic parameters and bodies.
#include "geometry/IdfPartPlacementRecord.h"

#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace
{
// The reader and the writer of fSchParams both take the delimiter from here, so a text written by
// SetSchParamsFromList splits back into the same items.
constexpr char cSchParamsDelimiter = '|';

// The delimiter settings must be in place before SetDelimitedText, which parses at once and
// replaces the items aParams held. Since strict delimiting is off, blanks split items too:
// a|"b=low noise" gives two items, while the same text without quotes gives three.
void ReadSchParams(const std::string& aText, TStringList& aParams)
{
  aParams.SetDelimiter(cSchParamsDelimiter);
  aParams.SetQuoteChar('"');
  aParams.SetStrictDelimiter(false);
  aParams.SetDelimitedText(aText);
}
} // namespace

// Adds one turn at most: -90 gives 270, but -450 gives -90, and 450 stays 450. Callers cannot rely
// on a result from 0 to 360.
double NormaliseCreateRotation(double aRot)
{
  return aRot >= 0.0 ? aRot : 360.0 - std::fabs(aRot);
}

TIdfPartPlacementObject::TIdfPartPlacementObject() = default;

TIdfPartPlacementObject::TIdfPartPlacementObject(const std::string& aDes,
                                                 const std::string& aPackageName,
                                                 const std::string& aComment, double aX, double aY,
                                                 double aRot, bool aTop)
{
  // Only library exceptions are caught here; any other type leaves the constructor, and then no
  // record exists.
  try
  {
    SetDefaults(aDes, aPackageName, aComment, aX, aY, aRot, aTop);
  }
  catch (const Exception&)
  {
    // The record stays as far as it got; its lists exist (made on first use).
    ShowMessage("Exception creating placement object");
  }
}

// The plain fields come before InitObject because it copies FPackageName into fFootprint; called
// earlier, it would leave the footprint empty on a new record.
void TIdfPartPlacementObject::SetDefaults(const std::string& aDes, const std::string& aPackageName,
                                          const std::string& aComment, double aX, double aY,
                                          double aRot, bool aTop)
{
  FDes = aDes;
  FPackageName = aPackageName;
  FComment = aComment;
  FX = aX;
  FY = aY;
  FTop = aTop;
  FRotation = NormaliseCreateRotation(aRot);
  InitObject();
}

TIdfPartPlacementObject::~TIdfPartPlacementObject() = default;

// Both flags describe the block and are reset with it: without lists no outline element can be
// shared, and InitObject has to ask for the silkscreen name again. A list that another holder
// still references outlives the reset.
void TIdfPartPlacementObject::MakeEmptyOwnedLists()
{
  fLists.reset();
  fSilkScreenNamed = false;
  fOutlineShared = false;
}

// The copying half of copy on write, run each time the outline is taken through a non-const
// record. The flag keeps this cheap: it is cleared here, so later calls return at once until the
// outline is shared again.
void TIdfPartPlacementObject::OwnOutlineElements()
{
  if (!fOutlineShared)
    return;
  fOutlineShared = false;
  if (!ListMade(&TPlacementLists::FOutlineList) || !fLists->FOutlineList)
    return;
  // An element no other holder has is this record's already; the copies are exact (no completion),
  // so the record reads as before.
  auto& List = *fLists->FOutlineList;
  for (int i = 0; i < List.Count(); ++i)
    if (List.Items(i).use_count() > 1)
      List.SetItem(i, TOutlineObject::CreateCopy(*List.Items(i)));
}

// Elements are appended, not replaced, and only pointers are copied. Both records get the flag, so
// whichever is changed first makes its own copies and the other keeps the originals.
void TIdfPartPlacementObject::ShareOutlineElementsOf(const TIdfPartPlacementObject& aSource)
{
  if (!aSource.ListMade(&TPlacementLists::FOutlineList) || !aSource.FOutlineList() ||
      aSource.FOutlineList()->IsEmpty())
    return;
  const auto& From = *aSource.FOutlineList();
  // Taken from the block directly: the non-const FOutlineList() would first copy elements this
  // record already shares, for no gain.
  auto& To = *Lists().FOutlineList;
  // A list appended to itself gets copies, so that no element object stands in it twice.
  if (&From == &To)
  {
    OwnOutlineElements();
    To.AddDataFromList(From);
    return;
  }
  To.Reserve(To.Count() + From.Count());
  for (const auto& Element : From)
    To.Add(Element);
  fOutlineShared = true;
  aSource.fOutlineShared = true;
}

// The check for the record itself must come first, as clearing the list would also empty the
// source.
void TIdfPartPlacementObject::TakeOutlineElementsOf(const TIdfPartPlacementObject& aSource)
{
  if (&aSource == this)
    return;
  // Clearing this record's own list leaves the element objects to their other holders.
  if (ListMade(&TPlacementLists::FOutlineList))
    Lists().FOutlineList->ClearList();
  ShareOutlineElementsOf(aSource);
}

// Works on a const record too, so merely reading a list through its accessor can make the block;
// test with ListMade first to avoid that. The silkscreen's set-up takes fSilkScreenNamed as it
// stands now, so the flag has to be set before the block is made.
TPlacementLists& TIdfPartPlacementObject::Lists() const
{
  if (!fLists)
  {
    fLists = std::make_unique<TPlacementLists>();
    fLists->fSilkScreen.Renew(TSilkScreenListSetUp{.Named = fSilkScreenNamed});
  }
  return *fLists;
}

// Position, side, rotation and the 3D offsets are left alone. The stand-off is written through
// SetExtra, which resets it in an existing block but makes none for a zero.
void TIdfPartPlacementObject::InitObject()
{
  FAutoPart = false;
  FIsElectrical = true;
  FIsOffset = false;
  SetExtra(&TPlacementExtra::FIdfOffset, 0.0);
  fFootprint = FPackageName;
  fSubAssyIndex = 0;
  FUpdateAction = Placement::uaNONE;
  fHasCoordSys = false;
  MakeEmptyOwnedLists();
  // Must follow MakeEmptyOwnedLists, which clears this flag.
  fSilkScreenNamed = true;
}

// Starts from CreateEmpty, so InitObject does not run and whatever is not assigned below keeps its
// empty default; silkscreen and bodies are among these. The outline is shared, while the STEP
// lines are appended to a list of the copy's own.
std::shared_ptr<TIdfPartPlacementObject>
TIdfPartPlacementObject::CreateFromObject(const TIdfPartPlacementObject& aPartObject)
{
  auto R = CreateEmpty();
  R->FDes = aPartObject.FDes;
  R->FPackageName = aPartObject.FPackageName;
  R->FComment = aPartObject.FComment;
  R->FActualPart = aPartObject.FActualPart;
  R->FX = aPartObject.FX;
  R->FY = aPartObject.FY;
  R->FRotation = aPartObject.FRotation;
  R->FTop = aPartObject.FTop;
  R->FAutoPart = aPartObject.FAutoPart;
  R->FIsElectrical = aPartObject.FIsElectrical;
  R->FIsOffset = aPartObject.FIsOffset;
  R->fStepFileName = aPartObject.fStepFileName;
  R->FPartConfig = aPartObject.FPartConfig;
  R->FPdmKey = aPartObject.FPdmKey;
  R->FAttributeName = aPartObject.FAttributeName;
  R->FUpdateAction = aPartObject.FUpdateAction;
  R->ShareOutlineElementsOf(aPartObject);
  R->SetExtra(&TPlacementExtra::FIdfOffset, aPartObject.Extra().FIdfOffset);
  R->fFootprint = aPartObject.fFootprint;
  R->fSubAssyIndex = aPartObject.fSubAssyIndex;
  R->AppendDesignatorListsOf(aPartObject);
  if (aPartObject.ListMade(&TPlacementLists::fStepModel) && aPartObject.fStepModel())
    R->fStepModel()->AddStrings(*aPartObject.fStepModel());
  return R;
}

// Outline elements are replaced, but silkscreen and designators are appended, so updating a record
// twice from one source doubles those. FZ and FHeight keep their values.
void TIdfPartPlacementObject::CopyPlacementFields(const TIdfPartPlacementObject& PlaceObject)
{
  FDes = PlaceObject.FDes;
  FPackageName = PlaceObject.FPackageName;
  FComment = PlaceObject.FComment;
  FX = PlaceObject.FX;
  FY = PlaceObject.FY;
  FRotation = PlaceObject.FRotation;
  FTop = PlaceObject.FTop;
  FPartFolder = PlaceObject.FPartFolder;
  FPartName = PlaceObject.FPartName;
  FPartExt = PlaceObject.FPartExt;
  FPartConfig = PlaceObject.FPartConfig;
  FPdmKey = PlaceObject.FPdmKey;
  fStepFileName = PlaceObject.fStepFileName;
  FAttributeName = PlaceObject.FAttributeName;
  FAutoPart = PlaceObject.FAutoPart;
  SetExtra(&TPlacementExtra::FIdfOffset, PlaceObject.Extra().FIdfOffset);
  FActualPart = PlaceObject.FActualPart;
  fFootprint = PlaceObject.fFootprint;
  fSubAssyIndex = PlaceObject.fSubAssyIndex;
  fSchParams = PlaceObject.fSchParams;
  FIsOffset = PlaceObject.FIsOffset;
  fHasCoordSys = PlaceObject.fHasCoordSys;

  // Lists not yet made are empty: there is nothing to clear or copy. The outline's elements are
  // shared with the source until one of the two records changes them.
  TakeOutlineElementsOf(PlaceObject);
  if (PlaceObject.ListMade(&TPlacementLists::fSilkScreen) && PlaceObject.fSilkScreen())
    fSilkScreen()->AddDataFromList(*PlaceObject.fSilkScreen());
  AppendDesignatorListsOf(PlaceObject);
}

void TIdfPartPlacementObject::AppendDesignatorListsOf(const TIdfPartPlacementObject& aSource)
{
  // A list the source has not made is empty: nothing is appended, and no block is made here.
  if (!aSource.fLists)
    return;
  // The source list is tested before Lists() is called, so this record gets a block only when
  // there is something to append.
  for (const auto List :
       {&TPlacementLists::fDesListByComment, &TPlacementLists::fDesListByFootprint,
        &TPlacementLists::fDesListByParameter})
    if (const auto& Source = *aSource.fLists.*List; Source.Made() && Source && !Source->IsEmpty())
      AppendDesignatorList(Lists().*List, Source);
}

// STEP lines and bodies are appended to those already held; the source's own lists are not handed
// over.
void TIdfPartPlacementObject::UpdateFromObject(const TIdfPartPlacementObject& PlaceObject)
{
  // Copying a record onto itself would empty its outline before reading it.
  if (&PlaceObject == this)
    return;
  CopyPlacementFields(PlaceObject);
  if (PlaceObject.ListMade(&TPlacementLists::fStepModel) && PlaceObject.fStepModel())
    fStepModel()->AddStrings(*PlaceObject.fStepModel());
  // A body list's height, offset and kind belong to the body, so they travel with its elements.
  if (PlaceObject.ListMade(&TPlacementLists::fBodies) && PlaceObject.fBodies())
    for (const auto& Body : *PlaceObject.fBodies())
      if (Body)
        fBodies()->AddSingleList(*Body);
}

void TIdfPartPlacementObject::UpdateFromObjectSharingModels(
    const TIdfPartPlacementObject& PlaceObject)
{
  if (&PlaceObject == this)
    return;
  CopyPlacementFields(PlaceObject);
  // Lists the source has not made yet are empty, like this record's own.
  if (PlaceObject.ListMade(&TPlacementLists::fStepModel) && PlaceObject.fStepModel())
    fStepModel() = PlaceObject.fStepModel();
  // Both records now hold one list object, so a change to the bodies through either shows in both.
  if (PlaceObject.ListMade(&TPlacementLists::fBodies) && PlaceObject.fBodies())
    fBodies() = PlaceObject.fBodies();
}

std::string TIdfPartPlacementObject::TopAsString() const
{
  return FTop ? "Top" : "Bottom";
}

void TIdfPartPlacementObject::SetTopAsString(const std::string& aValue)
{
  // Any text other than "Top", an empty one included, puts the part on the bottom side.
  FTop = SameText(aValue, "Top");
}

std::string TIdfPartPlacementObject::IsElectricalAsString() const
{
  return FIsElectrical ? "Electrical" : "Mechanical";
}

void TIdfPartPlacementObject::SetIsElectricalAsString(const std::string& aValue)
{
  FIsElectrical = SameText(aValue, "Electrical");
}

void TIdfPartPlacementObject::OffsetToObject(double aXOffset, double aYOffset)
{
  FX += aXOffset;
  FY += aYOffset;
}

void TIdfPartPlacementObject::ApplyScaleFactor(double aScaleFactor)
{
  FX *= aScaleFactor;
  FY *= aScaleFactor;
  FZ *= aScaleFactor;
  FHeight *= aScaleFactor;
  // Zero offsets scaled by a finite factor of plus sign stay as they are: no block is made for
  // them.
  if (fExtra || !IsExtraDefault(0.0 * aScaleFactor))
  {
    // Without a block this is reached for a negative factor, as 0.0 * -1.0 is -0.0, and for an
    // infinite or NaN factor, which gives NaN. Neither counts as the default, so the fields end up
    // as if they had been held all along.
    TPlacementExtra& E = EditExtra();
    E.FIdfOffset *= aScaleFactor;
    E.FXOffset *= aScaleFactor;
    E.FYOffset *= aScaleFactor;
    E.FZOffset *= aScaleFactor;
  }
}

// Records without a block all return the same constant defaults. A reference taken before the
// first EditExtra therefore keeps reading zeros afterwards; call Extra again after a write.
const TPlacementExtra& TIdfPartPlacementObject::Extra() const
{
  static const TPlacementExtra cNone;
  return fExtra ? *fExtra : cNone;
}

TPlacementExtra& TIdfPartPlacementObject::EditExtra()
{
  if (!fExtra)
    fExtra = std::make_unique<TPlacementExtra>();
  return *fExtra;
}

// A list not yet made is a new empty one, whose offset and height are zero: scaling or moving it
// changes nothing, so it is left unmade.

void TIdfPartPlacementObject::ApplyScaleFactorToOutline(double aScaleFactor)
{
  if (ListMade(&TPlacementLists::FOutlineList))
    FOutlineList()->ApplyFactor(aScaleFactor);
  if (ListMade(&TPlacementLists::fSilkScreen))
    fSilkScreen()->ApplyFactor(aScaleFactor);
}

// When the flag is set the block exists, since sharing makes it on both records and
// MakeEmptyOwnedLists resets both together; fLists is therefore used below without a check.
void TIdfPartPlacementObject::ApplyScaleFactorToOutline(double aScaleFactor, TScaledElements& aDone)
{
  if (!fOutlineShared)
  {
    ApplyScaleFactorToOutline(aScaleFactor);
    return;
  }
  // The elements stay shared, now with the records scaled alongside; the list's own measures are
  // scaled as ApplyFactor scales them.
  if (auto& List = fLists->FOutlineList; List)
  {
    for (int i = 0; i < List->Count(); ++i)
    {
      // An element this list alone holds has no other holder to keep unscaled.
      if (List->Items(i).use_count() == 1)
      {
        List->Items(i)->ScaleObject(aScaleFactor);
        continue;
      }
      // The map's key keeps the original alive and counted. With records A and B sharing one
      // element, A's pass leaves it held by B and the map, so B sees a count of 2 and picks up A's
      // copy; otherwise B would see 1 and scale the original separately.
      auto [Found, IsNew] = aDone.try_emplace(List->Items(i));
      if (IsNew)
      {
        // Copied before scaling, so the original keeps its size for holders outside this pass.
        Found->second = TOutlineObject::CreateCopy(*Found->first);
        Found->second->ScaleObject(aScaleFactor);
      }
      List->SetItem(i, Found->second);
    }
    List->offset *= aScaleFactor;
    List->BodyHeight *= aScaleFactor;
  }
  if (ListMade(&TPlacementLists::fSilkScreen))
    fSilkScreen()->ApplyFactor(aScaleFactor);
}

void TIdfPartPlacementObject::OffsetToObjectOutlines(double aXOffset, double aYOffset)
{
  if (ListMade(&TPlacementLists::FOutlineList))
    FOutlineList()->AddOffsetToList(aXOffset, aYOffset);
}

void TIdfPartPlacementObject::ApplyScaleFactorToBodies(double aScaleFactor)
{
  // Works in place: a body list shared through UpdateFromObjectSharingModels is scaled for every
  // holder, so scale it through one of them only.
  if (ListMade(&TPlacementLists::fBodies))
    fBodies()->ApplyScaleFactor(aScaleFactor);
}

void TIdfPartPlacementObject::AddOffsetData(double aXo, double aYo, double aZo, double aXr,
                                            double aYr, double aZr)
{
  FIsOffset = true;
  SetOffsets(aXo, aYo, aZo, aXr, aYr, aZr);
}

// For 0, 0, 1.5, 0, 0, 0 on a record without a block, the first two calls do nothing, the third
// makes the block, and the rest write their zeros into it.
void TIdfPartPlacementObject::SetOffsets(double aXo, double aYo, double aZo, double aXr, double aYr,
                                         double aZr)
{
  SetExtra(&TPlacementExtra::FXOffset, aXo);
  SetExtra(&TPlacementExtra::FYOffset, aYo);
  SetExtra(&TPlacementExtra::FZOffset, aZo);
  SetExtra(&TPlacementExtra::FXRot, aXr);
  SetExtra(&TPlacementExtra::FYRot, aYr);
  SetExtra(&TPlacementExtra::FZRot, aZr);
}

// aTol is in the unit of the offsets, and a value equal to a tolerance does not count as beyond
// it. When an offset is found the rotations are not looked at, so NoOffsets false says nothing
// about them.
bool TIdfPartPlacementObject::Adjust3dPartToMatchEcadOriginAndOrientation(double aTol,
                                                                          bool& NoOffsets) const
{
  const TPlacementExtra& E = Extra();
  if (std::fabs(E.FXOffset) > aTol || std::fabs(E.FYOffset) > aTol || std::fabs(E.FZOffset) > aTol)
  {
    NoOffsets = false;
    return true;
  }
  NoOffsets = true;
  return std::fabs(E.FXRot) > c3dRotationToleranceInDegrees ||
         std::fabs(E.FYRot) > c3dRotationToleranceInDegrees ||
         std::fabs(E.FZRot) > c3dRotationToleranceInDegrees;
}

// The text is parsed on each call; for many lookups, read it once with SchParamsToList. An empty
// result can mean a missing item or an empty value, which CheckForParameter tells apart.
std::string TIdfPartPlacementObject::GetParamValue(const std::string& aParameterName) const
{
  TStringList Params;
  ReadSchParams(fSchParams, Params);
  return Params.Values(aParameterName);
}

bool TIdfPartPlacementObject::CheckForParameter(const std::string& aParameterName,
                                                const std::string& aParameterValue) const
{
  TStringList Params;
  ReadSchParams(fSchParams, Params);
  const int i = Params.IndexOfName(aParameterName);
  if (i < 0)
    return false;
  return SameText(Params.ValueFromIndex(i), aParameterValue);
}

void TIdfPartPlacementObject::SetSchParamsFromList(const TStringList& aParams)
{
  // A local list takes the delimiter settings, so those of aParams stay untouched.
  TStringList Params;
  Params.SetDelimiter(cSchParamsDelimiter);
  Params.SetQuoteChar('"');
  Params.SetStrictDelimiter(false);
  Params.AddStrings(aParams);
  fSchParams = Params.DelimitedText();
}

// Unlike the writer, this sets the delimiter, quote character and strictness on the caller's list,
// and they stay set afterwards.
void TIdfPartPlacementObject::SchParamsToList(TStringList& aParams) const
{
  ReadSchParams(fSchParams, aParams);
}

void TIdfPartPlacementObject::GroupBodies()
{
  TBoardOutlineObjectList::GroupBodies(*fBodies());
}

// The bodies are cleared last because both the rectangle and the height are computed from them.
// The clearing acts on the list object itself, so other records sharing it lose their bodies too.
// Package "R0603" gives the name "R0603_Default_Brect".
void TIdfPartPlacementObject::PopulateOutlineFromBodies()
{
  FOutlineList()->ClearList();
  FOutlineList()->OutlineFromLists(*fBodies());
  FOutlineList()->ListName = FPackageName + "_" + "Default_Brect";
  FOutlineList()->BodyHeight = TBoardOutlineObjectList::HeightFromLists(*fBodies());
  fBodies()->Clear();
}

// A second call restores the first state. fFootprint is not touched and keeps the name it had.
void TIdfPartPlacementObject::ExchangePackageNameAndPartNumber()
{
  std::swap(FPackageName, FComment);
}

// Other holders keep the old list when a copy is made. The returned reference belongs to the list
// held now, so take it again after the list has been shared or assigned.
TStringList& OwnDesignatorList(TListMadeOnUse<TStringList>& aList)
{
  std::shared_ptr<TStringList>& List = aList.Ref();
  if (!List)
    List = std::make_shared<TStringList>();
  else if (List.use_count() > 1)
    List = std::make_shared<TStringList>(*List);
  return *List;
}

void AppendDesignatorList(TListMadeOnUse<TStringList>& aTarget,
                          const TListMadeOnUse<TStringList>& aSource)
{
  // A list not yet made is empty.
  if (!aSource.Made() || !aSource || aSource->IsEmpty())
    return;
  if (!aTarget.Made() || !aTarget || aTarget->IsEmpty())
  {
    // Sharing costs no copy and stays harmless as long as later changes go through
    // OwnDesignatorList, which separates the two holders first.
    aTarget = aSource;
    return;
  }
  if (aTarget.get() == aSource.get())
  {
    // The items are copied before appending so that the list is not read while it grows: R1, R2
    // becomes R1, R2, R1, R2. Comparing the pointers also catches two records that share one list.
    const TStringList Source = *aSource; // a list appended to itself
    OwnDesignatorList(aTarget).AddStrings(Source);
    return;
  }
  OwnDesignatorList(aTarget).AddStrings(*aSource);
}
