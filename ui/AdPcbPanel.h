// Base of the docked PCB panel: the board as a check-box tree, one option per board feature, the
// ticks turned into options and back, the option sets in the registry, and the PCB query of a
// double-clicked node.
#pragma once

#include "platform/host/Client.h"
#include "platform/host/ServerForms.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Menus.h"
#include "platform/ui/VirtualTrees.h"

#include <memory>
#include <string>

class TGetInfoFromRegistry;
class TSWStringEditLink;

// Folders and values of the panel's option sets.
inline constexpr const char* cExportTo3DSettings = "ExportTo3DSettings";
inline constexpr const char* cUpdateFromPcbSettings = "UpdateFromPcbSettings";
inline constexpr const char* cUpdateFrom3dSettings = "UpdateFrom3dSettings";
inline constexpr const char* cPcbFeaturesMlMode = "PcbFeatures_MlMode";
inline constexpr const char* cPcbFeaturesTopAndBottomMode = "PcbFeatures_TopAndBottomMode";
inline constexpr const char* cCheckedComponentsOnPanel = "CheckedComponentsOnPanel";
inline constexpr const char* cMixedStateComponentNodes = "MixedStateComponentNodes";
inline constexpr const char* cCheckedNodes = "CheckedNodes";
inline constexpr const char* cMultiLayerMode = "MultiLayerMode";

/// Base form of the docked PCB panels. Never shown by itself: the SolidWorks panel derives from
/// it, fills the seven lists and runs the exports and updates.
class TAdPcbPanel : public TServerPanelForm
{
public:
  explicit TAdPcbPanel(TApplicationObject* AOwner);
  ~TAdPcbPanel() override;

  // ---- controls
  TTabControl tcViews{"tcViews"};
  TVirtualStringTree VST1{"VST1"};
  TPanel pnlCtrl{"pnlCtrl"};
  TButton btnExport{"btnExport"};
  TButton btnUpdate{"btnUpdate"};
  TButton btnStop{"btnStop"};
  TButton btnPrefs{"btnPrefs"};
  TButton btnInitGrid{"btnInitGrid"};
  TButton btnTestRegSettings{"btnTestRegSettings"};
  TCheckBox cbTestmode{"cbTestmode"};
  TCheckBox cbUpdateMode{"cbUpdateMode"};
  TPopupMenu popLayers{"popLayers"};
  TMenuItem* menTopBottom = nullptr;
  TMenuItem* menMultilayer = nullptr;
  TPopupMenu popTreeMenu{"popTreeMenu"};
  TMenuItem* menCheckforGap = nullptr;
  TMenuItem* menCompare = nullptr;
  TMenuItem* menUpdateFeatMgr = nullptr;
  TMenuItem* menListParts = nullptr;
  TMenuItem* menListMissing = nullptr;
  TMenuItem* menAddVars = nullptr;

  // ---- fields
  /// The panel's own settings store (never GlobalReg).
  std::shared_ptr<TGetInfoFromRegistry> fReg;
  double FUnitFactor = 1.0;
  std::string FFormatStr;
  /// Whether a notification may rebuild the tree.
  bool fPanelReady = false;
  bool fUseTopFace = false;
  bool FCurrentlyDisplayingMetricUnits = false;
  std::shared_ptr<INotificationHandler> FNotificationHandler;
  // The seven input lists of the tree.
  TStringList fBoardList;
  TStringList fComponentList;
  TStringList fCutOutList;
  TStringList fHoleList;
  TStringList fRulesList;
  TStringList fKeepoutList;
  TStringList fLayerList;
  TStringList fCheckedComponents;
  TStringList fMixedComponents;
  // The options, one per board feature.
  bool fBoardOnly = true;
  bool fDoPCB = false;
  bool fDoBoardOutline = false;
  bool fDoCutOuts = false;
  bool fDoAllComponents = false;
  bool fDoAllHoles = false;
  bool fDoAllMtgHoles = false;
  bool fDoAllCompMtgHoles = false;
  bool fDoAllPadHoles = false;
  bool fDoAllViaHoles = false;
  bool fDoKeepouts = false;
  bool fDoHeightRules = false;
  bool fDoPads = false;
  bool fDoOutlinePads = true;
  bool fDoVias = false;
  bool fDoTraces = false;
  bool fDoSilkScreen = false;
  bool fDoSilkScreenText = false;
  bool fDoPolygons = false;
  bool fDoPlanes = false;
  bool fDoAllLayers = true;
  /// Copper features per stack layer ("Layers") rather than once ("PCB Features").
  bool fMultiLayer = true;
  /// The second tab (the model's view) is shown.
  bool fAssemblyView = false;
  std::string fDesignName;
  std::string fOutlineLayerName;
  /// The user chose the outline layer in the tree; only then is the choice stored, so a board
  /// without the stored layer does not reset it.
  bool fOutlineLayerEdited = false;
  /// The ticked copper features as settings lines, collected on Export and Update.
  TStringList fPcbFeaturesNodeSettings;

