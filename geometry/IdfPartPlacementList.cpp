// Placement list: records, lookups, scaling and offsets, shared data between records,
// sub-assemblies.
#include "geometry/IdfPartPlacementList.h"

#include "core/FileSearch.h"
#include "core/UiHelpers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"

#include <exception>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace
{
/// Actual part's file name without folder and extension.
std::string PartFileNameNoExt(const std::string& aActualPart)
{
  return ChangeFileExt(ExtractFileName(aActualPart), "");
}
} // namespace

TIdfPartPlacementObjectList::TIdfPartPlacementObjectList()
    : TObjectListOf<TIdfPartPlacementObject>(false),
      fSubAssemblyNameList(std::make_shared<TStringList>()),
      fSubAssemblyPartIndexList(std::make_shared<TStringList>()),
      fAutoPartLog(std::make_shared<TStringList>())
{
  fAutoPartLog->SetSorted(true);
  fAutoPartLog->SetDuplicates(dupIgnore);
}

TIdfPartPlacementObjectList::~TIdfPartPlacementObjectList() = default;

const TIdfPartPlacementObjectPtr& TIdfPartPlacementObjectList::GetPartRecord(int index) const
{
  return Items(index);
}

int TIdfPartPlacementObjectList::AddFromRecord(const TIdfPartPlacementObject& Rec)
{
  // Always the base class, whatever the class of Rec or of this list.
  auto Copy = TIdfPartPlacementObject::Create(Rec.FDes, Rec.FPackageName, Rec.FComment, Rec.FX,
                                              Rec.FY, Rec.FRotation, Rec.FTop);
  const int Index = Add(Copy);
  if (Index >= 0)
    Copy->UpdateFromObject(Rec);
  return Index;
}

void TIdfPartPlacementObjectList::AddFromList(const TIdfPartPlacementObjectList& List)
{
  // A snapshot, so that adding a list to itself copies each record once.
  const std::vector<TIdfPartPlacementObjectPtr> Records(List.begin(), List.end());
  for (const auto& R : Records)
    AddFromRecord(*R);
}

void TIdfPartPlacementObjectList::UpdateFromObject(int index,
                                                   const TIdfPartPlacementObject& PlacementObject)
{
  auto& R = *GetPartRecord(index);
  if (&R == &PlacementObject)
    return;
  R.FX = PlacementObject.FX;
  R.FY = PlacementObject.FY;
  R.FRotation = PlacementObject.FRotation;
  R.SetExtra(&TPlacementExtra::FIdfOffset, PlacementObject.Extra().FIdfOffset);
  R.FTop = PlacementObject.FTop;
  R.FComment = PlacementObject.FComment;
  R.FIsElectrical = PlacementObject.FIsElectrical;
  R.FHeight = PlacementObject.FHeight;
  R.FAutoPart = PlacementObject.FAutoPart;
  R.FPartName = PlacementObject.FPartName;
  R.FPartFolder = PlacementObject.FPartFolder;
  R.FPartExt = PlacementObject.FPartExt;
  R.FPartConfig = PlacementObject.FPartConfig;
  R.FActualPart = PlacementObject.FActualPart;
  R.FAttributeName = PlacementObject.FAttributeName;
  R.FPdmKey = PlacementObject.FPdmKey;
  R.TakeOutlineElementsOf(PlacementObject);
}

void TIdfPartPlacementObjectList::FreeObjectsInList()
{
  // Records are shared: letting go ends those nobody else holds, and no freed
  // entry is left behind for a later lookup to trip over.
  Clear();
}

void TIdfPartPlacementObjectList::ShareEqualTexts()
{
  // The first record holding a text keeps it, so the views into it stay valid during the pass.
  std::unordered_map<std::string_view, const TSharedText*> FirstHolder;
  for (int i = 0; i < Count(); ++i)
    if (const auto& Record = GetPartRecord(i))
      Record->ForEachText(
          [&](TSharedText& aText)
          {
            if (aText.empty())
              return;
            const auto [Found, IsFirst] = FirstHolder.try_emplace(aText.Str(), &aText);
            if (!IsFirst)
              aText = *Found->second;
          });
}

