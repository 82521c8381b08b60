// The PCB Tools engine's placement of parts into an assembly built by hand: the board part fixed at
// the origin, named and tagged, top parts at the origin and bottom parts turned over below the
// board.
#include "geometry/MathUtils.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/RunPcbToolsCommand.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwLayerNumbers.h"
#include "swlayer/SwPlacementRecords.h"

namespace
{

// Both extensions keep their leading dot: the dialog filter puts them straight after an asterisk,
// and ExtractFileExt returns the dot as well.
constexpr const char* cPartExtension = ".sldprt";
constexpr const char* cAssemblyExtension = ".sldasm";
/// The solving given to every component placed.
constexpr int cPlacedSolving = 1;

/// Titles of the open dialog by placement index; 3 and any other index have none.
std::string GetPlacementDialogTitle(int aIndex)
{
  // Indexes 0 to 2 are the ones PlacePart has a placement for; 4 only gets a title here, since the
  // switch in PlacePart lets it fall through to its default.
  switch (aIndex)
  {
  case 0:
    return "Place PCB Outline Part";
  case 1:
    return "Place Top Part";
  case 2:
    return "Place Bottom Part";
  case 4:
    return "Open Board Outline Part";
  default:
    return "";
  }
}

/// Whether a document of that very file (its full path, not a name containing it) is open in a
/// window; one loaded only because an assembly places it is not.
bool IsFileAmongOpenDocuments(const std::shared_ptr<ISldWorks>& aSw, const std::string& aFileName)
{
  // With no application or an empty name there is nothing to enumerate, and the answer is false.
  const auto Documents = aSw && !aFileName.empty() ? aSw->EnumDocuments2() : nullptr;
  if (!Documents)
    return false;
  for (auto Doc = Documents->Next(); Doc; Doc = Documents->Next())
  {
    const std::string Path = Doc->GetPathName();
    // A document that was never saved has an empty path and cannot match. The text comparison
    // ignores case and comes first; IsSameFile is asked only when the two spellings differ. A
    // match that is not visible does not end the search.
    if (!Path.empty() && (SameText(Path, aFileName) || IsSameFile(Path, aFileName)) &&
        Doc->Visible())
      return true;
  }
  return false;
}

} // namespace

// The target is whatever document is active on entry. It is captured before the part is opened,
// because opening a file can change the active document.
void TPcbToolsFunctions::PlacePart(int Index)
{
  if (!FSldWorks)
    return;
  const auto Assembly = FSldWorks->IActiveDoc2();
  if (!Assembly)
    return;
  if (Assembly->GetType() != swDocASSEMBLY)
  {
    ShowInformationBox("The document must be an Assembly");
    return;
  }
  std::shared_ptr<IModelDoc2> Model;
  bool OpenedBefore = false;
  // Only the top and bottom placements are offered the assembly filter; the board outline dialog
  // lists parts and all files.
  OpenPartForPlacement(Index, Index == 1 || Index == 2, Model, OpenedBefore);
  if (!Model)
  {
    ShowErrorBox("Failed to Open part for placement");
    return;
  }
  int Errors = 0;
  // The opened part may now be in front, so the assembly is made active again before anything is
  // inserted into it. Errors only receives the activation result and does not steer the flow.
  FSldWorks->IActivateDoc3(Assembly->GetTitle(), true, Errors);
  const std::string FileName = Model->GetPathName();
  std::shared_ptr<IComponent2> Component;
  switch (Index)
  {
  case 0:
    PlaceBoardOutlinePart(Assembly, FileName, Component);
    break;
  case 1:
    PlaceSidePart(true, Assembly, Component, FileName);
    break;
  case 2:
    PlaceSidePart(false, Assembly, Component, FileName);
    break;
  default:
    break;
  }
  // A document the user had open stays open, with whatever it holds that is not saved; the
  // assembly stays the active document then.
  if (OpenedBefore)
    return;
  // Reached only when the part was opened just for this placement. The component stays in the
  // assembly; only the part's own window is closed, addressed by its full path.
  FSldWorks->IActivateDoc3(FileName, true, Errors);
  FSldWorks->QuitDoc(FileName);
}

