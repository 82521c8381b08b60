// Configurations of the model: per layer part and per feature folder in the board assembly or
// part, per kind of copper or silkscreen feature in the board part and the product assembly, and
// one assembly configuration per PCB assembly variant with its not-fitted components suppressed.
#include "core/UiHelpers.h"
#include "platform/host/StatusBar.h"
#include "platform/host/Workspace.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwModelUtils.h"

// ---- the documents and their active configuration

std::shared_ptr<IModelDoc2> TToSw::GetAssemblyBoardPartDoc()
{
  std::shared_ptr<IModelDoc2> Assembly;
  GetAssemblyDoc(false, Assembly);
  const auto Tag = Assembly ? FindBoardOutlinePartAttribute(Assembly) : nullptr;
  const auto Component = Tag ? std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity()) : nullptr;
  return Component ? Component->GetModelDoc() : nullptr;
}

void TToSw::GetActiveConfigName(const std::shared_ptr<IModelDoc2>& aDoc, std::string& aName)
{
  aName.clear();
  std::shared_ptr<IModelDoc2> Doc = aDoc;
  if (!Doc)
    GetAssemblyDoc(false, Doc);
  if (const auto Active = Doc ? Doc->GetActiveConfiguration() : nullptr)
    aName = Active->GetName();
}

void TToSw::GetConfigurationManager(const std::shared_ptr<IModelDoc2>& aDoc,
                                    std::shared_ptr<IConfigurationManager>& aManager)
{
  aManager = aDoc ? aDoc->ConfigurationManager() : nullptr;
}

// ---- the board part and the product assembly per feature kind

