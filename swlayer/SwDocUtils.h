// Free routines over SolidWorks documents shared by the model builder, the PCB Tools and the part
// cross-reference editor: opening with a configuration and the load code texts, document types and
// version names, transforms, faces by orientation, entity colours, extrusion depth, features and
// feature-tree folders, component tree names, reference planes and offset sketches, the stacking
// test of bosses and the top-side test of a feature. They keep no state; empty handles make them
// do nothing and answer false, -1 or nothing.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwInterfaceList.h"

#include <cstdint>
#include <memory>
#include <string>

// ---- documents and versions

/// Opens aFileName in aConfiguration ("Default" when empty) with options 33. aModel is the document
/// (empty on failure); the open error and warning codes come back as texts. An exception of the
/// program passes to the caller.
void OpenDocWithConfiguration(const std::shared_ptr<ISldWorks>& aSw, const std::string& aFileName,
                              const std::string& aConfiguration,
                              std::shared_ptr<IModelDoc2>& aModel, std::string& aWarning,
                              std::string& aError, int aDocType);
/// 1 "Generic Error", 2 "File Not Found", 65536 "File With Same Title Already Open"; else empty.
std::string GetOpenDocErrorText(int aCode);
/// The text of a single warning bit (1 "ID Mismatch" ... 8192 "Model Out Of Date"); empty for 0,
/// for several bits and for unknown codes.
std::string GetOpenDocWarningText(int aCode);
/// Document type of an extension given without its dot: "SLDASM"/"ASM" and "SLDDRW"/"DRW" give 2,
/// anything else 1.
int GetSwDocTypeFromExtension(const std::string& aExtension);
/// "Sw2007" ... "Sw2015" for the major number of a revision text ("22.1.0" gives "Sw2014"); empty
/// for any other.
std::string GetSwVersionName(const std::string& aRevision);
/// Whether some open document's file name contains the file name of aFileName (upper-cased).
bool IsDocumentOpenByFileName(const std::shared_ptr<ISldWorks>& aSw, const std::string& aFileName);
/// Adds the model's configuration names to aList, only when it has more than one.
void GetConfigurationNameList(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList);

// ---- transforms

/// Shows elements 0 to 12 of a transform array in a message box, in five rows.
void ShowTransformArray(const TSwDoubles& aArray);
/// The first transform followed by the second, made with the application's math utility; empty
/// when the utility or either transform cannot be had.
std::shared_ptr<IMathTransform> CombineTransformArrays(const std::shared_ptr<ISldWorks>& aSw,
                                                       const TSwDoubles& aFirst,
                                                       const TSwDoubles& aSecond);
/// Whether a sketch on the front plane is seen from behind (diagonal -1, 1, -1): aSide -1 then,
/// else 1; aDone 1. With aFront clear shows "Top Orienttion not yet supported" and answers false
/// without touching aSide and aDone.
bool IsSketchTransformFlipped(const std::shared_ptr<ISketch>& aSketch, bool aFront, int& aSide,
                              int& aDone);
/// How a sketch's axes lie on the board of a model built in the Default (aFront) or Classic
/// orientation: aXSign and aYSign -1 where the sketch's axis runs against the board's (a sketch
/// seen from below), else 1. False, with both 1, when the sketch does not lie parallel to the
/// board with its axes along the board's; a sketch without a transform lies as the board does.
bool SketchAxesOnBoard(const std::shared_ptr<ISketch>& aSketch, bool aFront, int& aXSign,
                       int& aYSign);

// ---- faces

/// The face when its normal equals the orientation row for aTop and aFront; else empty.
std::shared_ptr<IFace2> FaceHasOrientationNormal(const std::shared_ptr<IFace2>& aFace, bool aTop,
                                                 bool aFront);
/// The first face of the feature's body whose normal is the orientation row; empty when none or
/// when reading the faces fails.
void FindFaceByOrientation(const std::shared_ptr<IFeature>& aFeature, bool aTop, bool aFront,
                           std::shared_ptr<IFace2>& aFace);

// ---- colours and extrusion depth

/// Colours an entity (a feature) with the model's material values, red, green and blue from
/// aColour ($00BBGGRR) and element 7 aTransparency; with aSuppress the entity is then suppressed.
void SetEntityColour(const std::shared_ptr<IModelDoc2>& aModel,
                     const std::shared_ptr<ISwDispatch>& aEntity, int32_t aColour, bool aSuppress,
                     double aTransparency);
