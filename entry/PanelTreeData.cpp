// Gathering of the docked PCB panel's tree lines from the PCB and from SolidWorks.
#include "entry/PanelTreeData.h"

#include "entry/ModelCommands.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/RunPcbToolsCommand.h"

#include <memory>

namespace
{

constexpr int cSwDocAssembly = 2;

} // namespace

void GetPanelTreeDataFromPcb(int Kind, TToSw& Link, TStringList& List)
{
  List.Clear();
  SetUpSwLink(Link);
  Link.SetupFileNames();
  Link.fIsRigidFlexPcb = false;
  switch (Kind)
  {
  case ptBoardOutline:
    Link.GetBoardOutlineDataForPanelTreeView(List);
    break;
  case ptCutOuts:
    Link.GetCutOutListForPanelTreeView(List);
    break;
  case ptHoles:
    Link.GetHoleListForPanelTreeView(List);
    break;
  case ptKeepouts:
    Link.GetKeepoutListForPanelTreeView(List);
    break;
  case ptHeightRules:
    Link.GetHeightRuleListForPanelTreeView(List);
    break;
  case ptLayers:
    Link.GetLayerListForPanelTreeView(List);
    break;
  case ptComponents:
    Link.GetComponentListForPanelTreeView(List);
    break;
  default:
    break;
  }
}

bool GetPanelTreeDataFromSolidWorks(TStringList& List)
{
  // Both objects are freed on every way out, an exception included.
  auto Link = std::make_unique<TToSw>();
  auto Tools = std::make_unique<TPcbToolsFunctions>();
  bool Result = false;
  SetUpSwLink(*Link);
  ShowSwConnectStatus();
  if (!Link->InitialiseSettings(true) || !Link->FSwApp)
    return Result;
  Tools->FSldWorks = Link->FSwApp;
  Tools->FAttDef = Link->FAttDef;
  Tools->FReg = Link->FReg;
  std::shared_ptr<IModelDoc2> Document = Link->FSwApp->IActiveDoc2();
  if (!Document)
  {
    if (FileExists(Link->FPcbAssemblyFileName))
      Link->SwOpen(Link->FPcbAssemblyFileName, cSwDocAssembly, Document);
    else if (const std::string Board = Link->FindBoardSubAssemblyFile(); !Board.empty())
      Link->SwOpenExt(Board, Document);
  }
  if (!Document)
  {
    // Kept on the link's error list, which is freed unshown: the panel only goes back to its
    // PCB tab.
    Link->FErrorReportList->Add("Failed to open active SolidWorks document");
    return Result;
  }
  Tools->GetDataForPcbPanelTreeSwView(Document, List);
  Result = List.Count() > 0;
  return Result;
}