void TToSw::DoConfigurations(bool aAssemblyConfigs)
{
  const TScopeExit Closing(
      [this]
      {
        EndSwSession();
        DisplayReportsInMessagePanel(FProductName);
      });
  if (!InitialiseSettings(true))
    return;
  FBoardPartFileName = FOutlinePartPath + FOutlinePartName + FLibPartExt;
  if (!FileExists(FPcbAssemblyFileName))
  {
    MessageDlg(FPcbAssemblyFileName + " does not exist", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  std::shared_ptr<IModelDoc2> Assembly;
  SwOpen(FPcbAssemblyFileName, swDocASSEMBLY, Assembly);
  if (!Assembly)
    return;
  const auto BoardPart = GetAssemblyBoardPartDoc();
  if (aAssemblyConfigs)
  {
    CreateAssemblyConfigurations(Assembly);
    if (BoardPart)
    {
      CreateBoardPartConfigurations(BoardPart, true);
      CreatePcbPartConfigurations(Assembly);
    }
    return;
  }
  if (BoardPart)
    CreateBoardPartConfigurations(BoardPart, false);
  CreateAssemblyConfigurations(Assembly);
  CreatePcbPartConfigurations(Assembly);
}

void TToSw::CreateBoardPartConfigurations(const std::shared_ptr<IModelDoc2>& aPart,
                                          bool aClearFirst)
{
  if (!aPart)
    return;
  if (aClearFirst)
    if (const auto Default = aPart->GetConfigurationByName("Default");
        Default && UpperCase(Default->GetName()) == "DEFAULT")
    {
      aPart->ShowConfiguration2("Default");
      for (const char* Name : {"Tracks", "Overlays", "Polygons", "Pads"})
        aPart->DeleteConfiguration2(Name);
    }
  TStringList Names;
  Names.SetCaseSensitive(false);
  GetFeatureNamesOfType(aPart, Names, 2);
  const auto HasBoss = [&](const char* aName) { return Names.IndexOf(aName) >= 0; };
  FTopPadsExist = HasBoss("TopPads");
  FBottomPadsExist = HasBoss("BottomPads");
  FTopTracksExist = HasBoss("TopTracks");
  FBottomTracksExist = HasBoss("BottomTracks");
  FTopOverlaysExist = HasBoss("TopOverLays");
  FBottomOverlaysExist = HasBoss("BottomOverLays");
  FTopOverlayTextExist = HasBoss("TopOverLayText");
  FBottomOverlayTextExist = HasBoss("BottomOverLayText");
  FTopPolygonsExist = HasBoss("TopPolygons");
  FBottomPolygonsExist = HasBoss("BottomPolygons");
  FViasExist = HasBoss("Viass");
  TStringList CutNames;
  CutNames.SetCaseSensitive(false);
  GetFeatureNamesOfType(aPart, CutNames, 3);
  const bool PlatedHoles = CutNames.IndexOf("PlatedHoles") >= 0;
  const bool NonPlatedHoles = CutNames.IndexOf("NonPlatedHoles") >= 0;
  const bool ViaHoles = CutNames.IndexOf("ViaHoles") >= 0;

  struct TSuppression
  {
    const char* Feature;
    bool Found;
  };
  const TSuppression Polygons[] = {{"BottomPolygons", FBottomPolygonsExist},
                                   {"TopPolygons", FTopPolygonsExist}};
  const TSuppression Overlays[] = {{"BottomOverlayText", FBottomOverlayTextExist},
                                   {"TopOverlayText", FTopOverlayTextExist},
                                   {"BottomOverlay", FBottomOverlaysExist},
                                   {"TopOverlay", FTopOverlaysExist}};
  const TSuppression Tracks[] = {{"BottomTracks", FBottomTracksExist},
                                 {"TopTracks", FTopTracksExist}};
  const TSuppression HolesAndPads[] = {
      {"PlatedHoles", PlatedHoles},     {"NonPlatedHoles", NonPlatedHoles}, {"ViaHoles", ViaHoles},
      {"BottomPads", FBottomPadsExist}, {"TopPads", FTopPadsExist},         {"Vias", FViasExist}};
  const auto Suppress = [&](const auto& aList)
  {
    for (const TSuppression& S : aList)
      if (S.Found)
        SuppressNamedFeature(aPart, S.Feature);
  };
  if ((FTopTracksExist || FBottomTracksExist) && AddOutlinesConfiguration(aPart, "Tracks"))
  {
    Suppress(Polygons);
    Suppress(Overlays);
  }
  if ((FTopOverlaysExist || FBottomOverlaysExist) && AddOutlinesConfiguration(aPart, "Overlays"))
  {
    Suppress(Tracks);
    Suppress(Polygons);
    Suppress(HolesAndPads);
  }
  if ((FTopPolygonsExist || FBottomPolygonsExist) && AddOutlinesConfiguration(aPart, "Polygons"))
  {
    Suppress(Overlays);
    Suppress(Tracks);
  }
  if ((FTopPadsExist || FBottomPadsExist) && AddOutlinesConfiguration(aPart, "Pads"))
  {
    Suppress(Tracks);
    Suppress(Polygons);
    Suppress(Overlays);
  }
  aPart->ShowConfiguration2("Default");
}

std::shared_ptr<IConfiguration>
TToSw::AddOutlinesConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  aDoc->ShowConfiguration2("Default");
  return aDoc->AddConfiguration2(aName, aName + " Outlines", "", false, false, false, false, 0);
}

void TToSw::SuppressNamedFeature(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  StatusBar_SetText(3, "Suppressing " + aName);
  SuppressFeatureByName(aDoc, aName, true);
  StatusBar_SetText(3, "");
}

void TToSw::CreatePcbPartConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  if (!aAssembly)
    return;
  const std::pair<const char*, bool> Kinds[] = {
      {"Tracks", FTopTracksExist || FBottomTracksExist},
      {"Overlays", FTopOverlaysExist || FBottomOverlaysExist},
      {"Polygons", FTopPolygonsExist || FBottomPolygonsExist},
      {"Pads", FTopPadsExist || FBottomPadsExist}};
  for (const auto& [Kind, Present] : Kinds)
    if (Present)
      AddAssemblyFeatureConfiguration(aAssembly, Kind);
  // "Default" is shown before its board component is pointed back at the board's "Default": the
  // component's configuration belongs to the configuration shown, which would otherwise be the
  // last kind's.
  aAssembly->ShowConfiguration2("Default");
  SetComponentReferencedConfiguration(aAssembly, "PCB", "Default");
  StatusBar_Clear();
}

void TToSw::AddAssemblyFeatureConfiguration(const std::shared_ptr<IModelDoc2>& aAssembly,
                                            const std::string& aKind)
{
  StatusBar_SetText(3, aKind);
  aAssembly->ShowConfiguration2("PcbOnly");
  if (!aAssembly->AddConfiguration2(aKind, "Assembly with " + aKind, aKind, true, true, true, true,
                                    0))
    return;
  if (!SetComponentReferencedConfiguration(aAssembly, "PCB", aKind))
  {
    aAssembly->ShowConfiguration2("PcbOnly");
    aAssembly->DeleteConfiguration2(aKind);
  }
}

