// The PCB Tools engine's part data: the designator, package name, part number and type that give
// the components of an assembly built by hand their PCB identity, written into their tags and
// names, and the data of one selected component shown.
#include "core/FileHelpers.h"
#include "core/UiHelpers.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/AssignPartDataForm.h"
#include "swlayer/DefineFeatures.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwLayerNumbers.h"

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{

// Gives null for an entry that is not a component, so the loops below use it as a filter as well
// as a cast.
std::shared_ptr<IComponent2> AsComponent(const std::shared_ptr<ISwDispatch>& aEntry)
{
  return std::dynamic_pointer_cast<IComponent2>(aEntry);
}

/// The file name without folder and extension of the document a component places.
std::string ComponentFileTitle(const std::shared_ptr<IComponent2>& aComponent)
{
  // A component without a loaded document gives an empty string; one that places "R0805.sldprt"
  // gives "R0805".
  const auto Doc = aComponent ? aComponent->GetModelDoc() : nullptr;
  return Doc ? RemoveFileExtension(ExtractFileName(Doc->GetPathName())) : std::string();
}

} // namespace

/// The component tags of an assembly (all but the board outline part's) by their component's name
/// in tree order, read once for the rows of a request and kept current with the tags the rows make
/// and the components they rename: First answers as a walk of the tags at that moment would.
class TComponentTagIndex
{
public:
  // The order numbers handed out by Add follow the attribute list, so they stand for tree order.
  // Attributes that belong to something other than a component are left out.
  explicit TComponentTagIndex(const std::shared_ptr<IModelDoc2>& aAssembly)
  {
    TSwInterfaceList Attributes;
    GetAttributesExceptBoardOutlinePart(aAssembly, Attributes);
    for (const auto& Entry : Attributes)
      if (const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry))
        if (const auto Owner = AsComponent(Attribute->GetEntity()))
          Add(Owner, Attribute);
  }

  /// The first tag in tree order whose component is named aName; empty when none.
  std::shared_ptr<IAttribute> First(const std::string& aName) const
  {
    // The names are compared exactly, including case. The inner map is sorted by order number, so
    // its first entry is the earliest tag.
    const auto It = FByName.find(aName);
    return It == FByName.end() || It->second.empty() ? nullptr : It->second.begin()->second;
  }

  /// A tag of aOwner made now, after every other in the tree.
  void Add(const std::shared_ptr<IComponent2>& aOwner, const std::shared_ptr<IAttribute>& aTag)
  {
    // The number rises with each tag and stays with it through later renames, which keeps the
    // tag's place among the others.
    const size_t Order = FNext++;
    std::string Name = aOwner->Name2();
    FByName[Name].emplace(Order, aTag);
    // Keeps the name the tag is filed under, which Renamed needs to find it again. The name is
    // moved from here, so this line must stay after its use as a key above.
    FByOwner[aOwner.get()].emplace_back(Order, std::move(Name));
  }

  /// aOwner may have a new name: its tags are found under the name it has now.
  void Renamed(const std::shared_ptr<IComponent2>& aOwner)
  {
    // Owners are matched by object address, so the caller must pass the same component object that
    // the tag was added with. A component without tags needs no update.
    const auto Owned = FByOwner.find(aOwner.get());
    if (Owned == FByOwner.end())
      return;
    const std::string Name = aOwner->Name2();
    for (auto& [Order, Key] : Owned->second)
    {
      if (Key == Name)
        continue;
      // The result needs no test: each name kept in FByOwner is the one its tag is filed under in
      // FByName, and both are changed together here.
      const auto Old = FByName.find(Key);
      // Moving the node keeps its order number. A tag numbered 2 that joins a name already holding
      // number 5 becomes that name's first.
      auto Node = Old->second.extract(Order);
      // Erased before the new name is looked up, because that look-up may insert and so invalidate
      // the iterator. It also leaves no empty entry behind.
      if (Old->second.empty())
        FByName.erase(Old);
      FByName[Name].insert(std::move(Node));
      Key = Name;
    }
  }

private:
  // The order number for the next tag; numbers are not reused.
  size_t FNext = 0;
  // The tags filed under each component name, sorted by order number.
  std::unordered_map<std::string, std::map<size_t, std::shared_ptr<IAttribute>>> FByName;
  // For each component, its tags' order numbers and the names they are filed under. The pointer
  // serves only as a key and is not followed.
  std::unordered_map<const IComponent2*, std::vector<std::pair<size_t, std::string>>> FByOwner;
};

