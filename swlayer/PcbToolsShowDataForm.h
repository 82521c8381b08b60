// The PCB Tools data view: a modal tree window that shows what the tags of a SolidWorks part or
// assembly say (the board or panel outline and its thickness, layers, cut-outs, holes, keep-outs,
// height rules and tagged components), and the attribute name behind the node clicked.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"
#include "swlayer/ShowDataUtils.h"

#include <memory>
#include <string>

class TPcbToolsShowData : public TForm
{
public:
  /// The window with its own settings store (application key "PcbToolsShowDataForm") and empty
  /// lists; the owner has no role here.
  explicit TPcbToolsShowData(TObject* AOwner = nullptr);
  ~TPcbToolsShowData() override;

  // ---- controls
  TTreeView TreeView1{"TreeView1"};
  /// Panel 0 a label, panel 1 a value or message.
  TStatusBar StatusBar1{"StatusBar1"};

  // ---- what the engine fills
  std::shared_ptr<TGetInfoFromRegistry> fReg;
  /// The tagged features in no group.
  std::shared_ptr<TFeatureDataList> fFeatureDataList;
  /// The board or panel outline feature.
  std::shared_ptr<TFeatureData> fBoardOrPanelFeatureData;
  /// The unit word after every height ("Meters", "meters", "mm").
  std::string fHeightUnits;
  /// The tagged components.
  std::shared_ptr<ShowDataUtils::TPartDataList> fPartDataList;
  /// The board part (or the document shown).
  std::shared_ptr<ShowDataUtils::TPartData> fBoardOrPanelPart;
  /// True: a part's features are shown; false: an assembly's data.
  bool fIsPartFeatureDataDisplay = true;
  bool fIsPanel = false;
  /// False asks for the direction warning when the window shows.
  bool fPcbOrPanelOutlineExtrudeDirectionCorrect = true;
  /// Caption of the node above the parts: "Parts", or "Boards" for a panel.
  std::string fPartsNodeName;
  std::shared_ptr<TFeatureDataList> fCoresOrPrePregs;
  std::shared_ptr<TFeatureDataList> fHeightRules;
  std::shared_ptr<TFeatureDataList> fKeepouts;
  std::shared_ptr<TFeatureDataList> fCutOuts;
  std::shared_ptr<TFeatureDataList> fHoles;

  // ---- filling and showing
  /// The part-features tree; nothing when neither the board record nor the board part has a name.
  void PopulateTreeWithFeatureData();
  /// The assembly tree: the board part, its outline record and features, and the parts.
  void PopulateTreeWithPartData();
  /// Appends designator "=" part name for each part record.
  void GetComponentList(TStringList& aList) const;
  /// Appends the names of the ungrouped records whose type is aType (any case).
  void GetFeatureListByType(const std::string& aType, TStringList& aList) const;
  /// The board record's type: "Panel Outline" or "Board Outline" by fIsPanel.
  void SetBoardOrPanelFeatureType();
  /// Status panel 1: "No features with attributes" (part features) or "No parts or features with
  /// attributes".
  void ShowNoAttributeDataMessage();
  /// Fixed sample data for a look at the window.
  void PopulateWithOutlinePartTestData();
  void PopulateWithAssemblyTestData();

  // ---- event handlers
  /// The attribute name behind the selected node in the status bar, or the status bar cleared.
  void TreeView1Click(TObject* Sender);
  /// Place and size restored, caption by the display and the document kind, the direction warning.
  void FormShow(TObject* Sender);
  /// Place and size stored.
  void FormDestroy(TObject* Sender);

private:
  /// "0.00000" + " " + the unit word.
  std::string HeightText(double aHeight) const;
  /// A group node captioned with the list's node name, a node per record with its type and its
  /// height (when above 0) below.
  void AddGroup(TTreeNode* aParent, const TFeatureDataList& aList);
  /// The ungrouped records below aParent: name, type, and the height or the number of holes.
  void AddUngroupedRecords(TTreeNode* aParent);
  void ShowAttributeName(const std::string& aName);
  void ClearStatus();
  void FeatureDisplayClick(TTreeNode* aNode);
  void AssemblyDisplayClick(TTreeNode* aNode);
};
