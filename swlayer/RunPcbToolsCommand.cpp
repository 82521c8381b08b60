// The PCB Tools engine: the checks all its commands share, its two colour families, the
// feature-definition dialog opened in its modes, and the apply steps of the board and component
// outline modes.
#include "swlayer/RunPcbToolsCommand.h"

#include "core/DesignatorColours.h"
#include "platform/rtl/Colours.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/DefineFeatures.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwLayerNumbers.h"
#include "swlayer/SwModelUtils.h"

#include <cmath>
#include <memory>

namespace
{

// Turns a user's choice in one dialog into tags, names and colours on the active SolidWorks part.
// A request first gets the active document and its type checked, then the mode number selects how
// the dialog is filled; only a closing with OK carries the choices on to the apply step of that
// same mode. The mode therefore has to mean the same in the set-up switch and in the apply switch.
// The steps share the application, attribute definition and settings store held by the engine,
// which must be set before a command runs. Tags already on the part are looked up both to preset
// dialog rows and to stop a second tagging.
constexpr const char* cNoFeaturesToAssign = "No features to assign";

} // namespace

// psTop has no case of its own: it shares the default, so a number outside the enum also reads
// "Top".
std::string GetPcbToolsSideText(int aSide)
{
  switch (aSide)
  {
  case psBottom:
    return "Bottom";
  case psAll:
    return "All";
  default:
    return "Top";
  }
}

void TPcbToolsFunctions::FormCreate(TObject*) {}

bool TPcbToolsFunctions::IsPart(const std::shared_ptr<IModelDoc2>& aModel) const
{
  // An empty pointer is neither a part nor an assembly, so callers may pass a document they failed
  // to get.
  return aModel && aModel->GetType() == swDocPART;
}

bool TPcbToolsFunctions::IsAssembly(const std::shared_ptr<IModelDoc2>& aModel) const
{
  return aModel && aModel->GetType() == swDocASSEMBLY;
}

// ---- shared operations

bool TPcbToolsFunctions::GetActiveDocOfType(std::shared_ptr<IModelDoc2>& aModel, int aType)
{
  // This exit is silent and leaves aModel as the caller passed it; the later ones have already
  // overwritten it. Callers must go by the result, not by whether aModel is set.
  if (!FSldWorks || !FAttDef)
    return false;
  aModel = FSldWorks->IActiveDoc2();
  if (!aModel)
  {
    ShowErrorBox("Failed to get active SolidWorks document");
    return false;
  }
  if (aModel->GetType() != aType)
  {
    ShowErrorBox(aModel->GetTitle() + " is not the correct document type for this command");
    return false;
  }
  return true;
}

bool TPcbToolsFunctions::HasAttributeInstance(const std::shared_ptr<ISwDispatch>& aEntity,
                                              const std::string& aName)
{
  return FindEntityAttributeByName(FAttDef, aEntity, aName) != nullptr;
}

// Classifies by the signs of the box's two ends on the thickness axis, with the board's base at 0.
// An extent of 0 to 0.0016 m becomes Low 0 and High 1.6, giving psTop; -0.002 to -0.0005 gives
// psBottom; -0.001 to 0.001 gives psAll. The document argument is not used.
int TPcbToolsFunctions::GetFeatureSide(const std::shared_ptr<IModelDoc2>&,
                                       const std::shared_ptr<IFeature>& aFeature)
{
  // The box is x1, y1, z1, x2, y2, z2; one that cannot be read leaves low and high at 0.
  double Low = 0, High = 0;
  const TSwDoubles Box = aFeature ? aFeature->GetBox() : TSwDoubles{};
  if (Box.size() >= 6)
  {
    // The upper corner lies three places after the lower one: axis 2 reads Box[2] and Box[5], axis
    // 1 reads Box[1] and Box[4]. The change to millimetres does not affect the outcome, since only
    // signs and order are compared.
    const size_t Axis = IsProfileSketchOnXyPlane(aFeature) ? 2 : 1;
    Low = Box[Axis] * cMillimetresPerMetre;
    High = Box[Axis + 3] * cMillimetresPerMetre;
  }
  if (Low >= 0 && High > Low)
    return psTop;
  if (Low < 0 && High < 0)
    return psBottom;
  if (Low < 0 && High > 0)
    return psAll;
  // Low below the board with high exactly at zero, and a box that cannot be read.
  return psTop;
}

