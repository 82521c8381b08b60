// The PCB Tools engine: tags the features of a part made by hand or by another program (board
// outline, holes, cut-outs, outlines, keep-outs, height rules and copper) so that the system's
// later runs find them, working on the document active in the CAD program. The button window and
// the feature-definition dialog call it; it shows no window of its own.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "swlayer/DefineFeatures.h"

#include <memory>
#include <string>

/// Sides of a feature against the board: above it, below it, or across it.
enum TPcbToolsSide
{
  psTop = 0,
  psBottom = 1,
  psAll = 2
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

private:
  /// Whether aTag is in use in the feature tree; when it is, shows the name-in-use text (in an
  /// error box about the height rule with aHeightRule, else in a plain box).
  bool TagNameInUse(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aTag,
                    bool aHeightRule);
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
