// STEP and glTF export of the substitute's documents through the kernel's document framework
// (XCAF): a part is one shape whose bodies carry names and colours; an assembly is the product
// structure, each model written once and placed as often as it is used.
#include "platform/cad/sim/SimSwStep.h"

#include "platform/cad/sim/kernel/SimSwChild.h"
#include "platform/cad/sim/kernel/SimSwKernel.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Interface_Static.hxx>
#include <Message_ProgressScope.hxx>
#include <Quantity_Color.hxx>
#include <RWGltf_CafWriter.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_StepModelType.hxx>
#include <STEPControl_Writer.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace
{

/// The meshing of glTF exports: the largest distance of a triangle from its exact face
/// (millimetres) and the largest angle between the normals of neighbouring triangles (radians).
/// Smaller values make larger meshes.
constexpr double cMeshLinearDeflectionInMillimetres = 0.01;
constexpr double cMeshAngularDeflectionInRadians = 0.5;
/// The linear deflection of a large shape, as a part of its size (the diagonal of its box): a
/// shape of a metre or more is meshed as coarsely as a shape of 10 cm at 0.01 mm, so that a mesh
/// stays of the same size however large the shape.
constexpr double cMeshDeflectionPerSize = 1e-5;
/// The most parts an exported document may place through its sub-assemblies: each use is written
/// (and meshed) on its own, and nested documents multiply.
constexpr size_t cMaxExportComponents = 100000;

TCollection_ExtendedString Ext(const std::string& aText)
{
  return TCollection_ExtendedString(aText.c_str(), true);
}

/// The feature that made a body: the first boss of the tree in it.
const TSimSwFeature* CreatorOf(TSimSwModel& aModel, const std::shared_ptr<TSimSwBody>& aBody)
{
  for (const auto& F : aModel.Top)
    if (F->Kind != sfkCut && F->Geometry().BodyOf.lock() == aBody)
      return F.get();
  return nullptr;
}

/// An XCAF document built from the substitute's documents.
class TXcafBuilder
{
public:
  TXcafBuilder()
  {
    FApp = XCAFApp_Application::GetApplication();
    FApp->NewDocument("MDTV-XCAF", FDoc);
    FShapes = XCAFDoc_DocumentTool::ShapeTool(FDoc->Main());
    FColours = XCAFDoc_DocumentTool::ColorTool(FDoc->Main());
  }
  ~TXcafBuilder()
  {
    if (!FDoc.IsNull() && FDoc->IsOpened())
      FApp->Close(FDoc);
  }
  TXcafBuilder(const TXcafBuilder&) = delete;
  TXcafBuilder& operator=(const TXcafBuilder&) = delete;

  const Handle(TDocStd_Document) & Doc() const { return FDoc; }
  int Warnings = 0;

  /// The label of a document's shape, made once per document.
  TDF_Label Add(TSimSwModel& aModel)
  {
    if (const auto It = FLabels.find(&aModel); It != FLabels.end())
      return It->second;
    const TDF_Label L = aModel.DocType == swDocASSEMBLY ? AddAssembly(aModel) : AddPart(aModel);
    FLabels[&aModel] = L;
    return L;
  }

  void Finish() { FShapes->UpdateAssemblies(); }

private:
  TDF_Label AddPart(TSimSwModel& aModel)
  {
    aModel.EnsureBreps();
    const auto& Bodies = aModel.Bodies();
    TopoDS_Compound All;
    BRep_Builder B;
    B.MakeCompound(All);
    std::vector<std::pair<TopoDS_Shape, std::shared_ptr<TSimSwBody>>> Shapes;
    for (const auto& Body : Bodies)
    {
      const TopoDS_Shape& S = Body->Shape().Shape;
      B.Add(All, S);
      Shapes.emplace_back(S, Body);
    }
    const bool One = Shapes.size() == 1;
    const TDF_Label L = FShapes->AddShape(One ? Shapes.front().first : TopoDS_Shape(All), false);
    TDataStd_Name::Set(L, Ext(aModel.FileTitle()));
    for (const auto& [S, Body] : Shapes)
    {
      TDF_Label BodyLabel = L;
      if (!One && !FShapes->AddSubShape(L, S, BodyLabel))
        continue;
      if (!One)
        TDataStd_Name::Set(BodyLabel, Ext(Body->BodyName));
      const TSimSwFeature* Creator = CreatorOf(aModel, Body);
      const TSwDoubles& Values =
          Creator && Creator->Material().size() >= 3 ? Creator->Material() : aModel.MaterialValues;
      if (Values.size() >= 3)
        FColours->SetColor(BodyLabel,
                           Quantity_Color(Values[0], Values[1], Values[2], Quantity_TOC_RGB),
                           XCAFDoc_ColorSurf);
    }
    return L;
  }

  TDF_Label AddAssembly(TSimSwModel& aModel)
  {
    const TDF_Label L = FShapes->NewShape();
    TDataStd_Name::Set(L, Ext(aModel.FileTitle()));
    for (const auto& C : aModel.Components())
    {
      const auto Feature = C->Feature.lock();
      if (!C->Model() || C->Suppressed || (Feature && Feature->Suppressed) ||
          C->Model().get() == &aModel)
      {
        Warnings |= cSimSwSaveWarningComponentLeftOut;
        aModel.Session->CallLog.Enter("Export.ComponentLeftOut", C->FullName());
        continue;
      }
      const TSimTransform T = C->Placement();
      TDF_Label Model = Add(*C->Model());
      gp_Trsf Move;
      // Row vectors p' = p R s + t: the kernel's matrix is R transposed.
      Move.SetValues(T.R[0], T.R[3], T.R[6], T.T.X * cSimMmPerM, T.R[1], T.R[4], T.R[7],
                     T.T.Y * cSimMmPerM, T.R[2], T.R[5], T.R[8], T.T.Z * cSimMmPerM);
      if (std::fabs(T.Scale - 1) > 1e-12 && T.Scale > 0)
      {
        // A location cannot scale: the scaled model is a shape of its own.
        gp_Trsf Scale;
        Scale.SetScale(gp_Pnt(0, 0, 0), T.Scale);
        const TopoDS_Shape Scaled =
            BRepBuilderAPI_Transform(FShapes->GetShape(Model), Scale, true).Shape();
        Model = FShapes->AddShape(Scaled, false);
        TDataStd_Name::Set(Model, Ext(C->Model()->FileTitle()));
      }
      const TDF_Label Placed = FShapes->AddComponent(L, Model, TopLoc_Location(Move));
      TDataStd_Name::Set(Placed, Ext(C->FullName()));
    }
    return L;
  }

  Handle(XCAFApp_Application) FApp;
  Handle(TDocStd_Document) FDoc;
  Handle(XCAFDoc_ShapeTool) FShapes;
  Handle(XCAFDoc_ColorTool) FColours;
  std::map<const TSimSwModel*, TDF_Label> FLabels;
};

/// The parts a document places through its sub-assemblies (each document counted once and its
/// count reused), held at one past cMaxExportComponents; the parts the export leaves out count
/// none.
size_t PlacedParts(TSimSwModel& aModel, std::map<const TSimSwModel*, size_t>& aCounted)
{
  if (aModel.DocType != swDocASSEMBLY)
    return 1;
  if (const auto It = aCounted.find(&aModel); It != aCounted.end())
    return It->second;
  aCounted[&aModel] = 0; // a document under itself places nothing more
  size_t Count = 0;
  for (const auto& C : aModel.Components())
    if (C->Model() && C->Model().get() != &aModel && !C->Suppressed)
      Count = std::min(Count + PlacedParts(*C->Model(), aCounted), cMaxExportComponents + 1);
  aCounted[&aModel] = Count;
  return Count;
}

/// A folder of its own in the system's temporary folder, where the kernel writes an export's
/// files before they are put in place; removed with what is left in it.
class TScratchFolder
{
public:
  TScratchFolder()
  {
    std::error_code NoTemporaryFolder;
    const std::filesystem::path Temporary = std::filesystem::temp_directory_path(NoTemporaryFolder);
    std::string Template =
        ((NoTemporaryFolder ? std::filesystem::path("/tmp") : Temporary) / "vantori-export-XXXXXX")
            .string();
    if (::mkdtemp(Template.data()))
      FPath = Template;
  }
  ~TScratchFolder()
  {
    std::error_code Ignored;
    if (!FPath.empty())
      std::filesystem::remove_all(FPath, Ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  /// Empty when the folder could not be made.
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

/// Puts a file the kernel wrote in place as every file of the program is written: whole or not at
/// all, a read-only target refused, a symbolic link written through; aWhy says why not.
bool PlaceWritten(const std::string& aWritten, const std::string& aTarget, std::string& aWhy)
{
  std::string Bytes;
  if (!ReadFileBytes(aWritten, Bytes))
  {
    aWhy = "the written file cannot be read back";
    return false;
  }
  return WriteFileAtomically(aTarget, Bytes, aWhy);
}

bool WriteStep(TXcafBuilder& aBuilder, int aProtocol, const std::string& aFileName,
               const std::string& aShownName, const Message_ProgressRange& aProgress,
               std::string& aError)
{
  // The transfer, then the writing.
  Message_ProgressScope Steps(aProgress, "", 2);
  const bool Ap203 = aProtocol == swStepAP203;
  // The AP203 writer makes its default person and organisation from this machine's internet
  // address and fails on a null one where the host name does not resolve.
  if (Ap203)
    if (const std::string Host = SimSwHostName(); !SimSwHostNameResolves(Host))
    {
      aError = "Cannot write " + aShownName + " as AP203: the host name \"" + Host +
               "\" does not resolve";
      return false;
    }
  // The schema and unit are read when the writer makes its model: set before.
  STEPControl_Controller::Init();
  Interface_Static::SetCVal("write.step.schema", Ap203 ? "AP203" : "AP214IS");
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPCAFControl_Writer W;
  W.SetColorMode(!Ap203);
  W.SetNameMode(true);
  if (!W.Transfer(aBuilder.Doc(), STEPControl_AsIs, nullptr, Steps.Next()))
  {
    aError = "the model could not be transferred to STEP";
    return false;
  }
  const TScratchFolder Scratch;
  const std::string Written = Scratch.Path() + "/export.step";
  std::string Why = "the kernel's writer failed";
  if (Scratch.Path().empty() || W.Write(Written.c_str()) != IFSelect_RetDone ||
      !PlaceWritten(Written, aFileName, Why))
  {
    aError = "Cannot write " + aShownName + ": " + Why;
    return false;
  }
  Steps.Next();
  return true;
}

bool WriteGltf(TXcafBuilder& aBuilder, bool aBinary, const std::string& aFileName,
               const std::string& aShownName, const Message_ProgressRange& aProgress,
               std::string& aError)
{
  TDF_LabelSequence Roots;
  XCAFDoc_DocumentTool::ShapeTool(aBuilder.Doc()->Main())->GetFreeShapes(Roots);
  // Each root's meshing, then the writing.
  Message_ProgressScope Steps(aProgress, "", Roots.Length() + 1);
  // Within 0.01 mm of the exact shape (a shape of more than a metre: within its size by 10^5).
  // The faces are triangulated by the kernel's sweep-hull
  // Delaunay algorithm: its default one grows much faster than the points of a face, and a board's
  // face with thousands of holes has hundreds of thousands (KernelMesh, SimSwMesh.cpp).
  IMeshTools_Parameters Mesh;
  Mesh.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
  Bnd_Box Box;
  for (const TDF_Label& L : Roots)
    BRepBndLib::Add(XCAFDoc_ShapeTool::GetShape(L), Box);
  const double Size = Box.IsVoid() ? 0.0 : std::sqrt(Box.SquareExtent());
  Mesh.Deflection = std::max(cMeshLinearDeflectionInMillimetres, Size * cMeshDeflectionPerSize);
  Mesh.Angle = cMeshAngularDeflectionInRadians;
  Mesh.Relative = false;
  Mesh.InParallel = false;
  for (const TDF_Label& L : Roots)
  {
    KernelMesh(XCAFDoc_ShapeTool::GetShape(L), Mesh);
    Steps.Next();
  }
  // The text form names its buffer file after itself: both are written under their final names
  // into a scratch folder, then put beside the target.
  const TScratchFolder Scratch;
  const std::string Name = ExtractFileName(aFileName);
  const std::string Written = Scratch.Path() + "/" + Name;
  RWGltf_CafWriter W(TCollection_AsciiString(Written.c_str()), aBinary);
  W.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
  W.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
  W.SetMergeFaces(true);
  const TColStd_IndexedDataMapOfStringString Info;
  std::string Why = "the kernel's writer failed";
  if (Scratch.Path().empty() || !W.Perform(aBuilder.Doc(), Info, Steps.Next()))
  {
    aError = "Cannot write " + aShownName + ": " + Why;
    return false;
  }
  // The buffer first, so the text never names a buffer that is not there.
  const std::string Folder = ExtractFilePath(aFileName);
  bool Placed = true;
  std::error_code Unlisted;
  for (const auto& Entry : std::filesystem::directory_iterator(Scratch.Path(), Unlisted))
    if (Placed && Entry.path().filename().string() != Name)
      Placed = PlaceWritten(Entry.path().string(), Folder + Entry.path().filename().string(), Why);
  if (!Placed || !PlaceWritten(Written, aFileName, Why))
  {
    aError = "Cannot write " + aShownName + ": " + Why;
    return false;
  }
  return true;
}

} // namespace

bool KernelExport(TSimSwModel& aModel, const std::string& aFileName, TSimSwExportFormat aFormat,
                  int& aWarnings, std::string& aError)
{
  KernelQuiet();
  try
  {
    std::map<const TSimSwModel*, size_t> Counted;
    if (PlacedParts(aModel, Counted) > cMaxExportComponents)
    {
      aError = "the CAD document holds more than " + std::to_string(cMaxExportComponents) +
               " components";
      return false;
    }
    // A long export tells its progress (the document's making counts towards the time).
    Handle(TKernelProgress) Progress =
        new TKernelProgress(aModel.Session, std::string(aFormat == sxfStep ? "Writing STEP file "
                                                                           : "Writing glTF file ") +
                                                ExtractFileName(aFileName));
    const Message_ProgressRange Range = Progress->Start();
    TXcafBuilder Builder;
    Builder.Add(aModel);
    Builder.Finish();
    aWarnings |= Builder.Warnings;
    if (aFormat == sxfStep)
    {
      const auto It = aModel.Session->Integers.find(swStepProtocolPreference);
      const int Protocol = It == aModel.Session->Integers.end() ? swStepAP214 : It->second;
      return WriteStep(Builder, Protocol, NativePath(aFileName), aFileName, Range, aError);
    }
    return WriteGltf(Builder, aFormat == sxfGlb, NativePath(aFileName), aFileName, Range, aError);
  }
  catch (const Standard_Failure& E)
  {
    aError = SimKernelMessage(E);
  }
  catch (const ESwError& E)
  {
    aError = E.what();
  }
  catch (const std::bad_alloc&)
  {
    aError = "the kernel ran out of memory";
  }
  catch (const std::exception& E)
  {
    aError = E.what();
  }
  catch (...)
  {
    // Whatever else the kernel throws ends this export, never the program.
    aError = "the kernel failed";
  }
  return false;
}

// ---- Import -------------------------------------------------------------------------------------

namespace
{

std::string NameOf(const TDF_Label& aLabel)
{
  Handle(TDataStd_Name) N;
  if (!aLabel.FindAttribute(TDataStd_Name::GetID(), N))
    return "";
  return TCollection_AsciiString(N->Get()).ToCString();
}

/// A product name made safe as a file name.
std::string SafeFileName(const std::string& aName)
{
  std::string Safe;
  for (const char C : aName)
    Safe += std::string("\\/:*?\"<>|").find(C) != std::string::npos ||
                    static_cast<unsigned char>(C) < 32
                ? '_'
                : C;
  while (!Safe.empty() && (Safe.back() == ' ' || Safe.back() == '.'))
    Safe.pop_back();
  return Safe;
}

/// A product's name as the name of the part made of it: safe as a file name, and without the
/// extension of a CAD document (a model exported from one names its products "chip.sldprt"), as
/// the part's file gets its own.
std::string PartName(const std::string& aProduct)
{
  std::string Name = SafeFileName(aProduct);
  const std::string Extension = UpperCase(ExtractFileExt(Name));
  if (Extension == ".SLDPRT" || Extension == ".SLDASM")
    Name = SafeFileName(ChangeFileExt(Name, ""));
  return Name;
}

/// The bodies of a shape: its solids, then shells and faces that belong to no solid (sheets).
std::vector<TopoDS_Shape> BodiesIn(const TopoDS_Shape& aShape, bool& aSheets)
{
  std::vector<TopoDS_Shape> List;
  for (TopExp_Explorer X(aShape, TopAbs_SOLID); X.More(); X.Next())
    List.push_back(X.Current());
  for (TopExp_Explorer X(aShape, TopAbs_SHELL, TopAbs_SOLID); X.More(); X.Next(), aSheets = true)
    List.push_back(X.Current());
  for (TopExp_Explorer X(aShape, TopAbs_FACE, TopAbs_SHELL); X.More(); X.Next(), aSheets = true)
    List.push_back(X.Current());
  return List;
}

/// The shapes as STEP text (AP214, millimetres), one root per shape.
std::string StepText(const std::vector<std::shared_ptr<TSimBrepShape>>& aShapes)
{
  STEPControl_Controller::Init();
  Interface_Static::SetCVal("write.step.schema", "AP214IS");
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPControl_Writer W;
  for (const auto& S : aShapes)
    W.Transfer(S->Shape, STEPControl_AsIs);
  // Written in a folder of the program's own, never under a guessable name in the shared
  // temporary folder, where another user's link would make the write land in a file of theirs.
  const TScratchFolder Scratch;
  if (Scratch.Path().empty())
    throw Standard_Failure("no temporary folder for the imported shapes' STEP text");
  const std::filesystem::path Path = Scratch.Path() + "/imported.step";
  if (W.Write(Path.string().c_str()) != IFSelect_RetDone)
    throw Standard_Failure("the imported shapes could not be written as STEP text");
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

/// A part holding "Imported1" with the bodies of the shapes; aNote tells of sheet bodies.
std::shared_ptr<TSimSwModel> ImportedPart(TSimSldWorks& aSession,
                                          const std::vector<TopoDS_Shape>& aShapes,
                                          const std::string& aTitle, const Quantity_Color* aColour,
                                          std::string& aNote)
{
  auto M = aSession.MakeDocument(swDocPART);
  M->AddDefaultPlanes();
  M->Title = aTitle;
  auto F = M->MakeFeature(sfkImported, M->NextName("Imported"), "BaseBody");
  F->Hold(std::make_shared<TSimSwImported>());
  bool Sheets = false;
  for (const TopoDS_Shape& S : aShapes)
    for (const TopoDS_Shape& Body : BodiesIn(S, Sheets))
    {
      auto Shape = std::make_shared<TSimBrepShape>();
      Shape->Shape = Body;
      F->Imported()->Shapes.push_back(Shape);
    }
  if (Sheets)
    aNote = "The file holds surfaces: they are imported as sheet bodies";
  F->Imported()->Step = StepText(F->Imported()->Shapes);
  if (aColour)
    F->SetMaterial({aColour->Red(), aColour->Green(), aColour->Blue(), 1, 1, 0.5, 0.3125, 0, 0});
  M->AddFeature(F);
  M->Modified();
  return M;
}

TSimTransform FromTrsf(const gp_Trsf& aTrsf)
{
  TSimTransform T;
  const gp_Mat M = aTrsf.HVectorialPart();
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J)
      T.R[static_cast<size_t>(I * 3 + J)] = M(J + 1, I + 1);
  const gp_XYZ& Move = aTrsf.TranslationPart();
  T.T = {Move.X() / cSimMmPerM, Move.Y() / cSimMmPerM, Move.Z() / cSimMmPerM};
  T.Scale = aTrsf.ScaleFactor();
  return T;
}

class TStepImporter
{
public:
  TStepImporter(TSimSldWorks& aSession, const Handle(TDocStd_Document) & aDoc)
      : FSession(aSession), FShapes(XCAFDoc_DocumentTool::ShapeTool(aDoc->Main())),
        FColours(XCAFDoc_DocumentTool::ColorTool(aDoc->Main()))
  {
  }

  std::string Note;
  std::vector<std::shared_ptr<TSimSwModel>> Made;

  /// The first colour of a label or its sub-shapes.
  bool ColourOf(const TDF_Label& aLabel, Quantity_Color& aColour) const
  {
    if (FColours->GetColor(aLabel, XCAFDoc_ColorSurf, aColour) ||
        FColours->GetColor(aLabel, XCAFDoc_ColorGen, aColour))
      return true;
    TDF_LabelSequence Subs;
    FShapes->GetSubShapes(aLabel, Subs);
    for (const TDF_Label& S : Subs)
      if (FColours->GetColor(S, XCAFDoc_ColorSurf, aColour) ||
          FColours->GetColor(S, XCAFDoc_ColorGen, aColour))
        return true;
    return false;
  }

  std::shared_ptr<TSimSwModel> Part(const std::vector<TDF_Label>& aLabels,
                                    const std::string& aTitle)
  {
    std::vector<TopoDS_Shape> Shapes;
    Quantity_Color Colour;
    bool Coloured = false;
    for (const TDF_Label& L : aLabels)
    {
      Shapes.push_back(XCAFDoc_ShapeTool::GetShape(L));
      Coloured = Coloured || ColourOf(L, Colour);
    }
    auto M = ImportedPart(FSession, Shapes, aTitle, Coloured ? &Colour : nullptr, Note);
    Made.push_back(M);
    return M;
  }

  std::shared_ptr<TSimSwModel> Assembly(const TDF_Label& aLabel, const std::string& aTitle)
  {
    auto A = FSession.MakeDocument(swDocASSEMBLY);
    A->AddDefaultPlanes();
    A->Title = aTitle;
    Place(*A, aLabel, gp_Trsf());
    A->Modified();
    Made.push_back(A);
    return A;
  }

private:
  /// Components of an assembly label under aAbove; sub-assemblies are placed flat.
  void Place(TSimSwModel& aAssembly, const TDF_Label& aLabel, const gp_Trsf& aAbove)
  {
    TDF_LabelSequence Components;
    XCAFDoc_ShapeTool::GetComponents(aLabel, Components, false);
    for (const TDF_Label& C : Components)
    {
      TDF_Label Referred;
      if (!XCAFDoc_ShapeTool::GetReferredShape(C, Referred))
        continue;
      const gp_Trsf Placement = aAbove * XCAFDoc_ShapeTool::GetLocation(C).Transformation();
      if (XCAFDoc_ShapeTool::IsAssembly(Referred))
      {
        Place(aAssembly, Referred, Placement);
        continue;
      }
      TCollection_AsciiString Entry;
      TDF_Tool::Entry(Referred, Entry);
      auto& Model = FParts[Entry.ToCString()];
      if (!Model)
      {
        const std::string Base = PartName(NameOf(Referred));
        std::string Name = Base.empty() ? std::string("Part") : Base;
        for (int K = 2; !FNames.insert(UpperCase(Name)).second; ++K)
          Name = Base + "-" + std::to_string(K);
        Model = Part({Referred}, Name);
      }
      aAssembly.PlaceModel(Model, Model->Title + ".sldprt", "", FromTrsf(Placement));
    }
  }

  TSimSldWorks& FSession;
  Handle(XCAFDoc_ShapeTool) FShapes;
  Handle(XCAFDoc_ColorTool) FColours;
  std::map<std::string, std::shared_ptr<TSimSwModel>> FParts;
  std::set<std::string> FNames;
};

/// The most parts a STEP model may place: its product structure is made flat, one component per
/// use of a part, and nested products multiply (nine copies over six levels: half a million).
constexpr size_t cMaxStepComponents = 100000;

/// The deepest nesting of products a STEP model may have (each level is placed by a call of its
/// own).
constexpr size_t cMaxStepDepth = 1000;

std::string StepNestedTooDeep()
{
  return "the STEP model nests its products more than " + std::to_string(cMaxStepDepth) + " deep";
}

std::string StepTooManyComponents()
{
  return "the STEP model holds more than " + std::to_string(cMaxStepComponents) + " components";
}

/// Why a STEP model's product structure is refused (empty when it is not): too many parts placed,
/// counted through its sub-assemblies (each counted once and its count reused), or products nested
/// too deep.
std::string StepStructureRefusal(const TDF_Label& aAssembly)
{
  std::map<std::string, size_t> Counted;
  // Depth-first without recursion: a label is counted once all its sub-assemblies are.
  std::vector<std::pair<TDF_Label, bool>> Stack{{aAssembly, false}};
  std::set<std::string> OnStack;
  const auto EntryOf = [](const TDF_Label& aLabel)
  {
    TCollection_AsciiString Entry;
    TDF_Tool::Entry(aLabel, Entry);
    return std::string(Entry.ToCString());
  };
  const auto Referred = [](const TDF_Label& aComponent, TDF_Label& aShape)
  { return XCAFDoc_ShapeTool::GetReferredShape(aComponent, aShape); };
  while (!Stack.empty())
  {
    if (OnStack.size() > cMaxStepDepth) // the labels being expanded: the chain down to here
      return StepNestedTooDeep();
    auto [Label, Expanded] = Stack.back();
    const std::string Entry = EntryOf(Label);
    if (!Expanded && Counted.count(Entry))
    {
      Stack.pop_back(); // another use of a sub-assembly counted already
      continue;
    }
    TDF_LabelSequence Components;
    XCAFDoc_ShapeTool::GetComponents(Label, Components, false);
    if (!Expanded)
    {
      Stack.back().second = true;
      OnStack.insert(Entry);
      for (const TDF_Label& C : Components)
      {
        TDF_Label Shape;
        if (Referred(C, Shape) && XCAFDoc_ShapeTool::IsAssembly(Shape))
        {
          const std::string Sub = EntryOf(Shape);
          if (!Counted.count(Sub) && !OnStack.count(Sub))
            Stack.push_back({Shape, false});
        }
      }
      continue;
    }
    Stack.pop_back();
    OnStack.erase(Entry);
    size_t Count = 0;
    for (const TDF_Label& C : Components)
    {
      TDF_Label Shape;
      if (!Referred(C, Shape))
        continue;
      size_t Adds = 1;
      if (XCAFDoc_ShapeTool::IsAssembly(Shape))
      {
        const auto It = Counted.find(EntryOf(Shape));
        Adds = It == Counted.end() ? 0 : It->second; // a product under itself places nothing
      }
      Count = std::min(Count + Adds, cMaxStepComponents + 1);
    }
    Counted[Entry] = Count;
  }
  if (Counted[EntryOf(aAssembly)] > cMaxStepComponents)
    return StepTooManyComponents();
  return "";
}

/// The child's results besides 0 (read through).
constexpr int cStepNotReadable = 2;
constexpr int cStepNoShape = 3;
constexpr int cStepKernelFailure = 4;
constexpr int cStepTooManyComponents = 5;
constexpr int cStepNestedTooDeep = 6;

/// What the product structure of a STEP text read but not yet transferred places: the uses of
/// products by products (its assembly usage occurrences), counted down from each product that no
/// other uses, every sub-assembly once and its count reused. Read from the entities alone, so that
/// a small file placing its parts millions of times is refused before the transfer makes any of
/// it. 0, cStepTooManyComponents or cStepNestedTooDeep, with the limits of the transferred model.
int StepEntityStructureCheck(const Handle(StepData_StepModel) & aModel)
{
  using TKey = const Standard_Transient*;
  std::unordered_map<TKey, std::vector<TKey>> Uses;
  std::unordered_set<TKey> Used;
  for (Standard_Integer I = 1, N = aModel.IsNull() ? 0 : aModel->NbEntities(); I <= N; ++I)
  {
    const auto Use = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(aModel->Value(I));
    if (Use.IsNull() || Use->RelatingProductDefinition().IsNull() ||
        Use->RelatedProductDefinition().IsNull())
      continue;
    Uses[Use->RelatingProductDefinition().get()].push_back(Use->RelatedProductDefinition().get());
    Used.insert(Use->RelatedProductDefinition().get());
  }
  std::unordered_map<TKey, size_t> Counted;
  std::unordered_set<TKey> OnStack;
  for (const auto& [Top, TopUses] : Uses)
  {
    if (Used.count(Top))
      continue;
    // Depth-first without recursion: a product is counted once all it uses are.
    std::vector<std::pair<TKey, bool>> Stack{{Top, false}};
    while (!Stack.empty())
    {
      if (OnStack.size() > cMaxStepDepth)
        return cStepNestedTooDeep;
      const auto [Product, Expanded] = Stack.back();
      const auto Found = Uses.find(Product);
      if (!Expanded)
      {
        Stack.back().second = true;
        OnStack.insert(Product);
        for (const TKey Sub : Found->second)
          if (Uses.count(Sub) && !Counted.count(Sub) && !OnStack.count(Sub))
            Stack.push_back({Sub, false});
        continue;
      }
      Stack.pop_back();
      OnStack.erase(Product);
      size_t Count = 0;
      for (const TKey Sub : Found->second)
      {
        const auto Known = Counted.find(Sub);
        // a part places itself; a product under itself places nothing more
        const size_t Adds = !Uses.count(Sub) ? 1 : Known == Counted.end() ? 0 : Known->second;
        Count = std::min(Count + Adds, cMaxStepComponents + 1);
      }
      Counted[Product] = Count;
    }
    if (Counted[Top] > cMaxStepComponents)
      return cStepTooManyComponents;
  }
  return 0;
}

/// A STEP file's bytes read into a document of the kernel's document framework (names and
/// colours with the shapes); false when they are no readable STEP text.
bool ReadStepBytes(const std::string& aBytes, STEPCAFControl_Reader& aReader)
{
  aReader.SetColorMode(true);
  aReader.SetNameMode(true);
  std::istringstream In(aBytes);
  return aReader.ChangeReader().ReadStream("model", In) == IFSelect_RetDone;
}

/// The child's reading of a STEP file's bytes: read and transferred into a document.
int ReadStepFileInChild(const std::string& aBytes)
{
  Handle(XCAFApp_Application) App = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) Doc;
  App->NewDocument("MDTV-XCAF", Doc);
  STEPCAFControl_Reader Reader;
  if (!ReadStepBytes(aBytes, Reader))
    return cStepNotReadable;
  if (const int Refused = StepEntityStructureCheck(Reader.ChangeReader().StepModel()))
    return Refused;
  return Reader.Transfer(Doc) ? 0 : cStepNoShape;
}

/// The child's reading of a part's stored STEP text: read and its roots transferred.
int ReadStoredStepInChild(const std::string& aText)
{
  STEPControl_Reader Reader;
  std::istringstream In(aText);
  if (Reader.ReadStream("imported", In) != IFSelect_RetDone)
    return cStepNotReadable;
  Reader.TransferRoots();
  return Reader.NbShapes() > 0 ? 0 : cStepNoShape;
}

/// A child's reading whose kernel exceptions are a result of their own.
template <int (*Read)(const std::string&)>
int KernelFailureAsResult(const std::string& aInput)
{
  try
  {
    return Read(aInput);
  }
  catch (const Standard_Failure&)
  {
    return cStepKernelFailure;
  }
}

/// The kernel's one-time set-up of its STEP readers (protocols, units, the document framework's
/// formats), done in the program before its reader process is forked, so that each child starts
/// from it instead of making it anew.
void PrepareStepReading()
{
  static const bool Prepared = []
  {
    STEPCAFControl_Controller::Init();
    Handle(XCAFApp_Application) App = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) Doc;
    App->NewDocument("MDTV-XCAF", Doc);
    App->Close(Doc);
    return true;
  }();
  (void)Prepared;
}

/// The kernel's reading and transfer of a STEP text (aInput) first run in a child process (aRead
/// gives 0 or one of the results above): some damaged files make the reader follow null
/// references, which would end this program. Empty when the child read the text through, else why
/// not.
template <int (*Read)(const std::string&)>
std::string ReadInChild(const std::string& aInput)
{
  PrepareStepReading();
  return SimReadInChild(KernelFailureAsResult<Read>, aInput,
                        {{cStepNotReadable, "not a readable STEP file"},
                         {cStepNoShape, "the file holds no shape"},
                         {cStepTooManyComponents, StepTooManyComponents()},
                         {cStepNestedTooDeep, StepNestedTooDeep()}});
}

} // namespace

std::shared_ptr<TSimSwModel> KernelImportStep(TSimSldWorks& aSession, const std::string& aFileName,
                                              int& aErrors)
{
  KernelQuiet();
  aErrors = 0;
  if (!FileExists(aFileName))
  {
    aErrors = swFileNotFoundError;
    aSession.LastLoadError = aFileName + ": file not found";
    return nullptr;
  }
  auto Fail = [&](const std::string& aWhy) -> std::shared_ptr<TSimSwModel>
  {
    aErrors = swFileLoadError_GenericError;
    aSession.LastLoadError = aFileName + ": " + aWhy;
    return nullptr;
  };
  // The file is read once: the child and this program read the same bytes, so a file replaced
  // in between can neither trip this program's reading nor give it another model.
  std::string Bytes;
  if (!ReadFileBytes(NativePath(aFileName), Bytes))
    return Fail("the file cannot be read");
  // A long read tells its progress: the child's reading is the first half, the transfer here the
  // second.
  Handle(TKernelProgress) Progress =
      new TKernelProgress(&aSession, "Reading STEP file " + ExtractFileName(aFileName));
  Message_ProgressScope Steps(Progress->Start(), "", 2);
  const std::string Unread = ReadInChild<ReadStepFileInChild>(Bytes);
  if (!Unread.empty())
    return Fail(Unread);
  Steps.Next();
  if (aSession.OnStepReadInChild)
    aSession.OnStepReadInChild(aFileName);
  Handle(XCAFApp_Application) App = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) Doc;
  App->NewDocument("MDTV-XCAF", Doc);
  struct TClose
  {
    Handle(XCAFApp_Application) App;
    Handle(TDocStd_Document) Doc;
    ~TClose() { App->Close(Doc); }
  } Close{App, Doc};
  try
  {
    STEPCAFControl_Reader Reader;
    if (!ReadStepBytes(Bytes, Reader))
      return Fail("not a readable STEP file");
    switch (StepEntityStructureCheck(Reader.ChangeReader().StepModel()))
    {
    case cStepTooManyComponents:
      return Fail(StepTooManyComponents());
    case cStepNestedTooDeep:
      return Fail(StepNestedTooDeep());
    default:
      break;
    }
    if (!Reader.Transfer(Doc, Steps.Next()))
      return Fail("the file holds no shape");
    const Handle(XCAFDoc_ShapeTool) Shapes = XCAFDoc_DocumentTool::ShapeTool(Doc->Main());
    TDF_LabelSequence Free;
    Shapes->GetFreeShapes(Free);
    std::vector<TDF_Label> Roots;
    bool Sheets = false;
    size_t Bodies = 0;
    for (const TDF_Label& L : Free)
    {
      // A small file may place its parts millions of times through nested products: such a
      // model is refused before any of it is made or even counted through.
      if (XCAFDoc_ShapeTool::IsAssembly(L))
        if (const std::string Refusal = StepStructureRefusal(L); !Refusal.empty())
          return Fail(Refusal);
      Roots.push_back(L);
    }
    for (const TDF_Label& L : Roots)
      Bodies += BodiesIn(XCAFDoc_ShapeTool::GetShape(L), Sheets).size();
    if (Bodies == 0)
      return Fail("the file holds no shape");
    const std::string Title = ChangeFileExt(ExtractFileName(aFileName), "");
    TStepImporter Importer(aSession, Doc);
    const std::shared_ptr<TSimSwModel> Result =
        Roots.size() == 1 && XCAFDoc_ShapeTool::IsAssembly(Roots.front())
            ? Importer.Assembly(Roots.front(), Title)
            : Importer.Part(Roots, Title);
    for (const auto& M : Importer.Made)
      aSession.Documents.push_back(M);
    aSession.LastLoadError = Importer.Note;
    if (!Importer.Note.empty())
      aSession.CallLog.Enter("Import.Note", Importer.Note);
    return Result;
  }
  catch (const Standard_Failure& E)
  {
    return Fail(SimKernelMessage(E));
  }
  catch (const std::bad_alloc&)
  {
    return Fail("the kernel ran out of memory");
  }
}

