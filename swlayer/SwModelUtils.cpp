// Free routines over SolidWorks models: configurations, custom properties, features, the sketch
// check, faces, planes and colours by key.
#include "swlayer/SwModelUtils.h"

#include "core/ColourUtils.h"
#include "core/DesignatorColours.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/MessageBoxes.h"
#include "swlayer/SwDocUtils.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{

// Shared by the two public name listers and by ConfigurationNamed. It appends without clearing,
// and an empty model adds nothing.
void AddNamesOf(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList)
{
  if (!aModel)
    return;
  const int Count = aModel->GetConfigurationCount();
  const TSwStrings Names = aModel->GetConfigurationNames();
  // The reported count and the array come from separate calls, so the smaller one limits the loop:
  // a count of 4 with 3 names adds 3.
  for (int i = 0; i < Count && i < static_cast<int>(Names.size()); ++i)
    aList.Add(Names[static_cast<size_t>(i)]);
}

bool ConfigurationNamed(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName)
{
  // Starting from a fresh list means that only this model's names can match; an empty model gives
  // an empty list and so false.
  TStringList Names;
  AddNamesOf(aModel, Names);
  return Names.IndexOf(aName) >= 0;
}

} // namespace

// ---- configurations

void GetModelConfiguration(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                           std::shared_ptr<IConfiguration>& aConfiguration)
{
  // The output is assigned on every path, so an empty model clears a configuration the caller held
  // before.
  aConfiguration =
      aModel ? aModel->GetConfigurationByName(aName.empty() ? "DEFAULT" : aName) : nullptr;
}

void AddConfigurationNames(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList)
{
  AddNamesOf(aModel, aList);
}

void AddConfigurationNamesLateBound(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList)
{
  // Same helper as AddConfigurationNames, so both entry points give the same names in the same
  // order.
  AddNamesOf(aModel, aList);
}

bool AddConfigurationIfMissing(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName)
{
  if (!aModel)
    return false;
  // The answer of AddConfiguration2 is not used. Success is judged by reading the names again, so
  // a configuration that was already there and one just added both give true.
  if (!ConfigurationNamed(aModel, aName))
    aModel->AddConfiguration2(aName, "Auto Generated Configuration", "", false, false, true, true,
                              0);
  return ConfigurationNamed(aModel, aName);
}

bool AddConfigurationLateBound(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName)
{
  return AddConfigurationIfMissing(aModel, aName);
}

// Without an assembly or a root component both outputs also stay untouched and no message appears,
// so callers set aCount to 0 beforehand, as GetRootChildren and
// SetComponentReferencedConfiguration do.
void GetRootComponentChildren(const std::shared_ptr<IModelDoc2>& aAssembly,
                              std::vector<std::shared_ptr<IComponent2>>& aChildren, int& aCount)
{
  if (!aAssembly)
    return;
  try
  {
    const auto Configuration = aAssembly->GetActiveConfiguration();
    const auto Root = Configuration ? Configuration->GetRootComponent3(true) : nullptr;
    if (!Root)
      return;
    // The children go into a local first and are moved out only after the count call has
    // succeeded. Otherwise an exception from that call could leave new children beside an old
    // count.
    auto Children = Root->GetChildren();
    const int Count = Root->IGetChildrenCount();
    aChildren = std::move(Children);
    aCount = Count;
  }
  catch (const std::exception&)
  {
    ShowErrorBox("Problem getting Children from Root Component");
  }
}

bool IsInstanceOf(const std::string& aInstanceName, const std::string& aBase)
{
  // For "U12-3" and base "u12" the first 3 of 5 characters, "U12", are compared and match. The
  // length test must come first, because size() - 2 is unsigned and would wrap for a shorter name.
  return aInstanceName.size() >= 2 &&
         SameText(aInstanceName.substr(0, aInstanceName.size() - 2), aBase);
}

