// Chief header of the SolidWorks link: TToSw, the board 3D data object of a request that talks to
// SolidWorks: its window with Start and Stop, its settings, the connection and its end, the common
// start of every SolidWorks command, the attribute definition of the run and the document
// operations.
#pragma once

#include "board3d/Pcb3dData.h"
#include "geometry/BoardOutlineObjectList.h"
#include "platform/cad/SldWorks.h"
#include "platform/host/Sch.h"
#include "platform/vault/PDMWorks.h"
#include "swlayer/SwInterfaceList.h"
#include "swlayer/SwPlacementRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// How placed components are named in SolidWorks's feature tree: by designator, by footprint, by
/// part file name.
enum TFeatureTreeDisplay
{
  ftDes = 0,
  ftFootprint = 1,
  ftPart = 2
};

/// What the link window's Start button runs.
enum TStartButtonAction
{
  sbEXPORTTOSW = 0,
  sbBOARDPARTONLY = 1
};

/// Which records of the assembly's placement list get the lines of their component's box (what a
/// component made on the PCB from a record is drawn with): none (a command that makes no PCB
/// component), all, or those whose designator the PCB's list does not hold (the update, which
/// draws only the components missing on the PCB).
enum TAssemblyBoxes
{
  abNone = 0,
  abAll = 1,
  abOffPcb = 2
};

class TVaultViewer;

/// What one request that reads the model back reads: the board part's outline, cut-outs and
/// mounting holes, and the placement step of the first of ComponentsFromSw, ComponentsToSw and
/// ShowPlacementDiffs that is set; CreateNewPcb makes a new PCB to read into first.
/// BoardPartRead: an earlier request of the same command read the board part, so an assembly
/// not found for the placement step is reported as a row and the command keeps what it read.
struct TSwImportOptions
{
  bool BoardOutline = false;
  bool CutOuts = false;
  bool MountingHoles = false;
  bool ComponentsFromSw = false;
  bool ComponentsToSw = false;
  bool ShowPlacementDiffs = false;
  bool CreateNewPcb = false;
  bool BoardPartRead = false;
};

/// Copies of a sketch's line and arc records (GetLines2, GetArcs2) with rounded coordinates.
struct TSketchRoundedData
{
  TSwDoubles Lines;
  TSwDoubles Arcs;
};

/// A text of an outline list as the sketch gets it: its construction baseline from (X1, Y1) to
/// (X2, Y2), the text at the baseline's start, with its character height (metres).
struct TSketchTextPlacement
{
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double Height = 0;
};

/// The SolidWorks link. Created by a command body, set up with the product's constants
/// (SetUpSwLink), freed when the command ends. Nothing here raises to its caller for SolidWorks
/// failures: they become lines of the error and status lists.
/// The parameter of a mounting-hole cut's tag that records its holes' names and pads (the
/// designators of the holes).
inline constexpr const char* cRecordedHolesParameter = "SwDesignator";
/// The text of the tag of a layer part's blind and buried via cut.
inline constexpr const char* cBlindViaHoleCutTag = "SwBlindViaHoleCutAttribute";

class TToSw : public TCommonPcb3DFormAdV8
{
public:
  /// The base creation, then the link's own (FormCreate).
  TToSw();
  /// The link's own destruction (FormDestroy), then the base's. The connection is not ended here.
  ~TToSw() override;

  // ---- window: LinkObject.cpp
  /// The link's part of the creation: window, buttons and their handlers, key preview on.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  /// Places the window at "StopFormTop"/"StopFormLeft" and hides the Stop button.
  void FormShow(TObject* Sender);
  /// Stores the window's place, swaps Start for Stop and runs the driver of FAction.
  void StartButtonClick(TObject* Sender);
  void StopButtonClick(TObject* Sender);
  /// Esc (27) asks the run to stop.
  void FormKeyPress(TObject* Sender, char& Key);
  /// FormShow, then the modal loop.
  TModalResult ShowLinkWindow();

  // ---- settings, connection and the common start: LinkObject.cpp, ToSwSettings.cpp
  /// Reads the SolidWorks-side settings: bulk placement, feature-tree naming, orientation,
  /// configurations, fixed parts, the release's part and assembly folders, the vault folder and
  /// the board-outline attribute bypass; sets the coordinate-system name "EcadCoordSys".
  void SwGetRegSettings();
  /// The common start of a SolidWorks command; true when the extensions are assigned, the
  /// connection (when asked for) was made and the export was prepared.
  bool InitialiseSettings(bool ConnectToSw);
  /// The start of the PCB Tools: check, connection, server details and settings.
  bool InitaliseForPcbTools();
  bool ConnectToSolidWorks();
  bool GetSwApplicationInterface();
  void RegisterAttributeDefinition();
  /// FSwFactor and the target factor (metres per host unit); the stack-up list scaled to metres
  /// once (a list in metres already is kept, one in another unit raises EListUnitsError); board
  /// and copper thickness in metres from the stack-up or the settings.
  void SetScaleFactorAndThickness();
  void ReportSwSettings();
  /// The between-steps stop test: true once a stop was asked for.
  bool StopRequested();
  void MakeSolidWorksVisible();
  /// Ends the link: the sketch preference restored, an invisible SolidWorks closed, the
  /// interface released.
  void EndSwSession();
  /// Whether the link holds the application interface.
  bool Connected() const { return FSwApp != nullptr; }
  void CheckAssemblyExternal();
  void AddBomConfigs() {}
  /// Shows the PCB component's name text, its source library reference and the schematic
  /// component's library reference.
  void XferParamsToSwPart(const std::shared_ptr<IPCB_Component>& aPcbComponent,
                          const std::shared_ptr<ISch_Component>& aSchComponent);

  // ---- build drivers run by the Start button: AssemblyBuilder.cpp, BoardPartBuilder.cpp
  void CreateSwAssembly();
  void CreateOutlinePartOnly();
  /// The assembly of automatic parts on an empty board part that a bill of materials needs.
  void CreateDummySwAssembly();
  /// Whether the assembly file exists and places a part that holds a solid (opened, then closed).
  bool AssemblyPlacesASolid(const std::string& aFileName);