// Hands back its results through aModel and aOpenedBefore, both reset first, so a cancelled dialog
// leaves a null model and false. A failed open also leaves aModel null, after its own message with
// the file name and the error text.
void TPcbToolsFunctions::OpenPartForPlacement(int aIndex, bool aAllowAssemblies,
                                              std::shared_ptr<IModelDoc2>& aModel,
                                              bool& aOpenedBefore)
{
  aModel = nullptr;
  aOpenedBefore = false;
  TOpenDialog Dialog;
  Dialog.Title = GetPlacementDialogTitle(aIndex);
  Dialog.Filter = std::string("All Files (*.*)|*.*|SolidWorks Part(*") + cPartExtension + ")|*" +
                  cPartExtension;
  if (aAllowAssemblies)
    Dialog.Filter +=
        std::string("|SolidWorks Assembly(*") + cAssemblyExtension + ")|*" + cAssemblyExtension;
  // Filter entries are caption and pattern pairs counted from 1, so 2 preselects the SolidWorks
  // part entry whether or not the assembly entry was appended.
  Dialog.FilterIndex = 2;
  if (!Dialog.Execute())
    return;
  const std::string FileName = Dialog.FileName;
  // The extension alone decides the document type, in any letter case: "X.SLDASM" opens as an
  // assembly, and every other extension opens as a part.
  const bool IsAssemblyFile = UpperCase(ExtractFileExt(FileName)) == UpperCase(cAssemblyExtension);
  // This must be asked before the open below, because afterwards the file would be found among the
  // open documents in any case and PlacePart would never close it.
  aOpenedBefore = IsFileAmongOpenDocuments(FSldWorks, FileName);
  std::string Warning, Error;
  OpenDocWithConfiguration(FSldWorks, FileName, "Default", aModel, Warning, Error,
                           IsAssemblyFile ? swDocASSEMBLY : swDocPART);
  // Warnings are shown for assembly files only and do not stop the placement.
  if (IsAssemblyFile && !Warning.empty())
    MessageDlg(Warning + " : " + FileName, mtWarning, TMsgDlgButtons{mbOK}, 0);
  if (!aModel)
    ShowErrorBox("Failed to Open part for placement : " + FileName + "\n\r" + Error);
}

// Adds the file at the origin, then names, resolves, positions, fixes and rebuilds as asked. An
// exception before the transform step leaves aComponent null; a later one is reported, and the
// component is still handed back.
void TPcbToolsFunctions::InsertPartIntoAssembly(const std::shared_ptr<IModelDoc2>& aAssembly,
                                                const std::string& aFileName,
                                                std::shared_ptr<IComponent2>& aComponent,
                                                bool aRebuild, bool aFix, double aA1, double aA2,
                                                double aA3, double aT1, double aT2, double aT3,
                                                const std::string& aName)
{
  aComponent = nullptr;
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly);
  if (!Assembly)
    return;
  std::shared_ptr<IComponent2> Component;
  try
  {
    // SolidWorks adds a component from a document already loaded in memory, which is why PlacePart
    // opens the file first.
    Component = Assembly->AddComponent4(aFileName, "", 0, 0, 0);
    if (!Component)
      return;
    if (!aName.empty())
    {
      if (Component->Select4(false, 0))
        Component->SetName2(aName);
      else
        ShowErrorBox("Problem Naming Part\n\r" + aName);
    }
    Component->SetReferencedConfiguration("Default");
    // CompConfigProperties4 works on the current selection, so the component is selected again
    // right before it; the false argument replaces the earlier selection instead of adding to it.
    if (Component->Select4(false, 0))
      Assembly->CompConfigProperties4(swComponentFullyResolved, cPlacedSolving, true, false,
                                      "Default", false);
  }
  catch (const std::exception&)
  {
    ShowErrorBox("Exception While Placing Part" + aName + "\n\r" + aFileName);
    return;
  }
  try
  {
    const auto Transform = Component->Transform2();
    // The component's present transform is the starting point, and the resize guarantees that the
    // indexes written below exist.
    TSwDoubles Values = Transform ? Transform->ArrayData() : TSwDoubles{};
    Values.resize(swTransformArraySize, 0.0);
    RotationMatrixFromAngles(Values, aA1, aA2, aA3);
    // Entries 9 to 11 of a SolidWorks transform are the X, Y and Z translation in metres, so aT3
    // lands in X and aT1 in Z: offsets 1, 2, 3 are stored as 3, 2, 1. Both callers here pass
    // zeros.
    Values[9] = aT3;
    Values[10] = aT2;
    Values[11] = aT1;
    const auto Math = FSldWorks ? FSldWorks->GetMathUtility() : nullptr;
    if (Math)
      Component->SetTransform2(Math->CreateTransform(Values));
  }
  catch (const std::exception&)
  {
    ShowErrorBox("Exception Setting Transform\n\r" + aFileName);
  }
  // Fixing follows the transform so that the component is locked where it is meant to stay.
  // FixComponent also acts on the selection.
  if (aFix)
  {
    try
    {
      if (Component->Select4(false, 0))
        Assembly->FixComponent();
    }
    catch (const std::exception&)
    {
      ShowErrorBox("Problem Fixing Part\n\r" + aFileName);
    }
  }
  if (aRebuild)
  {
    try
    {
      // The program's argument-less refresh after the rebuild changes nothing here.
      aAssembly->ForceRebuild3(true);
    }
    catch (const std::exception&)
    {
      ShowErrorBox("Problem tith Force Rebuild" + aName + "\n\r");
    }
  }
  aComponent = Component;
}