bool SetComponentReferencedConfiguration(const std::shared_ptr<IModelDoc2>& aAssembly,
                                         const std::string& aComponentName,
                                         const std::string& aConfiguration)
{
  std::vector<std::shared_ptr<IComponent2>> Children;
  // Must start at 0, since the call below does not write it when there is no root or an exception
  // occurs; the loop then does nothing.
  int Count = 0;
  GetRootComponentChildren(aAssembly, Children, Count);
  for (int i = 0; i < Count && i < static_cast<int>(Children.size()); ++i)
  {
    const auto& Child = Children[static_cast<size_t>(i)];
    if (!Child)
      continue;
    if (!IsInstanceOf(Child->Name2(), aComponentName))
      continue;
    Child->SetReferencedConfiguration(aConfiguration);
    // Reading the value back decides success, and this comparison is case-sensitive, unlike the
    // name match. A child that does not take the configuration is passed over and the next
    // matching instance is tried; after the first success the remaining instances are not touched.
    if (Child->ReferencedConfiguration() == aConfiguration)
      return true;
  }
  return false;
}

// ---- custom properties

void GetCustomPropertyNames(const std::shared_ptr<ICustomPropertyManager>& aManager,
                            TStringList& aList)
{
  if (!aManager)
    return;
  for (const auto& Name : aManager->GetNames())
    aList.Add(Name);
}

bool CustomPropertyExists(const std::shared_ptr<ICustomPropertyManager>& aManager,
                          const std::string& aName)
{
  TStringList Names;
  GetCustomPropertyNames(aManager, Names);
  return Names.IndexOf(aName) >= 0;
}

bool AddTextCustomProperty(const std::shared_ptr<ICustomPropertyManager>& aManager,
                           const std::string& aName, const std::string& aValue)
{
  // An empty manager gives false without a call. WriteNumberProperty takes a false answer as its
  // cue to overwrite with Set.
  return aManager && aManager->Add2(aName, swCustomInfoText, aValue) == 1;
}

bool DeleteCustomProperty(const std::shared_ptr<ICustomPropertyManager>& aManager,
                          const std::string& aName)
{
  return aManager && aManager->Delete(aName) == 1;
}

namespace
{

/// The document's own custom property manager; none without a document.
std::shared_ptr<ICustomPropertyManager> OwnProperties(const std::shared_ptr<IModelDoc2>& aDoc)
{
  const auto Extension = aDoc ? aDoc->Extension() : nullptr;
  return Extension ? Extension->CustomPropertyManager("") : nullptr;
}

} // namespace

bool WriteNumberProperty(const std::shared_ptr<IModelDoc2>& aDoc, const char* aName, double aValue)
{
  const auto Manager = OwnProperties(aDoc);
  if (!Manager)
    return false;
  char Text[32];
  // Nine significant digits are kept, so 0.0005 is stored as "0.0005" and one third as
  // "0.333333333". The longest such text, with sign, point and a three-digit exponent, is 16
  // characters and fits the buffer.
  std::snprintf(Text, sizeof Text, "%.9g", aValue);
  // Adding is tried first, and Set runs only when the add is refused, as for a name already
  // present. The answer of Set is not read, so true means that a manager was available.
  if (!AddTextCustomProperty(Manager, aName, Text))
    Manager->Set(aName, Text);
  return true;
}

double ReadNumberProperty(const std::shared_ptr<IModelDoc2>& aDoc, const char* aName)
{
  const auto Manager = OwnProperties(aDoc);
  const std::string Text = Manager ? Manager->Get(aName) : std::string();
  // A missing manager and an empty property both end here. Callers cannot tell either from a
  // stored 0.
  if (Text.empty())
    return 0;
  char* End = nullptr;
  const double Value = std::strtod(Text.c_str(), &End);
  // The whole text must be a number: "12.5" leaves End at the terminator and gives 12.5, while
  // "12.5mm" leaves it at the "m" and gives 0.
  return End && *End == 0 ? Value : 0;
}

