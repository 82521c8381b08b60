// Free routines over SolidWorks documents: opening, codes, transforms, faces, colours, features,
// folders, planes and the side tests.
#include "swlayer/SwDocUtils.h"

#include "core/ColourUtils.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swlayer/SwLayerNumbers.h"

#include <array>
#include <cmath>
#include <utility>

namespace
{

/// Open options: silent, and a missing configuration is made.
constexpr int cOpenOptions = swOpenDocOptions_Silent | swOpenDocOptions_AutoMissingConfig;

/// The normal a face must have to be the board's top or bottom face.
std::array<double, 3> OrientationNormal(bool aTop, bool aFront)
{
  // The sign picks the side and aFront picks the axis: the bottom face in the front orientation is
  // (0, 0, -1), the top face in the other one (0, 1, 0).
  const double Sign = aTop ? 1.0 : -1.0;
  if (aFront)
    return {0.0, 0.0, Sign};
  return {0.0, Sign, 0.0};
}

bool NormalEquals(const TSwDoubles& aNormal, const std::array<double, 3>& aRow)
{
  // The comparison is exact, so a normal off by a rounding error, such as (0, 0, 0.9999999), does
  // not match. The size test comes first to keep the indexing within the array.
  return aNormal.size() >= 3 && aNormal[0] == aRow[0] && aNormal[1] == aRow[1] &&
         aNormal[2] == aRow[2];
}

bool DiagonalIs(const TSwDoubles& aArray, double a0, double a4, double a8)
{
  // Elements 0, 4 and 8 are the diagonal of the 3 x 3 rotation that opens a transform array. In a
  // pure rotation, diagonal entries of 1 or -1 force the others in their rows to 0, so those need
  // no test here. The translation that follows the rotation is not looked at.
  return aArray.size() > 8 && aArray[0] == a0 && aArray[4] == a4 && aArray[8] == a8;
}

/// The model-to-sketch transform array of a sketch; empty when there is none.
TSwDoubles SketchTransformArray(const std::shared_ptr<ISketch>& aSketch)
{
  const auto Transform = aSketch ? aSketch->ModelToSketchTransform() : nullptr;
  return Transform ? Transform->ArrayData() : TSwDoubles{};
}

} // namespace

// ---- documents and versions

void OpenDocWithConfiguration(const std::shared_ptr<ISldWorks>& aSw, const std::string& aFileName,
                              const std::string& aConfiguration,
                              std::shared_ptr<IModelDoc2>& aModel, std::string& aWarning,
                              std::string& aError, int aDocType)
{
  const std::string Configuration = aConfiguration.empty() ? "Default" : aConfiguration;
  // Both codes start at 0 so that without an application the two texts come back empty. An empty
  // error text is therefore no proof of success; the caller has to test aModel.
  int Errors = 0, Warnings = 0;
  aModel = aSw ? aSw->OpenDoc6(aFileName, aDocType, cOpenOptions, Configuration, Errors, Warnings)
               : nullptr;
  aError = GetOpenDocErrorText(Errors);
  aWarning = GetOpenDocWarningText(Warnings);
}

std::string GetOpenDocErrorText(int aCode)
{
  // The code is matched as a whole and not bit by bit: 3, which is 1 and 2 together, gives an
  // empty text just as 0 does.
  switch (aCode)
  {
  case 1:
    return "Generic Error";
  case 2:
    return "File Not Found";
  case 65536:
    return "File With Same Title Already Open";
  default:
    return "";
  }
}

std::string GetOpenDocWarningText(int aCode)
{
  static const std::pair<int, const char*> cTexts[] = {{1, "ID Mismatch"},
                                                       {2, "Read Only"},
                                                       {4, "Sharing Violation"},
                                                       {8, "Drawing ANSI Update"},
                                                       {16, "Sheet Scale Update"},
                                                       {32, "Needs Regen"},
                                                       {64, "Base Part Not Loaded"},
                                                       {128, "Already Open"},
                                                       {256, "Drawings Only Rapid Draft"},
                                                       {512, "View Only Restrictions"},
                                                       {1024, "View Missing Referenced Config"},
                                                       {2048, "Drawing SF Symbol Convert"},
                                                       {4096, "Revolve Dim Tolerance"},
                                                       {8192, "Model Out Of Date"}};
  for (const auto& [Code, Text] : cTexts)
    if (Code == aCode)
      return Text;
  return "";
}

