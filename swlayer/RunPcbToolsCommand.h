// The PCB Tools engine: tags the features of a part made by hand or by another program (board
// outline, holes, cut-outs, outlines, keep-outs, height rules and copper) so that the system's
// later runs find them, places board and component parts into an assembly and gives components
// their PCB identity, working on the document active in the CAD program. The button window and
// the dialogs call it; it shows no window of its own besides message and file boxes.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "swlayer/DefineFeatures.h"
#include "swlayer/SwInterfaceList.h"
#include "swlayer/SwPlacementRecords.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TAssignParts;
class TComponentTagIndex;
class TFeatureNameNumbers;
class TDefFeats;
class TPcbToolsShowData;

/// Sides of a feature against the board: above it, below it, or across it.
enum TPcbToolsSide
{
  psTop = 0,
  psBottom = 1,
  psAll = 2
};

/// One data row of the part-data grid: the texts of its five cells as the user left them.
struct TPartDataRow
{
  std::string PartName;    // column 0, not editable
  std::string Designator;  // column 1
  std::string PackageName; // column 2
  std::string PartNumber;  // column 3
  std::string Type;        // column 4: "Electrical" or "Mechanical"
};

class TPcbToolsFunctions : public TObject
{
public:
  /// The running CAD program.
  std::shared_ptr<ISldWorks> FSldWorks;
  /// The registered attribute definition "KRVVedidiSwAttributes".
  std::shared_ptr<IAttributeDef> FAttDef;
  /// The settings store; shared, never freed by the engine.
  std::shared_ptr<TGetInfoFromRegistry> FReg;

  /// The engine needs no window: its creation handler does nothing.
  void FormCreate(TObject* Sender);

  bool IsPart(const std::shared_ptr<IModelDoc2>& aModel) const;
  bool IsAssembly(const std::shared_ptr<IModelDoc2>& aModel) const;

  // ---- shared operations

  /// The active document when it is of aType (swDocPART, swDocASSEMBLY). False without a message
  /// when the engine has no application or definition; an error box when no document is active
  /// or it is of another type (aModel then still holds it).
  bool GetActiveDocOfType(std::shared_ptr<IModelDoc2>& aModel, int aType);
  /// Whether the entity carries an instance of the definition named aName.
  bool HasAttributeInstance(const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aName);
  /// psTop, psBottom or psAll by the feature's box along the board's thickness axis (Z for a
  /// sketch on the XY plane, else Y); a box that cannot be read gives psTop.
  int GetFeatureSide(const std::shared_ptr<IModelDoc2>& aModel,
                     const std::shared_ptr<IFeature>& aFeature);
  /// Whether the feature's profile sketch lies on a face whose normal is exactly the board's
  /// thickness axis, up or down.
  bool IsFaceAlignedWithBoard(const std::shared_ptr<IFeature>& aFeature,
                              const std::shared_ptr<IModelDoc2>& aModel);
  /// Whether a reference plane is among the feature's parents.
  bool HasRefPlaneParent(const std::shared_ptr<IFeature>& aFeature);

  // ---- colours (a colour text that is no colour raises EConvertError; a refused write ESwError)

  /// The key colours: "ColourList", else the model builder's defaults.
  void ApplyPcbToolsKeyColour(const std::shared_ptr<IModelDoc2>& aModel,
                              const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aKey,
                              double aTransparency);
  static std::string GetPcbToolsDefaultColourName(const std::string& aKey);
  /// The import colours: "ImportColourStrings" (name=colour lines split at "|"), else the import
  /// defaults.
  void ApplyImportKeyColour(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aKey,
                            double aTransparency);
  static std::string GetImportDefaultColourName(const std::string& aKey);

  // ---- mounting holes already tagged

  /// The names of the cuts tagged as plated and non-plated mounting holes (empty when none; a
  /// later cut wins). With aIdf the drilled-hole cuts with mounting-hole tags, else every hole cut
  /// by its plating.
  void FindTaggedMountingHoleCuts(const std::shared_ptr<IModelDoc2>& aModel, bool aIdf,
                                  std::string& aPlatedName, std::string& aNonPlatedName);