bool DeleteAllCustomProperties(const std::shared_ptr<ICustomPropertyManager>& aManager)
{
  if (!aManager)
    return false;
  // The names are collected before the first delete, so the loop does not run over a list that the
  // deletes are changing.
  TStringList Names;
  GetCustomPropertyNames(aManager, Names);
  bool AllDeleted = true;
  for (const auto& Name : Names)
    if (!DeleteCustomProperty(aManager, Name))
      AllDeleted = false;
  return AllDeleted;
}

bool GetCustomTextProperties(const std::shared_ptr<ICustomPropertyManager>& aManager,
                             TStringList& aList)
{
  if (aManager)
  {
    TSwStrings Names, Values;
    std::vector<int> Types;
    const int Count = aManager->GetAll(Names, Types, Values);
    // A negative count is raised to 0 before the conversion, since as size_t it would become a
    // huge bound. The index is also checked against all three arrays, because the loop body reads
    // the same position in each.
    for (size_t i = 0; i < static_cast<size_t>(std::max(Count, 0)) && i < Names.size() &&
                       i < Types.size() && i < Values.size();
         ++i)
      if (Types[i] == swCustomInfoText)
        aList.Add(Names[i] + "=" + Values[i]);
  }
  // Lines the caller had in aList before the call count as well, so the answer tells about new
  // lines only when the list came in empty.
  return aList.Count() > 0;
}

void GetCustomInfoNames(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList,
                        const std::string& aConfiguration)
{
  if (!aModel)
    return;
  const TSwStrings Names = aModel->GetCustomInfoNames2(aConfiguration);
  const int Count = aModel->GetCustomInfoCount2(aConfiguration);
  // Count and names are separate answers of the model, so the loop stops at whichever is smaller.
  for (int i = 0; i < Count && i < static_cast<int>(Names.size()); ++i)
    aList.Add(Names[static_cast<size_t>(i)]);
}

bool CustomInfoExists(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                      const std::string& aConfiguration)
{
  // The local list holds the names of the requested configuration alone, so a property of the same
  // name elsewhere does not count unless that configuration also reports it.
  TStringList Names;
  GetCustomInfoNames(aModel, Names, aConfiguration);
  return Names.IndexOf(aName) >= 0;
}

// ---- features

std::string GetFeatureTypeNameForKind(int aKind)
{
  // The document utilities' table without its folder row.
  return aKind == 6 ? std::string() : GetSwFeatureTypeName(aKind);
}

bool FeatureExists(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName)
{
  return FindFeatureByName(aModel, aName) != nullptr;
}

bool SuppressFeatureByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                           bool aSuppress)
{
  const auto Feature = FindFeatureByName(aModel, aName);
  // The null test comes first, so a missing feature gives false without a call; otherwise the
  // result is the answer of SetSuppression2.
  return Feature &&
         Feature->SetSuppression2(aSuppress ? swSuppressFeature : swUnSuppressFeature, 1, {});
}

void GetFeatureNamesOfType(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList, int aKind)
{
  const std::string TypeName = GetFeatureTypeNameForKind(aKind);
  WalkTopLevelFeatures(aModel,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         // The try sits inside the visitor, so a feature that throws costs one
                         // message box and the walk goes on with the next. Around the whole walk,
                         // the first failure would lose all later features.
                         try
                         {
                           const std::string Type = aFeature->GetTypeName();
                           if (SameText(Type, TypeName) || SameText(Type, "Boss"))
                             aList.Add(aFeature->Name());
                         }
                         catch (const std::exception&)
                         {
                           ShowErrorBox("Problem getting Feature List, Target Feature : " +
                                        TypeName);
                         }
                         return false;
                       });
}

