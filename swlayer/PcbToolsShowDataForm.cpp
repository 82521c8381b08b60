// The PCB Tools data view: its two trees (a part's features, an assembly's data), the click that
// names the attribute behind a node, and the window's place kept under its own settings key.
#include "swlayer/PcbToolsShowDataForm.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace
{

/// The node's position among its siblings (the top-level nodes for a root).
int NodeIndex(const TTreeView& aTree, const TTreeNode* aNode)
{
  // Siblings are compared by pointer, so equal captions do not confuse the search. The result is
  // -1 if the node is not found under its parent.
  const TTreeNode* Parent = aNode->Parent();
  const int Count = Parent ? Parent->Count() : aTree.Items.Count();
  for (int i = 0; i < Count; ++i)
    if ((Parent ? Parent->Item(i) : aTree.Items.Item(i)) == aNode)
      return i;
  return -1;
}

} // namespace

// All record lists and records are created here, so the filling and click methods use them without
// null checks.
TPcbToolsShowData::TPcbToolsShowData(TObject*)
    : fReg(std::make_shared<TGetInfoFromRegistry>()),
      fFeatureDataList(std::make_shared<TFeatureDataList>()),
      fBoardOrPanelFeatureData(std::make_shared<TFeatureData>()),
      fPartDataList(std::make_shared<ShowDataUtils::TPartDataList>()),
      fBoardOrPanelPart(std::make_shared<ShowDataUtils::TPartData>()),
      fCoresOrPrePregs(std::make_shared<TFeatureDataList>()),
      fHeightRules(std::make_shared<TFeatureDataList>()),
      fKeepouts(std::make_shared<TFeatureDataList>()),
      fCutOuts(std::make_shared<TFeatureDataList>()), fHoles(std::make_shared<TFeatureDataList>())
{
  Name = "PcbToolsShowData";
  ClientWidth = 306;
  ClientHeight = 333;
  Width = ClientWidth;
  Height = ClientHeight;
  TreeView1.OnClick = [this](TObject* Sender) { TreeView1Click(Sender); };
  // The first panel holds the label and the second the attribute name, a message or a warning.
  StatusBar1.Panels = {{"", 150}, {"", 100}};
  AddControl(TreeView1);
  AddControl(StatusBar1);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };

  // The key has to be set before FormShow reads the window's settings or FormDestroy writes them.
  fReg->SetKey("PcbToolsShowDataForm");
  // These five captions become the group nodes, and FeatureDisplayClick compares against the same
  // literals. Changing one here without changing it there would make clicks in that group clear
  // the status bar.
  fCoresOrPrePregs->fNodeName = "Layers";
  fHeightRules->fNodeName = "HeightRules";
  fKeepouts->fNodeName = "Keepouts";
  fCutOuts->fNodeName = "CutOuts";
  fHoles->fNodeName = "Holes";
}

TPcbToolsShowData::~TPcbToolsShowData()
{
  // The destructor body runs while the members still exist, so the settings can still be written
  // through fReg.
  FormDestroy(this);
}

// ---- filling

std::string TPcbToolsShowData::HeightText(double aHeight) const
{
  // The value is not converted; the unit text is only appended, so 1.5 with "mm" reads "1.50000
  // mm".
  return FormatFloat("0.00000", aHeight) + " " + fHeightUnits;
}

// Builds a chain under the group: feature name, then its type, then its height. A height of zero
// or less adds no leaf.
void TPcbToolsShowData::AddGroup(TTreeNode* aParent, const TFeatureDataList& aList)
{
  // The message does not stop the filling; the group is still added, with an empty caption.
  if (aList.fNodeName.empty())
    ShowMessage("Node name not assigned for Feature List - programmer error");
  TTreeNode* Group = TreeView1.Items.AddChild(aParent, aList.fNodeName);
  for (const auto& Data : aList)
  {
    TTreeNode* NameNode = TreeView1.Items.AddChild(Group, Data->fFeatureName);
    TTreeNode* TypeNode = TreeView1.Items.AddChild(NameNode, Data->fFeatureType);
    if (Data->fHeight > 0)
      TreeView1.Items.AddChild(TypeNode, HeightText(Data->fHeight));
  }
}