// aComponent is filled only when tagging succeeds, so a null result can also mean that the part
// was inserted but not tagged.
void TPcbToolsFunctions::PlaceBoardOutlinePart(const std::shared_ptr<IModelDoc2>& aAssembly,
                                               const std::string& aFileName,
                                               std::shared_ptr<IComponent2>& aComponent)
{
  aComponent = nullptr;
  if (!FileExists(aFileName) || !aAssembly || !FSldWorks)
    return;
  FSldWorks->IActivateDoc(aAssembly->GetPathName());
  std::shared_ptr<IComponent2> Component;
  InsertPartIntoAssembly(aAssembly, aFileName, Component, false, true, 0, 0, 0, 0, 0, 0, "PCB");
  if (!Component)
  {
    ShowErrorBox("Problem placing PCB Outline Part : " + aFileName);
    return;
  }
  // The program's argument-less call on the active document; its result is not used.
  FSldWorks->IActiveDoc();
  // SolidWorks appends an instance number to the name, as in "PCB-1", so the test looks for the
  // text inside the name and not for equality.
  if (Component->Name2().find("PCB") == std::string::npos)
    ShowErrorBox("Failed to rename Board Outline Part to <PCB>");
  if (TagBoardOutlinePart(aAssembly, FAttDef, Component))
    aComponent = Component;
  // The attribute is looked up afresh in the assembly, whatever the tagging call returned, and
  // this lookup alone decides whether the message appears.
  if (!FindBoardOutlinePartAttribute(aAssembly))
    ShowErrorBox("Error placing Board Outline Part, failed to assign attribute | Part name : " +
                 aFileName);
}

// Either side is first inserted at the origin, unnamed and not fixed. A top part is then finished,
// while a bottom part has its transform replaced.
void TPcbToolsFunctions::PlaceSidePart(bool aTop, const std::shared_ptr<IModelDoc2>& aAssembly,
                                       std::shared_ptr<IComponent2>& aComponent,
                                       const std::string& aFileName)
{
  InsertPartIntoAssembly(aAssembly, aFileName, aComponent, false, false, 0, 0, 0, 0, 0, 0, "");
  if (!aComponent || aTop)
    return;
  const double Thickness = GetBoardThicknessForPlacement(aAssembly);
  // Turned over about the Y axis halfway through the board, its origin at the board's underside.
  TSwDoubles Values;
  MakePlacementTransform(FSldWorks, false, true, 0, 0, 0, 0, Thickness, Values);
  const auto Math = FSldWorks ? FSldWorks->GetMathUtility() : nullptr;
  // If the transform was not filled to its full length, the bottom part keeps the position it was
  // inserted at.
  if (Math && Values.size() == static_cast<size_t>(swTransformArraySize))
    aComponent->SetTransform2(Math->CreateTransform(Values));
}

// Gives the depth of the tagged outline extrusion in metres. The default stands in when there is
// no board or panel document, no tagged extrusion, or a depth that is not positive.
double
TPcbToolsFunctions::GetBoardThicknessForPlacement(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  bool Panel = false;
  // Panel is only an output the call requires; a panel's thickness is read in the same way as a
  // board's.
  const auto Board = GetBoardOrPanelPartDoc(aAssembly, Panel);
  if (!Board)
    return cDefaultBoardThicknessInMetres;
  const auto Feature = FindFeatureByTypeAndAttributeName(FAttDef, Board, "Extrusion",
                                                         "SwBoardOutlineExtrudeAttribute");
  if (!Feature)
    return cDefaultBoardThicknessInMetres;
  // A tagged feature without an extrusion depth would put a bottom part above the board.
  const double Depth = GetExtrudeFeatureDepth(Feature);
  return Depth > 0 ? Depth : cDefaultBoardThicknessInMetres;
}