bool TPcbToolsFunctions::IsFaceAlignedWithBoard(const std::shared_ptr<IFeature>& aFeature,
                                                const std::shared_ptr<IModelDoc2>& aModel)
{
  std::shared_ptr<ISwDispatch> Entity;
  if (!GetSketchReferenceFace(aModel, aFeature, Entity))
    return false;
  // The sketch's reference may be an entity other than a face; the cast then gives null and the
  // feature counts as not aligned.
  const auto Face = std::dynamic_pointer_cast<IFace2>(Entity);
  if (!Face)
    return false;
  const TSwDoubles Normal = Face->Normal();
  if (Normal.size() < 3)
    return false;
  // The comparison is exact, without tolerance: a normal of (0, 1, 0) passes for a sketch off the
  // XY plane, while one with 0.9999 along Y does not. The size test above has to come first, as
  // index 2 may be read here.
  const double Along = IsProfileSketchOnXyPlane(aFeature) ? Normal[2] : Normal[1];
  return Along == 1.0 || Along == -1.0;
}

bool TPcbToolsFunctions::HasRefPlaneParent(const std::shared_ptr<IFeature>& aFeature)
{
  if (!aFeature)
    return false;
  // Looks at direct parents only; a plane further up the chain is not found. Type names are
  // compared in upper case, so the spelling's case does not matter.
  for (const auto& Parent : aFeature->GetParents())
    if (Parent && UpperCase(Parent->GetTypeName()) == "REFPLANE")
      return true;
  return false;
}

// ---- colours

void TPcbToolsFunctions::ApplyPcbToolsKeyColour(const std::shared_ptr<IModelDoc2>& aModel,
                                                const std::shared_ptr<ISwDispatch>& aEntity,
                                                const std::string& aKey, double aTransparency)
{
  // Without a settings store nothing is coloured, because the store is passed on by reference. The
  // import family differs: it falls back to its default colours.
  if (FReg)
    ApplyKeyColour(aModel, aEntity, aKey, aTransparency, *FReg);
}

std::string TPcbToolsFunctions::GetPcbToolsDefaultColourName(const std::string& aKey)
{
  return GetSwDefaultColourName(aKey);
}

void TPcbToolsFunctions::ApplyImportKeyColour(const std::shared_ptr<IModelDoc2>& aModel,
                                              const std::shared_ptr<ISwDispatch>& aEntity,
                                              const std::string& aKey, double aTransparency)
{
  if (!aModel)
    return;
  // Lines of name=colour split at "|" (and, as the platform's split does, at blanks outside
  // double quotes); nothing in the system writes this value.
  TStringList ColourList;
  ColourList.SetDelimiter('|');
  if (FReg)
    ColourList.SetDelimitedText(FReg->GetStringFromRegistry("ImportColourStrings"));
  std::string ColourText;
  // The text stays empty when there is no store, no stored value or no entry for this key, and
  // each of these cases leads to the default name below. One stored entry therefore overrides its
  // own key and leaves the other keys at their defaults.
  if (ColourList.Count() > 0)
    ColourText = ColourList.Values(aKey);
  WriteEntityColour(
      aModel, aEntity,
      StringToColor(ColourText.empty() ? GetImportDefaultColourName(aKey) : ColourText),
      aTransparency);
}

std::string TPcbToolsFunctions::GetImportDefaultColourName(const std::string& aKey)
{
  // These rows are the import family's own colours; what happens to a key not listed here is
  // decided by DefaultKeyColourName.
  static constexpr TKeyColour cOwnRows[] = {
      {"PcbColour", "clGreen"},        {"CopperColour", "clSilver"},
      {"SilkScreenColour", "clWhite"}, {"PrePregColour", "clMoneyGreen"},
      {"KeepoutColour", "clSKYBLUE"},  {"OutlineColour", "clRed"},
  };
  return DefaultKeyColourName(cOwnRows, aKey);
}