void TPcbToolsShowData::AddUngroupedRecords(TTreeNode* aParent)
{
  // These records go directly under aParent without a group node. The leaf is the height if there
  // is one, otherwise the number of holes, so a record with both shows only its height. In the
  // test data "Place Outline" gets "1.50000 mm".
  for (const auto& Data : *fFeatureDataList)
  {
    TTreeNode* NameNode = TreeView1.Items.AddChild(aParent, Data->fFeatureName);
    TTreeNode* TypeNode = TreeView1.Items.AddChild(NameNode, Data->fFeatureType);
    if (Data->fHeight > 0)
      TreeView1.Items.AddChild(TypeNode, HeightText(Data->fHeight));
    else if (Data->fNumberOfHoles > 0)
      TreeView1.Items.AddChild(TypeNode, IntToStr(Data->fNumberOfHoles));
  }
}

void TPcbToolsShowData::PopulateTreeWithFeatureData()
{
  // The root takes the outline feature's name, or the part's name if that is empty. With both
  // empty the tree is left untouched.
  const std::string& FeatureName = fBoardOrPanelFeatureData->fFeatureName;
  if (FeatureName.empty() && fBoardOrPanelPart->fPartName.empty())
    return;
  TTreeNode* Root = TreeView1.Items.AddChild(
      nullptr, FeatureName.empty() ? fBoardOrPanelPart->fPartName : FeatureName);
  TTreeNode* TypeNode = TreeView1.Items.AddChild(Root, fBoardOrPanelFeatureData->fFeatureType);
  // Layers hang from the type node, one level deeper than the other groups, which hang from the
  // root. Empty lists get no group node.
  if (!fCoresOrPrePregs->IsEmpty())
    AddGroup(TypeNode, *fCoresOrPrePregs);
  for (const auto& List : {fCutOuts, fHoles, fHeightRules, fKeepouts})
    if (!List->IsEmpty())
      AddGroup(Root, *List);
  AddUngroupedRecords(Root);
  Root->Expanded = true;
}

// The part is the root, the outline feature its first child, and the parts node comes after it.
// AssemblyDisplayClick depends on this layout, so the two must change together.
void TPcbToolsShowData::PopulateTreeWithPartData()
{
  TTreeNode* Root = TreeView1.Items.AddChild(nullptr, fBoardOrPanelPart->fPartName);
  TTreeNode* FeatureNode = TreeView1.Items.AddChild(Root, fBoardOrPanelFeatureData->fFeatureName);
  TTreeNode* TypeNode =
      TreeView1.Items.AddChild(FeatureNode, fBoardOrPanelFeatureData->fFeatureType);
  TreeView1.Items.AddChild(TypeNode, HeightText(fBoardOrPanelFeatureData->fHeight));
  // The ungrouped records become siblings of the type node under the outline feature, which is why
  // a click on them is resolved by name and not by position.
  AddUngroupedRecords(FeatureNode);
  if (fPartDataList->IsEmpty())
  {
    // The status is cleared first so that no old "Attribute Name" label stands beside the message.
    ClearStatus();
    StatusBar1.Panels[1].Text = "No Parts with Attributes";
    return;
  }
  // The caption is kept in a field because AssemblyDisplayClick recognises the parts node and its
  // children by it.
  fPartsNodeName = fIsPanel ? "Boards" : "Parts";
  TTreeNode* PartsNode = TreeView1.Items.AddChild(Root, fPartsNodeName);
  for (const auto& Part : *fPartDataList)
  {
    // Each node is the child of the one before: designator, part number, part name, height. Parts
    // are added in list order, and the click handler uses a node's position as its list index.
    TTreeNode* DesNode = TreeView1.Items.AddChild(PartsNode, Part->fDes);
    TTreeNode* NumberNode = TreeView1.Items.AddChild(DesNode, Part->fPartNumber);
    TTreeNode* NameNode = TreeView1.Items.AddChild(NumberNode, Part->fPartName);
    if (Part->fHeight > 0)
      TreeView1.Items.AddChild(NameNode, HeightText(Part->fHeight));
  }
}