// ---- the board assembly per layer part, the board part per feature folder

void TToSw::CreateLayerPartConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  if (!aAssembly)
    return;
  TSwInterfaceList Parts;
  CollectFeaturesOfType(aAssembly, "Reference", Parts);
  {
    BeginProgress("Setting Configurations", static_cast<int>(Parts.size()));
    const TScopeExit EndRun([] { EndProgress(); });
    for (size_t i = 0; i < Parts.size(); ++i)
    {
      const auto Part = std::dynamic_pointer_cast<IFeature>(Parts[i]);
      if (Part && AddLayerConfiguration(aAssembly, Part->Name() + "_Config"))
        for (size_t j = 0; j < Parts.size(); ++j)
        {
          const auto Other = std::dynamic_pointer_cast<IFeature>(Parts[j]);
          if (j == i || !Other || Other->IsSuppressed())
            continue;
          if (!SelectEntity(Other) || !aAssembly->EditSuppress2())
            MessageDlg("Suppress failed for : " + Other->Name(), mtInformation,
                       TMsgDlgButtons{mbOK}, 0);
        }
      StepProgress();
    }
  }
  aAssembly->ShowConfiguration2("Default");
}

void TToSw::CreateFolderConfigurations(const std::shared_ptr<IModelDoc2>& aPart)
{
  if (!aPart)
    return;
  TSwInterfaceList All;
  CollectFeaturesOfType(aPart, "FtrFolder", All);
  std::vector<std::shared_ptr<IFeature>> Folders;
  for (const auto& Entry : All)
    if (const auto Folder = std::dynamic_pointer_cast<IFeature>(Entry);
        Folder && Folder->Name().find("_Folder") != std::string::npos)
      Folders.push_back(Folder);
  {
    BeginProgress("Setting Configurations", static_cast<int>(Folders.size()));
    const TScopeExit EndRun([] { EndProgress(); });
    for (size_t i = 0; i < Folders.size(); ++i)
    {
      const std::string Name = Folders[i]->Name();
      if (const auto Configuration = AddFolderConfiguration(aPart, Name + "_Config"))
      {
        for (size_t j = 0; j < Folders.size(); ++j)
        {
          if (j == i || Folders[j]->IsSuppressed())
            continue;
          if (aPart->Extension()->SelectByID2(Folders[j]->Name(), UpperCase("FtrFolder"), 0, 0, 0,
                                              false, 0, nullptr, 0) &&
              !aPart->EditSuppress2())
            FErrorReportList->Add("Suppress failed for : " + Name);
        }
        if (!Configuration->Select2(false, 0))
          FErrorReportList->Add("Failed to select Configuration : " + Configuration->GetName());
      }
      StepProgress();
    }
  }
  aPart->ShowConfiguration2("Default");
}

std::shared_ptr<IConfiguration>
TToSw::AddLayerConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  aDoc->ShowConfiguration2("Default");
  aDoc->AddConfiguration2(aName, aName + " parts", "", false, false, false, false, 0);
  return aDoc->GetConfigurationByName(aName);
}

std::shared_ptr<IConfiguration>
TToSw::AddFolderConfiguration(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  return AddLayerConfiguration(aDoc, aName);
}

// ---- one assembly configuration per PCB assembly variant