  // ---- document operations: DocOperations.cpp
  void SwOpen(const std::string& aFileName, int aDocType, std::shared_ptr<IModelDoc2>& aDoc);
  void SwOpenExt(const std::string& aFileName, std::shared_ptr<IModelDoc2>& aDoc);
  void OpenSwFileInFolder(const std::string& aFileName, std::shared_ptr<IModelDoc2>& aDoc);
  void ActivateSwDoc(const std::string& aName, std::shared_ptr<IModelDoc2>& aDoc);
  void CloseSwDoc(const std::string& aFileName);
  bool SwSave(const std::shared_ptr<IModelDoc2>& aDoc);
  bool SwSaveAs(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFileName);
  void SwNewPart(std::shared_ptr<IModelDoc2>& aPart);
  void SwNewAssembly(const std::string& aAssemblyName, std::shared_ptr<IModelDoc2>& aDoc);
  /// Feature-tree updating off (aSwitchOff) or back on.
  void EnableFeatureTreeUpdate(const std::shared_ptr<IModelDoc2>& aDoc,
                               const std::shared_ptr<IFeatureManager>& aFeatureManager,
                               bool aSwitchOff);
  /// Selects a feature or component without appending, mark 0.
  bool SelectEntity(const std::shared_ptr<ISwDispatch>& aEntity);
  /// The open error or warning text of a code; other codes leave aText as it is.
  static void GetLoadErrorText(int aCode, std::string& aText);
  /// aText followed by ": " and the CAD program's reason for the last failure, when it gave one.
  std::string WithLoadReason(const std::string& aText);
  /// The save error (aError) or save warning text of a code; "Unknown Error" for other codes.
  static void GetSaveErrorText(int aCode, bool aError, std::string& aText);
  /// The board document of this PCB (FindBoardSubAssemblyFile), activated or opened; when there
  /// is none the user browses to one, and cancelling gives none with "Board part not found : " and
  /// the board document's name.
  void GetBoardPartDoc(std::shared_ptr<IModelDoc2>& aDoc);
  /// The board document of this PCB beside the assembly, as BoardDocumentNames names it (the
  /// board sub-assembly "<board>OutLine" + the assembly extension); when that file is missing, the
  /// shared sub-assembly name older models were saved under, but only when its board part was
  /// built from this PCB ("SwSourcePcbFilename"); else empty.
  std::string FindBoardSubAssemblyFile();
  /// The PCB file a board document (its board part, or the primary sub-part of a board
  /// sub-assembly) was built from; empty when it carries none.
  std::string SourcePcbOfBoardDocument(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Whether the build may save over the files its board documents take (the product assembly
  /// when aWithAssembly, the board document and its layer parts): each existing one that was built
  /// from a PCB
  /// ("SwSourcePcbFilename" of its board part; for a product assembly, of its board's) was built
  /// from this one. Two boards whose names nest ("X" and "XOutLine") would otherwise replace each
  /// other's documents. When one is another PCB's, one Error row names the file and both PCBs
  /// and the command fails (an exception with that text): nothing of the run is saved.
  void RequireBoardDocumentsOfThisPcb(bool aWithAssembly);
  bool GetBoardPartForUpdate();
  void GetAssemblyDoc(bool aUnused, std::shared_ptr<IModelDoc2>& aDoc);
  void BrowseForPart(std::string& aFileName);
  void BrowseForBoardPart(std::string& aFileName);
  void BrowseForAssembly(std::string& aFileName);
  void BrowseAndOpenPart(std::shared_ptr<IModelDoc2>& aDoc);

  // ---- sketch writer: SketchWriter.cpp
  /// Every element of a list (metres) into the open sketch, in list order; an exception passes to
  /// the caller after direct adding has been restored.
  void PlaceSketchElements(const std::shared_ptr<IModelDoc2>& aDoc,
                           const TBoardOutlineObjectList& aList, bool aShowProgress);
  /// As PlaceSketchElements, each element let go of once it is in the sketch and the list left
  /// empty (its properties kept): for a list nobody reads after it is sketched, so that its
  /// elements and the sketch's entities are not all held at once.
  void PlaceAndReleaseSketchElements(const std::shared_ptr<IModelDoc2>& aDoc,
                                     TBoardOutlineObjectList& aList, bool aShowProgress);
  /// The body of both: aRelease is the list itself when its elements go as they are sketched.
  void PlaceSketchElementsOf(const std::shared_ptr<IModelDoc2>& aDoc,
                             const TBoardOutlineObjectList& aList, bool aShowProgress,
                             TBoardOutlineObjectList* aRelease);
  /// The elements of aShapes' lists in order, as PlaceAndReleaseSketchElements places one list
  /// that holds them all with aProperties' name and side (one progress run); a packed list is
  /// unpacked when its turn comes, aPrepare (when given) is applied to it, and each list is let
  /// go of once sketched and aShapes left empty.
  void PlaceAndReleaseSketchShapes(
      const std::shared_ptr<IModelDoc2>& aDoc, TOutlineLists& aShapes,
      const TBoardOutlineObjectList& aProperties, bool aShowProgress,
      const std::function<void(TBoardOutlineObjectList&)>& aPrepare = nullptr);
  /// The elements of one list into the open sketch, a progress step each when shown; aTop is the
  /// side its texts are placed for.
  void PlaceElementsOfList(const std::shared_ptr<IModelDoc2>& aDoc, ISketchManager& aSketches,
                           const TBoardOutlineObjectList& aList, bool aTop, bool aShowProgress,
                           TBoardOutlineObjectList* aRelease);
  void PlaceSketchElement(const std::shared_ptr<IModelDoc2>& aDoc, ISketchManager& aSketches,
                          const TOutlineObject& E, bool aTop);
  /// The list in four passes (lines, arcs and circles, rectangles, texts) with sign multipliers,
  /// and a status line of counts; an exception is reported and swallowed.
  void PlaceSketchElementsByKind(const std::shared_ptr<IModelDoc2>& aDoc,
                                 const TBoardOutlineObjectList& aList, const std::string& aCaption,
                                 int xSign, int ySign);
  /// Where PlaceSketchElements puts a text element of a list for the given side.
  TSketchTextPlacement SketchTextPlacementOf(const TOutlineObject& aText, bool aTop);
  void PlaceSketchTexts(const std::shared_ptr<IModelDoc2>& aDoc,
                        const TBoardOutlineObjectList& aList, const std::string& aCaption,
                        int xSign, int ySign);
  void GetSketchAxisSigns(const std::shared_ptr<ISketch>& aSketch, int& xSign, int& ySign);
  void GetSphereSketchAxisSigns(const std::shared_ptr<ISketch>& aSketch, int& xSign, int& ySign);
  void GetCylinderSketchAxisSigns(const std::shared_ptr<ISketch>& aSketch, int& xSign, int& ySign);
  /// Reverses a top list's arcs, or mirrors a bottom list, for the sketch it goes into.
  void OrientListForSketch(TBoardOutlineObjectList& aList, const std::shared_ptr<ISketch>& aSketch);
  /// The same for the elements of a list of aTop's side.
  void OrientElementsForSketch(TBoardOutlineObjectList& aElements, bool aTop,
                               const std::shared_ptr<ISketch>& aSketch);
  /// How a builder writes a feature's sketch: a boss on a face (the list oriented for the sketch,
  /// then PlaceSketchElements), a cut (the list as it is), or an extrusion on a base plane
  /// (PlaceSketchElementsByKind with the sketch's axis signs). An update writes a sketch as its
  /// feature's builder wrote it, so that an unchanged PCB gives the same entities.
  enum class TSketchWriting
  {
    Shape,
    Cut,
    ByKind,
  };
  /// The list made ready for PlaceSketchElements to write the entities aWriting's builder writes
  /// into aSketch.
  void FitListForSketch(TBoardOutlineObjectList& aList, const std::shared_ptr<ISketch>& aSketch,
                        TSketchWriting aWriting);
  /// Chains a line-only list into closed shapes; false (the list unchanged) when a gap stays.
  bool CloseGapsBeforeSketch(TBoardOutlineObjectList& aList);

  // ---- feature primitives: FeaturePrimitives.cpp
  /// Boss extrusion of the open sketch; empty (with an error line) when none is made.
  std::shared_ptr<IFeature> CreateExtrusion(const std::shared_ptr<IModelDoc2>& aDoc,
                                            bool aSingleDirection, double aDepth, double aDepth2,
                                            double aStartOffset, bool aReverse, bool aMerge);
  /// Through-all cut of the open sketch, one way or both.
  std::shared_ptr<IFeature> CreateCutExtrusion(const std::shared_ptr<IModelDoc2>& aDoc,
                                               bool aSingleDirection);
  /// Full-turn revolve of the open sketch about its axis.
  std::shared_ptr<IFeature> CreateRevolve(const std::shared_ptr<IModelDoc2>& aDoc);
  bool NameAndTagFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                         const std::shared_ptr<IFeature>& aFeature, const std::string& aElementName,
                         const std::string& aInstanceName);
  void SetFeatureColour(const std::shared_ptr<IModelDoc2>& aDoc,
                        const std::shared_ptr<IFeature>& aFeature, double aTransparency,
                        int32_t aColour);
  void SetAutoPartFeatureColour(const std::shared_ptr<IModelDoc2>& aDoc,
                                const std::shared_ptr<IFeature>& aFeature, int32_t aColour);
  /// The reference plane the board lies on for the orientation.
  std::shared_ptr<IFeature> GetBasePlane(const std::shared_ptr<IModelDoc2>& aDoc);
  bool SelectBasePlane(const std::shared_ptr<IModelDoc2>& aDoc);
  /// The plane of a body plane id ("xy", "xz", "yz") for the orientation.
  std::shared_ptr<IFeature> GetRefPlaneForBodyPlaneId(const std::shared_ptr<IModelDoc2>& aDoc,
                                                      const std::string& aBodyPlaneId);
  /// A boss of one outline list on a face of aFaceOwner (or the base plane): the extrusion, else
  /// the sketch as a feature, else empty.
  /// With aReleaseSketched the list's elements are let go of as they are sketched (the list
  /// keeps its properties; the caller reads no element of it afterwards).
  std::shared_ptr<IFeature> CreateShapeFeature(TBoardOutlineObjectList& aList,
                                               const std::shared_ptr<IModelDoc2>& aDoc,
                                               const std::shared_ptr<IFeature>& aFaceOwner,
                                               double aTransparency, bool aSketchOnly,
                                               bool aNoExtrusion, bool aReleaseSketched = false);
  /// A boss of the shapes of aShapes, in order, as CreateShapeFeature makes it of one list that
  /// holds their elements with aProperties' properties: the same sketch, entity for entity. Each
  /// shape's list is let go of, elements and all, once it is in the sketch, and aShapes is left
  /// empty, so that the layer's elements are never held twice nor all beside the whole sketch.
  std::shared_ptr<IFeature> CreateShapesFeature(TBoardOutlineObjectList& aProperties,
                                                TOutlineLists& aShapes,
                                                const std::shared_ptr<IModelDoc2>& aDoc,
                                                const std::shared_ptr<IFeature>& aFaceOwner,
                                                bool aSketchOnly);
  /// The body of both: the open sketch filled by aPlace, then extruded as aList says.
  std::shared_ptr<IFeature>
  ShapeFeatureOf(TBoardOutlineObjectList& aList, const std::shared_ptr<IModelDoc2>& aDoc,
                 const std::shared_ptr<IFeature>& aFaceOwner, double aTransparency,
                 bool aSketchOnly, bool aNoExtrusion,
                 const std::function<void(const std::shared_ptr<ISketch>&)>& aPlace);
  /// One feature per list, or in large design mode one per pack of shapes.
  void CreateFeaturesInChunks(TBoardOutlineObjectList& aList,
                              const std::shared_ptr<IModelDoc2>& aDoc,
                              TSwInterfaceList& aFeatureList,
                              const std::shared_ptr<IFeature>& aFaceOwner, double aTransparency,
                              bool aNoExtrusion);
  /// A through cut of the list from the feature's top face: the cut, else the sketch, else empty.
  std::shared_ptr<IFeature> CreateCutFromOutlines(const std::shared_ptr<IModelDoc2>& aDoc,
                                                  const std::shared_ptr<IFeature>& aFeature,
                                                  bool aSingleDirection, bool aCopperColour,
                                                  TBoardOutlineObjectList& aList);
  /// A hole cut, through both ways where a boss is stacked on the feature.
  void CreateHoleCut(const std::shared_ptr<IModelDoc2>& aDoc,
                     const std::shared_ptr<IFeature>& aFeature, TBoardOutlineObjectList& aList,
                     bool aCopperColour, TSwInterfaceList& aFeatureList);
  /// A boss of a list in host units on the plane of its offset: the boss, else the sketch.
  std::shared_ptr<IFeature> CreateBossFromOutlines(TBoardOutlineObjectList& aList,
                                                   const std::shared_ptr<IModelDoc2>& aDoc);

  // ---- board features of a layer part: BoardFeatures.cpp
  /// Every feature of stack-up record aIndex in its part: outline extrusion, copper, silkscreen,
  /// height rules, keep-outs, holes, blind and buried vias, cut-outs and folders; a stop ends it.
  void CreateLayerPartFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aVerify,
                               bool aBlindAndBuried);
  /// The copper layers whose tracks the layer parts of the stack-up list take, each with what
  /// kept its tracks from being built there: empty when the record's board extrusion stands.
  std::map<TV6_Layer, std::string> TrackLayersTaken();
  /// Adds aLayer to aTaken with aMissed (empty: built); a layer that two records take is built
  /// when either builds it.
  static void TakeTrackLayer(std::map<TV6_Layer, std::string>& aTaken, TV6_Layer aLayer,
                             const std::string& aMissed);
  /// With tracks asked for in multi-layer mode: one error row for each copper layer that holds
  /// tracks no layer part built (a layer between internal prepreg records only, beside other
  /// dielectrics that take no copper, in no record of the stack-up, or on a record whose board
  /// extrusion was not made), saying why its tracks were not made.
  void ReportTrackLayersWithoutPart(const std::map<TV6_Layer, std::string>& aTaken);
  /// Chains the board profile into its one closed shape, as the outline extrusion sketches it;
  /// an error row when it does not close.
  void ShapeBoardProfile();
  /// The record's outline extrusion, coloured, named and tagged; empty when none was made.
  std::shared_ptr<IFeature> CreateLayerOutlineExtrusion(int aIndex,
                                                        const std::shared_ptr<IModelDoc2>& aDoc);
  /// A base-plane sketch of the list and its boss extrusion; the feature (the sketch when
  /// sketch-only), else empty.
  std::shared_ptr<IFeature> CreateBoardOutlineExtrusion(TBoardOutlineObjectList& aList,
                                                        const std::shared_ptr<IModelDoc2>& aDoc,
                                                        double aStartOffset, bool aMerge,
                                                        bool aSketchOnly);
  /// The extrusion of stack-up record aIndex in aDoc: the one carrying the record's parameter
  /// value; empty when there is none.
  std::shared_ptr<IFeature> FindLayerRecordExtrusion(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     int aIndex);
  /// Tags the first record's extrusion and writes the source PCB's file name into the tag.
  void TagBoardOutlineFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::shared_ptr<IFeature>& aFeature);
  /// The copper lists of one action on one side of a record, and their features.
  void GetLayerFeatureOutlines(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aVerify,
                               bool aTop, TOutliningAction aAction);
  /// Copper features of lists in host units on the record's extrusion.
  void CreateLayerCopperFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                 TOutlineLists& aLists);
  /// Scales the lists, sets open shapes apart (a sketch-only "_GapErrors" feature) and builds the
  /// copper: per net for host polygons, in packs for tracks of large designs, else one feature.
  void CreateCopperFeatures(TOutlineLists& aLists, const std::shared_ptr<IModelDoc2>& aDoc,
                            TSwInterfaceList& aFeatureList,
                            const std::shared_ptr<IFeature>& aExtrusion, int, int, int);
  void CreateLayerPlaneFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aVerify,
                                bool aUpper);
  bool GetLayerPlaneOutlines(int aIndex, bool aUpper, TOutlineLists& aLists);
  /// The keep-outs of the top or bottom signal layer in metres; false when there are none.
  bool GetKeepoutLists(bool aTop, TBoardOutlineObjectList& aList);
  void CreateKeepoutFeature(const std::shared_ptr<IModelDoc2>& aDoc, bool aTop,
                            const std::shared_ptr<IFeature>& aExtrusion, int aIndex);
  void CreateLayerKeepoutFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                  const std::shared_ptr<IFeature>& aExtrusion);
  void CreateHeightRuleFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aTop,
                                const std::shared_ptr<IFeature>& aExtrusion, int aIndex);
  /// Names, tags and scales a height rule's outline list (host units) for its boss.
  void PrepareHeightRuleList(TBoardOutlineObjectList& aRule);
  /// The boss of one prepared height rule on the extrusion, gathered for the record's folder.
  void CreateHeightRuleFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                               TBoardOutlineObjectList& aRule,
                               const std::shared_ptr<IFeature>& aExtrusion, int aIndex);
  void CreateLayerHeightRuleFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                     const std::shared_ptr<IFeature>& aExtrusion);
  /// Cuts of the five through-hole lists on the record's extrusion, filed into "Holes".
  void CreateThroughHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                             const TOutlineLists& aHoles);
  void CreateBlindAndBuriedViaCuts(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                   TSwInterfaceList& aFeatureList);
  /// Names and tags a through-hole list of kind aKind (the order of the hole set) for its cut on
  /// the extrusion aExtrusion of record aIndex.
  static void NameThroughHoleList(TBoardOutlineObjectList& aList, const std::string& aExtrusion,
                                  int aIndex, int aKind);
  /// Names and tags record aIndex's blind and buried via list for its cut on the extrusion
  /// aExtrusion, as the through-hole lists are, so that an update finds the cut again.
  static void NameBlindViaList(TBoardOutlineObjectList& aList, const std::string& aExtrusion,
                               int aIndex);
  /// Files hole cuts into the part's "Holes" folder, made when the part has none.
  void FileHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc, const TSwInterfaceList& aCuts);
  /// Files the part's through-hole cuts into "Holes" again, in the order a build makes them.
  void RefileHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Deletes the part's "Holes" folder once no through-hole cut is left in it.
  void DropEmptyHoleFolder(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Writes the names and pad sizes of the board's plated or non-plated mounting holes into the
  /// tag aTag of their cut (the parameter cRecordedHolesParameter), for a PCB made from the model;
  /// true when that changed the tag.
  bool RecordMountingHoles(const std::shared_ptr<IFeature>& aCut, const char* aTag, bool aPlated);
  /// One cut per cut-out list on the extrusion, filed into "CutOuts".
  void CreateCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc,
                            const std::shared_ptr<IFeature>& aExtrusion, bool aExtension,
                            TOutlineLists& aCutOuts);
  /// The tagged cut-out features and their profile sketches; false when there are none.
  bool GetCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aFeatures,
                         TSwInterfaceList& aSketches);
  /// Deletes the cut-out features, then their sketches; true when there were none.
  bool DeleteCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Deletes features, then their sketches; true when the last deletion succeeded (or there was
  /// nothing to delete).
  static bool DeleteFeaturesAndSketches(const std::shared_ptr<IModelDoc2>& aDoc,
                                        const TSwInterfaceList& aFeatures,
                                        const TSwInterfaceList& aSketches);
  /// The cut-outs of an existing board part made to follow the PCB's on its core or prepreg
  /// extrusion: a cut-out found by its tag gets the PCB's geometry in place, a new one is cut, one
  /// the PCB no longer has is deleted. The part is saved when that changed it, and closed.
  void UpdateCutOutFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aExtension);
  void CreateLayerFeatureFolders(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex);
  /// The tag of a cut-out list on an extrusion: extrusion name + "_SwCutOutFeatureAttribute_" +
  /// the text after "CutOuts_" (else "CutOut_", else the whole name).
  static std::string CutOutTagOf(const std::string& aExtrusionName, const std::string& aListName);

  // ---- board part builder: BoardPartBuilder.cpp
  /// The board parts: the layer parts and the board sub-assembly, or the single board part.
  void CreateBoardPart();
  /// A new part saved under the file name; empty when none was made.
  std::shared_ptr<IModelDoc2> NewBoardOutlinePart(const std::string& aFileName);
  /// The board sub-assembly of the stack's layer parts, saved; empty when none was made.
  std::shared_ptr<IModelDoc2> CreateBoardSubAssembly(const std::string& aAssemblyName,
                                                     TMultiLayerObjectList& aStack);
  void GetLayerExtrusions(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);
  void ReportLayerAttributes(const TSwInterfaceList& aFeatures);
  /// The board part of a build (not rebuilt when it is reused and exists); for a rigid-flex board
  /// the region boards, and with aPlaceParts their assemblies without components.
  void CreateBoardParts(bool aPlaceParts);
  /// The board document and every layer part BoardDocumentNames gives exist ("ReUsePcbPart").
  bool BoardDocumentsExist() const;
  /// One board per rigid-flex region, each region stack scaled to metres (also when the boards
  /// are reused and nothing is built).
  void CreateRigidFlexBoardParts();
  /// The product assembly of the region assemblies, saved under aFileName.
  void CreateRigidFlexAssemblyDocument(const std::string& aFileName);
  /// Closes the open region files (each region's own file, assembly and board) and the product
  /// assembly.
  void CloseRigidFlexParts();
  /// Opens the part (or assembly) file and inserts it at the origin, moved by -aYOffset.
  void AddBoardPartToAssembly(const std::shared_ptr<IModelDoc2>& aAssembly,
                              const std::string& aFileName,
                              std::shared_ptr<IComponent2>& aComponent, bool aSubPart,
                              double aYOffset, const std::string& aName);
  /// Name, configuration, tag, fix and rebuild of a board component; true.
  bool SetBoardComponentProperties(const std::shared_ptr<IModelDoc2>& aAssembly,
                                   const std::shared_ptr<IComponent2>& aComponent,
                                   const std::string& aElementName,
                                   const std::string& aInstanceName,
                                   const std::string& aComponentName, const std::string& aFileName);

  // ---- custom properties, designator lists and parameters: CustomProperties.cpp
  /// Title, maker and comment of a generated document.
  void SetSummaryInfo(const std::string& aTitle, const std::shared_ptr<IModelDoc2>& aDoc);
  /// The schematic parameters and designator lists of the placed components into their parts.
  /// With aExtCall (the command) the request connects and reads both placement lists first when
  /// not connected, and shows its reports at the end.
  void LoadParametersIntoSwParts(bool aExtCall);
  /// Writes parameters and designator lists into the parts of fSwPartPlacementList; each part and
  /// configuration once; a part written to is saved.
  void AddCustomInfoToSwParts();
  /// Fills the designator lists the writers need: the library-reference lines (with
  /// aUseLibRef or part selection index 2), the lists by comment or footprint, and with
  /// "PdmSupport" the lists by part number.
  void PopulateDesLists(bool aUseLibRef, TStringList& aLibRefList);
  /// One text property into the configuration's set ("" the part's own), replacing an old one of
  /// that name; false (reported on the component) when it could not be written.
  bool WritePartCustomProperty(const std::shared_ptr<IModelDoc2>& aPart,
                               const std::shared_ptr<IConfiguration>& aConfiguration,
                               const std::shared_ptr<IPCB_Component>& aComponent,
                               const std::string& aConfigName, const std::string& aDes,
                               const std::string& aValue, const std::string& aName);
  /// A comma text of designators as one line: compressed ("FormatDesList") or sorted and joined
  /// with blanks.
  void FormatDesList(const std::string& aCommaText, std::string& aText);
  // The designator-list writers; each writes nothing for an empty list.
  void AddDesListForConfig(const std::shared_ptr<IModelDoc2>& aPart,
                           const std::shared_ptr<IConfiguration>& aConfiguration,
                           const TPartPlacementObject& aRecord, const std::string& aConfigName,
                           const TStringList& aLibRefList, bool& aWritten);
  void AddDesListForFootprintConfig(const std::shared_ptr<IModelDoc2>& aPart,
                                    const std::shared_ptr<IConfiguration>& aConfiguration,
                                    const TPartPlacementObject& aRecord, bool& aWritten);
  void AddDesListByComment(const std::shared_ptr<IModelDoc2>& aPart,
                           const std::shared_ptr<IConfiguration>& aConfiguration,
                           const TPartPlacementObject& aRecord, const std::string& aConfigName,
                           bool& aWritten);
  void AddDesListByFootprint(const std::shared_ptr<IModelDoc2>& aPart,
                             const std::shared_ptr<IConfiguration>& aConfiguration,
                             const TPartPlacementObject& aRecord, const std::string& aConfigName,
                             bool& aWritten);
  void AddDesListByPartNumber(const std::shared_ptr<IModelDoc2>& aPart,
                              const std::shared_ptr<IConfiguration>& aConfiguration,
                              const TPartPlacementObject& aRecord, const std::string& aConfigName,
                              bool& aWritten);
  void AddDesListByLibRef(const std::shared_ptr<IModelDoc2>& aPart,
                          const std::shared_ptr<IConfiguration>& aConfiguration,
                          const TPartPlacementObject& aRecord, const std::string& aConfigName,
                          const TStringList& aLibRefList, bool& aWritten);
  /// A Messages-panel row zooming to the component; without one, an error line.
  void ReportComponentProblem(const std::string& aText,
                              const std::shared_ptr<IPCB_Component>& aComponent);
  /// The selected document parameters of the project into the assembly's active configuration.
  void AddDocParametersToAssembly(const std::shared_ptr<IModelDoc2>& aAssembly);
  /// Adds or updates one property per name=value line in the configuration's set.
  void AddDocCustomProperties(const std::shared_ptr<IModelDoc2>& aDoc,
                              const std::string& aConfigName, const TStringList& aList);
  /// One property through the document's own calls, replacing an old one; false when the PCB
  /// record aRecord (of designator aDes) has no component or the property could not be added.
  bool WriteComponentCustomProperty(const std::shared_ptr<IModelDoc2>& aPart,
                                    const TPartPlacementObject* aRecord,
                                    const std::string& aConfigName, const std::string& aDes,
                                    const std::string& aValue, const std::string& aName);
  /// Each variant's designator list into configuration "Default" of the parts, one part per
  /// part file, keyed by the parameter "PN"; true when no write failed.
  bool AddDesListCustomPropertiesForVariantsByParameter();
  /// The same once per footprint, without status lines and saves.
  bool AddDesListCustomPropertiesForVariantsByFootprint();
  /// Every PCB record's designator lists into the status list.
  void ReportVariantDesLists();
  /// A whole request: the part assigned to each footprint, or (aListMissingParts 1) the
  /// footprints without a part file.
  void ReviewPartXref(int aListMissingParts);
  /// Each assembly record's fBomData: its part's text properties joined by "|".
  void LoadPlaceListWithCustomProperties();
  /// A whole request: one Messages-panel row per placed component with its part's properties.
  void ReportCustomProperties();

  // ---- configurations: Configurations.cpp
  /// The model document of the product assembly's component tagged as the board part; empty when
  /// the assembly, the tag or its component is missing.
  std::shared_ptr<IModelDoc2> GetAssemblyBoardPartDoc();
  /// The active configuration's name of the document (empty: the product assembly); empty when
  /// there is none.
  void GetActiveConfigName(const std::shared_ptr<IModelDoc2>& aDoc, std::string& aName);
  /// The document's configuration manager; empty without a document.
  void GetConfigurationManager(const std::shared_ptr<IModelDoc2>& aDoc,
                               std::shared_ptr<IConfigurationManager>& aManager);
  /// A whole request: the product assembly's "Default" and "PcbOnly", the board part's
  /// configurations per feature kind and the assembly's matching ones. A missing assembly is an
  /// information box; a missing board part skips the board part's configurations.
  void DoConfigurations(bool aAssemblyConfigs);
  /// "Tracks", "Overlays", "Polygons" and "Pads" of the board part, each with the other kinds
  /// suppressed, for the kinds its bosses hold; sets the kind flags. With aClearFirst the old
  /// ones are deleted first.
  void CreateBoardPartConfigurations(const std::shared_ptr<IModelDoc2>& aPart, bool aClearFirst);
  /// The configurations per feature kind of every layer part of the board (a part, or a
  /// sub-assembly of layer parts, which then gets configurations of the same names showing its
  /// parts' ones); the kind flags say which kinds any part holds.
  void CreateBoardConfigurations(const std::shared_ptr<IModelDoc2>& aBoard, bool aClearFirst);
  /// The configurations per feature kind ("Tracks", "Overlays", "Polygons", "Pads", in that
  /// order) whose kind the flags say the board holds.
  std::vector<const char*> KindConfigurationsPresent() const;
  /// aName with comment aName + " Outlines", added while "Default" is shown; empty when refused.
  std::shared_ptr<IConfiguration> AddOutlinesConfiguration(const std::shared_ptr<IModelDoc2>& aDoc,
                                                           const std::string& aName);
  /// Suppresses the feature named aName when there is one, with its status-bar text.
  void SuppressNamedFeature(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName);
  /// The product assembly's configuration per feature kind present, in which "PCB" refers to the
  /// board part's configuration of that name.
  void CreatePcbPartConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly);
  void AddAssemblyFeatureConfiguration(const std::shared_ptr<IModelDoc2>& aAssembly,
                                       const std::string& aKind);
  /// One configuration per layer part of the board assembly, the other parts suppressed in it.
  void CreateLayerPartConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly);
  /// One configuration per "_Folder" feature folder of the board part, the others suppressed.
  void CreateFolderConfigurations(const std::shared_ptr<IModelDoc2>& aPart);
  /// aName with comment aName + " parts", added while "Default" is shown, then taken by name.
  std::shared_ptr<IConfiguration> AddLayerConfiguration(const std::shared_ptr<IModelDoc2>& aDoc,
                                                        const std::string& aName);
  std::shared_ptr<IConfiguration> AddFolderConfiguration(const std::shared_ptr<IModelDoc2>& aDoc,
                                                         const std::string& aName);
  /// A whole request: one configuration of the product assembly per PCB assembly variant, its
  /// not-fitted components suppressed; with "PdmSupport" the variants' designator lists into the
  /// parts. The configuration shown before is shown again.
  void AddConfigurationsForVariants();
  /// The variant's configuration made afresh from aDefaultConfig with the components of the
  /// not-fitted variations suppressed (never "PCB"); false when it could not be made.
  bool SetVariantConfigsUsingInterfaceList(const std::shared_ptr<IModelDoc2>& aMdoc,
                                           const std::string& aVariantName,
                                           const TInterfaceList* aNotFittedCompVariants,
                                           const std::string& aDefaultConfig);
  /// Whether the variant being made does not fit the designator (letter case ignored).
  bool IsNotFittedDesignator(const std::string& aDesignator) const;

  // ---- the product assembly: AssemblyBuilder.cpp
  /// The request's placement list: with the vault in use, a login and the copy of the parts from
  /// the vault (a failed login turns the vault off for the request); then the board's components
  /// with their part files resolved, scaled to metres.
  void CreatePartPlacementListFromPcbExt();

  // ---- the vault: VaultCopy.cpp
  /// One login to the vault through a viewer of its own; reports the outcome.
  bool PdmLogin();
  /// The parts the placement list needs, copied from the vault project "PdmWorksProject" into the
  /// working folder fPdmwFolder (a part already there is kept).
  void CopyPartsFromPdmVault();
  /// The project and working folder in the status log; the folder made when it is missing.
  void ReportVaultWorkingFolder(const std::string& aProject, const std::string& aFolder);
  /// The names of the documents the viewer shows that the placement list's parts need, each once.
  void ListVaultPartsToCopy(TVaultViewer& aViewer, TStringList& aNames);
  /// Each named document copied into aFolder under one progress run; one report line per part.
  void CopyVaultParts(TVaultViewer& aViewer, const TStringList& aNames, const std::string& aFolder);
  /// The board part and the product assembly of every component, then the closing of the run.
  void CreateAssembly(const std::string& aAssemblyFileName, const std::string& aBoardFileName);
  /// Origins, planes and the program's renaming of components switched off for a new assembly.
  void SetAssemblySwOptions(const std::shared_ptr<IModelDoc2>& aMdoc);
  /// One assembly per rigid-flex region (its board, and with aPlaceParts the components standing
  /// on it), then the product assembly of the region assemblies. Nothing without regions.
  void CreateRigidFlexAssembly(bool aPlaceParts);
  /// The region's board in its assembly, with aPlaceParts its components; the assembly saved.
  void PlaceRigidFlexBoard(const std::shared_ptr<IModelDoc2>& aAssembly, int aIndex,
                           bool aPlaceParts);
  /// "PcbOnly" (the board without components) beside "Default".
  void CreateAssemblyConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly);
  /// The part file of the selected component, without connecting; reports to the Messages panel.
  void GetSolidWorksPartNameForSelectedComponent(std::string& aPartName);

  // ---- component placement into the assembly: ComponentPlacement.cpp
  /// The board part (or a board region's part) placed at the origin, named, tagged and fixed.
  void PlaceBoardPart(const std::shared_ptr<IModelDoc2>& aAssembly, const std::string& aFileName,
                      const std::string& aElementName, const std::string& aInstanceName,
                      const std::string& aComponentName);
  /// Every record of the list in designator order, in bulk or one by one.
  void PlaceComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                       TPartPlacementObjectList& aList);
  /// One insertion of every record, then the passes over the placed components.
  void PlacePartsInBulk(const std::shared_ptr<IModelDoc2>& aAssembly, bool aShowProgress,
                        TPartPlacementObjectList& aList);
  /// One insertion per record, each part file opened once.
  void PlacePartsOneByOne(const std::shared_ptr<IModelDoc2>& aAssembly, bool aShowProgress,
                          TPartPlacementObjectList& aList);
  /// Inserts, names, places and tags one record's part; false when it was not inserted.
  bool PlaceOnePart(const std::shared_ptr<IModelDoc2>& aAssembly,
                    const TIdfPartPlacementObject& aRecord, const std::string& aFileName,
                    const std::string& aConfiguration, const std::string& aPdmKey);
  /// Fills fSwPartPlacementList with a copy of each record and the component of the same position.
  void LoadBulkComponents(const TPartPlacementObjectList& aList,
                          const std::vector<std::shared_ptr<IComponent2>>& aComponents);
  /// Pass 0 tags, 1 feature-tree names, 2 fixing, 3 part configurations of the placed components.
  void ProcessPlacedComponents(const std::shared_ptr<IModelDoc2>& aAssembly, int aPass);
  /// The 16 values placing a part at (aX, aY, aZ) turned by aRotation degrees, on the top side or
  /// turned over below the board (metres).
  void CalcComponentTransform(bool aTop, TSwDoubles& aTransform, double aX, double aY, double aZ,
                              double aRotation);
  static void MakeCoordinateArray(TSwDoubles& aArray, double aX, double aY, double aZ);
  /// CalcComponentTransform of a PCB record with Z = its Z offset.
  void CalcRecordTransform(int aIndex, TSwDoubles& aTransform);
  /// Components whose part has an "Ecad" coordinate system placed through it.
  void AlignEcadCoordinateSystems();
  /// Whether a placed component's record or part has an "Ecad" coordinate system.
  bool AnyPlacedPartHasEcadCoordinateSystem();
  /// Records on the tag of every component placed for a record of aList the component's height
  /// on the PCB and its part's height as built, by which a read back tells a part changed in the
  /// model from one built to another figure (a part shared by several components, or one without
  /// a body).
  void RecordBuiltHeights(const TPartPlacementObjectList& aList);
  /// The component's tag from the record; a failure is reported (on the PCB component when the
  /// record has one).
  void AddComponentAttribute(const std::shared_ptr<IModelDoc2>& aAssembly,
                             const std::shared_ptr<IComponent2>& aComponent,
                             std::shared_ptr<IAttribute>& aAttribute,
                             const TIdfPartPlacementObject& aRecord);

  // ---- STEP conversion: StepConversion.cpp
  /// Imports a STEP file (the STEP protocol preference set to AP214 first); aDoc the new document,
  /// else empty with the open error line, which names the file as aShownName when one is given (the
  /// model the user gave, not the conversion's private copy of it).
  void OpenStepFile(const std::string& aStepFileName, std::shared_ptr<IModelDoc2>& aDoc,
                    const std::string& aShownName = "");
  /// The STEP file as the part aPartName: a file of one product imports as a part and is saved
  /// under aPartName; a product structure is saved as the temporary assembly aTmpAssyName and the
  /// file of its first component saved under aPartName. aDoc the part, else empty. aCloseDoc is
  /// not used; an open error names the file as aShownName when one is given (OpenStepFile).
  void SaveStepFileAsSwPart(const std::string& aStepFileName, const std::string& aTmpAssyName,
                            std::shared_ptr<IModelDoc2>& aDoc, bool aCloseDoc,
                            const std::string& aPartName, const std::string& aShownName = "");
  /// The temporary assembly a product structure is saved as on its way to the part aPartName: in
  /// aFolder (the conversion's own, with a trailing delimiter), named after the part.
  std::string TemporaryAssemblyName(const std::string& aFolder, const std::string& aPartName) const;
  /// The parts of the placed components saved as STEP files in aTargetFolder.
  void ConvertSwPartsToStep(const std::string& aTargetFolder);
  /// The components' STEP files in aTargetFolder imported and saved as their parts, with
  /// cross-reference lines when the footprint cross-reference is in use.
  void ConvertStepModelsToSwParts(const std::string& aTargetFolder);
  /// Every ".step" file under aTargetFolder converted into a part beside it.
  void ConvertStepFilesInFolderToSwParts(const std::string& aTargetFolder);
  /// Not supported: shows so and gives no document.
  void SaveAsForSwAssembly(const std::shared_ptr<IModelDoc2>& aNewDoc, const std::string& aPartName,
                           std::shared_ptr<IModelDoc2>& aDoc);
  /// Opens the part of every placed component that is not automatic; computes nothing, false.
  bool GetStepPartOffsetsFromSwPart();

  // ---- automatic parts: AutoParts.cpp
  /// A part file for every automatic-part record of the placement list, made once per file name
  /// (letter case ignored): from the bodies, else from the outline extruded to the height. With
  /// aDummy the parts are only titled and saved, nothing is modelled.
  void CreateAutoParts(bool aDummy);
  /// The record's outline extruded to its height on the base plane; true when a feature was made.
  bool CreateOutlineAutoPart(TPartPlacementObject& aRecord,
                             const std::shared_ptr<IModelDoc2>& aDoc);
  /// One feature per body list of the record (extrusion, cylinder or sphere); true when any was
  /// made.
  bool CreateBodyAutoPart(TPartPlacementObject& aRecord, const std::shared_ptr<IModelDoc2>& aDoc);
  /// Sketch and extrusion on the selected plane of the outline (aBodyIndex -1) or of one body
  /// list; aTag names and tags the feature as the component outline feature.
  bool ExtrudeAutoPartOutline(TPartPlacementObject& aRecord,
                              const std::shared_ptr<IModelDoc2>& aDoc, bool aTag, int aBodyIndex);
  /// The opening of the cylinder and the sphere: the body list aBodyIndex of aRecord, none when the
  /// record has no such list or it is empty; for a list a sketch is opened on the selected plane
  /// (aSketch) and its axis signs read, a sphere's or a cylinder's as aSphere says.
  const TBoardOutlineObjectList* OpenBodySketch(TPartPlacementObject& aRecord,
                                                const std::shared_ptr<IModelDoc2>& aDoc,
                                                int aBodyIndex, bool aSphere,
                                                std::shared_ptr<ISketch>& aSketch, int& xSign,
                                                int& ySign);
  /// The cylinder body of a list on the selected plane; true when it was extruded.
  bool CreateCylinderExtrusion(TPartPlacementObject& aRecord,
                               const std::shared_ptr<IModelDoc2>& aDoc, int aBodyIndex);
  /// The sphere body of a list on the selected plane, revolved about its diameter; true when made.
  bool CreateSphereRevolve(TPartPlacementObject& aRecord, const std::shared_ptr<IModelDoc2>& aDoc,
                           int aBodyIndex);
  /// Saves the part under the file name, making its folder; true when the file then exists.
  bool SaveAutoPart(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFileName);
  /// Removes an existing part file; true when no file of that name remains.
  bool DeleteAutoPartFile(const std::string& aFileName);
  /// True when SolidWorks's active document is an assembly (after InitialiseSettings).
  bool ActiveDocisAssembly();
  /// The part of record aIndex made from its embedded STEP model, with a coordinate system where
  /// the model does not lie as the footprint does; true when the part was made.
  bool CreatePartFromStepModel(int aIndex);
  /// Where record aIndex's model needs moving to the footprint: the "CoRef" block, the "Ecad"
  /// coordinate system at its corner and the library request; true when the coordinate system
  /// was made.
  bool AddStepPartCoordinateSystem(int aIndex, const std::shared_ptr<IModelDoc2>& aDoc);
  /// A square of aSide with its first corner at (aX, aY) on the XY plane or a plane aPlaneOffset
  /// from it, extruded aSide / 2 and named "CoRef"; the feature, else empty.
  std::shared_ptr<IFeature> CreateCoRefBlock(const std::shared_ptr<IModelDoc2>& aDoc,
                                             double aPlaneOffset, double aX, double aY,
                                             double aSide);
  /// Parts for the STEP models of the current PCB library's footprints; false in every case.
  bool CreatePartsFromStepModelsInPcbLib();

  // ---- read-back from the model and placement synchronisation
  //      ImportFromSw.cpp, PlacementSync.cpp
  /// One whole request that reads the model back: the placement step of the first of
  /// ComponentsFromSw, ComponentsToSw and ShowPlacementDiffs that is set runs on the product
  /// assembly. The session is ended and the reports shown however the request ends.
  void ImportDataFromSw(const TSwImportOptions& aOptions);
  /// A whole request: the board part's keep-outs into the PCB's top and bottom keep-outs.
  void ImportKeepouts();
  /// A whole request: the board part's height-rule bosses into room height rules.
  void ImportHeightRules();
  /// A whole request: the loops of the top (or bottom) pads boss's sketch as copper pads "P0",
  /// "P1" ... without holes.
  void ImportPadsFromSw(bool Top);
  /// A new PCB document named after the active CAD document (in the focused project's folder,
  /// else the document's), its origin at 10000 mil, made the link's board; false (with a box)
  /// without a part or assembly in front or when no board is made. Browse is not offered.
  bool GetSwDocAndNameNewPcb(bool Browse);
  /// The file a new PCB is saved as: aFile when no PCB of that name is on disk or open in the
  /// host; a free name ("_1", "_2" ... before the extension) for one open in the host; for one on
  /// disk the user is asked (default No): Yes replaces it, No takes a free name, Cancel makes no
  /// PCB (false).
  bool ChooseNewPcbFile(std::string& aFile);
  /// The opening of a request that makes a new PCB: connection, the new PCB made the link's
  /// board, and the request's names, settings and rows taken from it; the model read stays the
  /// document in front. False when any of it fails or the user declines.
  bool InitialiseNewPcbRequest();
  /// The row naming the new PCB's file and what it holds.
  void ReportNewPcb();
  /// The new PCB's stack-up made from the model's board (aBoard the board document, aPart its
  /// board part): one dielectric per layer part, of the part's kind (core or prepreg) and depth,
  /// and the copper layers between them, so that a build of the new PCB gives the model's board.
  /// FBoardThickness and FCopperThickness take the new stack's depth and top copper.
  void SetNewPcbStackFromModel(const std::shared_ptr<IModelDoc2>& aBoard,
                               const std::shared_ptr<IModelDoc2>& aPart);
  /// The heights (metres) at which the build placed the first top part of the product assembly
  /// (the copper it stands on) and the first bottom part (the board's depth and that copper);
  /// 0 where there is no such part or the model in front is no assembly.
  void HeightsOfFirstParts(double& aTop, double& aBottom);
  /// Fills the lists with the names of what an import would read, without touching the PCB:
  /// the outline list, keep-out lists, height-rule features, mounting-hole lists and the
  /// assembly's components (designator=footprint); aSwisAssy tells whether the active document
  /// is an assembly. False when nothing could be read.
  bool ImportDataFromSwForDisplay(TStringList& aBoardOutline, TStringList& aCutOuts,
                                  TStringList& aMountingHoles, TStringList& aRules,
                                  TStringList& aKeepouts, TStringList& aComponents,
                                  bool& aSwisAssy);

  // ---- the board part read back: BoardReadBack.cpp, RulesReadBack.cpp
  /// Appends the sketch's lines, arcs and circles (pads with aHoles) and spline segments to
  /// aList in host units (divided by FSwFactor). A sketch of the board (aOnBoard) is turned onto
  /// the board's axes in the model's orientation (a sketch seen from below is mirrored, its arcs
  /// kept counter-clockwise); one that does not lie along the board is not read: one error row,
  /// and false. Another sketch is only mirrored when seen from behind the front plane. A reading
  /// that raises is reported and the next one runs; parabolas, polylines and ellipses are
  /// reported by kind and left out.
  bool ReadSketchOutlines(const std::shared_ptr<ISketch>& aSketch, TBoardOutlineObjectList& aList,
                          bool aHoles, bool aOnBoard = true);
  /// One row when the board part is thicker or thinner than the PCB's stack-up makes it (after
  /// ReadThicknessFrom3D); the PCB is left as it is.
  void ReportThicknessOfModel();
  /// ReadSketchOutlines of the feature's profile sketch; nothing (and true) without a feature.
  bool ReadFeatureSketch(const std::shared_ptr<IFeature>& aFeature, TBoardOutlineObjectList& aList,
                         bool aHoles);
  /// The board document to read: the active part, or the board (or panel) part of the active
  /// assembly (the assembly itself when it holds none), or the board part file opened for any
  /// other document; empty without an active document.
  std::shared_ptr<IModelDoc2> GetBoardMdocForImport();
  /// The file names of the layer documents of a board assembly, in stack-up order.
  void GetBoardOutlineDocList(const std::shared_ptr<IModelDoc2>& aMdoc, TStringList& aDocs);
  /// The layer documents of a board assembly in stack-up order, opened when not loaded.
  void GetSortedDocListForBoardOutlineAssembly(const std::shared_ptr<IModelDoc2>& aMdoc,
                                               TSwInterfaceList& aDocs);
  /// The first extrusion tagged as a prepreg, else as a core; empty when none.
  std::shared_ptr<IFeature>
  GetBoardOutlineFeatureUsingPregpregOrCoreParam(const std::shared_ptr<IModelDoc2>& aMdoc);
  /// The tagged board outline extrusion, whose depth is the board's thickness; empty when none.
  std::shared_ptr<IFeature> GetBoardOutlineExtrusionDepth(const std::shared_ptr<IModelDoc2>& aMdoc);
  /// The keep-outs of the document's top and bottom keep-out bosses replace the PCB's keep-outs
  /// of those layers; then the PCB view is redrawn.
  void ImportKeepoutsOf(const std::shared_ptr<IModelDoc2>& aDoc);
  /// The keep-out loops of aList (one layer's, board-origin relative) brought into the PCB: a
  /// loop the PCB's keep-outs of the layer already draw is left as they are, the others written;
  /// the layer's keep-outs the model no longer draws are removed. The loops written and kept.
  std::pair<int, int> KeepLoopsThePcbHas(TBoardOutlineObjectList& aList, TV7_Layer aLayer);
  /// The keep-out sketch of a boss tagged aTag (or of a sketch feature so tagged) into aList;
  /// false when the sketch could not be read.
  bool ReadKeepoutSketch(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTag,
                         bool aProfileFeature, TBoardOutlineObjectList& aList);
  /// Each height-rule boss of the document made or updated as a room height rule on the side it
  /// lies on; with aListOnly the bosses are only appended to aFeatures.
  void ImportHeightRulesOf(const std::shared_ptr<IModelDoc2>& aDoc, bool aListOnly,
                           TSwInterfaceList* aFeatures);

  /// The orientation the board part was built in, read from its outline sketch: true for
  /// "Default" (board on the front plane), false for "Classic"; true when there is no sketch.
  bool OrientationFromBoardPart(const std::shared_ptr<IModelDoc2>& aBoardPart);
  /// The orientation of the board or panel part of an assembly, with its time line.
  bool OrientationFromAssembly(const std::shared_ptr<IModelDoc2>& aAssembly);
  /// Appends one record per tagged component of the product assembly to fSwPartPlacementList;
  /// aBoxes says which records get the outline of their component's box (see
  /// AssignSwPlacementFromAttribute), which only a command that makes components on the PCB
  /// from the records reads (abOffPcb reads the PCB's list, made first).
  void GetAssemblyPlaceList(TAssemblyBoxes aBoxes = abAll);
  /// The records of the components tagged in aAssembly (placed in the product assembly through
  /// aParent), those whose designator aBoxFor accepts with their box; a board region's assembly is
  /// walked into, a board is never a component. aBoardFrame (the product assembly only): the
  /// inverse of the board's place, through which places are read against the board.
  void AddAssemblyPlaceRecords(const std::shared_ptr<IModelDoc2>& aAssembly,
                               const std::shared_ptr<IMathTransform>& aParent,
                               const std::function<bool(const std::string&)>& aBoxFor,
                               const std::shared_ptr<IMathTransform>& aBoardFrame = nullptr);
  /// Both placement lists (the PCB's first), then the status line of their counts.
  void LoadPlaceListsForCompare(TAssemblyBoxes aBoxes = abAll);
  /// Empties fSwPartPlacementList once a command has compared it and reads it no more.
  void ReleaseAssemblyPlaceList();
  /// Compares the two lists and reports the differences; nothing is changed.
  void ShowAssemblyPlacementDiffs();
  /// Compares the two lists and changes the PCB to match the assembly.
  void UpdatePcbPlacementFromAssembly();
  /// For a new PCB, which has no component to pair with: every component of the assembly is
  /// made, those that share a designator each of its own.
  void PlaceEveryAssemblyComponent();
  /// Compares the two lists and changes the assembly to match the PCB: moves, insertions,
  /// part file changes and (when all components take part) deletions; then checks the moves.
  void UpdateAssemblyPlacementFromPcb(const std::shared_ptr<IModelDoc2>& aAssembly);
  /// Reads the moved components back and reports those not at their PCB position.
  void CheckAssemblyMoves(const std::shared_ptr<IModelDoc2>& aAssembly);
  /// A whole request: the heights of the assembly's parts into the PCB components.
  void UpdateAdComponentHeightsFromSwPartHeights();
  /// A whole request: the active assembly's components named in the feature tree by
  /// designator, footprint or part file name ("FeatureTreeDisplayIndex").
  void UpdateFeatureMgrPartDisplay();

  // ---- the outlining check: OutliningCheck.cpp
  /// A whole request: the chosen copper and silkscreen outlined in verify mode (problems reported,
  /// nothing written to SolidWorks), "Total Time", the reports shown. Nothing chosen is answered
  /// by an information box.
  void CheckForOutlining();
  /// Top-and-bottom mode: every chosen side action in order, each followed by the stop check,
  /// then (verify) the assembly data once more.
  void CreateOutliningFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aVerify);
  /// The outline list of one side action by the clipper or the outliner; with aVerify only
  /// checked and reported, else a boss in aDoc appended to aFeatureList.
  /// The closed shapes of an outlined list (host units) that enclose no area, which a build leaves
  /// out, each element named in an error row with aFeature; the list is not changed.
  void CheckShapesForArea(const TBoardOutlineObjectList& aList, const std::string& aFeature);
  void CreateOutliningBosses(const std::shared_ptr<IModelDoc2>& aDoc, TOutliningAction aAction,
                             TSwInterfaceList& aFeatureList, bool aPolygonClipping, bool aVerify);
  /// The two assembly-data actions when "CustomAssemblyData" is on; an exception is swallowed.
  void CreateAssemblyDataFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aVerify,
                                  TSwInterfaceList& aFeatureList);
  /// Multi-layer mode: the layer stack to the Messages panel, then per record its internal planes
  /// and (unless an inner prepreg) its tracks and polygons on both sides; aOutlining is the verify
  /// flag, aQuit lets a stop end the check.
  void CreateMultiLayerOutliningFeatures(bool aOutlining, bool aQuit);
  /// One action on one copper side of record aIndex into aList (host units): an internal-plane
  /// side gives a warning line only; the list gets its holes, side, boss name, depth (host units),
  /// colour entry, both-ways extrusion and offset 0.
  void GetLayerCopperOutlines(int aIndex, TOutliningAction aAction, TBoardOutlineObjectList& aList,
                              bool aVerify, bool aUpper);
  /// The copper of one action and side on the face of the record's extrusion; the features go
  /// into the record's folder list.
  void CreateLayerFaceFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                               TOutliningAction aAction, bool aUpper);
  /// The pad and mounting holes (with "DoAllPadHoles") and the through vias (with "DoAllViaHoles"
  /// on a board without blind or buried vias) cut into the record's extrusion, in metres.
  void CreateLayerHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex);

  // ---- library bodies and part features: PartBodies.cpp
  /// A whole request: a new part named after the current footprint with one feature per body,
  /// saved beside the PCB document; SolidWorks made visible.
  void BuildPartExtrusionsFromBodies();
  /// A whole request: the extrusions, bosses, revolutions and linear patterns of the active part
  /// as bodies of a new library component, or (aUpdate) of the current one's bodies of the same
  /// names.
  void BodiesFromPartExtrusions(bool aUpdate);
  /// Opens the part of the footprint in SolidWorks and shows SolidWorks.
  void EditSwPart(const std::string& aPartName);
  /// Loads the converted STEP file of the current library component ("ConvertedStepFileFolder").
  void LoadStepFile();
  /// Lists the edges of the board outline extrusion's top face in the Messages panel: their
  /// number, then per edge whether its curve is a line or a circle.
  void GetBoardOutlineFromBody();
  /// The extrusions, bosses, revolutions and linear patterns of aPart as body lists in host units
  /// (aRecord.fBodyOutlines) and the part's file name; false when it has no extrusion, boss or
  /// revolution or no body came of them.
  bool ReadPartBodies(const std::shared_ptr<IModelDoc2>& aPart, TPartPlacementObject& aRecord);
  /// Steps of BodiesFromPartExtrusions, on one loop in metres and the sketch's model-to-sketch
  /// transform: a revolution's sphere, a circle's cylinder, an extrusion's body.
  void SphereBodyFromLoop(const TBoardOutlineObjectList& aLoop, const TSwDoubles& aTransform,
                          TBoardOutlineObjectList& aBody);
  void CylinderBodyFromLoop(const TBoardOutlineObjectList& aLoop, const TSwDoubles& aTransform,
                            const std::string& aFeatureName, TBoardOutlineObjectList& aBody);
  void ExtrudedBodyFromLoop(const TBoardOutlineObjectList& aLoop, const TSwDoubles& aTransform,
                            const std::string& aFeatureName, TBoardOutlineObjectList& aBody);

  // ---- coordinate rounding, sketch rewriting and the jump to a sketch element: SketchRounding.cpp
  /// Asks for the number of decimals (1 to 9) and stores it as "SketchRoundingValue"; any other
  /// answer is refused with a message, Cancel stores nothing.
  void SetSketchRoundingValue();
  /// Moves every tagged component of the product assembly to its position rounded to the stored
  /// number of decimals of a metre (Z: the rounded copper thickness; the rotation as it is). A
  /// component that cannot be moved is an error line; the reports are shown at the end.
  void RoundPartCoordinates();
  /// A whole request: the PCB view jumps to the first point of the one line or arc selected in the
  /// active sketch of the active document; anything else is an error line.
  void GetSelectedSketchElement();
  /// A whole request: the sketch selected in the board document rewritten with its coordinates
  /// rounded; the session is ended at the end.
  void RoundSketchCoordinates();
  /// Rewrites the open sketch with every value rounded to a tenth of a millimetre, and closes it.
  void RoundCoordsInSketchElementsUsingList(const std::shared_ptr<IModelDoc2>& aMdoc,
                                            const std::shared_ptr<ISketch>& aSketch);
  /// The sketch's line and arc records with their coordinates rounded as the rewrite rounds them;
  /// the sketch is not changed.
  TSketchRoundedData RoundCoordsInSketchElements(const std::shared_ptr<ISketch>& aSketch);

  // ---- update of an existing board model from the PCB: BoardUpdate.cpp
  /// Selects every segment of a sketch and deletes the selection; false (nothing deleted, an error
  /// line each) when a segment cannot be selected or the deletion fails.
  bool DeleteAllSketchSegments(const std::shared_ptr<IModelDoc2>& aDoc,
                               const std::shared_ptr<ISketch>& aSketch);
  /// The entities of a sketch replaced by a list in metres (fitted for the sketch first, as
  /// aWriting's builder fits it), the document rebuilt; when the old entities cannot all be
  /// deleted the sketch is left as it was. A sketch that already holds the list is not opened at
  /// all, so its document stays unmodified. aChanged, when given, tells whether the sketch's
  /// geometry differs afterwards.
  void ReplaceSketchGeometry(const std::shared_ptr<IModelDoc2>& aDoc,
                             const std::shared_ptr<IFeature>& aSketchFeature,
                             TBoardOutlineObjectList& aList, bool* aChanged = nullptr,
                             TSketchWriting aWriting = TSketchWriting::Shape);
  /// Whether a sketch already holds exactly the entities a list (metres, oriented for that sketch)
  /// would be placed as, so that an update can leave it untouched.
  bool SketchHoldsList(const std::shared_ptr<ISketch>& aSketch,
                       const TBoardOutlineObjectList& aList);
  /// ReplaceSketchGeometry on the feature's profile sketch; false when it has none.
  bool ReplaceFeatureSketchGeometry(const std::shared_ptr<IModelDoc2>& aDoc,
                                    const std::shared_ptr<IFeature>& aFeature,
                                    TBoardOutlineObjectList& aList, bool* aChanged = nullptr,
                                    TSketchWriting aWriting = TSketchWriting::Shape);
  /// The lists (host units) merged and scaled to metres, then ReplaceFeatureSketchGeometry.
  bool ReplaceFeatureSketchFromLists(const std::shared_ptr<IModelDoc2>& aDoc,
                                     const std::shared_ptr<IFeature>& aFeature,
                                     TOutlineLists& aLists, bool* aChanged = nullptr);
  /// The lists (host units) as one list in metres, as a sketch of them is drawn.
  void MergeListsForSketch(const TOutlineLists& aLists, TBoardOutlineObjectList& aMerged);
  /// A copper or silkscreen boss of stack-up record aIndex made to follow the PCB's lists of it
  /// (host units, not empty), prepared as a build prepares them: the boss's sketch gets the closed
  /// shapes, the sketch of open shapes beside it the open ones (made, replaced or deleted). A
  /// sketch that already holds its shapes is not opened. True when anything changed.
  bool UpdateCopperBoss(const std::shared_ptr<IModelDoc2>& aDoc,
                        const std::shared_ptr<IFeature>& aBoss, TOutlineLists& aLists, int aIndex);
  /// Whether aName is one of the packs a large design's build makes of aTemplateName's tracks
  /// (aTemplateName, "_", the pack's number).
  static bool IsCopperPackName(const std::string& aName, const std::string& aTemplateName);
  /// The closed shapes of a large design's tracks (metres) made to follow the PCB, pack by pack as
  /// the build packs them: each pack's boss gets its pack's shapes (a sketch that holds them is not
  /// opened), a further pack is made on the record's extrusion, a pack left empty is deleted with
  /// its sketch. True when anything changed.
  bool UpdateCopperPacks(const std::shared_ptr<IModelDoc2>& aDoc,
                         const TBoardOutlineObjectList& aTemplate, TOutlineLists& aLists,
                         int aIndex);
  /// The sketch of a boss's open shapes (aGapList, metres) made to hold them: replaced, made on
  /// the record's extrusion when missing, deleted when there are none. True when it changed.
  bool UpdateGapSketch(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aBossName,
                       TBoardOutlineObjectList& aGapList, int aIndex);
  /// Whether the sketch of a boss's open shapes holds aGapList (metres): present and holding it,
  /// or missing with no open shapes.
  bool GapSketchHolds(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aBossName,
                      TBoardOutlineObjectList& aGapList);
  /// A side whose copper of one kind is all open shapes has no boss, only the sketch of those
  /// shapes (named after aBossName). True when that sketch holds the side's open shapes as the
  /// PCB has them now; otherwise the sketch is deleted, so that the side built again leaves no
  /// second sketch beside it. False without such a sketch.
  bool SideOfGapsOnlyUnchanged(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aUpper,
                               TOutliningAction aAction, const std::string& aBossName);
  /// The board part an update works on: the active document, else the open board part file, or
  /// the document of its tagged board component; empty (with an error line) when none is open.
  /// Outside multi-layer mode the stack-up list is first reduced to one record.
  std::shared_ptr<IModelDoc2> SetUpForUpdate();
  /// The error line of an update that found no board document to update, or refused the one it
  /// found (a rigid-flex model); empty while every update found one.
  std::string fUpdateBoardNotReached;
  /// The extrusion a new feature of a side is built on: the board outline extrusion for the top,
  /// the record's boss for the bottom.
  std::shared_ptr<IFeature> GetLayerExtrusion(const std::shared_ptr<IModelDoc2>& aMdoc, bool aTop,
                                              int aMlIndex);
  std::shared_ptr<IFeature>
  FeatureExistsCheckByTypeAndAttribueName(const std::shared_ptr<IModelDoc2>& aMdoc,
                                          const std::string& aSwFeatureTypeStr,
                                          const std::string& aAttributeName);
  /// The feature an update action would change; empty when there is none.
  std::shared_ptr<IFeature> FeatureExistsForUpdate(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                   FeatureUpdate::TUpdateAction aUpdateAction);
  /// A whole request: one kind of the board part's features (outline, cut-outs, holes) made to
  /// follow the PCB; the active document is saved and the reports shown however it ends.
  void UpdateOutlinePartExt(FeatureUpdate::TUpdateAction UpdateAction);
  /// The parts an update works on: every layer part of a board built per stack-up record (while
  /// FUpdatingLayerParts), else the board part; none when there is no board part.
  std::vector<std::shared_ptr<IModelDoc2>> PartsOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc);
  /// One update action on one board part.
  void UpdateOneBoardPart(const std::shared_ptr<IModelDoc2>& aBoard,
                          FeatureUpdate::TUpdateAction aAction);
  /// A whole request: keep-outs, height rules, copper or silkscreen of the board's layer
  /// documents made to follow the PCB; the reports are left to the caller.
  void UpdatePcbFeatures(FeatureUpdate::TUpdateAction aAction);
  /// The top or bottom keep-out boss of one layer document: made to follow the PCB, built when
  /// missing, deleted when the side has no keep-out left; one row says which.
  void UpdateKeepoutFeatures(const std::string& aDocName, bool aTop, int aMlIndex);
  /// The keep-out ("Keepouts") or height-rule ("HeightRules") folder of a layer document made to
  /// hold aBosses in their order, as a build makes it; without bosses the folder goes.
  void ArrangeRuleFolder(const std::shared_ptr<IModelDoc2>& aDoc, int aMlIndex, bool aKeepouts,
                         const TSwInterfaceList& aBosses);
  /// The description of a feature folder of stack-up record aIndex: "Folder for <record>
  /// [<aKind>] features".
  std::string LayerFolderDescription(int aIndex, const std::string& aKind) const;
  /// The name of a side's signal layer as stack-up record aMlIndex gives it.
  std::string SideLayerName(bool aTop, int aMlIndex) const;
  /// A boss of a layer document the PCB no longer draws deleted with its sketch; the row says so
  /// ("Removed <boss> from <part>: no " + aNoneLeft), or the error row that it could not be.
  void RemoveBossOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc,
                          const std::shared_ptr<IFeature>& aBoss, const std::string& aPart,
                          const std::string& aNoneLeft);
  /// The height-rule bosses of one side of a layer document: outline and depth of each rule's
  /// boss; the rules without one built; a boss whose rule the PCB no longer has deleted.
  void UpdateHeightRuleFeatures(const std::string& aDocName, bool aTop, int aMlIndex);
  /// The height-rule bosses (by their tag, upper-cased) whose rule no side of the PCB has any
  /// more deleted from the document and from aByTag, a row each.
  void RemoveHeightRuleBossesWithoutRule(
      const std::shared_ptr<IModelDoc2>& aDoc, const TSwInterfaceList& aBosses,
      std::unordered_map<std::string, std::shared_ptr<IFeature>>& aByTag,
      const TOutlineLists& aRules, const std::string& aPart);
  /// The silkscreen (or silkscreen text) boss of one side of a layer document.
  void UpdateSilkScreenFeature(const std::string& aDocName, bool aTop, bool aText, int aMlIndex);
  /// The feature folder of stack-up record aIndex in a layer document put in the order a build
  /// gives its members: the extrusion, each kind of copper and silkscreen (upper side first), the
  /// cuts; a member of no known kind stays behind the member before it.
  void OrderLayerFolder(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex);
  /// Every copper feature selected for update on both layers of stack-up record aIndex.
  void UpdatePcbFeature(const std::string& aDocName, int aIndex);
  /// The polygon bosses of one layer of stack-up record aIndex, one per net: each net's boss
  /// follows its pour, a net new on the layer gets a boss, the boss of a net no longer poured
  /// there goes. False (nothing done) when the layer has no polygon boss yet.
  bool UpdatePolygonNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aUpper,
                              const std::string& aFeatureName, const std::string& aPart);
  /// The polygon bosses of one layer of a layer document by net.
  struct TPolygonNetBosses;
  /// The net of a list of a layer's pours: its name without the layer's name.
  static std::string PolygonNetOf(const TBoardOutlineObjectList& aList,
                                  const std::string& aLayerName);
  /// The polygon bosses of one layer of stack-up record aIndex in a layer document, by net;
  /// aFeatureName names the layer's polygon tag.
  void CollectPolygonNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex, bool aUpper,
                               const std::string& aFeatureName, TPolygonNetBosses& aBosses);
  /// The PCB's pours of one layer of stack-up record aIndex, one list per net in metres, as the
  /// builder sketches them; false when they are not made from host polygons (one boss then).
  bool PolygonPoursPerNet(int aIndex, bool aUpper, const std::string& aFeatureName,
                          TOutlineLists& aLists);
  /// The bosses of the nets aLists no longer pours deleted, a row each.
  void RemoveBossesOfNetsNotPoured(const std::shared_ptr<IModelDoc2>& aDoc,
                                   TPolygonNetBosses& aBosses, const TOutlineLists& aLists,
                                   const std::string& aFeatureName, const std::string& aLayerName,
                                   const std::string& aPart);
  /// Each net of aLists: its boss's sketch follows the pour, or a boss is built for it (the new
  /// ones in a folder of the layer's); a row each.
  void UpdateOrAddNetBosses(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                            TPolygonNetBosses& aBosses, TOutlineLists& aLists,
                            const std::string& aLayerName, const std::string& aPart);
  /// A whole request: the outlines of the current outlining PCB added to the board part it names.
  void AddOutlineFromCurrentPcbToAssembly();
  /// The same with the outline data read by GetDataFromTempOutlinePcb.
  void AddOutlineFromCurrentPcbToAssemblyExt();

  // ---- fields
  TButton StartButton;
  TButton StopButton;
  /// The application wrapper; made by the connection, freed when the link ends.
  std::unique_ptr<TSldWorks> fSwObj;
  /// The application interface; empty until connected and after the link ends.
  std::shared_ptr<ISldWorks> FSwApp;
  /// The attribute definition that tags everything the run makes.
  std::shared_ptr<IAttributeDef> FAttDef;
  /// A vault client automation object and a vault connection; nothing uses them (the vault is
  /// reached through the viewer of PdmLogin and CopyPartsFromPdmVault).
  std::shared_ptr<IPDMWDispatch> FPdmWorksAppDisp;
  std::unique_ptr<TPDMWConnection> FPdmwApp;
  /// Metres per host unit; set when a SolidWorks command starts.
  double FSwFactor = 0;
  /// The revision SolidWorks reports; empty while not connected.
  std::string FSwVersion;
  /// The release the settings are keyed by ("2014", set by the command set-up).
  std::string FSwRelease;
  TStartButtonAction FAction = sbEXPORTTOSW;
  bool FTopPadsExist = false, FBottomPadsExist = false, FViasExist = false, FTopTracksExist = false,
       FBottomTracksExist = false, FTopOverlaysExist = false, FBottomOverlaysExist = false,
       FTopOverlayTextExist = false, FBottomOverlayTextExist = false, FTopPolygonsExist = false,
       FBottomPolygonsExist = false;
  bool FUseBulkPlacement = false;
  TFeatureTreeDisplay FFeatureTreeDisplay = ftDes;
  bool FOrientationIsFront = false;
  bool FUseConfigs = false;
  bool FFixParts = false;
  std::string FPartCoordSysName;
  bool FDoAssemblyConfigs = false;
  bool FDoPcbPartConfigs = false;
  /// The SolidWorks-side placement list (metres, read from the assembly's tags); made empty at
  /// creation, owned by the link.
  std::shared_ptr<TSwPartPlacementObjectList> fSwPartPlacementList;
  bool FCreateSketchOnNewPartWasOn = false;
  bool FDisplayAttributesInFeatureTree = true;
  bool fBypassAssigningBoardOutlineAttributes = false;