bool NameSketchFeature(const std::shared_ptr<ISwDispatch>& aSketchFeature, const std::string& aName)
{
  // Accepts the general handle type that TSwInterfaceList stores. An empty handle or one that is
  // no feature fails the cast and gives false.
  const auto Feature = std::dynamic_pointer_cast<IFeature>(aSketchFeature);
  if (!Feature)
    return false;
  // An exception while renaming becomes the same false as a refused name, so callers have one
  // failure to handle.
  try
  {
    return Feature->SetName(aName + "Sketch");
  }
  catch (const std::exception&)
  {
    return false;
  }
}

std::string GetSketchCheckText(int aStatus)
{
  // Searched row by row for an exact status. A status without a row, such as 2, falls through to
  // "Unknown Failure"; 0 has no row either, and CheckSketchForFeature accepts it before asking for
  // a text.
  static const std::pair<int, const char*> cTexts[] = {
      {1, "The sketch contains a self-intersecting contour"},
      {3, "The sketch contains an entity with unsuitable geometry"},
      {4, "The sketch cannot be used for a feature because an endpoint is wrongly shared by "
          "multiple entities"},
      {5, "The sketch has no contour geometry"},
      {6, "The sketch contains an open contour"},
      {7, "The sketch has more than one contour"},
      {8, "The sketch contains a zero-length entity"},
      {9, "The sketch has more than one open contour"},
      {10, "The sketch has no more open contours"},
      {11, "The sketch has both open and closed contours"},
      {12, "The sketch has intersecting contours"},
      {13, "The sketch contains disjoint contours"},
      {14, "The contour is open"},
      {15, "The contour is closed"},
      {16, "The sketch contains a doubly nested contour"},
      {17, "The sketch contains more than one contour"},
      {18, "The sketch should contain a single open contour"},
      {19, "The sketch should contain a single closed contour"},
      {20, "The sketch should contain either one open contour or multiple closed disjoint "
           "contours"},
      {21, "The sketch should contain a centerline"},
      {22, "The selected contour(s) is/are open or ambiguous"},
      {23, "The revolution contour cannot cross the centerline or touch it in an isolated point"}};
  for (const auto& [Status, Text] : cTexts)
    if (Status == aStatus)
      return Text;
  return "Unknown Failure";
}

bool CheckSketchForFeature(const std::shared_ptr<ISketch>& aSketch, int aFeatureKind,
                           std::string& aMessage)
{
  // This path does not touch aMessage, so a text from an earlier check survives. Callers should go
  // by the result and read the message only after false.
  if (!aSketch)
    return true;
  const int Status = aSketch->CheckFeatureUse(aFeatureKind);
  // A zero-length entity does not stop a feature.
  if (Status == swSketchCheckFeatureStatus_Ok || Status == swSketchCheckFeatureStatus_ZeroLength)
  {
    aMessage.clear();
    return true;
  }
  aMessage = GetSketchCheckText(Status);
  return false;
}

// ---- faces and planes

void GetFeatureBody(const std::shared_ptr<IFeature>& aFeature, std::shared_ptr<IBody2>& aBody)
{
  // aBody is written only when a first face is found. On every other path, a swallowed exception
  // included, it keeps its old value, so the caller should pass it in empty.
  if (!aFeature)
    return;
  try
  {
    // The count is asked first, so a feature without faces ends here before its face array is
    // requested.
    if (aFeature->GetFaceCount() < 1)
      return;
    const auto Faces = aFeature->GetFaces();
    if (!Faces.empty() && Faces.front())
      aBody = Faces.front()->GetBody();
  }
  catch (const std::exception&)
  {
  }
}

void FindFaceByNormal(const std::shared_ptr<IFeature>& aFeature, bool aFront,
                      std::shared_ptr<IFace2>& aFace)
{
  // Fixes the top argument to true and leaves the front choice to the caller, the same pairing
  // CreateNamedOffsetPlane uses when it selects its face.
  FindFaceByOrientation(aFeature, true, aFront, aFace);
}