int GetSwDocTypeFromExtension(const std::string& aExtension)
{
  // Upper-casing lets "sldasm" match. An extension passed with its dot matches none of the names
  // and counts as a part.
  const std::string Ext = UpperCase(aExtension);
  if (Ext == "SLDASM" || Ext == "ASM" || Ext == "SLDDRW" || Ext == "DRW")
    return swDocASSEMBLY;
  return swDocPART;
}

std::string GetSwVersionName(const std::string& aRevision)
{
  // Without a dot, find gives npos and substr takes the whole text, so "22" works as well as
  // "22.1.0". The major number is then compared as text, with no conversion that could fail.
  const std::string Major = aRevision.substr(0, aRevision.find('.'));
  static const std::pair<const char*, const char*> cNames[] = {
      {"15", "Sw2007"}, {"16", "Sw2008"}, {"17", "Sw2009"}, {"18", "Sw2010"}, {"19", "Sw2011"},
      {"20", "Sw2012"}, {"21", "Sw2013"}, {"22", "Sw2014"}, {"23", "Sw2015"}};
  for (const auto& [Number, Name] : cNames)
    if (Major == Number)
      return Name;
  return "";
}

bool IsDocumentOpenByFileName(const std::shared_ptr<ISldWorks>& aSw, const std::string& aFileName)
{
  const auto Documents = aSw ? aSw->EnumDocuments2() : nullptr;
  if (!Documents)
    return false;
  // Folders are dropped on both sides, so a file of the same name opened from another folder
  // counts as open.
  const std::string Wanted = UpperCase(ExtractFileName(aFileName));
  // The wanted name may stand anywhere in the open one: "BOARD.SLDPRT" is found in
  // "MYBOARD.SLDPRT". An empty wanted name is found in the first document there is.
  for (auto Doc = Documents->Next(); Doc; Doc = Documents->Next())
    if (UpperCase(ExtractFileName(Doc->GetPathName())).find(Wanted) != std::string::npos)
      return true;
  return false;
}

void GetConfigurationNameList(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList)
{
  // A model with a single configuration leaves the list as it was; names already in it are not
  // cleared in either case.
  if (!aModel || aModel->GetConfigurationCount() <= 1)
    return;
  for (const auto& Name : aModel->GetConfigurationNames())
    aList.Add(Name);
}

// ---- transforms

void ShowTransformArray(const TSwDoubles& aArray)
{
  if (aArray.size() < 13)
    return;
  std::string Text;
  // A new row starts at each index divisible by 3: three rows of rotation, one of translation (9
  // to 11), and a last one holding just element 12, the scale.
  for (size_t i = 0; i < 13; ++i)
    Text += (i % 3 == 0 ? std::string("\n\r") : std::string(" ")) + FloatToStr(aArray[i]);
  ShowMessage(Text);
}

std::shared_ptr<IMathTransform> CombineTransformArrays(const std::shared_ptr<ISldWorks>& aSw,
                                                       const TSwDoubles& aFirst,
                                                       const TSwDoubles& aSecond)
{
  const auto Math = aSw ? aSw->GetMathUtility() : nullptr;
  if (!Math)
    return nullptr;
  const auto First = Math->CreateTransform(aFirst);
  const auto Second = Math->CreateTransform(aSecond);
  if (!First || !Second)
    return nullptr;
  // Points are rows, so the left factor acts first. Swapping the two would in general give another
  // transform, because rotations and translations do not commute.
  return First->Multiply(Second);
}

bool IsSketchTransformFlipped(const std::shared_ptr<ISketch>& aSketch, bool aFront, int& aSide,
                              int& aDone)
{
  if (!aSketch)
    return false;
  const TSwDoubles Array = SketchTransformArray(aSketch);
  if (!aFront)
  {
    ShowMessage("Top Orienttion not yet supported");
    return false;
  }
  // Both outputs are set before the diagonal is tested, so an unflipped sketch and one without a
  // transform both report side 1. An empty sketch has returned earlier and leaves them untouched.
  aDone = 1;
  aSide = 1;
  // This diagonal is a half turn about Y: the sketch's X axis and its normal are reversed while Y
  // keeps its direction.
  if (DiagonalIs(Array, -1, 1, -1))
  {
    aSide = -1;
    return true;
  }
  return false;
}