// ---- mounting holes already tagged

void TPcbToolsFunctions::FindTaggedMountingHoleCuts(const std::shared_ptr<IModelDoc2>& aModel,
                                                    bool aIdf, std::string& aPlatedName,
                                                    std::string& aNonPlatedName)
{
  // Both results are emptied first, so a name left from the caller's earlier use cannot pass for a
  // tagged cut.
  aPlatedName.clear();
  aNonPlatedName.clear();
  TSwInterfaceList Cuts;
  if (aIdf)
    GetCutFeaturesByElementName(aModel, FAttDef, false, Cuts);
  else
    GetHoleCutFeatures(aModel, FAttDef, Cuts);
  for (const auto& Entry : Cuts)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Attribute = FindEntityAttribute(FAttDef, Feature);
    if (!Feature || !Attribute)
      continue;
    std::string Kind, Plating;
    GetHoleTypeFromName(Attribute->GetName(), Kind, Plating);
    // Only "NPTH" counts as non-plated; any other plating text, an empty one included, puts the
    // cut under the plated name.
    const bool NonPlated = Plating == "NPTH";
    // The IDF list can hold drilled holes of other kinds, so it is narrowed to mounting holes
    // here. The other list is taken whole and sorted by plating alone.
    if (aIdf && Kind != "MTG")
      continue;
    (NonPlated ? aNonPlatedName : aPlatedName) = Feature->Name();
  }
}

// ---- the feature-definition dialog

void TPcbToolsFunctions::RunFeatureDefinition(int aMode, bool aIsIdf)
{
  // The dialog is freed however the request ends.
  auto Dialog = std::make_unique<TDefFeats>();
  TStringList List;
  std::shared_ptr<IModelDoc2> Model;
  if (!GetActiveDocOfType(Model, swDocPART))
    return;
  Dialog->FReg = FReg;
  // A part with nothing to choose gets the box alone, never an empty dialog.
  bool Ready = true;
  // Each case fills the dialog and reports in Ready whether there is something to show. Modes 1
  // and 4 share one set-up and differ in how tagged holes are looked up; that flag is fixed by the
  // mode and does not follow aIsIdf.
  switch (aMode)
  {
  case 0:
    GetFeatureNamesByType(Model, "Extrusion", List);
    Ready = Dialog->SetUpDefFormForBoardOutline(List, false);
    break;
  case 1:
    Ready = SetUpDrilledHolesDialog(Model, true, *Dialog);
    break;
  case 2:
    GetFeatureNamesByType(Model, "Extrusion", List);
    // The part outline set-up gives no result to test, so the empty list is caught here, whereas
    // the board outline set-up of mode 0 reports it itself.
    Ready = !List.IsEmpty();
    if (Ready)
      Dialog->SetUpDefFormForPartOutline(List);
    else
      ShowMessage(cNoFeaturesToAssign);
    break;
  case 3:
    GetFeatureElementLines(FAttDef, Model, "Boss", List);
    Dialog->SetUpDefFormForOutlines(aIsIdf);
    Ready = Dialog->PopulateFormForOutlines(List, false);
    break;
  case 4:
    Ready = SetUpDrilledHolesDialog(Model, false, *Dialog);
    break;
  case 5:
    // Copper features reuse the outline set-up of mode 3, always with its flag true. The caption
    // is assigned after that set-up, so it stands whatever the set-up put there.
    Dialog->LoadPcbFeatureList();
    Dialog->SetUpDefFormForOutlines(true);
    Dialog->Caption = "Define PCB Features";
    Dialog->ValueListEditor1.TitleCaptions.Add("PCB Feature");
    Dialog->ValueListEditor1.TitleCaptions.Add("Feature Type");
    GetFeatureElementLines(FAttDef, Model, "Boss", List);
    Ready = Dialog->PopulateFormForOutlines(List, false);
    break;
  case 6:
    Ready = SetUpCutOutsDialog(Model, *Dialog);
    break;
  default:
    break;
  }
  if (!Ready)
    return;
  Dialog->sbStatus.Panels[0].Text = aIsIdf ? "IDF Vantori" : "Sw Vantori";
  // The choices are read after the window has closed but while the dialog object still exists. Any
  // result other than mrOk leaves the part as it was.
  if (Dialog->ShowModal() == mrOk)
    ApplyFeatureDefinitions(aMode, Model, aIsIdf, Dialog->GetChoices());
}