bool SelectFaceByOrientation(bool aTop, bool aFront, const std::shared_ptr<IFeature>& aFeature)
{
  if (!aFeature)
    return false;
  std::vector<std::shared_ptr<IFace2>> Faces;
  try
  {
    Faces = aFeature->GetFaces();
  }
  catch (const std::exception&)
  {
    // After the message Faces is still empty, so the loop is skipped and the function returns
    // false.
    ShowErrorBox("Problem getting Faces for " + aFeature->Name());
  }
  for (const auto& Face : Faces)
  {
    if (!Face)
      continue;
    // Each face has its own try, so one whose normal cannot be read is reported and skipped while
    // the later faces still get their chance.
    try
    {
      if (FaceHasOrientationNormal(Face, aTop, aFront))
      {
        // The false argument replaces the current selection instead of adding to it, so this face
        // is then the only one selected. CreateNamedOffsetPlane depends on that.
        Face->Select2(false, 0);
        return true;
      }
    }
    catch (const std::exception&)
    {
      ShowErrorBox("Problem getting Face Normal for " + aFeature->Name());
    }
  }
  return false;
}

void CreateNamedOffsetPlane(const std::shared_ptr<IModelDoc2>& aModel,
                            const std::shared_ptr<IFeature>& aFeature, const std::string& aName,
                            std::shared_ptr<IFeature>& aPlane, bool aHide, bool aFront,
                            double aOffset, const std::string& aDescription)
{
  // Cleared before any test, so every early return leaves the caller with an empty handle.
  aPlane = nullptr;
  // The order matters: selecting a face changes the user's selection, so it comes last, after the
  // model and the name have been checked. With a name already in use, the selection stays as it
  // was.
  if (!aModel || FeatureExists(aModel, aName) || !SelectFaceByOrientation(true, aFront, aFeature))
    return;
  // The call takes no face argument; it builds on the face selected just above, so nothing that
  // alters the selection may be put between the two.
  const auto Plane = aModel->CreatePlaneAtOffset3(aOffset, true, true);
  if (!Plane)
    return;
  Plane->SetName(aName);
  Plane->SetDescription(aDescription);
  aPlane = Plane;
  // BlankRefGeom hides the selected reference geometry, so the plane must first take the selection
  // over from the face. If selecting it fails, the plane stays visible but is still returned.
  if (aHide && Plane->Select2(false, 0))
    aModel->BlankRefGeom();
}

void CollectRefPlaneObjects(const std::shared_ptr<IModelDoc2>& aModel, TSwInterfaceList& aList)
{
  TSwInterfaceList Features;
  CollectFeaturesOfType(aModel, "RefPlane", Features);
  // Each feature is exchanged for the plane object behind it, and entries with none are dropped.
  // The list therefore holds IRefPlane handles, which do not serve where a feature is expected;
  // FindRefPlaneByName returns the feature instead.
  for (const auto& Entry : Features)
    if (const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry))
      if (const auto Plane = std::dynamic_pointer_cast<IRefPlane>(Feature->GetSpecificFeature2()))
        aList.push_back(Plane);
}

void GetRefPlaneObjects(const std::shared_ptr<IModelDoc2>& aModel, TSwInterfaceList& aList)
{
  // The shared walk already stops at an empty handle.
  CollectRefPlaneObjects(aModel, aList);
}

void FindRefPlaneByName(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                        std::shared_ptr<IFeature>& aPlane)
{
  // A plane object is reached through its feature, so the name is the feature's.
  aPlane = nullptr;
  TSwInterfaceList Features;
  CollectFeaturesOfType(aModel, "RefPlane", Features);
  for (const auto& Entry : Features)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    // The cast only proves that a plane object stands behind the feature; the object itself is not
    // kept. The first match in list order wins when names repeat.
    if (Feature && std::dynamic_pointer_cast<IRefPlane>(Feature->GetSpecificFeature2()) &&
        SameText(Feature->Name(), aName))
    {
      aPlane = Feature;
      return;
    }
  }
}