// Appends entries in the name=value form of a string list, such as "Des_0=Test Part Name 0";
// whatever aList already holds stays.
void TPcbToolsShowData::GetComponentList(TStringList& aList) const
{
  for (const auto& Part : *fPartDataList)
    aList.Add(Part->fDes + "=" + Part->fPartName);
}

void TPcbToolsShowData::GetFeatureListByType(const std::string& aType, TStringList& aList) const
{
  // The type is matched whole but in any letter case, and the wanted text is converted once before
  // the loop. Names are appended to aList.
  const std::string Wanted = UpperCase(aType);
  for (const auto& Data : *fFeatureDataList)
    if (UpperCase(Data->fFeatureType) == Wanted)
      aList.Add(Data->fFeatureName);
}

void TPcbToolsShowData::SetBoardOrPanelFeatureType()
{
  // The result depends on fIsPanel, so that flag must be set before this is called.
  fBoardOrPanelFeatureData->fFeatureType = fIsPanel ? "Panel Outline" : "Board Outline";
}

void TPcbToolsShowData::ShowNoAttributeDataMessage()
{
  // Only the second panel is written; a label already in the first one stays.
  StatusBar1.Panels[1].Text = fIsPartFeatureDataDisplay ? "No features with attributes"
                                                        : "No parts or features with attributes";
}

// Records are appended to fFeatureDataList without clearing it, so a second call doubles them.
void TPcbToolsShowData::PopulateWithOutlinePartTestData()
{
  fHeightUnits = "mm";
  fIsPanel = true;
  fBoardOrPanelFeatureData->fFeatureName = "Test Outline Feature Name";
  fBoardOrPanelFeatureData->fFeatureType = "Outline Extrude";
  fBoardOrPanelFeatureData->fAttributeName = "Test Outline Attribute Name";
  fBoardOrPanelFeatureData->fHeight = 1.1;

  auto Holes = fFeatureDataList->Add();
  Holes->fFeatureName = "Test Plated Mounting Holes";
  Holes->fFeatureType = "Drilled Holes";
  Holes->fNumberOfHoles = 1000;
  auto Route = fFeatureDataList->Add();
  Route->fFeatureName = "Route Outline";
  Route->fFeatureType = "Route Outline";
  auto Place = fFeatureDataList->Add();
  Place->fFeatureName = "Place Outline";
  Place->fFeatureType = "Place Outline";
  Place->fHeight = 1.5;
}

void TPcbToolsShowData::PopulateWithAssemblyTestData()
{
  // The outline data comes first and also sets fIsPanel, so the ten test parts appear under
  // "Boards" and not "Parts".
  PopulateWithOutlinePartTestData();
  fBoardOrPanelPart->fPartName = "Test Part Name";
  fBoardOrPanelPart->fPartNumber = "Test Part Number";
  fBoardOrPanelPart->fAttributeName = "Test Attribute Name";
  for (int n = 0; n < 10; ++n)
  {
    const std::string N = IntToStr(n);
    auto Part = fPartDataList->Add();
    Part->fPartName = "Test Part Name " + N;
    Part->fPartNumber = "Test Part Number " + N;
    Part->fDes = "Des_" + N;
    Part->fAttributeName = "Test Part Attribute Name " + N;
    // Heights run from 1.5 to 10.5, so even the first part, with n at 0, gets a height leaf.
    Part->fHeight = n + 1.5;
  }
}

// ---- clicks

void TPcbToolsShowData::ShowAttributeName(const std::string& aName)
{
  StatusBar1.Panels[0].Text = "Attribute Name";
  StatusBar1.Panels[1].Text = aName;
}

void TPcbToolsShowData::ClearStatus()
{
  StatusBar1.Panels[0].Text.clear();
  StatusBar1.Panels[1].Text.clear();
}

void TPcbToolsShowData::TreeView1Click(TObject*)
{
  // A click can arrive with no node selected, and the status bar then keeps its text.
  TTreeNode* Node = TreeView1.Selected();
  if (!Node)
    return;
  if (fIsPartFeatureDataDisplay)
    FeatureDisplayClick(Node);
  else
    AssemblyDisplayClick(Node);
}