void TPcbToolsFunctions::RunAssignPcbOutlineFeature(bool aIsIdf)
{
  RunFeatureDefinition(0, aIsIdf);
}

void TPcbToolsFunctions::RunSetHoleFeatures(bool aIsIdf)
{
  RunFeatureDefinition(1, aIsIdf);
}

void TPcbToolsFunctions::RunSetPartOutline(bool aIsIdf)
{
  RunFeatureDefinition(2, aIsIdf);
}

void TPcbToolsFunctions::RunSetOutlineFeatures(bool aIsIdf)
{
  RunFeatureDefinition(3, aIsIdf);
}

void TPcbToolsFunctions::RunSetCutOutFeatures(bool aIsIdf)
{
  RunFeatureDefinition(6, aIsIdf);
}

// Builds "name=value" rows in which the value is the role a cut already has. With cuts Cut1, Cut2
// and Cut3 and Cut2 tagged as plated, the rows become "Cut1=", "Cut2=PlatedMountingHoles" and
// "Cut3=".
bool TPcbToolsFunctions::SetUpDrilledHolesDialog(const std::shared_ptr<IModelDoc2>& aModel,
                                                 bool aIdf, TDefFeats& aDialog)
{
  TStringList List;
  GetFeatureNamesByType(aModel, "Cut", List);
  if (List.IsEmpty())
  {
    ShowMessage(cNoFeaturesToAssign);
    return false;
  }
  std::string Plated, NonPlated;
  FindTaggedMountingHoleCuts(aModel, aIdf, Plated, NonPlated);
  // The search needs bare names, so it must run before the "=" is appended to the remaining rows.
  // An empty name means that no cut holds the role and skips the search.
  if (const int At = Plated.empty() ? -1 : List.IndexOf(Plated); At >= 0)
    List.Put(At, Plated + "=" + "PlatedMountingHoles");
  if (const int At = NonPlated.empty() ? -1 : List.IndexOf(NonPlated); At >= 0)
    List.Put(At, NonPlated + "=" + "NonPlatedMountingHoles");
  // Rows that received a role above already contain "=" and are left alone; the others get an
  // empty value so that each row has both halves.
  for (int i = 0; i < List.Count(); ++i)
    if (List[i].find('=') == std::string::npos)
      List.Put(i, List[i] + "=");
  aDialog.SetUpDefFormForDrilledHoles(List, Plated, NonPlated);
  return true;
}

bool TPcbToolsFunctions::SetUpCutOutsDialog(const std::shared_ptr<IModelDoc2>& aModel,
                                            TDefFeats& aDialog)
{
  TStringList List;
  GetFeatureNamesByType(aModel, "Cut", List);
  // The mark goes by the name, not by a tag: "CutOut_3" becomes "CutOut_3=CutOut" and
  // "Cut-Extrude1" becomes "Cut-Extrude1=". Entries are replaced in place, so the count stays the
  // same during the loop.
  for (int i = List.Count() - 1; i >= 0; --i)
    List.Put(i, List[i] + (List[i].find("CutOut_") != std::string::npos ? "=CutOut" : "="));
  aDialog.SetUpDefFormForCutOuts();
  return aDialog.PopulateFormForCutOuts(List, TStringList());
}

// ---- applying the feature-definition dialog