// ---- Lookups -------------------------------------------------------------------------------

int TIdfPartPlacementObjectList::GetIndexOfDes(const std::string& Designator) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->FDes == Designator)
      return i;
  return -1;
}

const TIdfPartPlacementObject*
TIdfPartPlacementObjectList::RecordForDes(const std::string& aDes) const
{
  const int index = GetIndexOfDes(aDes);
  return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

// A designator that is not in the list gives empty text: callers ask for parts that may be
// missing from one side, and an index error there would end the whole request.
std::string TIdfPartPlacementObjectList::GetConfigForDes(const std::string& Des) const
{
  const auto* R = RecordForDes(Des);
  return R ? R->FPartConfig : std::string();
}

std::string TIdfPartPlacementObjectList::GetFootprintForDes(const std::string& aDes) const
{
  const auto* R = RecordForDes(aDes);
  return R ? R->fFootprint : std::string();
}

std::string TIdfPartPlacementObjectList::GetCommentForDes(const std::string& aDes) const
{
  const auto* R = RecordForDes(aDes);
  return R ? R->FComment : std::string();
}

std::string TIdfPartPlacementObjectList::GetPackageNameForDes(const std::string& aDes) const
{
  const auto* R = RecordForDes(aDes);
  return R ? R->FPackageName : std::string();
}

namespace
{
template <class Key>
int FirstIndexIgnoringCase(const TIdfPartPlacementObjectList& L, const std::string& aText, Key K)
{
  const std::string Wanted = UpperCase(aText);
  for (int i = 0; i < L.Count(); ++i)
    if (UpperCase(K(*L[i])) == Wanted)
      return i;
  return -1;
}
} // namespace

int TIdfPartPlacementObjectList::GetIndexOfFootprint(const std::string& aFootprint) const
{
  return FirstIndexIgnoringCase(*this, aFootprint,
                                [](const TIdfPartPlacementObject& R) { return R.fFootprint; });
}

int TIdfPartPlacementObjectList::GetIndexOfComment(const std::string& aComment) const
{
  return FirstIndexIgnoringCase(*this, aComment,
                                [](const TIdfPartPlacementObject& R) { return R.FComment; });
}

int TIdfPartPlacementObjectList::GetIndexOfPackageName(const std::string& aPackageName) const
{
  return FirstIndexIgnoringCase(*this, aPackageName,
                                [](const TIdfPartPlacementObject& R) { return R.FPackageName; });
}

int TIdfPartPlacementObjectList::GetIndexOfUniqueId(const std::string& aUniqueId) const
{
  return FirstIndexIgnoringCase(*this, aUniqueId,
                                [](const TIdfPartPlacementObject& R) { return R.fUniqueId; });
}

int TIdfPartPlacementObjectList::GetIndexOfActualPart(const std::string& aActualPart) const
{
  return FirstIndexIgnoringCase(*this, aActualPart,
                                [](const TIdfPartPlacementObject& R) { return R.FActualPart; });
}

int TIdfPartPlacementObjectList::GetIndexOfActualPartNoExt(const std::string& aPartName) const
{
  return FirstIndexIgnoringCase(*this, aPartName,
                                [](const TIdfPartPlacementObject& R)
                                { return PartFileNameNoExt(R.FActualPart); });
}

int TIdfPartPlacementObjectList::GetIndexOfPartName(const std::string& aPartName) const
{
  return FirstIndexIgnoringCase(*this, aPartName,
                                [](const TIdfPartPlacementObject& R) { return R.FPartName; });
}

int TIdfPartPlacementObjectList::GetIndexOfPartBySchParameterNameAndValue(
    const std::string& aParameterName, const std::string& aParameterValue) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->CheckForParameter(aParameterName, aParameterValue))
      return i;
  return -1;
}