void TPcbToolsShowData::FeatureDisplayClick(TTreeNode* aNode)
{
  if (!aNode->Parent())
  {
    // Only the first top-level node stands for the board or panel outline.
    if (aNode == TreeView1.Items.GetFirstNode())
      ShowAttributeName(fBoardOrPanelFeatureData->fAttributeName);
    else
      ClearStatus();
    return;
  }
  // The clicked node is judged by its parent's caption, so it is the feature name nodes directly
  // under a group that give an attribute. Type and height nodes further down normally match no
  // caption and clear the status.
  const std::string& Group = aNode->Parent()->Text;
  // The last entry is not a group: ungrouped records hang from the root itself, so it applies when
  // the root is captioned "BoardOutline".
  const std::pair<const char*, const TFeatureDataList*> Lists[] = {
      {"Layers", fCoresOrPrePregs.get()},  {"Holes", fHoles.get()},
      {"CutOuts", fCutOuts.get()},         {"Keepouts", fKeepouts.get()},
      {"HeightRules", fHeightRules.get()}, {"BoardOutline", fFeatureDataList.get()}};
  for (const auto& [Caption, List] : Lists)
    if (Group == Caption)
    {
      ShowAttributeName(List->GetAttributeByFeatureName(aNode->Text));
      return;
    }
  ClearStatus();
}

void TPcbToolsShowData::AssemblyDisplayClick(TTreeNode* aNode)
{
  TTreeNode* Parent = aNode->Parent();
  if (!Parent)
  {
    ShowAttributeName(fBoardOrPanelPart->fAttributeName);
    return;
  }
  // This test has to come before the position test below. The parts node is also a child of the
  // root, and at index 1 it would otherwise be taken for the first ungrouped record.
  if (aNode->Text == fPartsNodeName)
  {
    ClearStatus();
    return;
  }
  const int Index = NodeIndex(TreeView1, aNode);
  if (!Parent->Parent() && Parent == TreeView1.Items.GetFirstNode())
  {
    // The outline record, then the ungrouped records by their position.
    if (Index == 0)
      ShowAttributeName(fBoardOrPanelFeatureData->fAttributeName);
    else if (Index - 1 < fFeatureDataList->Count())
      ShowAttributeName(fFeatureDataList->GetFeatureData(Index - 1).fAttributeName);
    else
      ShowAttributeName("");
    return;
  }
  // Parts are found by position, so the node at index 3 shows record 3 even if two parts share a
  // designator. An index past the end of the list gives an empty name.
  if (Parent->Text == fPartsNodeName || Parent->Text == "Parts")
  {
    ShowAttributeName(Index < fPartDataList->Count()
                          ? fPartDataList->GetPartData(Index).fAttributeName
                          : std::string());
    return;
  }
  if (Parent->Text == fBoardOrPanelFeatureData->fFeatureName)
  {
    const int Record = fFeatureDataList->GetIndexOfFeatureName(aNode->Text);
    // A name that is not among the records leaves the status bar as it was.
    if (Record >= 0)
      ShowAttributeName(fFeatureDataList->GetFeatureData(Record).fAttributeName);
    return;
  }
  // Nodes deeper in the tree, such as part numbers and heights, normally end here.
  ClearStatus();
}

// ---- showing

void TPcbToolsShowData::FormShow(TObject*)
{
  // The saved settings are applied each time the form is shown, under the key set in the
  // constructor.
  fReg->FormSettingsFromReg(*this);
  Caption = std::string(fIsPartFeatureDataDisplay ? "Show Part Features" : "Show Assembly Data") +
            " : " + (fIsPanel ? "Panel" : "PCB");
  // The warning shares the second panel with the attribute names, so the next click on a node can
  // replace it.
  if (!fPcbOrPanelOutlineExtrudeDirectionCorrect)
    StatusBar1.Panels[1].Text = fIsPanel ? "Warning, Panel Outline Extrude direction is incorrect"
                                         : "Warning, PCB Outline Extrude direction is incorrect";
}

void TPcbToolsShowData::FormDestroy(TObject*)
{
  if (fReg)
    fReg->FormSettingsToReg(*this);
}