  // ---- the feature-definition dialog

  /// Opens the feature-definition dialog of aMode on the active part and applies what the user
  /// chose when it closes with OK (modes as ApplyFeatureDefinitions; aIsIdf: the IDF texts and,
  /// in modes 0 and 3, the IDF apply step).
  void RunFeatureDefinition(int aMode, bool aIsIdf);
  /// The starters of modes 0, 1, 2, 3 and 6.
  void RunAssignPcbOutlineFeature(bool aIsIdf);
  void RunSetHoleFeatures(bool aIsIdf);
  void RunSetPartOutline(bool aIsIdf);
  void RunSetOutlineFeatures(bool aIsIdf);
  void RunSetCutOutFeatures(bool aIsIdf);
  /// The part's cuts as dialog rows, the tagged mounting-hole cuts with their kind
  /// ("=PlatedMountingHoles", "=NonPlatedMountingHoles"), the others with an empty value; aIdf
  /// finds them as FindTaggedMountingHoleCuts does. A part without cuts: the box "No features to
  /// assign" and false.
  bool SetUpDrilledHolesDialog(const std::shared_ptr<IModelDoc2>& aModel, bool aIdf,
                               TDefFeats& aDialog);
  /// The part's cuts as check list entries: "CutOut_" names followed by "=CutOut", the others by
  /// "=", none ticked; false, after the dialog's box, when there is none.
  bool SetUpCutOutsDialog(const std::shared_ptr<IModelDoc2>& aModel, TDefFeats& aDialog);

  // ---- applying the feature-definition dialog

  /// Applies the choices of the dialog of aMode (0 board outline, 1 and 4 mounting holes, 2
  /// component outline, 3 outline features, 5 copper features, 6 cut-outs) to the part.
  void ApplyFeatureDefinitions(int aMode, const std::shared_ptr<IModelDoc2>& aModel, bool aIsIdf,
                               const TDefFeatsChoices& aChoices);

  /// Modes 1 (import colours) and 4 (aKeyColours): the first row of each mounting-hole role.
  void ApplyMountingHoles(const std::shared_ptr<IModelDoc2>& aModel,
                          const TDefFeatsChoices& aChoices, bool aKeyColours);
  void TagMountingHoleCut(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::shared_ptr<IFeature>& aFeature,
                          const std::string& aFeatureName, const std::string& aTag, bool aCopper,
                          bool aKeyColours);
  /// True, with a box naming aFeature as left untagged, when the tag of its mounting-hole role
  /// is in use (by the role's cut, which the box names).
  bool RoleHeldByAnotherCut(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<IFeature>& aFeature, const std::string& aTag,
                            bool aPlated);
  bool TagDrilledHoleCut(const std::shared_ptr<IModelDoc2>& aModel,
                         const std::shared_ptr<IFeature>& aFeature, const std::string& aTag);

  /// Mode 6: the ticked cuts become "CutOut_<n>" tagged "SwCutOutFeatureAttribute_<n>".
  void ApplyCutOuts(const std::shared_ptr<IModelDoc2>& aModel, const TDefFeatsChoices& aChoices);
  bool TagCutOutFeature(const std::shared_ptr<IModelDoc2>& aModel,
                        const std::shared_ptr<IFeature>& aFeature, const std::string& aTag);