bool SketchAxesOnBoard(const std::shared_ptr<ISketch>& aSketch, bool aFront, int& aXSign,
                       int& aYSign)
{
  // Set first so that every early return leaves valid signs behind.
  aXSign = aYSign = 1;
  const TSwDoubles T = SketchTransformArray(aSketch);
  if (T.size() < 9)
    return true;
  // The board plane's model-to-sketch rotation: the front plane in the Default orientation, the
  // top plane (the board's Y along the model's -Z) in the Classic one.
  static constexpr double cFront[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static constexpr double cClassic[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  const double* Board = aFront ? cFront : cClassic;
  // Points are rows: the sketch's axis i is column i of its rotation in the model, and lies on
  // the board along that times the board's rotation.
  double A[2][2] = {};
  // A[i][j] is the part of sketch axis i that runs along board axis j. With the front board and a
  // sketch diagonal of (-1, 1, -1), A[0][0] is -1 and A[1][1] is 1, so only X is reversed. With
  // the Classic board and a sketch of that same rotation, A[1][1] is (-1) * (-1) = 1 from k = 2,
  // so no axis is.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 3; ++k)
        A[i][j] += T[3 * k + i] * Board[3 * k + j];
  // The entries are sums of products of the program's doubles, so they are compared within a
  // tolerance. Unit accepts 1 and -1 alike, as the direction is settled later.
  const auto Zero = [](double aValue) { return std::fabs(aValue) <= cSketchAxisToleranceRatio; };
  const auto Unit = [&](double aValue) { return Zero(std::fabs(aValue) - 1); };
  // A sketch turned by 90 degrees within the board plane has 0 on the diagonal and is refused
  // here, as is one tilted out of the plane.
  if (!Unit(A[0][0]) || !Unit(A[1][1]) || !Zero(A[0][1]) || !Zero(A[1][0]))
    return false;
  // The test above leaves values close to 1 or -1, so the sign alone decides.
  aXSign = A[0][0] < 0 ? -1 : 1;
  aYSign = A[1][1] < 0 ? -1 : 1;
  return true;
}

// ---- faces

std::shared_ptr<IFace2> FaceHasOrientationNormal(const std::shared_ptr<IFace2>& aFace, bool aTop,
                                                 bool aFront)
{
  if (aFace && NormalEquals(aFace->Normal(), OrientationNormal(aTop, aFront)))
    return aFace;
  return nullptr;
}

void FindFaceByOrientation(const std::shared_ptr<IFeature>& aFeature, bool aTop, bool aFront,
                           std::shared_ptr<IFace2>& aFace)
{
  aFace = nullptr;
  if (!aFeature)
    return;
  try
  {
    if (aFeature->GetFaceCount() < 1)
      return;
    const auto Faces = aFeature->GetFaces();
    // The feature's first face serves only to reach the body. The search then runs over all faces
    // of that body, so the face found may have been made by another feature of it.
    const auto Body = Faces.empty() || !Faces.front() ? nullptr : Faces.front()->GetBody();
    if (!Body)
      return;
    const int Count = Body->GetFaceCount();
    auto Face = Body->GetFirstFace();
    // The loop ends at the reported count or at the first missing face, whichever comes first, so
    // a chain shorter than the count does no harm.
    for (int i = 0; i < Count && Face; ++i, Face = Face->GetNextFace())
      if (auto Found = FaceHasOrientationNormal(Face, aTop, aFront))
      {
        aFace = Found;
        return;
      }
  }
  catch (const std::exception&)
  {
    // A failed read counts as no face found, so callers need to test only for an empty result.
    aFace = nullptr;
  }
}

// ---- colours and extrusion depth

void SetEntityColour(const std::shared_ptr<IModelDoc2>& aModel,
                     const std::shared_ptr<ISwDispatch>& aEntity, int32_t aColour, bool aSuppress,
                     double aTransparency)
{
  const auto Feature = std::dynamic_pointer_cast<IFeature>(aEntity);
  if (!aModel || !Feature)
    return;
  // The model's own values are the base, so the elements not overwritten below keep the model's
  // look. A shorter array is padded with zeros to nine, which makes indices 0 to 2 and 7 valid.
  TSwDoubles Values = aModel->GetMaterialPropertyValues();
  if (Values.size() < 9)
    Values.resize(9, 0.0);
  ColourToRgbFractions(aColour, Values[0], Values[1], Values[2]);
  Values[7] = aTransparency;
  Feature->SetMaterialPropertyValues2(Values, 1, {});
  if (aSuppress)
    Feature->SetSuppression2(swSuppressFeature, 1, {});
}

double GetExtrudeFeatureDepth(const std::shared_ptr<IFeature>& aFeature)
{
  return GetExtrusionDepth(aFeature);
}

bool SetExtrusionDepth(const std::shared_ptr<IModelDoc2>& aModel,
                       const std::shared_ptr<IFeature>& aFeature, double aDepth)
{
  if (!aFeature)
    return false;
  const auto Definition = aFeature->GetDefinition();
  // Data and Definition point to the same object: the depth set through Data is what
  // ModifyDefinition writes back through Definition.
  const auto Data = std::dynamic_pointer_cast<IExtrudeFeatureData2>(Definition);
  // Access has to be granted before the definition is edited. The model itself takes the new depth
  // only with ModifyDefinition, so setting the depth alone changes nothing in it.
  if (!Data || !Data->AccessSelections(aModel, nullptr))
    return false;
  Data->SetDepth(true, aDepth);
  return aFeature->ModifyDefinition(Definition, aModel, nullptr);
}

// ---- features and folders

std::string GetSwFeatureTypeName(int aIndex)
{
  static const char* const cNames[] = {"ProfileFeature", "Extrusion", "Boss",     "Cut",
                                       "RefPlane",       "CoordSys",  "FtrFolder"};
  if (aIndex < 0 || aIndex >= static_cast<int>(std::size(cNames)))
    return "";
  return cNames[aIndex];
}

void FindNamedFeature(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                      std::shared_ptr<IFeature>& aFeature)
{
  aFeature = FindFeatureByName(aModel, aName);
}

void CollectFeaturesOfType(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aTypeName,
                           TSwInterfaceList& aList)
{
  WalkTopLevelFeatures(aModel,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         if (SameText(aFeature->GetTypeName(), aTypeName))
                           aList.push_back(aFeature);
                         // Returning false lets the walk go on to the next feature, which is
                         // needed because every match is wanted.
                         return false;
                       });
}

void GetAllFeatureNames(const std::shared_ptr<IModelDoc2>& aModel, TStringList& aList)
{
  WalkTopLevelFeatures(aModel,
                       [&](const std::shared_ptr<IFeature>& aFeature)
                       {
                         aList.Add(aFeature->Name());
                         return false;
                       });
}

void GetOrInsertFeatureFolder(const std::shared_ptr<IModelDoc2>& aModel, bool aContaining,
                              const std::string& aName, std::shared_ptr<IFeature>& aFolder)
{
  aFolder = nullptr;
  const auto Manager = aModel ? aModel->FeatureManager() : nullptr;
  if (!Manager)
    return;
  // A name in use never leads to a second folder. The lookup goes by name alone and does not check
  // that the feature is a folder, and aFolder stays empty when no top-level feature bears the
  // name.
  if (Manager->IsNameUsed(swFeatureName, aName))
  {
    FindNamedFeature(aModel, aName, aFolder);
    return;
  }
  // The containing kind takes in what is selected at this moment, so the caller must have selected
  // the features beforehand, as CreateFeatureFolder does.
  aFolder = Manager->InsertFeatureTreeFolder2(aContaining ? swFeatureTreeFolder_Containing
                                                          : swFeatureTreeFolder_EmptyBefore);
  // With an empty name the folder keeps the name the program gave it.
  if (aFolder && !aName.empty())
    aFolder->SetName(aName);
}

bool MoveFeaturesToFolder(const std::shared_ptr<IModelDoc2>& aModel,
                          const std::shared_ptr<IFeature>& aFolder,
                          const TSwInterfaceList& aFeatures)
{
  const auto Manager = aModel ? aModel->FeatureManager() : nullptr;
  if (!Manager)
    return true;
  bool AllMoved = true;
  for (const auto& Entry : aFeatures)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    // The first argument false replaces the selection, so one feature is selected at a time. An
    // entry that is no feature or cannot be selected is skipped without making the result false.
    if (!Feature || !Feature->Select2(false, 0))
      continue;
    // A failed move is noted but does not stop the loop, so the remaining features are still
    // tried. The move goes by names, not by pointers.
    if (!aFolder || !Manager->MoveToFolder(aFolder->Name(), Feature->Name(), false))
      AllMoved = false;
  }
  return AllMoved;
}

