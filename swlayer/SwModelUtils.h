// Free routines over SolidWorks models shared by the model builder and the PCB Tools:
// configurations, custom properties, features by name and kind, suppression, the sketch check,
// components of an assembly's root, faces and reference planes, plane transforms, and colours by
// key with the system's default colours. They keep no state.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/cad/SldWorks.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Colours.h"
#include "swlayer/SwFeatureLookup.h"
#include "swlayer/SwInterfaceList.h"

#include <memory>
#include <string>
#include <vector>

// ---- configurations

/// The model's configuration named aName ("DEFAULT" when empty); empty when there is none.
void GetModelConfiguration(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                           std::shared_ptr<IConfiguration>& aConfiguration);
/// Appends all of the model's configuration names (also a single one).
void AddConfigurationNames(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList);
void AddConfigurationNamesLateBound(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList);
/// Adds the configuration aName ("Auto Generated Configuration") unless the names hold it (any
/// case); true when the name is among them afterwards.
bool AddConfigurationIfMissing(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName);
bool AddConfigurationLateBound(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName);
/// The children of the root component of the assembly's active configuration and their count; an
/// exception shows "Problem getting Children from Root Component" and leaves both as they were.
void GetRootComponentChildren(const std::shared_ptr<IModelDoc2>& aAssembly,
                              std::vector<std::shared_ptr<IComponent2>>& aChildren, int& aCount);
/// Whether a component's instance name is aBase's: the name less its instance suffix (the last two
/// characters, a minus sign and one digit) is aBase, case aside.
bool IsInstanceOf(const std::string& aInstanceName, const std::string& aBase);
/// Sets the referenced configuration of the root's children whose name less its instance suffix
/// (the last two characters) is aComponentName (upper-cased); true at the first child that takes
/// it.
bool SetComponentReferencedConfiguration(const std::shared_ptr<IModelDoc2>& aAssembly,
                                         const std::string& aComponentName,
                                         const std::string& aConfiguration);

// ---- custom properties of a document or configuration

void GetCustomPropertyNames(const std::shared_ptr<ICustomPropertyManager>& aManager,
                            TStringList& aList);
bool CustomPropertyExists(const std::shared_ptr<ICustomPropertyManager>& aManager,
                          const std::string& aName);
/// Adds a text property (type 30); true when the manager answers 1.
bool AddTextCustomProperty(const std::shared_ptr<ICustomPropertyManager>& aManager,
                           const std::string& aName, const std::string& aValue);
bool DeleteCustomProperty(const std::shared_ptr<ICustomPropertyManager>& aManager,
                          const std::string& aName);
/// Writes aValue as the document's own text property aName ("%.9g": it reads back whatever the
/// user's number format), replacing a value it holds; false without a property manager.
bool WriteNumberProperty(const std::shared_ptr<IModelDoc2>& aDoc, const char* aName, double aValue);
/// The number the document's own text property aName holds as WriteNumberProperty wrote it; 0
/// where it holds none or a text that is no number.
double ReadNumberProperty(const std::shared_ptr<IModelDoc2>& aDoc, const char* aName);
/// Deletes every property; true when every delete succeeded (also with no properties), false for
/// an empty manager.
bool DeleteAllCustomProperties(const std::shared_ptr<ICustomPropertyManager>& aManager);
/// Appends name "=" value for each text property (type 30); true when aList then holds a line.
bool GetCustomTextProperties(const std::shared_ptr<ICustomPropertyManager>& aManager,
                             TStringList& aList);
/// Names of one configuration's custom information ("" the document's own).
void GetCustomInfoNames(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList,
                        const std::string& aConfiguration);
bool CustomInfoExists(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                      const std::string& aConfiguration);

// ---- features

/// Feature type names by kind: 0 "ProfileFeature" ... 5 "CoordSys"; empty for any other.
std::string GetFeatureTypeNameForKind(int aKind);
bool FeatureExists(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName);
/// Suppresses (state 0) or unsuppresses (1) the feature named aName; false when there is none.
bool SuppressFeatureByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                           bool aSuppress);
/// Appends the names of the features of the kind's type, and of every "Boss" whatever the kind.
void GetFeatureNamesOfType(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList,
                           int aKind);
/// Names a sketch feature aName + "Sketch".
bool NameSketchFeature(const std::shared_ptr<ISwDispatch>& aSketchFeature,
                       const std::string& aName);
/// The text of a sketch check status.
std::string GetSketchCheckText(int aStatus);
/// Whether the sketch can make a feature of aFeatureKind: status 0 and 8 (a zero-length entity)
/// pass with an empty message; any other fails with its text. An empty sketch passes.
bool CheckSketchForFeature(const std::shared_ptr<ISketch>& aSketch, int aFeatureKind,
                           std::string& aMessage);

// ---- faces and planes

void GetFeatureBody(const std::shared_ptr<IFeature>& aFeature, std::shared_ptr<IBody2>& aBody);
/// The first face of the feature's body with the top-face normal: (0, 0, 1) with aFront, else
/// (0, 1, 0).
void FindFaceByNormal(const std::shared_ptr<IFeature>& aFeature, bool aFront,
                      std::shared_ptr<IFace2>& aFace);
/// Selects the feature's first face with the orientation row's normal; true when one was.
bool SelectFaceByOrientation(bool aTop, bool aFront, const std::shared_ptr<IFeature>& aFeature);
/// A reference plane named aName at aOffset below the feature's top face; empty when a feature of
/// that name exists or no top face is found. With aHide the plane is hidden.
void CreateNamedOffsetPlane(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<IFeature>& aFeature, const std::string& aName,
                            std::shared_ptr<IFeature>& aPlane, bool aHide, bool aFront,
                            double aOffset, const std::string& aDescription);
/// The planes behind the "RefPlane" features (the second skips empty handles in the walk).
void CollectRefPlaneObjects(const std::shared_ptr<IModelDoc2>& aModel, TSwInterfaceList& aList);
void GetRefPlaneObjects(const std::shared_ptr<IModelDoc2>& aModel, TSwInterfaceList& aList);
/// The reference-plane feature named aName (upper-cased compare).
void FindRefPlaneByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                        std::shared_ptr<IFeature>& aPlane);
bool IsXyPlaneTransform(const TSwDoubles& aArray);
bool IsXzPlaneTransform(const TSwDoubles& aArray);
bool IsYzPlaneTransform(const TSwDoubles& aArray);

// ---- colours

/// The default colour name of a layer word or designator letter (upper-cased compare); "clRed"
/// for any other key.
std::string GetSwDefaultColourName(const std::string& aKey);
/// Writes the colour ($00BBGGRR) into the entity's material values, element 7 aTransparency, the
/// other elements the model's; a refused write raises ESwError.
void WriteEntityColour(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<ISwDispatch>& aEntity, TColor aColour,
                       double aTransparency);
/// Colours an entity by key: the colour of aKey in the setting "ColourList" (name=colour text,
/// comma separated), else its default; element 7 aTransparency, the other elements the model's.
/// A colour text that is no colour raises EConvertError; a refused write raises ESwError.
void ApplyKeyColour(const std::shared_ptr<IModelDoc2>& aModel,
                    const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aKey,
                    double aTransparency, TGetInfoFromRegistry& aSettings);