  // ---- options and option sets
  void ResetOptions();
  void ReadOptionsFromTree();
  void ApplyOptionsToTree();
  void SaveOptionSet();
  void LoadOptionSet();
  void SaveLayerFeatureSet();
  void LoadLayerFeatureSet();
  void SaveRootOptions();
  void SaveCheckedComponents();
  void LoadCheckedComponents();
  void SaveCheckedNodes();
  void CollectFeatureNodeSettings();

  // ---- the tree
  void BuildTree();
  void RebuildTreeUnticked();
  void ClearTreeLists();
  void UpdateButtons();
  /// Runs the PCB query of the node (nothing in the model's view or for nodes without one).
  void RunNodeQuery(PVirtualNode aNode);
  /// The query RunNodeQuery runs for the node; empty for none.
  std::string NodeQuery(PVirtualNode aNode);
  void LoadTestDesign();
  void LoadSwTestDesign();
  /// The root of that caption; nullptr when the tree has none.
  PVirtualNode FindRoot(const std::string& aCaption);
  /// The first node of that caption in tree order; nullptr when none.
  PVirtualNode FindNode(const std::string& aCaption);
  /// The folder of the option set of the current view and mode.
  std::string OptionSetFolder() const;

  // ---- handlers (the SolidWorks panel overrides the ones it gives work)
  virtual void FormShow(TObject* aSender);
  void FormHide(TObject* aSender);
  virtual void FormKeyDown(TObject* aSender, uint16_t& aKey, TShiftState aShift);
  virtual void tcViewsChange(TObject* aSender);
  virtual void cbUpdateModeClick(TObject* aSender);
  virtual void cbTestmodeClick(TObject* aSender);
  virtual void btnExportClick(TObject* aSender);
  virtual void btnUpdateClick(TObject* aSender);
  virtual void btnStopClick(TObject* aSender);
  virtual void btnPrefsClick(TObject* aSender);
  void btnTestRegSettingsClick(TObject* aSender);
  void btnInitGridClick(TObject* aSender);
  void menTopBottomClick(TObject* aSender);
  void menMultilayerClick(TObject* aSender);
  virtual void menCheckforGapClick(TObject* aSender);
  virtual void menCompareClick(TObject* aSender);
  virtual void menUpdateFeatMgrClick(TObject* aSender);
  virtual void menListPartsClick(TObject* aSender);
  virtual void menListMissingClick(TObject* aSender);
  virtual void menAddVarsClick(TObject* aSender);
  void VST1Checked(TBaseVirtualTree* aSender, PVirtualNode aNode);
  void VST1KeyDown(TObject* aSender, uint16_t& aKey, TShiftState aShift);

protected:
  /// The editor of the outline-layer node, kept until the next edit starts (its list may still
  /// be handling the key that ended the edit).
  std::shared_ptr<TSWStringEditLink> FOutlineEditLink;

private:
  void FormCreate();
  void SetUpControls();
  void BindTreeEvents();
  /// Adds the nodes of the tree from the seven lists; with aApplyOptions the ticks follow the
  /// options.
  void AddTreeNodes(bool aApplyOptions);
  /// The radio item's work on the focused node: its features for the mode.
  void FillLayersNode(bool aMultiLayer);
  void ReadFeatureSet(const std::string& aText);
  void SetOptionOfCaption(const std::string& aCaption, bool aValue);
};

/// Base host view of the docked PCB panels.
class TADPCBPanelView : public TServerPanelView
{
public:
  TADPCBPanelView(const std::string& AViewName, std::shared_ptr<TServerPanelForm> AForm)
      : TServerPanelView(AViewName, std::move(AForm))
  {
  }
};