/// Depth of an extrusion's first direction; -1 without an extrude definition.
double GetExtrudeFeatureDepth(const std::shared_ptr<IFeature>& aFeature);
/// Changes the depth of an extrusion's first direction; the result of writing the definition back.
bool SetExtrusionDepth(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<IFeature>& aFeature, double aDepth);

// ---- features and folders

/// Feature type names by index: 0 "ProfileFeature", 1 "Extrusion", 2 "Boss", 3 "Cut", 4
/// "RefPlane", 5 "CoordSys", 6 "FtrFolder"; empty for any other.
std::string GetSwFeatureTypeName(int aIndex);
/// The first top-level feature named aName (upper-cased compare).
void FindNamedFeature(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                      std::shared_ptr<IFeature>& aFeature);
/// Appends every top-level feature whose type name is aTypeName (upper-cased compare).
void CollectFeaturesOfType(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aTypeName,
                           TSwInterfaceList& aList);
/// Appends the name of every top-level feature, in tree order.
void GetAllFeatureNames(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList);
/// The feature named aName when the name is in use, else a new folder (kind 2, taking the selected
/// features, with aContaining; else kind 1, empty) named aName.
void GetOrInsertFeatureFolder(const std::shared_ptr<IModelDoc2>& aModel, bool aContaining,
                              const std::string& aName, std::shared_ptr<IFeature>& aFolder);
/// Moves each selectable feature of the list into the folder; true when every move succeeded.
bool MoveFeaturesToFolder(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::shared_ptr<IFeature>& aFolder,
                          const TSwInterfaceList& aFeatures);
/// Files the listed features into the folder aName, made when missing.
void CreateFeatureFolder(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                         const TSwInterfaceList& aFeatures, std::shared_ptr<IFeature>& aFolder);
/// Renames a component in the feature tree to its designator when the setting
/// "FeatureManagerNamesIndex" is 1 and the program allows renames (toggle 18 off).
void SetComponentTreeName(const std::shared_ptr<ISldWorks>& aSw,
                          const std::shared_ptr<IComponent2>& aComponent,
                          TGetInfoFromRegistry& aSettings, const std::string& aDesignator);

// ---- reference planes and sketches

/// A reference plane whose frame's diagonal is (1, 1, 1).
bool IsXyRefPlane(const std::shared_ptr<IRefPlane>& aPlane);
/// The first "RefPlane" feature whose plane is the XY plane.
void FindXyRefPlane(const std::shared_ptr<IModelDoc2>& aModel, std::shared_ptr<IFeature>& aPlane);
/// Opens a sketch on the XY plane, or on a plane |aOffset| away from it (on the reverse side for a
/// negative offset) when the offset exceeds 1e-5 m; aSketch the active sketch or empty.
void StartSketchOnOffsetPlane(const std::shared_ptr<IModelDoc2>& aModel,
                              const std::shared_ptr<ISketchManager>& aSketchManager,
                              std::shared_ptr<ISketch>& aSketch, double aOffset);

// ---- boss stacking and top side

/// The feature's box along Z (aAlongZ) or Y: low and high.
void GetFeatureBoxRange(const std::shared_ptr<IFeature>& aFeature, bool aAlongZ, double& aLow,
                        double& aHigh);
/// Whether some "Boss" starts (within 1e-5 m) where aFeature ends, along Z or Y.
bool HasBossStackedOnFeature(const std::shared_ptr<IModelDoc2>& aModel,
                             const std::shared_ptr<IFeature>& aFeature, bool aAlongZ);
/// Whether the feature's profile sketch lies on the XY plane (diagonal (1, 1, 1) or (-1, 1, -1));
/// also true when there is no such sketch or transform.
bool IsProfileSketchOnXyPlane(const std::shared_ptr<IFeature>& aFeature);
/// False when the feature's box lies wholly below 0 along the board's thickness axis (the bottom
/// side of a board that lies from minus its thickness to 0); else true, also for an empty feature
/// and a box that cannot be read.
bool IsFeatureOnTopSide(const std::shared_ptr<IFeature>& aFeature);