// ---- showing one component's data

void TPcbToolsFunctions::RunShowPartData()
{
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocASSEMBLY))
    return;
  const auto Selection = Model->SelectionManager();
  if (!Selection)
    return;
  const int Count = Selection->GetSelectedObjectCount2(-1);
  if (Count < 1)
  {
    ShowInformationBox("No objects are selected");
    return;
  }
  if (Count > 1)
  {
    ShowInformationBox("More than one object selected");
    return;
  }
  // The index starts at 1, so this is the one object the counts above leave.
  const auto Selected = Selection->GetSelectedObject6(1, 0);
  if (!Selected)
  {
    ShowInformationBox("Failed to get Selected Object");
    return;
  }
  // Anything but a component (a face, a feature) fails as the program's cast would.
  const auto Component = AsComponent(Selected);
  std::string Name;
  // An exception while the name is read leaves Name empty, so it ends in the same message as a
  // selection that is not a component.
  try
  {
    if (Component)
      Name = Component->Name2();
  }
  catch (const std::exception&)
  {
  }
  if (!Component || Name.empty())
  {
    ShowInformationBox("Failed to get the selected Part - Select the Part in the Feature Manager");
    return;
  }
  std::string Element, Designator, Footprint, PackageName, PartNumber, Type;
  // Fills all six strings from the component's tag; false means there is nothing to show.
  if (!FindComponentAttribute(FAttDef, Model, Component, Element, Designator, Footprint,
                              PackageName, PartNumber, Type))
  {
    ShowInformationBox("No Attribute Data on Part");
    return;
  }
  std::string Rotation, Layer;
  double Height = 0, X = 0, Y = 0, Z = 0;
  GetComponentPlacementData(Component, true, Rotation, Layer, Height, X, Y, Z);
  TStringList Lines;
  Lines.Add("Data For " + Name + ":");
  Lines.Add("Designator : " + Designator);
  // Footprint is the one line left out when its value is empty; the other lines appear even
  // without a value.
  if (!Footprint.empty())
    Lines.Add("Footprint : " + Footprint);
  Lines.Add("Package Name : " + PackageName);
  // The part number is shown under the label "Comment", the same pairing as FComment and the part
  // number column of the grid.
  Lines.Add("Comment : " + PartNumber);
  Lines.Add("IDF Type : " + Type);
  // Positions are held in metres and shown in millimetres: 0.0125 becomes "12.500mm".
  Lines.Add("x : " + FormatFloat("0.000", X * cMillimetresPerMetre) + "mm");
  Lines.Add("y : " + FormatFloat("0.000", Y * cMillimetresPerMetre) + "mm");
  Lines.Add("z : " + FormatFloat("0.000", Z * cMillimetresPerMetre) + "mm");
  Lines.Add("Rotation : " + Rotation);
  Lines.Add("Height : " + FormatFloat("0.00", Height * cMillimetresPerMetre) + "mm");
  Lines.Add("Layer : " + Layer);
  std::string Text;
  // The line break goes before each line but the first, so the copied text does not end in an
  // empty line.
  for (int i = 0; i < Lines.Count(); ++i)
    Text += (i > 0 ? "\r\n" : "") + Lines[i];
  ShowTextAndOfferCopy(Text);
}

// Clears all results first, so a null component gives empty texts and zeros rather than the
// caller's old values. aFront selects which axis of the model counts as height, for the position
// and for the box alike.
void TPcbToolsFunctions::GetComponentPlacementData(const std::shared_ptr<IComponent2>& aComponent,
                                                   bool aFront, std::string& aRotation,
                                                   std::string& aLayer, double& aHeight, double& aX,
                                                   double& aY, double& aZ)
{
  aRotation.clear();
  aLayer.clear();
  aHeight = aX = aY = aZ = 0;
  if (!aComponent)
    return;
  const auto Transform = aComponent->Transform2();
  bool Top = true;
  double Angle = 0;
  // A missing transform is passed on as an empty array, which decodes to the top side, angle 0 and
  // position 0.
  DecodePartDataTransform(Transform ? Transform->ArrayData() : TSwDoubles{}, aFront, Top, Angle, aX,
                          aY, aZ);
  aLayer = Top ? "TOP" : "BOTTOM";
  // The bottom side adds half a turn: an angle of 90 is given as 270.
  aRotation = FloatToStr(Top ? Angle : Angle + 180);
  double Low = 0, High = 0;
  try
  {
    const TSwDoubles Box = aComponent->GetBox(false, false);
    // A box holds the three lower values and then the three upper ones. With fewer than six, both
    // limits stay 0 and so does the height.
    if (Box.size() >= 6)
    {
      // The height axis is the third with the front orientation and the second without it, hence
      // elements 2 and 5 or 1 and 4.
      Low = aFront ? Box[2] : Box[1];
      High = aFront ? Box[5] : Box[4];
    }
  }
  catch (const std::exception&)
  {
    // Both limits get the same value, so the height is this constant for a position at or above
    // zero and 0 for one below.
    Low = High = cUnreadableBoxHeightInMetres;
  }
  // At or above zero the height is the upper limit itself; below zero it is the extent of the box.
  // Position 0 with a box from 0 to 0.004 gives 0.004, and position -0.001 with a box from -0.005
  // to -0.001 gives 0.004 too.
  aHeight = aZ >= 0 ? std::fabs(High) : std::fabs(High - Low);
}