void TToSw::AddConfigurationsForVariants()
{
  fStartTime = Now();
  if (!InitialiseSettings(true))
  {
    EndSwSession();
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  CreatePartPlacementListFromPcbExt();
  std::shared_ptr<IModelDoc2> Assembly;
  GetAssemblyDoc(false, Assembly);
  if (!Assembly)
  {
    // The request still ends its session and shows why nothing was made.
    EndSwSession();
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  FSyncAssembly = Assembly;
  GetAssemblyPlaceList();
  const auto Features = Assembly->FeatureManager();
  EnableFeatureTreeUpdate(Assembly, Features, true);
  SetBusyCursor(true);
  TStringList Variants;
  const TScopeExit Closing(
      [&]
      {
        EnableFeatureTreeUpdate(Assembly, Features, false);
        EndSwSession();
        DisplayReportsInMessagePanel(FProductName);
        Variants.Clear();
        fNotFittedDesignators.clear();
        SetBusyCursor(false);
        StatusBar_Clear();
      });
  std::string Remembered;
  GetActiveConfigName(Assembly, Remembered);
  if (Remembered.empty())
    Remembered = "Default";
  GetVariantDataInterfaceLists(Variants);
  {
    BeginProgress("Adding Variant Configurations", Variants.Count() - 1);
    const TScopeExit EndRun([] { EndProgress(); });
    for (int i = 0; i < Variants.Count(); ++i)
    {
      const auto NotFitted = Variants.ObjectAs<TInterfaceListObject>(i);
      if (SetVariantConfigsUsingInterfaceList(Assembly, Variants[i], NotFitted.get(), Remembered))
        FStatusReportList->Add("Configuration added for : " + Variants[i]);
      else
        FErrorReportList->Add("Failed to add configuration for : " + Variants[i]);
      StepProgress();
    }
  }
  if (FPdmSupport)
  {
    ReportVariantDesLists();
    FStatusReportList->Add("Adding DesList customer property to Parts for each variant");
    if (AddDesListCustomPropertiesForVariantsByParameter())
      FStatusReportList->Add(
          "DesList custom properties for Variants added to Parts (by Parameters)");
  }
  std::string Active;
  GetActiveConfigName(Assembly, Active);
  if (Active != Remembered)
  {
    StatusBar_SetText(1, "Restoring default configuration");
    if (!Assembly->ShowConfiguration2(Remembered))
      FErrorReportList->Add("Failed to restore default Configuration");
  }
  SwSave(Assembly);
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Time");
}

bool TToSw::SetVariantConfigsUsingInterfaceList(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                const std::string& aVariantName,
                                                const TInterfaceList* aNotFittedCompVariants,
                                                const std::string& aDefaultConfig)
{
  if (!aMdoc)
    return false;
  std::string Active;
  GetActiveConfigName(aMdoc, Active);
  if (Active != aDefaultConfig && !aMdoc->ShowConfiguration2(aDefaultConfig))
  {
    FErrorReportList->Add("Failed to set the Active configuration to : " + aDefaultConfig);
    return false;
  }
  if (ConfigurationExists(aMdoc, aVariantName))
  {
    StatusBar_SetText(1, "Deleting configuration : " + aVariantName);
    if (!aMdoc->DeleteConfiguration2(aVariantName))
    {
      FErrorReportList->Add("Failed to delete configuration : " + aVariantName);
      return false;
    }
  }
  StatusBar_SetText(1, "Adding configuration : " + aVariantName);
  if (!ReplaceConfiguration(aMdoc, aVariantName))
  {
    FErrorReportList->Add("Failed to add configuration : " + aVariantName);
    return false;
  }
  // The variant's not-fitted designators, for one look-up per placed component.
  fNotFittedDesignators.clear();
  if (aNotFittedCompVariants)
    for (int k = 0; k < aNotFittedCompVariants->Count(); ++k)
      if (const auto Variation = aNotFittedCompVariants->ItemAs<IComponentVariation>(k))
        fNotFittedDesignators.insert(UpperCase(Variation->DM_PhysicalDesignator()));
  {
    BeginProgress("Suppressing Not Fitted components for " + aVariantName,
                  fSwPartPlacementList->Count());
    const TScopeExit EndRun([] { EndProgress(); });
    for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
    {
      StepProgress();
      const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
      if (!Record || !Record->fAttribute)
        continue;
      const auto Parameter = Record->fAttribute->GetParameter("SwDesignator");
      const std::string Des = Parameter ? Parameter->GetStringValue() : std::string();
      if (Des.empty() || SameText(Des, "PCB") || !IsNotFittedDesignator(Des))
        continue;
      auto Component = std::dynamic_pointer_cast<IComponent2>(Record->fAttribute->GetEntity());
      if (!Component)
        Component = Record->fSwComp;
      const int Result =
          Component ? Component->SetSuppression2(swComponentSuppressed) : swSuppressionBadComponent;
      const std::string Failed =
          "Failed to suppress : " + Des + " for configuration : " + aVariantName;
      if (Result == swSuppressionBadComponent)
        FErrorReportList->Add(Failed + " | Bad Component");
      else if (Result == swSuppressionBadState)
        FErrorReportList->Add(Failed + " | Bad State");
      else if (Result == swSuppressionChangeFailed)
        FErrorReportList->Add(Failed + " | Changed Failed");
    }
  }
  StatusBar_Clear();
  return true;
}

bool TToSw::IsNotFittedDesignator(const std::string& aDesignator) const
{
  return fNotFittedDesignators.count(UpperCase(aDesignator)) > 0;
}