  /// Mode 3: place and route outlines, keep-outs and (plain) height rules on boss features.
  void ApplyOutlineFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                            const TDefFeatsChoices& aChoices, bool aIsIdf);

  /// What an outline tag routine chose for the tag it prepared.
  struct TOutlineTag
  {
    std::string Tag;
    std::string ElementName;
    std::string ColourKey;
    double Transparency = 0;
  };
  /// The outline tag routines: each tests its tag name first and, when the name is free, gives
  /// the feature its descriptions (and depth) and fills aTag; false (the feature unchanged, a box
  /// shown) when the name is in use.
  bool TagPlaceFeature(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<IFeature>& aFeature, int aSide, bool aKeepout,
                       bool aNoHeightRestriction, TOutlineTag& aTag);
  bool TagRouteFeature(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<IFeature>& aFeature, int aSide, bool aKeepout,
                       TOutlineTag& aTag);
  bool TagRouteKeepoutFeature(const std::shared_ptr<IModelDoc2>& aModel,
                              const std::shared_ptr<IFeature>& aFeature, int aSide,
                              TOutlineTag& aTag);
  bool TagViaKeepoutFeature(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<IFeature>& aFeature, TOutlineTag& aTag);
  bool TagHeightRuleFeature(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<IFeature>& aFeature, TOutlineTag& aTag);
  /// Tags of place outlines (or keep-outs), route outlines (or keep-outs) and via keep-outs: the
  /// feature name followed by the side's name.
  static std::string GetPlaceFeatureNames(const std::string& aFeatureName, int aSide,
                                          bool aKeepout);
  static std::string GetRouteFeatureNames(const std::string& aFeatureName, int aSide,
                                          bool aKeepout);
  static std::string GetViaKeepoutNames(const std::string& aFeatureName);

  /// Mode 5: copper layer features (pads, tracks, polygons) on boss features.
  void ApplyPcbFeatures(const std::shared_ptr<IModelDoc2>& aModel,
                        const TDefFeatsChoices& aChoices);
  /// Renames, describes and sets the copper depth of a layer feature; false (the feature
  /// unchanged, a box shown) when aTag is in use.
  bool TagPcbLayerFeature(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::shared_ptr<IFeature>& aFeature, const std::string& aName,
                          const std::string& aTag);
  /// The layer feature of a kind (0 pads, 1 tracks, 4 polygons) on a side (psTop, psBottom): its
  /// name, tag and element name; false for any other kind or side.
  static bool GetPcbLayerFeatureNames(int aKind, int aSide, std::string& aName, std::string& aTag,
                                      std::string& aElementName);

  // ---- placing board and component parts into the active assembly

  /// Index 0 the board outline part, 1 a top part, 2 a bottom part: a file chosen in an open
  /// dialog is opened, inserted into the active assembly and closed again when the command opened
  /// it.
  void PlacePart(int Index);
  /// The open dialog of the index and the file chosen opened (as an assembly for ".sldasm", else
  /// as a part); aModel empty when cancelled or the file could not be opened. aOpenedBefore: the
  /// chosen file (its full path) was among the open documents before.
  void OpenPartForPlacement(int aIndex, bool aAllowAssemblies, std::shared_ptr<IModelDoc2>& aModel,
                            bool& aOpenedBefore);
  /// Inserts a file at the origin, names it (when aName is given), resolves it in "Default",
  /// turns it by three angles (degrees) and moves it (aT1 along Z, aT2 along Y, aT3 along X),
  /// fixes it and rebuilds as asked; aComponent empty when the insertion failed.
  void InsertPartIntoAssembly(const std::shared_ptr<IModelDoc2>& aAssembly,
                              const std::string& aFileName,
                              std::shared_ptr<IComponent2>& aComponent, bool aRebuild, bool aFix,
                              double aA1, double aA2, double aA3, double aT1, double aT2,
                              double aT3, const std::string& aName);
  /// The board part fixed at the origin, named "PCB" and tagged as the board outline part.
  void PlaceBoardOutlinePart(const std::shared_ptr<IModelDoc2>& aAssembly,
                             const std::string& aFileName,
                             std::shared_ptr<IComponent2>& aComponent);
  /// A top part at the origin, or a bottom part turned over with its origin at minus the board's
  /// thickness.
  void PlaceSidePart(bool aTop, const std::shared_ptr<IModelDoc2>& aAssembly,
                     std::shared_ptr<IComponent2>& aComponent, const std::string& aFileName);
  /// The depth of the tagged outline extrusion of the assembly's board (or panel) part in metres;
  /// 0.001 when there is none or its depth is not above 0.
  double GetBoardThicknessForPlacement(const std::shared_ptr<IModelDoc2>& aAssembly);

  // ---- part data: designator, package name, part number and type of components

  /// The tag values and placement of the one component selected in the active assembly, in a
  /// box that offers to copy them.
  void RunShowPartData();
  /// A component's side ("TOP", "BOTTOM"), rotation text, height along the board normal and
  /// position (metres).
  void GetComponentPlacementData(const std::shared_ptr<IComponent2>& aComponent, bool aFront,
                                 std::string& aRotation, std::string& aLayer, double& aHeight,
                                 double& aX, double& aY, double& aZ);
  /// Side, angle (degrees) and position read from a transform array; aFront: the board lies in
  /// the XY plane.
  static void DecodePartDataTransform(const TSwDoubles& aTransform, bool aFront, bool& aTop,
                                      double& aAngle, double& aX, double& aY, double& aZ);
  /// The part-data dialog over the active assembly's components; the rows the user changed are
  /// written into the components' tags and names when it closes with OK.
  void RunAssignPartDataExt();
  /// One grid row per record, in list order from row 1: part name, designator, package name (the
  /// part name when the record has none), part number, type.
  void FillPartDataGrid(const std::shared_ptr<IModelDoc2>& aModel, TAssignParts& aDialog,
                        TSwPartPlacementObjectList& aList);
  /// The assignment through the feature-definition dialog: with aBoardOutlinePart the choice of
  /// the board outline part among the untagged components, else one row of part data per
  /// component.
  void RunAssignPartData(bool aBoardOutlinePart);
  /// The records of the part-data grid: one per tagged component with its tag's values, then one
  /// per untagged root component other than the board part (designator empty, part name its
  /// document's title without extension).
  void CollectPartDataRecords(const std::shared_ptr<IModelDoc2>& aAssembly,
                              TSwPartPlacementObjectList& aList);
  /// Writes what the user changed in a grid row into the record's component: its tag and name.
  void ApplyPartDataRow(const std::shared_ptr<IModelDoc2>& aModel, const TPartDataRow& aRow,
                        TSwPartPlacementObject& aRecord);
  /// The same with the assembly's component tags by name read once for all rows of a request
  /// (and kept current with the tags and names the row changes).
  void ApplyPartDataRow(const std::shared_ptr<IModelDoc2>& aModel, const TPartDataRow& aRow,
                        TSwPartPlacementObject& aRecord, TComponentTagIndex& aTags);
  /// What the grid's OK gives: row i (aRows[i]) written into record i of aList, in order, the
  /// assembly's tags read once for all of them.
  void ApplyPartDataRows(const std::shared_ptr<IModelDoc2>& aModel,
                         const std::vector<TPartDataRow>& aRows, TSwPartPlacementObjectList& aList);
  /// What the feature-definition dialog's OK gives for components: with aBoardOutlinePart, row 1
  /// names the component tagged as the board outline part; otherwise each row (key a component
  /// name, value "designator, package name, part number, type") tags or updates the first
  /// component of aComponents of that name not handled yet.
  void ApplyAssignPartDataRows(const std::shared_ptr<IModelDoc2>& aAssembly, bool aBoardOutlinePart,
                               const TSwInterfaceList& aComponents,
                               const TDefFeatsChoices& aChoices);
  /// Tags the board component named "PCB" as the board outline part and every other root
  /// component with its name as designator and a dummy part number.
  void RunAutoAssignPartData();
  /// Tags a component (only with a designator); empty package names and part numbers are made up.
  /// aDummyNumbers holds package name=part number lines made up so far in the command.
  void CreatePartDataTag(const std::shared_ptr<IModelDoc2>& aAssembly,
                         const std::shared_ptr<IComponent2>& aComponent, int aIndex,
                         const std::string& aKey, const std::string& aDesignator,
                         const std::string& aPackageName, const std::string& aPartNumber,
                         const std::string& aType, TStringList& aDummyNumbers);
  /// Writes the non-empty values that differ from the component's tag.
  void UpdatePartDataTag(const std::shared_ptr<IModelDoc2>& aAssembly,
                         const std::shared_ptr<IComponent2>& aComponent,
                         const std::string& aDesignator, const std::string& aPackageName,
                         const std::string& aPartNumber, const std::string& aType);
  /// Names the component after its designator when the settings ask for designators in the tree.
  void SetTreeNameToDesignator(const std::shared_ptr<IModelDoc2>& aAssembly,
                               const std::shared_ptr<IComponent2>& aComponent,
                               const std::string& aDesignator);
  /// The components among the children of the active configuration's root component.
  void GetRootComponents(const std::shared_ptr<IModelDoc2>& aAssembly, TSwInterfaceList& aList);
  /// The root components less the first whose document holds the board outline part's tag.
  void GetComponentsExceptBoardPart(const std::shared_ptr<IModelDoc2>& aAssembly,
                                    TSwInterfaceList& aList);
  /// The root components whose name is not the name of a component owning a tag.
  void GetUntaggedComponents(const std::shared_ptr<IModelDoc2>& aAssembly, TSwInterfaceList& aList);
  /// The first root component whose name is aName (any case).
  std::shared_ptr<IComponent2> FindRootComponentByName(const std::shared_ptr<IModelDoc2>& aAssembly,
                                                       const std::string& aName);
  /// The document of the first root child named aName less its instance suffix (any case); empty
  /// (and a line in aMessages) when there are no children or that child is hidden and suppressed.
  std::shared_ptr<IModelDoc2> FindChildModelByName(const std::shared_ptr<IModelDoc2>& aAssembly,
                                                   const std::string& aName,
                                                   TStringList& aMessages);
  /// A name less its last "-" and the one character after it.
  static std::string StripInstanceSuffix(const std::string& aName);

  // ---- clearing tags from features and components

  /// Clears the tags of the extrude-like features selected in the active part.
  void RunClearSelectedFeature();
  /// Clears the tags of all extrude-like features of the active part, after a question.
  void RunClearAllFeatures();
  /// Deletes the part tags of the components selected in the active assembly.
  void RunClearAttributesFromSelectedParts();
  /// Deletes all part tags of the active assembly, after a question.
  void RunClearAttributesFromAllParts();
  /// For each feature of aFeatures: its tag and its sketch's deleted and a plain name restored, one
  /// report line each ("Attribute deleted : ...", "Delete Failed : ...", "No Attribute : ...").
  void ClearFeatureTags(const std::shared_ptr<IModelDoc2>& aModel,
                        const TSwInterfaceList& aFeatures, TStringList& aLines);
  /// Deletes the feature's tag and its sketch's tag; false without a tag or when a delete failed.
  bool DeleteFeatureTags(const std::shared_ptr<IFeature>& aFeature);
  /// Names the feature by its kind's prefix and the next free number; aName receives the name it
  /// has afterwards.
  void RestoreDefaultFeatureName(const std::shared_ptr<IModelDoc2>& aModel,
                                 const std::shared_ptr<IFeature>& aFeature, std::string& aName);
  /// The same with the numbers of the names taken read once for all features of a request (and
  /// kept current with the names given).
  void RestoreDefaultFeatureName(const std::shared_ptr<IFeature>& aFeature,
                                 TFeatureNameNumbers& aTaken, std::string& aName);
  /// The component tags of an assembly (all but the board outline part's) by their component's
  /// name, the first tag of a name in tree order; built once per request.
  using TComponentTagMap = std::unordered_map<std::string, std::shared_ptr<IAttribute>>;
  static void GetComponentTagMap(const std::shared_ptr<IModelDoc2>& aModel, TComponentTagMap& aMap);
  /// Deletes the component's part tag, else the board outline part tag when the component owns
  /// it; the delete's result, false when the component has neither.
  bool DeleteComponentTag(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::shared_ptr<IComponent2>& aComponent);
  bool DeleteComponentTag(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::shared_ptr<IComponent2>& aComponent,
                          const TComponentTagMap& aTags);
  /// Names the component after its part file without extension; aName receives that name, empty
  /// when the component has no document or cannot be selected.
  void RestoreComponentName(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<IComponent2>& aComponent, std::string& aName);

  // ---- what the tags say: the data view and the docked panel's lists

  /// The assembly data view of the active assembly (aForVedidi: the board part's features sorted
  /// into groups).
  void RunCheckPcbAssembly(bool aForVedidi);
  /// Fills the view with the assembly's board part, its features and the tagged components.
  void PopulateShowDataForAssembly(const std::shared_ptr<IModelDoc2>& AMdoc,
                                   TPcbToolsShowData& aShowDataForm, bool aForVedidi);
  /// The part-features view of the active document (part or assembly), features in groups.
  void RunShowVedidiOutlinePartFeatureDataViaAttributes();
  /// The part-features view of the active part, every tagged feature in one list.
  void RunShowOutlinePartFeatureDataViaAttributes();
  /// Appends the docked panel's named lists ("BoardOutline", "CutOuts", "Keepouts", "HeightRules",
  /// "Holes", and "Components" for an assembly with a board part), each an entry of Lists whose
  /// object is a string list owned by Lists; the lists are there even when empty.
  void GetDataForPcbPanelTreeSwView(const std::shared_ptr<IModelDoc2>& AMdoc, TStringList& Lists);
  /// Every tagged feature of a part into the view's general list.
  void GatherPartFeatureData(TPcbToolsShowData& aView, const std::shared_ptr<IModelDoc2>& aModel);
  /// The tagged features of a board part, or of an assembly's component parts, into the view's
  /// groups.
  void GatherBoardPartFeatureData(TPcbToolsShowData& aView,
                                  const std::shared_ptr<IModelDoc2>& aModel);
  /// "Route_Outline", "Place_Outline", "Route_Keepout", "Via_Keepout", "Place_Keepout",
  /// "Place_Region" (any case).
  static bool IsPlaceOrRouteElement(const std::string& aElementName);

  /// A tagged feature with its tag and the tag's "SwElementName", read once for the grouping.
  struct TTaggedFeature
  {
    std::shared_ptr<IFeature> Feature;
    std::shared_ptr<IAttribute> Tag;
    std::string ElementName;
  };
  using TTaggedFeatures = std::vector<TTaggedFeature>;
  /// The group selections: each appends a record to its list of the view for every feature of its
  /// group, in order.
  void SelectLayerFeatures(TPcbToolsShowData& aView, const TTaggedFeatures& aFeatures);
  void SelectHoleFeatures(TPcbToolsShowData& aView, const TTaggedFeatures& aFeatures);
  void SelectCutOutFeatures(TPcbToolsShowData& aView, const TTaggedFeatures& aFeatures);
  /// Height rules and keep-outs; aOutline (the outline extrusion) is skipped.
  void SelectRuleFeatures(TPcbToolsShowData& aView, const TTaggedFeatures& aFeatures,
                          const std::shared_ptr<IFeature>& aOutline);
  /// The record makers of the groups.
  void AddLayerData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature);
  void AddHoleData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature);
  void AddCutOutData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature);
  void AddKeepoutAndRuleData(TPcbToolsShowData& aView, const TTaggedFeature& aFeature,
                             bool aHeightRule);

private:
  /// Whether aTag is in use in the feature tree; when it is, shows the name-in-use text (in an
  /// error box about the height rule with aHeightRule, else in a plain box).
  bool TagNameInUse(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aTag,
                    bool aHeightRule);
  /// Whether aFeature already carries a tag of the definition; when it does, shows the
  /// "already tagged as" text in a plain box.
  bool TaggedInAnotherRole(const std::shared_ptr<IFeature>& aFeature);
  /// Sets an extrusion's depth; a plain box "Set Depth Failed for " + name when it fails.
  void SetFeatureDepth(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<IFeature>& aFeature, double aDepth);
  void ApplyBoardOutline(const std::shared_ptr<IModelDoc2>& aModel, bool aIsIdf,
                         const TDefFeatsChoices& aChoices);
  void ApplyPartOutline(const std::shared_ptr<IModelDoc2>& aModel,
                        const TDefFeatsChoices& aChoices);
};

/// "Top", "Bottom" or "All".
std::string GetPcbToolsSideText(int aSide);