void CreateFeatureFolder(const std::shared_ptr<IModelDoc2>& aModel, const std::string& aName,
                         const TSwInterfaceList& aFeatures, std::shared_ptr<IFeature>& aFolder)
{
  aFolder = nullptr;
  const auto Manager = aModel ? aModel->FeatureManager() : nullptr;
  if (!Manager)
    return;
  // An existing folder is filled by moving the features one by one, whereas a new one below is
  // wrapped around the selected features in a single step.
  if (Manager->IsNameUsed(swFeatureName, aName))
  {
    FindNamedFeature(aModel, aName, aFolder);
    if (aFolder)
      MoveFeaturesToFolder(aModel, aFolder, aFeatures);
    return;
  }
  // The argument true adds to the selection. With false each feature would replace the one before,
  // and the new folder would take in only the last.
  for (const auto& Entry : aFeatures)
    if (const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry))
      Feature->Select2(true, 0);
  GetOrInsertFeatureFolder(aModel, true, aName, aFolder);
  if (aFolder)
    aFolder->DeSelect();
  // The selection served only to fill the folder; it is undone so that later commands do not act
  // on these features.
  for (const auto& Entry : aFeatures)
    if (const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry))
      Feature->DeSelect();
}

void SetComponentTreeName(const std::shared_ptr<ISldWorks>& aSw,
                          const std::shared_ptr<IComponent2>& aComponent,
                          TGetInfoFromRegistry& aSettings, const std::string& aDesignator)
{
  // A missing setting reads as 0, so renaming happens only where it has been switched on.
  if (!aSw || !aComponent ||
      aSettings.GetIntegerFromRegistryExt("FeatureManagerNamesIndex", 0) != 1)
    return;
  if (aSw->GetUserPreferenceToggle(swExtRefUpdateCompNames))
    return;
  std::string NameReadBack;
  if (aComponent->Select4(false, 0))
  {
    aComponent->SetName2(aDesignator);
    // The name is read back to judge success. The designator is searched for within it because the
    // program adds an instance number, as in "R12-1". When the selection fails the text stays
    // empty, and a non-empty designator then leads to the message.
    NameReadBack = aComponent->Name2();
  }
  if (NameReadBack.find(aDesignator) == std::string::npos)
    ShowMessage("Failed to update name Feature Tree : " + aDesignator);
}

