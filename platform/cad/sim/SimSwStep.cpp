// STEP and glTF export of the substitute's documents through the kernel's document framework
// (XCAF): a part is one shape whose bodies carry names and colours; an assembly is the product
// structure, each model written once and placed as often as it is used.
#include "platform/cad/sim/SimSwKernel.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <RWGltf_CafWriter.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_StepModelType.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#define Round SimSwRuntimeRound
#include "platform/cad/sim/SimSwStep.h"
#include "platform/rtl/SysUtils.h"
#undef Round

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

TSimSwExportFormat SimSwExportFormat(const std::string& aFileName)
{
  const std::string Ext = UpperCase(ExtractFileExt(aFileName));
  if (Ext == ".STEP" || Ext == ".STP")
    return sxfStep;
  if (Ext == ".GLTF")
    return sxfGltf;
  if (Ext == ".GLB")
    return sxfGlb;
  return sxfNone;
}

namespace
{

/// STEP preference: the application protocol of STEP exports and imports.
constexpr int cStepProtocolPreference = 75;

TCollection_ExtendedString Ext(const std::string& aText)
{
  return TCollection_ExtendedString(aText.c_str(), true);
}

/// The feature that made a body: the first boss of the tree in it.
const TSimSwFeature* CreatorOf(TSimSwModel& aModel, const std::shared_ptr<TSimSwBody>& aBody)
{
  for (const auto& F : aModel.Top)
    if (F->Kind != sfkCut && F->BodyOf.lock() == aBody)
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
          Creator && Creator->Material.size() >= 3 ? Creator->Material : aModel.MaterialValues;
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
      if (!C->Model || (Feature && Feature->Suppressed) || C->Model.get() == &aModel)
      {
        Warnings |= cSimSwSaveWarningComponentLeftOut;
        aModel.Session->CallLog.Enter("Export.ComponentLeftOut", C->FullName());
        continue;
      }
      const TSimTransform& T = C->Placement;
      TDF_Label Model = Add(*C->Model);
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
        TDataStd_Name::Set(Model, Ext(C->Model->FileTitle()));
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

/// A file written by the kernel beside the target, then moved over it: whole or not at all.
class TTempFile
{
public:
  explicit TTempFile(const std::string& aTarget) : FTarget(aTarget), FPath(aTarget + ".part") {}
  ~TTempFile() { std::remove(FPath.c_str()); }
  const std::string& Path() const { return FPath; }
  bool Commit() { return std::rename(FPath.c_str(), FTarget.c_str()) == 0; }

private:
  std::string FTarget, FPath;
};

bool WriteStep(TXcafBuilder& aBuilder, int aProtocol, const std::string& aFileName,
               std::string& aError)
{
  // The schema and unit are read when the writer makes its model: set before.
  STEPControl_Controller::Init();
  const bool Ap203 = aProtocol == 203;
  Interface_Static::SetCVal("write.step.schema", Ap203 ? "AP203" : "AP214IS");
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPCAFControl_Writer W;
  W.SetColorMode(!Ap203);
  W.SetNameMode(true);
  if (!W.Transfer(aBuilder.Doc(), STEPControl_AsIs))
  {
    aError = "the model could not be transferred to STEP";
    return false;
  }
  TTempFile Temp(aFileName);
  if (W.Write(Temp.Path().c_str()) != IFSelect_RetDone || !Temp.Commit())
  {
    aError = "Cannot write " + aFileName;
    return false;
  }
  return true;
}

bool WriteGltf(TXcafBuilder& aBuilder, bool aBinary, const std::string& aFileName,
               std::string& aError)
{
  TDF_LabelSequence Roots;
  XCAFDoc_DocumentTool::ShapeTool(aBuilder.Doc()->Main())->GetFreeShapes(Roots);
  for (const TDF_Label& L : Roots)
    BRepMesh_IncrementalMesh(XCAFDoc_ShapeTool::GetShape(L), 0.01, false, 0.5, false);
  // The text form names its buffer file after itself: both are written into a scratch folder
  // beside the target under their final names, then moved next to it.
  const std::string Folder = ExtractFileDir(aFileName);
  const std::string Scratch =
      (Folder.empty() ? std::string(".") : Folder) + "/.export-" + ExtractFileName(aFileName);
  std::filesystem::remove_all(Scratch);
  std::filesystem::create_directory(Scratch);
  struct TScratch
  {
    std::string Path;
    ~TScratch()
    {
      std::error_code Ignored;
      std::filesystem::remove_all(Path, Ignored);
    }
  } Cleanup{Scratch};
  const std::string Written = Scratch + "/" + ExtractFileName(aFileName);
  RWGltf_CafWriter W(TCollection_AsciiString(Written.c_str()), aBinary);
  W.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
  W.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
  W.SetMergeFaces(true);
  const TColStd_IndexedDataMapOfStringString Info;
  if (!W.Perform(aBuilder.Doc(), Info, Message_ProgressRange()))
  {
    aError = "Cannot write " + aFileName;
    return false;
  }
  // The buffer first, so the text never names a buffer that is not there.
  std::error_code Failed;
  for (const auto& Entry : std::filesystem::directory_iterator(Scratch))
    if (Entry.path().filename().string() != ExtractFileName(aFileName))
      std::filesystem::rename(
          Entry.path(),
          std::filesystem::path(Folder.empty() ? "." : Folder) / Entry.path().filename(), Failed);
  if (!Failed)
    std::filesystem::rename(Written, aFileName, Failed);
  if (Failed)
  {
    aError = "Cannot write " + aFileName;
    return false;
  }
  return true;
}

} // namespace

bool SimSwExport(TSimSwModel& aModel, const std::string& aFileName, TSimSwExportFormat aFormat,
                 int& aWarnings, std::string& aError)
{
  SimBrepQuiet();
  try
  {
    TXcafBuilder Builder;
    Builder.Add(aModel);
    Builder.Finish();
    aWarnings |= Builder.Warnings;
    if (aFormat == sxfStep)
    {
      const auto It = aModel.Session->Integers.find(cStepProtocolPreference);
      const int Protocol = It == aModel.Session->Integers.end() ? 214 : It->second;
      return WriteStep(Builder, Protocol, aFileName, aError);
    }
    return WriteGltf(Builder, aFormat == sxfGlb, aFileName, aError);
  }
  catch (const Standard_Failure& E)
  {
    aError = SimKernelMessage(E);
  }
  catch (const ESwError& E)
  {
    aError = E.what();
  }
  return false;
}