bool TIdfPartPlacementObjectList::AttributeNameExists(const std::string& TestAttributeName) const
{
  for (const auto& R : FItems)
    if (R->FAttributeName == TestAttributeName)
      return true;
  return false;
}

std::string TIdfPartPlacementObjectList::GetDesForPartName(const std::string& PartName) const
{
  std::string Result;
  for (const auto& R : FItems)
    if (SameText(R->FPartName, PartName))
      Result = R->FDes;
  return Result;
}

std::string TIdfPartPlacementObjectList::GetDesForFootprint(const std::string& aFootprint) const
{
  std::string Result;
  for (const auto& R : FItems)
    if (SameText(R->fFootprint, aFootprint))
      Result = R->FDes;
  return Result;
}

bool TIdfPartPlacementObjectList::DesPrefixInUse(char Prefix) const
{
  for (const auto& R : FItems)
    if (!R->FDes.empty() && R->FDes[0] == Prefix)
      return true;
  return false;
}

double TIdfPartPlacementObjectList::GetZValForFirstBottomPart() const
{
  for (const auto& R : FItems)
    if (!R->FTop)
      return R->FZ;
  return -1.0;
}

// ---- Scaling, offsets and whole-list settings ----------------------------------------------

void TIdfPartPlacementObjectList::ApplyFactor(double aFactor)
{
  for (const auto& R : FItems)
    R->ApplyScaleFactor(aFactor);
}

void TIdfPartPlacementObjectList::ApplyScaleFactorToOutlines(double aFactor)
{
  // Records that share outline elements (one automatic part's, a record and its copies) share
  // their scaled copies; records outside this list keep theirs unscaled.
  TIdfPartPlacementObject::TScaledElements Scaled;
  try
  {
    for (const auto& R : FItems)
      R->ApplyScaleFactorToOutline(aFactor, Scaled);
  }
  catch (const std::exception&)
  {
    // Ends quietly; the later records stay unscaled.
  }
}

void TIdfPartPlacementObjectList::ApplyScaleFactorToPartBodies(double aFactor)
{
  std::unordered_set<std::string> Seen;
  for (const auto& R : FItems)
    if (Seen.insert(UpperCase(R->FPackageName)).second)
      R->ApplyScaleFactorToBodies(aFactor);
}

void TIdfPartPlacementObjectList::ApplyOffset(double aXOffset, double aYOffset)
{
  for (const auto& R : FItems)
    R->OffsetToObject(aXOffset, aYOffset);
}

void TIdfPartPlacementObjectList::ApplyOffsetToOutlines(double aXOffset, double aYOffset)
{
  for (const auto& R : FItems)
    R->OffsetToObjectOutlines(aXOffset, aYOffset);
}

void TIdfPartPlacementObjectList::AssignAllAsAutoParts()
{
  for (const auto& R : FItems)
    R->FAutoPart = true;
}

void TIdfPartPlacementObjectList::SetBottomPartsToMove()
{
  for (const auto& R : FItems)
    if (!R->FTop)
      R->FUpdateAction = Placement::uaMOVE;
}

void TIdfPartPlacementObjectList::SetTopPartsToMove()
{
  for (const auto& R : FItems)
    if (R->FTop)
      R->FUpdateAction = Placement::uaMOVE;
}

void TIdfPartPlacementObjectList::SetAsMechPart(const std::string& PackageName)
{
  for (const auto& R : FItems)
    if (SameText(R->FPackageName, PackageName))
      R->FIsElectrical = false;
}

void TIdfPartPlacementObjectList::ExchangePackageNameAndPartNumbers()
{
  for (const auto& R : FItems)
    R->ExchangePackageNameAndPartNumber();
}

void TIdfPartPlacementObjectList::AssignUniquePackageNames()
{
  std::unordered_map<std::string, int> Next;
  for (const auto& R : FItems)
  {
    int& N = Next[UpperCase(R->FPackageName)];
    R->EditExtra().fUniquePackageName = R->FPackageName + "_" + IntToStr(N);
    ++N;
  }
}