// ---- reference planes and sketches

bool IsXyRefPlane(const std::shared_ptr<IRefPlane>& aPlane)
{
  const auto Transform = aPlane ? aPlane->Transform() : nullptr;
  return Transform && DiagonalIs(Transform->ArrayData(), 1, 1, 1);
}

void FindXyRefPlane(const std::shared_ptr<IModelDoc2>& aModel, std::shared_ptr<IFeature>& aPlane)
{
  aPlane = nullptr;
  TSwInterfaceList Planes;
  CollectFeaturesOfType(aModel, "RefPlane", Planes);
  // Only the rotation is tested, so a plane parallel to XY at some height matches too. The first
  // in tree order wins, which makes the order kept by CollectFeaturesOfType matter.
  for (const auto& Entry : Planes)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    if (Feature &&
        IsXyRefPlane(std::dynamic_pointer_cast<IRefPlane>(Feature->GetSpecificFeature2())))
    {
      aPlane = Feature;
      return;
    }
  }
}

void StartSketchOnOffsetPlane(const std::shared_ptr<IModelDoc2>& aModel,
                              const std::shared_ptr<ISketchManager>& aSketchManager,
                              std::shared_ptr<ISketch>& aSketch, double aOffset)
{
  aSketch = nullptr;
  if (!aModel || !aSketchManager)
    return;
  std::shared_ptr<IFeature> BasePlane;
  FindXyRefPlane(aModel, BasePlane);
  // The selection is the input of the steps below: the offset plane is measured from the selected
  // plane and the sketch opens on it. Without it there is nothing to sketch on.
  if (!BasePlane || !BasePlane->Select2(false, 0))
    return;
  if (std::fabs(aOffset) > cOffsetPlaneToleranceInMetres)
  {
    // The distance is passed as a positive number and the direction as a flag: an offset of
    // -0.0016 becomes 0.0016 with the flag true. The new plane then replaces the base plane as the
    // selection.
    const auto Plane = aModel->CreatePlaneAtOffset3(std::fabs(aOffset), aOffset < 0, true);
    if (Plane && !Plane->Select2(false, 0))
      return;
  }
  aSketchManager->InsertSketch(false);
  // The sketch is fetched from the manager after the insertion, so aSketch is empty when no sketch
  // was opened.
  aSketch = aSketchManager->ActiveSketch();
}