void TPcbToolsFunctions::DecodePartDataTransform(const TSwDoubles& aTransform, bool aFront,
                                                 bool& aTop, double& aAngle, double& aX, double& aY,
                                                 double& aZ)
{
  aTop = true;
  aAngle = aX = aY = aZ = 0;
  // Elements 9 to 11 hold the position, so a shorter array cannot be decoded and leaves the
  // defaults set above.
  if (aTransform.size() < 12)
    return;
  // Angle and side are read as the placement records read them; the position differs: without
  // the front orientation the third value is minus element 11, not the second.
  const TSwComponentPlace Place = DecodeComponentTransform(aTransform, aFront);
  aTop = Place.Top;
  aAngle = Place.Angle;
  aX = aTransform[9];
  aY = aTransform[10];
  aZ = aFront ? aTransform[11] : -aTransform[11];
}

// ---- assigning part data through the grid

void TPcbToolsFunctions::CollectPartDataRecords(const std::shared_ptr<IModelDoc2>& aAssembly,
                                                TSwPartPlacementObjectList& aList)
{
  // The list may already hold records. Only those added by the next call carry the tag's type in
  // the unique id, so the loop must not derive the type of the earlier ones.
  const int FirstTagged = aList.Count();
  BuildSwPlacementList(aAssembly, FAttDef, true, aList, 0);
  // The records read the tag's type into the unique id; the grid shows the type, so a record
  // takes it from there (any other text leaves the default, electrical).
  std::unordered_set<const IComponent2*> Recorded;
  for (int i = 0; i < aList.Count(); ++i)
    if (const auto Record = aList.GetPartRecordAs<TSwPartPlacementObject>(i))
    {
      if (i >= FirstTagged)
        Record->FIsElectrical = !SameText(Record->fUniqueId, "Mechanical");
      // Records that were in the list before count as well, so their components get no second row.
      Recorded.insert(Record->fSwComp.get());
    }
  TSwInterfaceList Components;
  GetRootComponents(aAssembly, Components);
  const auto BoardPart =
      FindAttributeEntityByName(aAssembly, FAttDef, "SwBoardOutlinePartAttribute");
  for (const auto& Entry : Components)
  {
    const auto Component = AsComponent(Entry);
    // The board part gets no row, and a component that has a record keeps that one. What remains
    // are untagged components, which get a blank record to be filled in through the grid.
    if (!Component || Entry == BoardPart || Recorded.count(Component.get()))
      continue;
    auto Record =
        TIdfPartPlacementObject::Create<TSwPartPlacementObject>("", "", "", 0, 0, 0, true);
    // The file title is both the name shown in the row and the package name offered for it.
    Record->FPartName = ComponentFileTitle(Component);
    Record->fSwComp = Component;
    aList.Add(Record);
    // Keeps a component that appears twice in the root list from getting two rows.
    Recorded.insert(Component.get());
  }
}

void TPcbToolsFunctions::RunAssignPartDataExt()
{
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocASSEMBLY))
    return;
  TSwPartPlacementObjectList List;
  // The dialog is freed however the request ends.
  auto Dialog = std::make_unique<TAssignParts>();
  Dialog->FReg = FReg;
  {
    // The inner block ends the busy cursor before the dialog opens.
    const TBusyCursorScope Busy;
    CollectPartDataRecords(Model, List);
    FillPartDataGrid(Model, *Dialog, List);
  }
  if (Dialog->ShowModal() != mrOk)
    return;
  const TStringGrid& Grid = Dialog->sgPartData;
  std::vector<TPartDataRow> Rows;
  // Grid row 1 belongs to record 0, since row 0 is not a record. The columns are read in the order
  // FillPartDataGrid writes them; a change to one needs the same change in the other.
  for (int Row = 1; Row <= List.Count(); ++Row)
    Rows.push_back({Grid.Cells(0, Row), Grid.Cells(1, Row), Grid.Cells(2, Row), Grid.Cells(3, Row),
                    Grid.Cells(4, Row)});
  ApplyPartDataRows(Model, Rows, List);
}