bool IsXyPlaneTransform(const TSwDoubles& aArray)
{
  // Elements 0 to 8 are read as a 3 by 3 rotation, row by row, and 0, 4 and 8 are its diagonal.
  // The rows of a rotation have length one, so three ones there leave only the identity. The
  // comparison is exact, so 0.9999999 fails, and a shorter array gives false before any element is
  // read.
  return aArray.size() > 8 && aArray[0] == 1 && aArray[4] == 1 && aArray[8] == 1;
}

bool IsXzPlaneTransform(const TSwDoubles& aArray)
{
  // For a rotation these three values fix the rows as (1, 0, 0), (0, 0, -1) and (0, 1, 0), so the
  // remaining elements need no test. The signs count: the opposite turn, with 1 at 5 and -1 at 7,
  // is rejected.
  return aArray.size() > 8 && aArray[0] == 1 && aArray[5] == -1 && aArray[7] == 1;
}

bool IsYzPlaneTransform(const TSwDoubles& aArray)
{
  // The matching rows are (0, 0, -1), (0, 1, 0) and (1, 0, 0), again compared exactly and with
  // their signs.
  return aArray.size() > 8 && aArray[2] == -1 && aArray[4] == 1 && aArray[6] == 1;
}

// ---- colours

std::string GetSwDefaultColourName(const std::string& aKey)
{
  // These rows hold the layer words of this module; DefaultKeyColourName receives them together
  // with the key and settles any key not listed here.
  static constexpr TKeyColour cOwnRows[] = {
      {"PcbColour", "clGreen"},        {"CopperColour", "clSilver"},
      {"SilkScreenColour", "clWhite"}, {"PrePregColour", "clMoneyGreen"},
      {"KeepoutColour", "clRed"},      {"RulesColour", "clTeal"},
  };
  return DefaultKeyColourName(cOwnRows, aKey);
}

void WriteEntityColour(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<ISwDispatch>& aEntity, TColor aColour,
                       double aTransparency)
{
  if (!aModel)
    return;
  // Starts from the model's own values because the write below passes the whole array; only
  // elements 0 to 2 and 7 are replaced.
  TSwDoubles Values = aModel->GetMaterialPropertyValues();
  // Makes the indexes used below valid when the model returns a short or empty array; the added
  // elements are 0.
  if (Values.size() < 9)
    Values.resize(9, 0.0);
  ColourToRgbFractions(aColour, Values[0], Values[1], Values[2]);
  Values[7] = aTransparency;
  const auto Feature = std::dynamic_pointer_cast<IFeature>(aEntity);
  // An entity that is no feature is passed over without an error; only a feature that refuses the
  // values raises one.
  if (Feature && !Feature->SetMaterialPropertyValues2(Values, 1, {}))
    throw ESwError("Failed to set the material property values of " + Feature->Name());
}

void ApplyKeyColour(const std::shared_ptr<IModelDoc2>& aModel,
                    const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aKey,
                    double aTransparency, TGetInfoFromRegistry& aSettings)
{
  if (!aModel)
    return;
  TStringList ColourList;
  // With "PcbColour=clBlue,RulesColour=clNavy" the key "PcbColour" gives clBlue, while
  // "CopperColour" finds no entry, stays empty and falls back to its default, clSilver.
  ColourList.SetCommaText(aSettings.GetStringFromRegistry("ColourList"));
  std::string ColourText;
  if (ColourList.Count() > 0)
    ColourText = ColourList.Values(aKey);
  // The text is converted before WriteEntityColour is entered, so an unusable colour text raises
  // its error while the entity is still unchanged.
  WriteEntityColour(aModel, aEntity,
                    StringToColor(ColourText.empty() ? GetSwDefaultColourName(aKey) : ColourText),
                    aTransparency);
}