void TIdfPartPlacementObjectList::CheckPackagesNamesForCommentCharAndFix(TStringList& Log)
{
  // "#" starts a comment in an IDF file, so a package name may not begin with it.
  for (const auto& R : FItems)
  {
    if (R->FPackageName.empty() || R->FPackageName[0] != '#')
      continue;
    R->FPackageName[0] = '_';
    Log.Add("Re-named package name for " + R->FDes + " to : " + R->FPackageName +
            " | Starts with IDF comment Character - #");
  }
}

void TIdfPartPlacementObjectList::XformOutline(int index, double xo, double yo)
{
  // Through a record that may be changed: the outline's elements become the record's own first.
  auto& R = *GetPartRecord(index);
  if (!R.FTop)
    R.FOutlineList()->TransformFromBottom(-R.FRotation, xo, yo);
  R.FOutlineList()->RotateAroundPoint(-R.FRotation, xo, yo);
}

// ---- Sharing data between records ------------------------------------------------------------

void TIdfPartPlacementObjectList::AddSilkScreenByPackageName(const std::string& aPackageName,
                                                             const TBoardOutlineObjectList& aList)
{
  const int First = GetIndexOfPackageName(aPackageName);
  if (First < 0)
    return;
  for (int i = First; i < Count(); ++i)
  {
    const auto& R = *FItems[static_cast<size_t>(i)];
    if (i != First && R.FPackageName != aPackageName)
      continue;
    R.fSilkScreen()->AddDataFromList(aList);
    R.fSilkScreen()->AttributeName = aPackageName;
  }
}

void TIdfPartPlacementObjectList::PopulateOutlinesFromBodies()
{
  TStringList Parts;
  GetPlaceListOfParts(Parts);
  for (int i = 0; i < Parts.Count(); ++i)
    if (const auto R = Parts.ObjectAs<TIdfPartPlacementObject>(i))
      R->PopulateOutlineFromBodies();
}

void TIdfPartPlacementObjectList::UpdateOtherPackageNamesWithHeight(int index)
{
  const auto& Src = *GetPartRecord(index);
  for (int i = index + 1; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->FPackageName == Src.FPackageName)
      FItems[static_cast<size_t>(i)]->FHeight = Src.FHeight;
}

void TIdfPartPlacementObjectList::UpdateOtherCommentsWithHeight(int index)
{
  const auto& Src = *GetPartRecord(index);
  for (int i = index + 1; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->FComment == Src.FComment)
      FItems[static_cast<size_t>(i)]->FHeight = Src.FHeight;
}

void TIdfPartPlacementObjectList::UpdateOtherEntriesWithOutlinesByPartName()
{
  // First record of each part name (ignoring case) by a map, so one pass serves all.
  std::unordered_map<std::string, size_t> FirstOfName;
  for (size_t i = 0; i < FItems.size(); ++i)
  {
    const auto [It, IsFirst] = FirstOfName.emplace(UpperCase(FItems[i]->FPartName), i);
    if (IsFirst)
      continue;
    const auto& Src = *FItems[It->second];
    auto& Dst = *FItems[i];
    Dst.FOutlineList()->AddDataFromList(*Src.FOutlineList());
    for (const auto& Body : *Src.fBodies())
      if (Body)
        Dst.fBodies()->AddSingleList(*Body);
  }
}

void TIdfPartPlacementObjectList::UpdateOtherPartsWithOriginAdjustment(int aIndex)
{
  const auto& Src = *GetPartRecord(aIndex);
  for (int i = aIndex + 1; i < Count(); ++i)
  {
    auto& R = *FItems[static_cast<size_t>(i)];
    if (!SameText(R.FActualPart, Src.FActualPart))
      continue;
    const TPlacementExtra& E = Src.Extra();
    R.SetOffsets(E.FXOffset, E.FYOffset, E.FZOffset, E.FXRot, E.FYRot, E.FZRot);
  }
}