void TPcbToolsFunctions::ApplyPartDataRows(const std::shared_ptr<IModelDoc2>& aModel,
                                           const std::vector<TPartDataRow>& aRows,
                                           TSwPartPlacementObjectList& aList)
{
  // The tags are read once for all rows, not once per changed row.
  TComponentTagIndex Tags(aModel);
  // Rows and records are paired by position, and the loop stops at the end of the shorter list.
  // The shared index lets later rows see the tags and names that earlier rows have changed.
  for (int i = 0; i < aList.Count() && i < static_cast<int>(aRows.size()); ++i)
    if (const auto Record = aList.GetPartRecordAs<TSwPartPlacementObject>(i))
      ApplyPartDataRow(aModel, aRows[static_cast<size_t>(i)], *Record, Tags);
}

void TPcbToolsFunctions::FillPartDataGrid(const std::shared_ptr<IModelDoc2>&, TAssignParts& aDialog,
                                          TSwPartPlacementObjectList& aList)
{
  TStringGrid& Grid = aDialog.sgPartData;
  Grid.SetRowCount(aList.Count() + 1);
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto Record = aList.GetPartRecordAs<TSwPartPlacementObject>(i);
    // A missing record leaves its grid row blank but still takes up a row, so the numbering stays
    // in step with the list.
    if (!Record)
      continue;
    const int Row = i + 1;
    Grid.SetCells(0, Row, Record->FPartName);
    Grid.SetCells(1, Row, Record->FDes);
    // ApplyPartDataRow repeats this fallback to work out whether the user changed the cell, so the
    // two must stay the same.
    Grid.SetCells(2, Row, Record->FPackageName.empty() ? Record->FPartName : Record->FPackageName);
    Grid.SetCells(3, Row, Record->FComment);
    Grid.SetCells(4, Row, Record->IsElectricalAsString());
  }
}

// Serves two requests with one dialog: choosing the board outline part, or editing the data of the
// other components. The same component list is used to fill the dialog and to apply its choices.
void TPcbToolsFunctions::RunAssignPartData(bool aBoardOutlinePart)
{
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocASSEMBLY))
    return;
  auto Dialog = std::make_unique<TDefFeats>();
  Dialog->FReg = FReg;
  const TBusyCursorScope Busy;
  TSwInterfaceList Components;
  GetComponentsExceptBoardPart(Model, Components);
  if (Components.empty())
  {
    ShowInformationBox("No Parts in the Assembly");
    return;
  }
  if (aBoardOutlinePart)
  {
    Dialog->FOutlineIndex = 2;
    // An assembly has one board outline part, so an existing one ends the request before the
    // dialog is shown.
    if (const auto BoardPart = GetBoardPartModel(Model, FAttDef))
    {
      ShowMessage("Board Outline Part Already Assigned : " + BoardPart->GetTitle());
      return;
    }
    TSwInterfaceList Untagged;
    // Only components without a tag are offered, so one that already has part data cannot be
    // chosen as the board.
    GetUntaggedComponents(Model, Untagged);
    TStringList Names;
    for (const auto& Entry : Untagged)
      if (const auto Component = AsComponent(Entry))
        Names.Add(Component->Name2());
    Dialog->SetUpDefFormForAssignBoardOutlinePart(Names);
  }
  else
  {
    TStringList TagLines, Lines;
    GetComponentAttributeLines(FAttDef, Model, TagLines);
    // The tag line of each component name (any case; the first of a name), found once.
    std::unordered_map<std::string, std::string> TagValues;
    for (int i = 0; i < TagLines.Count(); ++i)
      TagValues.emplace(UpperCase(TagLines.Names(i)), TagLines.ValueFromIndex(i));
    for (const auto& Entry : Components)
      if (const auto Component = AsComponent(Entry))
      {
        const auto Tagged = TagValues.find(UpperCase(Component->Name2()));
        // An untagged component still gets its line, with nothing after the "=", so that data can
        // be entered for it.
        Lines.Add(Component->Name2() + "=" + (Tagged != TagValues.end() ? Tagged->second : ""));
      }
    Dialog->SetupDefFormForParts(Lines, false);
  }
  if (Dialog->ShowModal() == mrOk)
    ApplyAssignPartDataRows(Model, aBoardOutlinePart, Components, Dialog->GetChoices());
}