private:
  /// The failure of the last connection attempt (the exception's message).
  std::string FConnectFailure;
  /// Toggle 97 back on when the run switched it off.
  void RestoreCreateSketchOnNewPart();
  /// Releases the interface and the wrapper: SolidWorks is not called again.
  void ReleaseSw();
  /// Closes an invisible SolidWorks; true when it was closed.
  bool ExitInvisibleSw();
  /// The closing of the assembly command's run, however it ended.
  void CloseAssemblyRun();
  /// Gives a build run the board's stack-up list as read afresh: a run gathers the outline,
  /// cut-outs, holes and folder features into that list and scales it in place, so a second run
  /// of the same link must not find the first run's.
  void ResetStackForBuild();
  /// The name a placed component gets in the feature tree; empty when it keeps its own.
  std::string FeatureTreeNameOf(const TIdfPartPlacementObject& aRecord) const;
  /// Whether the placed components take their part's configuration.
  bool UsesPartConfigurations() const
  {
    return FUsePartConfigs && (FPartSelectionIndex == 1 || FPartSelectionIndex == 4);
  }
  /// The opening of an import: the board document and its primary sub-part, the board part; false,
  /// with the error line, when either is missing.
  bool BoardAndPartForImport(std::shared_ptr<IModelDoc2>& aBoard,
                             std::shared_ptr<IModelDoc2>& aPart, bool aNewPcb = false);
  /// The board part of an import: thickness, outline, mounting holes, cut-outs and, for a new
  /// PCB, keep-outs and height rules. aFailed when the board part or its sub-part is missing.
  void ImportBoardPart(bool aBoardOutline, bool aCutOuts, bool aMountingHoles, bool aCreateNewPcb,
                       bool& aFailed);
  /// fBoardThicknessFrom3D, the whole board's depth: the cores and prepregs of every layer part of
  /// the board assembly, else of the board part; fCopperThicknessFrom3D from the copper bosses.
  void ReadThicknessFrom3D(const std::shared_ptr<IModelDoc2>& aBoard,
                           const std::shared_ptr<IModelDoc2>& aPart);
  /// The documents of the tagged components of a board assembly, each once; nothing for a part.
  void LayerDocumentsOfBoard(const std::shared_ptr<IModelDoc2>& aBoard, TSwInterfaceList& aDocs);
  void ImportBoardOutlineAndHoles(const std::shared_ptr<IModelDoc2>& aPart, bool aBoardOutline,
                                  bool aMountingHoles);
  /// Whether an outline read back (board-origin relative) is the board's shape, or its shape with
  /// its cut-outs: the same geometry from whatever vertex and in whichever direction it runs.
  bool IsTheBoardsOutline(const TBoardOutlineObjectList& aOutline);
  void ImportCutOuts(const std::shared_ptr<IModelDoc2>& aPart);
  /// The plated or non-plated mounting-hole cut of the board part; empty when none.
  std::shared_ptr<IFeature> MountingHoleCutOf(const std::shared_ptr<IModelDoc2>& aPart,
                                              bool aPlated);
  /// The keep-out (or height-rule) request on the board part, its reports shown however it ends.
  void ImportRulesRequest(bool aHeightRules);
  /// The closing of the board part command's run, however it ended.
  void CloseOutlinePartRun(TDateTime aStart);
  /// The board part of the document an update works on: the tagged board part of an assembly
  /// that holds one, else the document itself; empty (with an error line) when that part is
  /// missing.
  std::shared_ptr<IModelDoc2> BoardPartOfUpdate(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Closes a board part after one update of it: saved when aChanged, else left as its file has
  /// it; one row names the part, saved or unchanged.
  void SaveAndCloseUpdatedBoardPart(const std::shared_ptr<IModelDoc2>& aBoard, bool aChanged);
  /// The path of the board document this link opened or updated (or the file the user picked).
  std::string FBoardDocumentPath;
  /// Set while an update works on every layer part of a board built per stack-up record.
  bool FUpdatingLayerParts = false;
  /// Set while an update of an existing model runs: a feature it builds leaves the user's view of
  /// the document as it was.
  bool FKeepModelView = false;
  /// Whether aDoc may be read into this PCB or updated from it: a board document built from
  /// another PCB only when the user says so (the question's default is No; asked once per document
  /// and link), a model without the source parameter (made by hand) always. On No one row says
  /// why, aWhat telling what was not done.
  bool ModelOfThisPcbOrAccepted(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aWhat);
  /// The document asked about and the answer.
  std::string fOtherPcbModelAsked;
  bool fOtherPcbModelAccepted = false;
  /// Set when the user declined to read another PCB's model: the rest of the request reads
  /// nothing either.
  bool fModelReadDeclined = false;
  /// The board of a rigid-flex PCB is built as one board part per region: a board document read
  /// for such a PCB, or a model made of region assemblies, is refused with one error row naming
  /// the model, and the command ends with that error.
  void RefuseBoardOfRegions(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Whether a document is the sub-assembly of a board built per stack-up record.
  bool IsBoardOfLayerParts(const std::shared_ptr<IModelDoc2>& aDoc);
  /// Problems the running outlining check met in reports already handed to the Messages panel.
  int fOutliningCheckProblems = 0;
  /// Records of the board being built whose board extrusion was not made, with why: their copper
  /// has nothing to stand on. Emptied when a board build starts.
  std::map<int, std::string> fRecordsWithoutExtrusion;
  /// The hole update of one hole action on the board part, which is then saved and closed.
  void UpdateHoleFeatures(const std::shared_ptr<IModelDoc2>& aBoard,
                          FeatureUpdate::TUpdateAction aAction);
  /// The cut of a hole action's first holes (scaled list) on a part built without one, made and
  /// filed as a fresh build makes it; none where a fresh build makes none.
  std::shared_ptr<IFeature> AddHoleCutOfUpdate(const std::shared_ptr<IModelDoc2>& aBoard,
                                               FeatureUpdate::TUpdateAction aAction,
                                               TBoardOutlineObjectList& aHoles);
  /// The blind and buried via cut of a layer part brought to the PCB's vias through its record:
  /// replaced, made or removed as a fresh build would have it; whether the part changed.
  bool UpdateBlindViaCut(const std::shared_ptr<IModelDoc2>& aBoard);
  /// The outlining PCB's list (host units) into the board part file it names (opened when it is
  /// not open), by the multi-layer or the single-layer step.
  void AddOutlineListToBoardPart(TBoardOutlineObjectList& aList);
  /// The end of an outlining request: its time line and its reports.
  void CloseOutlineRequest(TDateTime aStart);
  /// The outlining PCB's list (host units) as the boss it names: replaced when the part has it,
  /// else built and moved to its place in the feature tree.
  void AddOutlineToBoardPartSingleLayer(const std::shared_ptr<IModelDoc2>& aDoc,
                                        TBoardOutlineObjectList& aList);
  /// The same on the core or prepreg extrusion the list names (multi-layer mode).
  void AddOutlineToBoardPartMultiLayer(const std::shared_ptr<IModelDoc2>& aDoc,
                                       TBoardOutlineObjectList& aList);

  /// The keep-out and height-rule sides of a record: both without multi-layer mode, else the top
  /// on the first record and the bottom on the last (a one-record stack both).
  void SidesOfRecord(int aIndex, bool& aTop, bool& aBottom) const;
  /// The split-plane lists of a record's side (its plane layer), relative to the board origin.
  bool SplitPlaneOutlineLists(int aIndex, bool aUpper, TOutlineLists& aLists);
  /// One list per room height rule; false when the board has none.
  bool HeightRuleOutlineLists(TOutlineLists& aLists);
  /// The part of one automatic-part record: reused, or made, saved and modelled.
  void CreateAutoPart(int aIndex, TPartPlacementObject& aRecord, bool aDummy);
  /// Whether the existing part file holds a solid (opened once, then closed).
  bool AutoPartHasSolid(const std::string& aFileName);
  /// The named view of the orientation ("*Front" or "*Top").
  void ShowAutoPartView(const std::shared_ptr<IModelDoc2>& aDoc);
  /// The body plane at aOffset from aFrom, named aPrefix + the absolute offset: reused when one of
  /// that name exists, else made (on the reverse side for a negative offset); empty when none.
  std::shared_ptr<IFeature> BodyOffsetPlane(const std::shared_ptr<IModelDoc2>& aDoc,
                                            const std::shared_ptr<IFeature>& aFrom, double aOffset,
                                            const std::string& aPrefix,
                                            const std::string& aFootprint);

  /// Per assembly record of the running operation, the index of its PCB record or -1
  /// (PairSwRecordsWithPcb), and the designators of each footprint and part configuration of the
  /// custom-information run.
  std::vector<int> fPcbOfSwRecord;
  std::unordered_map<std::string, TStringList> fDesListsOfFootprintConfig;
  /// The upper-cased not-fitted designators of the variant being made.
  std::unordered_set<std::string> fNotFittedDesignators;
  void PairSwRecordsWithPcb();
  /// A designator list (comma text) formatted into the part as "DesList_" + the assembly's name.
  void WriteAssemblyDesList(const std::shared_ptr<IModelDoc2>& aPart,
                            const std::shared_ptr<IConfiguration>& aConfiguration,
                            const TPartPlacementObject& aRecord, const std::string& aConfigName,
                            const std::string& aCommaText, bool& aWritten);
  /// The PCB record of assembly record aSwIndex: the one whose component it places, told apart
  /// from others of its designator by the build's tag; empty when there is none.
  std::shared_ptr<TPartPlacementObject> PcbRecordOfSw(int aSwIndex) const;

  /// The product assembly of the running request, once found: the placement list is read from
  /// it, so the user is never asked twice for the same assembly.
  std::shared_ptr<IModelDoc2> FSyncAssembly;
  /// Set while a request makes a new PCB from the model.
  bool fNewPcbRequest = false;
  /// While a rigid-flex build places its regions' components: the parts (with their
  /// configurations) whose parameters a region before wrote, so that a part placed in several
  /// regions keeps its first component's.
  std::unordered_set<std::string>* fRegionPartsWritten = nullptr;
  // Steps of CreateShapeFeature (FeaturePrimitives.cpp).
  /// Selects the face of aFaceOwner on the list's side (or the base plane for a list sketched on
  /// the plane), with its status or error line; true when selected.
  bool SelectSketchPlaneOfList(const TBoardOutlineObjectList& aList,
                               const std::shared_ptr<IModelDoc2>& aDoc,
                               const std::shared_ptr<IFeature>& aFaceOwner);
  /// Whether the open sketch may be extruded: SolidWorks's check, with zero-length lines repaired
  /// when it names them or gives no reason; any other reason is reported and extruded anyway.
  bool SketchFitForExtrusion(TBoardOutlineObjectList& aList,
                             const std::shared_ptr<ISketch>& aSketch, const std::string& aName);
  /// The boss of the open sketch, named, coloured and tagged; empty when none was made.
  std::shared_ptr<IFeature> ExtrudeShapeSketch(const TBoardOutlineObjectList& aList,
                                               const std::shared_ptr<IModelDoc2>& aDoc,
                                               const std::string& aName, double aTransparency);
  /// The sketch plane of CreateBossFromOutlines: the base plane at offset 0, else the board's
  /// bottom plane or a plane of the list's own at its offset (made when missing); true when
  /// selected. A plane of its own changes aCaption to the multi-layer caption.
  bool SelectBossSketchPlane(const TBoardOutlineObjectList& aList,
                             const std::shared_ptr<IModelDoc2>& aDoc,
                             const std::shared_ptr<IFeature>& aOutline, std::string& aCaption);
  // Steps of CreateCopperFeatures (BoardFeatures.cpp).
  /// A shape feature of one copper list on the extrusion (sketch only with aSketchOnly); the
  /// list's elements are let go of as they are sketched.
  std::shared_ptr<IFeature> CopperShapeFeature(TBoardOutlineObjectList& aList,
                                               const std::shared_ptr<IModelDoc2>& aDoc,
                                               const std::shared_ptr<IFeature>& aExtrusion,
                                               bool aSketchOnly);
  /// The copper or silkscreen lists of one boss (host units) as a build sketches them: scaled to
  /// metres, aTemplate given the first list's properties, the open shapes set apart into aGapList
  /// (SetOpenCopperShapesApart). aLists must not be empty.
  void PrepareCopperLists(TOutlineLists& aLists, TBoardOutlineObjectList& aTemplate,
                          TBoardOutlineObjectList& aGapList);
  /// The name of the list (and, with "Sketch", of the sketch) that keeps a boss's open shapes.
  static std::string GapSketchListName(const std::string& aBossName);
  /// Keeps of aList (metres) the closed shapes that enclose an area: every element of a chain that
  /// does not close, or of a shape of no area, is taken out with an error row naming it and
  /// aFeature. The list is left as it is when nothing is taken out; the number taken out.
  int KeepShapesWithArea(TBoardOutlineObjectList& aList, const std::string& aFeature);
  /// Whether a closed shape (metres) encloses no area that a solid could be made of; each of its
  /// elements is then named in an error row with aFeature.
  bool ShapeWithoutArea(const TBoardOutlineObjectList& aShape, const std::string& aFeature);
  /// The error row of one element aFeature is built without, and why.
  void ReportElementLeftOut(const TOutlineObject& aElement, const std::string& aFeature,
                            const std::string& aWhy);
  /// Zero-length elements dropped from each list; the lists that do not close are reported, their
  /// elements added to aGapList and the lists removed, as are the empty ones; a closed list of no
  /// area is reported element by element and removed.
  void SetOpenCopperShapesApart(TOutlineLists& aLists, TBoardOutlineObjectList& aGapList,
                                const std::string& aTemplateName);
  /// Host polygons: one feature per net, named after the layer and the net, in a folder
  /// "<layer>_Polygons".
  void CreateCopperFeaturesPerNet(TOutlineLists& aLists, const std::shared_ptr<IModelDoc2>& aDoc,
                                  const std::shared_ptr<IFeature>& aExtrusion);
  /// Host polygons grouped into one list per net, each named after the layer and the net and
  /// carrying the first list's depth, colour, side, element name and its tag (the first net) or
  /// one of its own.
  void ListsOfPolygonNets(TOutlineLists& aLists);
  /// The tag of a further net's polygon boss, made from the boss's name.
  static std::string PolygonNetTag(const std::string& aBossName);
  /// Tracks of a large design: one feature per pack of fShapesPerFeature shapes, named after the
  /// template with the pack's number.
  void CreateCopperFeaturesInPacks(TOutlineLists& aLists, const TBoardOutlineObjectList& aTemplate,
                                   const std::shared_ptr<IModelDoc2>& aDoc,
                                   TSwInterfaceList& aFeatureList,
                                   const std::shared_ptr<IFeature>& aExtrusion);
  /// Pack aNumber of a large design's tracks: the template's properties, named after the template
  /// with the pack's number, and tagged by that name.
  static void NameCopperPack(TBoardOutlineObjectList& aPack,
                             const TBoardOutlineObjectList& aTemplate, int aNumber);
  // Steps of UpdateAssemblyPlacementFromPcb (PlacementSync.cpp).
  /// The bottom-move rule: a build places bottom parts at -(board + copper thickness); when the
  /// assembly's first bottom part is elsewhere, every bottom record without an action is marked to
  /// move. True when the rule applied.
  bool MarkBottomPartsForMove();
  /// The update switch over the PCB records: moves and part-file changes are made at once, the
  /// records to insert and the components to delete are gathered.
  /// The components to delete, by the assembly that holds them (the product's or a region's).
  using TComponentDeletions = std::vector<std::pair<std::shared_ptr<IModelDoc2>, TSwInterfaceList>>;
  /// The assembly component paired with PCB record aIndex takes the part file of the PCB's
  /// footprint; an error row when there is none.
  void ChangeAssemblyFootprint(int aIndex,
                               const std::shared_ptr<TSwPartPlacementObject>& aAssembled);
  void ApplyAssemblyUpdateActions(TPartPlacementObjectList& aInsertions,
                                  TComponentDeletions& aDeletions);
  /// The transform that puts an assembly record's component at the place aTransform gives in the
  /// product assembly: through its region's place and its part's "Ecad" system, as built.
  std::shared_ptr<IMathTransform> ComponentTransformFor(const TSwPartPlacementObject& aAssembled,
                                                        const TSwDoubles& aTransform);
  /// The height above the board's face a moved component is placed at (CalcComponentTransform's
  /// Z): the copper, as built; a part placed through its "Ecad" system its record's Z offset, as
  /// built; a part of a board region the height it has, while it stays on its side.
  double MoveHeightOf(const TIdfPartPlacementObject& aRecord,
                      const TSwPartPlacementObject& aAssembled) const;
  /// The insertion pass: the records placed one by one, the assembly's own records kept apart
  /// meanwhile and joined by the placed ones for the move check.
  void InsertPartsIntoAssembly(const std::shared_ptr<IModelDoc2>& aAssembly,
                               TPartPlacementObjectList& aInsertions);
  /// The deletion, with its status or error line.
  void DeleteAssemblyComponents(const TComponentDeletions& aDeletions);
  /// A Messages-panel row of PCB record aIndex: designator + " " + aText, zooming to its component
  /// when it has one.
  void ReportPlacementRow(int aIndex, const std::string& aText);
  /// One row per designator whose PCB records aPairOf marks untold (Placement::cUntold: several
  /// components of one designator the model does not tell apart), zooming to the first of them.
  void ReportUntoldComponents(const std::vector<int>& aPairOf);
  /// The same for the pairs the last comparison left in the PCB list.
  void ReportUntoldComponents();
};

/// Prepares a link object for this product, in this order: release "2014", the request's set-up
/// (SetUpPcb3dRequest: settings store, part-folder value "Sw2014PartsFolder", extensions, target,
/// common settings, product and server names), then the SolidWorks settings. Every command body,
/// the panel, the tests and the benchmarks set their links up through it.
void SetUpSwLink(TToSw& Link);
/// Names a command's link (aCommand, shown in its status bar and report) and sets it up.
void SetUpSwLink(TToSw& Link, const std::string& aCommand);
/// A new link for the command aCommand, named and set up: what a command body that makes its own
/// link starts with.
std::unique_ptr<TToSw> NewSwLink(const std::string& aCommand);