// ---- Sub-assemblies ----------------------------------------------------------------------------

void TIdfPartPlacementObjectList::AssignObjectsToSubAssemblies()
{
  fSubAssemblyNameList->Clear();
  std::string Letter;
  int InCurrent = 0;
  for (const auto& R : FItems)
  {
    const std::string ThisLetter = UpperCase(R->FDes.substr(0, 1));
    const bool Full = fPartsPerSubAssembly > 0 && InCurrent >= fPartsPerSubAssembly;
    if (fSubAssemblyNameList->IsEmpty() || Full || ThisLetter != Letter)
    {
      Letter = ThisLetter;
      InCurrent = 0;
      fSubAssemblyNameList->Add(Letter + "_SubAssy_" + IntToStr(fSubAssemblyNameList->Count() + 1));
    }
    R->fSubAssyIndex = fSubAssemblyNameList->Count() - 1;
    ++InCurrent;
  }
}

int TIdfPartPlacementObjectList::GetPartsForSubAssy(int aSubAssyindex)
{
  fSubAssemblyPartIndexList->Clear();
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->fSubAssyIndex == aSubAssyindex)
      fSubAssemblyPartIndexList->Add(IntToStr(i));
  return fSubAssemblyPartIndexList->Count();
}

void TIdfPartPlacementObjectList::TestPlaceBySubAssy()
{
  AssignObjectsToSubAssemblies();
  TStringList List;
  for (int s = 0; s < fSubAssemblyNameList->Count(); ++s)
  {
    List.Add(fSubAssemblyNameList->Strings(s));
    GetPartsForSubAssy(s);
    for (const std::string& IndexText : *fSubAssemblyPartIndexList)
    {
      const auto& R = *GetPartRecord(StrToInt(IndexText));
      List.Add("  " + R.FDes + " | " + R.FActualPart);
    }
  }
  ShowListAndOfferCopy(List);
}

// ---- Part files
// ----------------------------------------------------------------------------------

bool TIdfPartPlacementObjectList::RemoveObjectsWithNoActualPart(TStringList& RemovedLog)
{
  std::vector<TIdfPartPlacementObjectPtr> Kept;
  Kept.reserve(FItems.size());
  for (const auto& R : FItems)
  {
    if (FileExists(R->FActualPart))
      Kept.push_back(R);
    else
      RemovedLog.Add(R->FActualPart);
  }
  FItems.swap(Kept);
  for (const auto& R : FItems)
    if (!FileExists(R->FActualPart))
      return false;
  return true;
}

bool TIdfPartPlacementObjectList::PartExistsCheck(int index, const TStringList& aFolders,
                                                  const std::string& aPartExt,
                                                  const std::string& aAssemblyExt,
                                                  bool aUseXrefPath, std::string& aFolder,
                                                  std::string& aExt) const
{
  const auto& R = *GetPartRecord(index);
  const std::string Name = aUseXrefPath ? R.FPartFolder + R.FPartName : R.FPartName;
  return FindPartOrAssemblyFile(Name, aPartExt, aAssemblyExt, aFolders, aUseXrefPath, false,
                                aFolder, aExt);
}

bool TIdfPartPlacementObjectList::PartExistsCheckAlt(int index, const TStringList& aFolders,
                                                     const std::string& aPartExt, bool aUseXrefPath,
                                                     bool aRecurse, std::string& aFolder,
                                                     std::string& aExt, TStringList& aLog) const
{
  const auto& R = *GetPartRecord(index);
  const std::string Name = aUseXrefPath ? R.FPartFolder + R.FPartName : R.FPartName;
  if (!FindPartFileInFolders(Name, aPartExt, aFolders, aUseXrefPath, aRecurse, aFolder, aLog))
    return false;
  aExt = aPartExt;
  return true;
}