// Builds an index for this one row, which reads all component tags of the assembly. For several
// rows, use the overload that shares an index.
void TPcbToolsFunctions::ApplyPartDataRow(const std::shared_ptr<IModelDoc2>& aModel,
                                          const TPartDataRow& aRow, TSwPartPlacementObject& aRecord)
{
  TComponentTagIndex Tags(aModel);
  ApplyPartDataRow(aModel, aRow, aRecord, Tags);
}

void TPcbToolsFunctions::ApplyPartDataRow(const std::shared_ptr<IModelDoc2>& aModel,
                                          const TPartDataRow& aRow, TSwPartPlacementObject& aRecord,
                                          TComponentTagIndex& aTags)
{
  // The part name ties the row to its record; a row that shows another name is not applied.
  if (aRow.PartName != aRecord.FPartName)
    return;
  // The grid showed the part name where the record has no package name.
  const std::string ShownPackageName =
      aRecord.FPackageName.empty() ? aRecord.FPartName : aRecord.FPackageName;
  // An unchanged row writes nothing and shows nothing, so untagged components the user did not
  // fill in raise no message about a missing designator. The type is compared without regard to
  // case.
  if (aRow.Designator == aRecord.FDes && aRow.PartNumber == aRecord.FComment &&
      UpperCase(aRow.Type) == UpperCase(aRecord.IsElectricalAsString()) &&
      aRow.PackageName == ShownPackageName)
    return;
  // The messages name the component of the row (its name in the assembly), as several rows may
  // show one part.
  const std::string Component = aRecord.fSwComp ? aRecord.fSwComp->Name2() : aRecord.FPartName;
  // Both required values are tested before the record is touched, so a refused row leaves the
  // record, the tag and the component's name as they were.
  if (aRow.Designator.empty())
  {
    ShowMessage("Designator not assigned : " + Component);
    return;
  }
  // The package name becomes the PCB component's footprint at the next synchronisation.
  if (aRow.PackageName.empty())
  {
    ShowMessage("Package Name not assigned : " + aRow.Designator + " (" + Component + ")");
    return;
  }
  aRecord.FDes = aRow.Designator;
  aRecord.FPackageName = aRow.PackageName;
  // An empty part number takes the package name: package "R0805" without a number is stored with
  // the comment "R0805".
  aRecord.FComment = aRow.PartNumber.empty() ? aRecord.FPackageName : aRow.PartNumber;
  aRecord.SetIsElectricalAsString(aRow.Type.empty() ? "Electrical" : aRow.Type);
  // Looked up under the component's present name, so this must come before the renaming further
  // down.
  const auto Tag = aRecord.fSwComp ? aTags.First(aRecord.fSwComp->Name2()) : nullptr;
  bool Written = false;
  if (Tag)
  {
    aRecord.fAttribute = Tag;
    Written = UpdatePlacementAttributeValues(aModel, FAttDef, aRecord);
  }
  else
  {
    Written = TagPlacementComponent(aModel, FAttDef, aRecord);
    // A new tag goes into the index at once, so a later row for a component of that name updates
    // it instead of making another.
    if (aRecord.fAttribute && aRecord.fSwComp)
      aTags.Add(aRecord.fSwComp, aRecord.fAttribute);
  }
  if (!Written)
    ShowMessage("Failed to add attribute to : " + aRecord.FDes);
  if (FReg)
    SetComponentTreeName(FSldWorks, aRecord.fSwComp, *FReg, aRecord.FDes);
  // The component is selected before it is renamed, and the rename is skipped if the selection
  // fails.
  if (aRecord.fSwComp && aRecord.fSwComp->Select4(false, 0))
    aRecord.fSwComp->SetName2(aRecord.FDes);
  // Called whether or not a rename took place, as the index compares names itself. Without it,
  // later rows would look for this tag under a name the component no longer has.
  if (aRecord.fSwComp)
    aTags.Renamed(aRecord.fSwComp);
}

// ---- assigning part data through the feature-definition dialog