// ---- boss stacking and top side

void GetFeatureBoxRange(const std::shared_ptr<IFeature>& aFeature, bool aAlongZ, double& aLow,
                        double& aHigh)
{
  const TSwDoubles Box = aFeature ? aFeature->GetBox() : TSwDoubles{};
  // A missing or short box leaves aLow and aHigh as they were, so callers set them before the
  // call.
  if (Box.size() < 6)
    return;
  // The box lists the minimum x, y, z and then the maximum x, y, z, so the two ends of an axis lie
  // three elements apart.
  aLow = aAlongZ ? Box[2] : Box[1];
  aHigh = aAlongZ ? Box[5] : Box[4];
}

bool HasBossStackedOnFeature(const std::shared_ptr<IModelDoc2>& aModel,
                             const std::shared_ptr<IFeature>& aFeature, bool aAlongZ)
{
  if (!aModel || !aFeature)
    return false;
  double Low = 0, High = 0;
  GetFeatureBoxRange(aFeature, aAlongZ, Low, High);
  TSwInterfaceList Bosses;
  CollectFeaturesOfType(aModel, "Boss", Bosses);
  for (const auto& Entry : Bosses)
  {
    double BossLow = 0, BossHigh = 0;
    GetFeatureBoxRange(std::dynamic_pointer_cast<IFeature>(Entry), aAlongZ, BossLow, BossHigh);
    // Only the upper end of the feature counts: for one from 0 to 0.002, a boss starting at 0.002
    // is stacked on it, while a boss that ends at 0 is not.
    if (std::fabs(BossLow - High) <= cStackToleranceInMetres)
      return true;
  }
  return false;
}

bool IsProfileSketchOnXyPlane(const std::shared_ptr<IFeature>& aFeature)
{
  const auto SketchFeature = GetProfileSketchFeature(aFeature);
  const auto Sketch = SketchFeature
                          ? std::dynamic_pointer_cast<ISketch>(SketchFeature->GetSpecificFeature2())
                          : nullptr;
  const TSwDoubles Array = SketchTransformArray(Sketch);
  // With no transform to read, the XY plane is assumed, which makes IsFeatureOnTopSide measure
  // along Z.
  if (Array.empty())
    return true;
  // The two diagonals are the same plane seen from the front and from behind; either way the
  // thickness runs along Z.
  return DiagonalIs(Array, 1, 1, 1) || DiagonalIs(Array, -1, 1, -1);
}

bool IsFeatureOnTopSide(const std::shared_ptr<IFeature>& aFeature)
{
  if (!aFeature)
    return true;
  try
  {
    // The board lies from minus its thickness to 0: a feature wholly below 0 is on the bottom
    // side; one at or above 0, or across it, on the top. A box that cannot be read gives 0, 0.
    double Low = 0, High = 0;
    GetFeatureBoxRange(aFeature, IsProfileSketchOnXyPlane(aFeature), Low, High);
    // A feature from -0.003 to -0.0016 is on the bottom. One from -0.0016 to 0 counts as top,
    // because its high end is not below 0.
    return !(Low < 0 && High < 0);
  }
  catch (const std::exception&)
  {
    // A failed read gives the same answer as an unreadable box, so the caller gets a side in both
    // cases.
    return true;
  }
}