bool KernelReadImported(TSimSwImported& aImported, std::string& aError)
{
  KernelQuiet();
  const std::string& Step = aImported.Step;
  if (const std::string Unread = ReadInChild<ReadStoredStepInChild>(Step); !Unread.empty())
  {
    aError = Unread == "not a readable STEP file" ? "the imported shapes are not readable STEP text"
             : Unread == "the file holds no shape" ? "the imported shapes hold no shape"
                                                   : "the imported shapes' STEP text: " + Unread;
    return false;
  }
  try
  {
    STEPControl_Reader Reader;
    std::istringstream In(aImported.Step);
    if (Reader.ReadStream("imported", In) != IFSelect_RetDone)
    {
      aError = "the imported shapes are not readable STEP text";
      return false;
    }
    Reader.TransferRoots();
    aImported.Shapes.clear();
    for (int I = 1; I <= Reader.NbShapes(); ++I)
    {
      auto Shape = std::make_shared<TSimBrepShape>();
      Shape->Shape = Reader.Shape(I);
      aImported.Shapes.push_back(Shape);
    }
    if (aImported.Shapes.empty())
    {
      aError = "the imported shapes hold no shape";
      return false;
    }
    return true;
  }
  catch (const Standard_Failure& E)
  {
    aError = SimKernelMessage(E);
    return false;
  }
}