void TPcbToolsFunctions::ApplyAssignPartDataRows(const std::shared_ptr<IModelDoc2>& aAssembly,
                                                 bool aBoardOutlinePart,
                                                 const TSwInterfaceList& aComponents,
                                                 const TDefFeatsChoices& aChoices)
{
  // For the board outline the dialog returns a component name in row 1, and no other row is read.
  if (aBoardOutlinePart)
  {
    if (const auto Component = FindRootComponentByName(aAssembly, aChoices.ValueOfRow(1)))
      TagBoardOutlinePart(aAssembly, FAttDef, Component);
    return;
  }
  // Positions of the components by upper-cased name, each handed out once, in list order.
  std::unordered_map<std::string, std::deque<int>> ByName;
  // Components of equal name queue up in list order: with two of one name, the first matching row
  // gets the first and the second row the second.
  for (size_t i = 0; i < aComponents.size(); ++i)
    if (const auto Component = AsComponent(aComponents[i]))
      ByName[UpperCase(Component->Name2())].push_back(static_cast<int>(i));
  TComponentTagMap Tags;
  GetComponentTagMap(aAssembly, Tags);
  TStringList DummyNumbers;
  for (int Row = 1; Row < aChoices.RowCount(); ++Row)
  {
    const auto& [Key, Value] = aChoices.Rows[static_cast<size_t>(Row)];
    const auto Found = ByName.find(UpperCase(Key));
    // Skips rows that name no known component, and extra rows once all components of that name are
    // used.
    if (Found == ByName.end() || Found->second.empty())
      continue;
    const int Index = Found->second.front();
    Found->second.pop_front();
    const auto Component = AsComponent(aComponents[static_cast<size_t>(Index)]);
    std::string Designator, PackageName, PartNumber, Type;
    GetPartDataFromValueLine(Value, Designator, PackageName, PartNumber, Type);
    // A component named in the tag map has its tag updated; the others get a new one. The map is
    // read once before the loop and does not follow renames made by earlier rows.
    if (Tags.count(Component->Name2()))
      UpdatePartDataTag(aAssembly, Component, Designator, PackageName, PartNumber, Type);
    else
      CreatePartDataTag(aAssembly, Component, Index, Key, Designator, PackageName, PartNumber, Type,
                        DummyNumbers);
  }
}

void TPcbToolsFunctions::CreatePartDataTag(const std::shared_ptr<IModelDoc2>& aAssembly,
                                           const std::shared_ptr<IComponent2>& aComponent,
                                           int aIndex, const std::string& aKey,
                                           const std::string& aDesignator,
                                           const std::string& aPackageName,
                                           const std::string& aPartNumber, const std::string& aType,
                                           TStringList& aDummyNumbers)
{
  // A row without a designator makes no tag, so components the user left blank stay untagged.
  if (aDesignator.empty() || !aComponent)
    return;
  const std::string PackageName =
      aPackageName.empty() ? ComponentFileTitle(aComponent) : aPackageName;
  std::string PartNumber = aPartNumber;
  if (PartNumber.empty())
  {
    // Components of one package share one made-up number.
    if (aDummyNumbers.IndexOfName(PackageName) >= 0)
      PartNumber = aDummyNumbers.Values(PackageName);
    else
    {
      // The number is the position of the first component of the package. If components 3 and 7
      // both use "R0805" and have no part number, both get "DummyPartNumber_3".
      PartNumber = "DummyPartNumber_" + std::to_string(aIndex);
      aDummyNumbers.Add(PackageName + "=" + "DummyPartNumber" + "_" + std::to_string(aIndex));
    }
  }
  std::string Message;
  // The tag name joins designator and component name, such as "R1_R0805-1", which keeps tags apart
  // when a designator is repeated. The package name is passed twice because it also serves as the
  // footprint.
  if (CreateComponentAttribute(FAttDef, aAssembly, aComponent, aDesignator + "_" + aKey,
                               "SwElementName", aDesignator, PackageName, PackageName, PartNumber,
                               aType, Message))
    SetTreeNameToDesignator(aAssembly, aComponent, aDesignator);
  else
    ShowMessage("Failed to add Attribute for : " + aDesignator);
}