void TPcbToolsFunctions::ApplyFeatureDefinitions(int aMode,
                                                 const std::shared_ptr<IModelDoc2>& aModel,
                                                 bool aIsIdf, const TDefFeatsChoices& aChoices)
{
  // Must stay in step with the set-up switch, since the rows and keys read from aChoices are the
  // ones that mode's dialog offered.
  switch (aMode)
  {
  case 0:
    ApplyBoardOutline(aModel, aIsIdf, aChoices);
    break;
  case 1:
    // The last argument selects the colour family, not the IDF lookup: mode 1 looks holes up the
    // IDF way and takes import colours, mode 4 does the reverse on both counts.
    ApplyMountingHoles(aModel, aChoices, false);
    break;
  case 2:
    ApplyPartOutline(aModel, aChoices);
    break;
  case 3:
    ApplyOutlineFeatures(aModel, aChoices, aIsIdf);
    break;
  case 4:
    ApplyMountingHoles(aModel, aChoices, true);
    break;
  case 5:
    ApplyPcbFeatures(aModel, aChoices);
    break;
  case 6:
    ApplyCutOuts(aModel, aChoices);
    break;
  default:
    break;
  }
}

void TPcbToolsFunctions::ApplyBoardOutline(const std::shared_ptr<IModelDoc2>& aModel, bool aIsIdf,
                                           const TDefFeatsChoices& aChoices)
{
  // A choice left empty or naming no feature of the part ends the step without a message.
  const auto Feature = FindFeatureByName(aModel, aChoices.ValueOfKey("Board Outline"));
  if (!Feature)
    return;
  // The chosen feature is tested before the part as a whole, so picking the existing outline again
  // gives its own message rather than the one about the tag being held.
  if (HasAttributeInstance(Feature, "SwBoardOutlineExtrudeAttribute"))
  {
    ShowInformationBox("Feature already has attribute assigned : PcbOutlineFeature");
    return;
  }
  if (const std::string Held = TagHeldByFeature(aModel, "SwBoardOutlineExtrudeAttribute");
      !Held.empty())
  {
    ShowMessage(Held);
    return;
  }
  std::string Message;
  // Renaming, colouring and the plane all come after this test, so a failed tagging leaves those
  // steps undone.
  if (!TagBoardOutlineExtrusion(FAttDef, aModel, Feature, Message))
  {
    ShowInformationBox("Problem assigning attribute : PcbOutlineFeature\n\r" + Message);
    return;
  }
  // The sketch keeps the name the tagging gave it, "PcbOutlineFeatureSketch".
  Feature->SetName("BoardOutline");
  ApplyImportKeyColour(aModel, Feature, "PcbColour", 0);
  const bool Front = IsProfileSketchOnXyPlane(Feature);
  // An IDF request ends here with the outline tagged, renamed and coloured, but without the hole
  // plane.
  if (aIsIdf)
    return;
  // A hidden plane halfway through the board: later runs put the planes and features they add
  // after it in the tree.
  const double Depth = GetExtrusionDepth(Feature);
  // The name test keeps a part that already has a "HolePlane" from getting a second one. The
  // offset is half the extrusion depth, so a depth of 0.0016 places the plane at 0.0008.
  if (!FeatureExists(aModel, "HolePlane"))
  {
    std::shared_ptr<IFeature> Plane;
    CreateNamedOffsetPlane(aModel, Feature, "HolePlane", Plane, true, Front, Depth / 2,
                           "Reference Plane for PCB holes");
  }
}

void TPcbToolsFunctions::ApplyPartOutline(const std::shared_ptr<IModelDoc2>& aModel,
                                          const TDefFeatsChoices& aChoices)
{
  // The choice is read by row number here, not by key as for the board outline. A missing feature
  // or one already tagged as a component outline ends the step silently; only a failed tagging
  // shows a box.
  const auto Feature = FindFeatureByName(aModel, aChoices.ValueOfRow(1));
  if (!Feature || HasAttributeInstance(Feature, "SwPcbPartExtrudeAttribute"))
    return;
  std::string Message;
  if (!TagComponentOutlineExtrusion(FAttDef, aModel, Feature, Message))
    ShowInformationBox("Problem assigning attribute : PcbCompOutlineFeature\n\r" + Message);
}
