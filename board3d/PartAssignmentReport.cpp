// The 3D part assignment report: a Messages-panel table of the part each component of the board
// will get, or of the footprints that have no part.
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BodyTests.h"
#include "platform/rtl/ScopeExit.h"

#include <unordered_set>

namespace
{

constexpr int cTableImage = 106;
constexpr int cAllPartsTitleImage = 96;
constexpr int cMissingPartsTitleImage = 76;

/// "Part" for a found part; for an automatic part what it will be built from.
std::string ModelTypeOf(const TPartPlacementObject& aRecord)
{
  if (!aRecord.FAutoPart)
    return "Part";
  if (HasGenericModelBody(aRecord.fComp))
    return "Step";
  return ComponentHasBodies(aRecord.fComp) ? "Bodies" : "Auto";
}

/// The part file and, unless it is the default one, the configuration after a blank.
std::string PartTextOf(const TPartPlacementObject& aRecord)
{
  if (UpperCase(aRecord.FPartConfig) == "DEFAULT")
    return aRecord.FActualPart;
  return aRecord.FActualPart + " " + aRecord.FPartConfig;
}

/// A table row that zooms to the component, its fourth column set.
void AddComponentRow(TMessagePanelList& aList, const std::string& aClass,
                     const std::string& aSource, const std::string& aText,
                     const std::string& aDocument, const std::shared_ptr<IPCB_Component>& aComp)
{
  const int index = aList.AddWithPcbObjectZoom(aClass, aSource, aText, cTableImage, aComp, -1);
  if (index >= 0)
    aList.GetObject(index)->SetDocument(aDocument);
}

} // namespace

void TCommonPcb3DFormAdV8::Show3dPartAssignment(bool ListMissingParts)
{
  TMessagePanelList rows(-1);
  // Footprints already listed, by exact name (the missing-parts mode lists each once).
  std::unordered_set<std::string> footprints;
  const std::string includePathName = "PartXrefIncludePath";
  const bool includePath = FReg->GetBooleanFromRegistry(includePathName);
  {
    // The setting is forced on while the list is made and put back on every way out.
    TScopeExit restore([&] { FReg->SetBooleanInRegistry(includePathName, includePath); });
    SetupFileNames();
    CheckForSelectedComps();
    FReg->SetBooleanInRegistry(includePathName, true);
    PrepareGlobalPlacementList(false);
    FPartPlacementList->SortByDesignator();
    const bool commentColumn = FPartSelectionIndex == 4;
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
    {
      const auto record = FPartPlacementList->GetPcbRecord(i);
      if (!record || !record->fComp)
        continue;
      if (ListMissingParts)
      {
        if (record->FAutoPart && footprints.insert(record->fFootprint).second)
          AddComponentRow(rows, record->FDes, "Part", record->FPartName, record->fFootprint,
                          record->fComp);
      }
      else
      {
        AddComponentRow(rows, record->FDes, ModelTypeOf(*record), PartTextOf(*record),
                        commentColumn ? record->FComment : record->fFootprint, record->fComp);
      }
    }
  }
  if (rows.Count() > 0)
  {
    if (ListMissingParts)
      fMessagePanelMgr->AddEntry("Report", "", cMissingPartsTitleImage,
                                 "Components with no Corresponding 3D Part");
    else
      fMessagePanelMgr->AddEntry("Report", "", cAllPartsTitleImage,
                                 "Double click in the row to Jump to the Component");
    const int header =
        fMessagePanelMgr->AddEntry("<Des>", "<Model Type>", cTableImage, "<Part Name>");
    fMessagePanelMgr->GetObject(header)->SetDocument(FPartSelectionIndex == 4 ? "<Comment>"
                                                                              : "<Footprint>");
    fMessagePanelMgr->AddFromList(rows);
  }
  else if (ListMissingParts)
  {
    FStatusReportList->Add("No Components with no corresponding Part");
  }
  else
  {
    FErrorReportList->Add("No Parts");
  }
  DisplayReportsInMessagePanel(FProductName);
}