void TPcbToolsFunctions::UpdatePartDataTag(const std::shared_ptr<IModelDoc2>& aAssembly,
                                           const std::shared_ptr<IComponent2>& aComponent,
                                           const std::string& aDesignator,
                                           const std::string& aPackageName,
                                           const std::string& aPartNumber, const std::string& aType)
{
  std::string Element, Designator, Footprint, PackageName, PartNumber, Type, Type2, Instance;
  // Reads the stored values that each new one is compared with; without a readable tag there is
  // nothing to update.
  if (!ReadComponentAttributeParameters(FAttDef, aComponent, Element, Designator, Footprint,
                                        PackageName, PartNumber, Type, Type2, Instance))
    return;
  const auto Tag = FindEntityAttribute(FAttDef, aComponent);
  auto Write = [&](const std::string& aValue, const std::string& aStored, const char* aParameter,
                   const std::string& aFailure)
  {
    // An empty value means keep what is stored, so a field cannot be cleared this way. The result
    // says that a new value was given, not that the write succeeded.
    if (aValue.empty() || aValue == aStored)
      return false;
    if (!SetAttributeParameterValue(Tag, aParameter, aValue))
      ShowMessage(aFailure + aValue);
    return true;
  };
  const bool DesignatorWritten =
      Write(aDesignator, Designator, "SwDesignator", "Failed to add Designator attribute : ");
  Write(aPackageName, PackageName, "SwPackageName", "Failed to add Package Name: ");
  Write(aPartNumber, PartNumber, "SwPartNumber", "Failed to add Part Number : ");
  Write(aType, Type, "SwComponentType", "Failed to add Type : ");
  // The footprint follows the package name but is compared with its own stored value, so it is
  // brought into line even when the package name has not changed.
  Write(aPackageName, Footprint, "SwFootprint", "Failed to add Footprint : ");
  // The component is renamed only for a new designator, so editing other fields leaves a name the
  // user has given it.
  if (DesignatorWritten)
    SetTreeNameToDesignator(aAssembly, aComponent, aDesignator);
}

void TPcbToolsFunctions::SetTreeNameToDesignator(const std::shared_ptr<IModelDoc2>&,
                                                 const std::shared_ptr<IComponent2>& aComponent,
                                                 const std::string& aDesignator)
{
  // Names are touched only if the registry setting is 1 and the SOLIDWORKS option that updates
  // component names from their files is off. Otherwise the method returns without a message.
  if (!FReg || !FSldWorks || !aComponent ||
      FReg->GetIntegerFromRegistryExt("FeatureManagerNamesIndex", 0) != 1 ||
      FSldWorks->GetUserPreferenceToggle(swExtRefUpdateCompNames))
    return;
  if (aComponent->Select4(false, 0))
    aComponent->SetName2(aDesignator);
  // Looks for the designator within the name rather than for equality, as the name can carry an
  // instance suffix: "R1-1" passes for "R1".
  if (aComponent->Name2().find(aDesignator) == std::string::npos)
    ShowMessage("Failed to update Designator in Feature Tree : " + aDesignator);
}

// ---- components of the assembly

void TPcbToolsFunctions::GetRootComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                                           TSwInterfaceList& aList)
{
  // Adds to aList without clearing it. Null children are dropped, so positions in aList can differ
  // from those among the children.
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootChildren(aAssembly, Children, Count);
  for (int i = 0; i < Count && i < static_cast<int>(Children.size()); ++i)
    if (Children[static_cast<size_t>(i)])
      aList.push_back(Children[static_cast<size_t>(i)]);
}

void TPcbToolsFunctions::GetComponentsExceptBoardPart(const std::shared_ptr<IModelDoc2>& aAssembly,
                                                      TSwInterfaceList& aList)
{
  TSwInterfaceList Components;
  GetRootComponents(aAssembly, Components);
  bool Skipped = false;
  for (const auto& Entry : Components)
  {
    // Only the first component whose document carries the board tag is left out; once it is found,
    // no further documents are examined.
    if (!Skipped)
      if (const auto Component = AsComponent(Entry);
          Component && HasBoardOutlinePartAttribute(Component->GetModelDoc()))
      {
        Skipped = true;
        continue;
      }
    aList.push_back(Entry);
  }
}

// Tagged components are recognised by name, compared exactly, because a tag's entity and the root
// list's entry need not be the same object.
void TPcbToolsFunctions::GetUntaggedComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                                               TSwInterfaceList& aList)
{
  std::unordered_set<std::string> Owners;
  TSwInterfaceList Attributes;
  GetModelAttributes(aAssembly, Attributes);
  for (const auto& Entry : Attributes)
    if (const auto Attribute = std::dynamic_pointer_cast<IAttribute>(Entry))
      if (const auto Owner = AsComponent(Attribute->GetEntity()))
        Owners.insert(Owner->Name2());
  TSwInterfaceList Components;
  GetRootComponents(aAssembly, Components);
  for (const auto& Entry : Components)
    if (const auto Component = AsComponent(Entry); Component && !Owners.count(Component->Name2()))
      aList.push_back(Entry);
}

