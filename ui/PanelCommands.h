// The command bodies the panels and dialogs start, reached through a table that the extension's
// entry fills when it creates the panels (the panels sit below the entry and cannot call it).
#pragma once

#include <functional>
#include <string>

class TStringList;
class TToSw;

/// One body per entry; the entry fills every one of them when the module starts.
struct TPanelCommandTable
{
  std::function<void(TToSw& Link)> RunPanelCreateAssembly;
  std::function<void(TToSw& Link)> RunPanelCreateBoardOutlinePart;
  std::function<void(TToSw& Link)> RunPanelUpdateFromSolidWorks;
  std::function<void(TToSw& Link)> RunPanelUpdateSwFeaturesFromPcb;
  std::function<void()> RunDoRovezavPrefs;
  std::function<void()> RunAboutDoRovezav;
  std::function<void()> RunShowPlacementDifferences;
  std::function<void()> RunCheckCompOutlineFromPcbLib;
  std::function<void(bool ListMissingParts)> RunReviewPartXref;
  std::function<void()> RunHelp;
  std::function<void()> RunCreateVariantConfigurations;
  std::function<void()> RunUpdateFeatureManagerDisplay;
  std::function<void()> RunReportCustomProperties;
  std::function<void(const std::string& FeatureKind, const std::string& LayerName)>
      RunCheckForGapErrors;
  std::function<void()> RunCreatePartsFromPcbLib;
  std::function<void()> RunColourSettings;
  std::function<void(int Mode)> RunPcbLibPartCommand;
  std::function<void(const std::string& FileName)> ShowTextFileMessage;
  /// The docked panel's tree lines: one category from the PCB through the panel's link object,
  /// and the named lists of the SolidWorks document (true when there are any).
  std::function<void(int Kind, TToSw& Link, TStringList& List)> GetPanelTreeDataFromPcb;
  std::function<bool(TStringList& List)> GetPanelTreeDataFromSolidWorks;
};

/// The table of this library (filled by the entry when it creates the panels).
TPanelCommandTable& PanelCommands();