std::shared_ptr<IComponent2>
TPcbToolsFunctions::FindRootComponentByName(const std::shared_ptr<IModelDoc2>& aAssembly,
                                            const std::string& aName)
{
  TSwInterfaceList Components;
  GetRootComponents(aAssembly, Components);
  const std::string Wanted = UpperCase(aName);
  // The comparison ignores case, and the first match in tree order is returned.
  for (const auto& Entry : Components)
    if (const auto Component = AsComponent(Entry);
        Component && UpperCase(Component->Name2()) == Wanted)
      return Component;
  return nullptr;
}

std::shared_ptr<IModelDoc2>
TPcbToolsFunctions::FindChildModelByName(const std::shared_ptr<IModelDoc2>& aAssembly,
                                         const std::string& aName, TStringList& aMessages)
{
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootChildren(aAssembly, Children, Count);
  // Only this case and a part that is both hidden and suppressed add a message. A name that is
  // simply not found returns null without one.
  if (Count == 0)
  {
    aMessages.Add("Failed to Get Children from Root Component for " + aName);
    return nullptr;
  }
  const std::string Wanted = UpperCase(aName);
  for (int i = 0; i < Count && i < static_cast<int>(Children.size()); ++i)
  {
    const auto& Child = Children[static_cast<size_t>(i)];
    // Names are compared without the instance suffix and in any case, so "Pcb-1" is found as
    // "PCB".
    if (!Child || UpperCase(StripInstanceSuffix(Child->Name2())) != Wanted)
      continue;
    // Being hidden or suppressed alone is no obstacle; both together end the search, even if
    // another instance follows.
    if (Child->IsHidden(true) && Child->IsSuppressed())
    {
      aMessages.Add("Found Part " + aName + " , but it is Hidden and Suppressed");
      return nullptr;
    }
    return Child->GetModelDoc();
  }
  return nullptr;
}

std::string TPcbToolsFunctions::StripInstanceSuffix(const std::string& aName)
{
  // The last dash is taken, so dashes within the part's own name stay: "ADAPTER-PCB-1" gives
  // "ADAPTER-PCB". A name without a dash is returned as it is.
  const size_t Dash = aName.rfind('-');
  if (Dash == std::string::npos)
    return aName;
  return aName.substr(0, Dash) + (Dash + 2 < aName.size() ? aName.substr(Dash + 2) : "");
}

// ---- automatic part data

void TPcbToolsFunctions::RunAutoAssignPartData()
{
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocASSEMBLY))
    return;
  TStringList Messages;
  // The board must be a direct child of the assembly named "PCB". Nothing is tagged until it has
  // been found.
  const auto Board = FindChildModelByName(Model, "PCB", Messages);
  if (!Board)
  {
    ShowErrorBox(std::string("Board Outline Part named ") + "PCB" + " not found");
    return;
  }
  // The board part's own document carries its tag.
  std::string Message;
  CreateComponentAttribute(FAttDef, Board, Board, "SwBoardOutlinePartAttribute", "BoardOutlinePart",
                           "PCB", "NotAssigned", "NotAssigned", "NotAssigned", "NotAssigned",
                           Message);
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  GetRootChildren(Model, Children, Count);
  for (int i = 0; i < Count && i < static_cast<int>(Children.size()); ++i)
  {
    const auto& Child = Children[static_cast<size_t>(i)];
    if (!Child)
      continue;
    const std::string Name = Child->Name2();
    // This passes over every component with "PCB" anywhere in its name, not only the board:
    // "Pcb_Spacer-1" is left untagged too.
    if (UpperCase(Name).find("PCB") != std::string::npos)
      continue;
    const std::string PackageName = ComponentFileTitle(Child);
    Message.clear();
    // The component's name serves as its designator. "R0805-1" at position 4, placing a file
    // titled "R0805", gets the tag "R0805-1_R0805" and the number "DummyPartNumber_4". Unlike in
    // CreatePartDataTag, components of one package do not share a number. A failure is reported
    // and the loop goes on with the next component.
    if (!CreateComponentAttribute(FAttDef, Model, Child, Name + "_" + PackageName, "SwElementName",
                                  Name, "", PackageName, "DummyPartNumber_" + std::to_string(i),
                                  "Electrical", Message))
      ShowErrorBox("Failed to assign attribute for " + Name + " : " + Message);
  }
}
