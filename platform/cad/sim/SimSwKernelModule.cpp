// Opens the kernel module on first use and forwards the substitute's B-rep, export and import
// calls to it; the reads of the substitute's own classes that need exact shapes.
#include "platform/cad/sim/SimSwKernelModule.h"

#include "platform/cad/sim/SimSldWorks.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"

#include <dlfcn.h>
#include <filesystem>
#include <netdb.h>
#include <unistd.h>
#include <vector>

namespace
{

// The outcome of one attempt to open the module: either Calls is set and Error is empty, or Calls
// is null and Error holds the reason.
struct TOpenedModule
{
  const TSimSwKernelCalls* Calls = nullptr;
  std::string Error;
};

/// The module beside the running program, else in "../lib" from it; never searched for by the
/// working folder. The handle is kept for the life of the process: the shapes it made may be
/// released as late as the program's exit.
TOpenedModule OpenModule()
{
  TOpenedModule Result;
  std::error_code Failed;
  const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Failed);
  if (Failed)
  {
    Result.Error = std::string("the kernel module ") + cSimSwKernelModuleName +
                   " cannot be found: the running program's file is unknown";
    return Result;
  }
  const std::filesystem::path Folder = Program.parent_path();
  const std::vector<std::filesystem::path> Places{Folder / cSimSwKernelModuleName,
                                                  Folder / ".." / "lib" / cSimSwKernelModuleName};
  // The first place that has the file decides. If that module cannot be opened or has another
  // interface number, the search ends with an error and the second place is not tried.
  for (const std::filesystem::path& Place : Places)
  {
    // The overload with an error code makes a folder that cannot be read count as one without the
    // module instead of throwing.
    if (!std::filesystem::exists(Place, Failed))
      continue;
    // RTLD_NOW resolves every symbol here, so a missing function shows up as an opening error and
    // not in the middle of a later call. RTLD_LOCAL keeps the module's symbols out of the lookup
    // of libraries loaded after it.
    void* Handle = ::dlopen(Place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle)
    {
      const char* Why = ::dlerror();
      Result.Error = "the kernel module " + Place.string() +
                     " cannot be opened: " + (Why ? Why : "unknown reason");
      return Result;
    }
    const auto Entry = reinterpret_cast<TSimSwKernelEntry>(::dlsym(Handle, cSimSwKernelEntry));
    const TSimSwKernelCalls* Calls = Entry ? Entry() : nullptr;
    // The interface number is compared before any other entry of the table is used, since a table
    // laid out differently would send calls to the wrong functions.
    if (!Calls || Calls->Interface != cSimSwKernelInterface)
    {
      Result.Error = "the kernel module " + Place.string() + " is not of this program's version";
      return Result;
    }
    Result.Calls = Calls;
    return Result;
  }
  Result.Error = std::string("the kernel module ") + cSimSwKernelModuleName + " is not in " +
                 Places[0].parent_path().string() + " nor in " + Places[1].parent_path().string();
  return Result;
}

/// The table of the opened module; ESimKernelFailure naming the module when it cannot be opened.
const TSimSwKernelCalls& Kernel()
{
  std::string Why;
  const TSimSwKernelCalls* Calls = SimSwKernel(Why);
  if (!Calls)
    throw ESimKernelFailure(Why);
  return *Calls;
}

} // namespace

const TSimSwKernelCalls* SimSwKernel(std::string& aError)
{
  // Initialised once, by the first caller, even with several threads. A failure is kept as well:
  // later calls return the same error without looking for the module again.
  static const TOpenedModule Module = OpenModule();
  if (!Module.Calls)
    aError = Module.Error;
  return Module.Calls;
}

// ---- Forwarders ---------------------------------------------------------------------------------

void SimSwBuildBreps(TSimSwModel& aModel, std::string& aError)
{
  // A module that cannot be opened is reported through aError and not thrown, so EnsureBreps can
  // store the reason and finish.
  std::string Why;
  if (const TSimSwKernelCalls* Calls = SimSwKernel(Why))
    Calls->BuildBreps(aModel, aError);
  else
    aError = Why;
}

TSimMass SimBrepMass(const TSimBrepShape& aShape)
{
  return Kernel().Mass(aShape);
}

TSimBox SimBrepBox(const TSimBrepShape& aShape)
{
  return Kernel().Box(aShape);
}

int SimBrepType(const TSimBrepShape& aShape)
{
  return Kernel().Type(aShape);
}

int SimBrepSolids(const TSimBrepShape& aShape)
{
  return Kernel().Solids(aShape);
}

TSimSwExportFormat SimSwExportFormat(const std::string& aFileName)
{
  // Upper-casing makes the test independent of case: "part.Stp" gives ".STP" and so sxfStep.
  const std::string Ext = UpperCase(ExtractFileExt(aFileName));
  if (Ext == ".STEP" || Ext == ".STP")
    return sxfStep;
  if (Ext == ".GLTF")
    return sxfGltf;
  if (Ext == ".GLB")
    return sxfGlb;
  return sxfNone;
}

std::string SimSwHostName()
{
  // Zero-filled and offered one byte short, so the name ends in a null even when it was cut to
  // fit; gethostname need not terminate a truncated name.
  char Name[256] = {};
  if (::gethostname(Name, sizeof Name - 1) != 0)
    return "";
  return Name;
}

bool SimSwHostNameResolves(const std::string& aName)
{
  // As the kernel looks it up: the name's first internet address.
  const hostent* Host = ::gethostbyname(aName.c_str());
  return Host && Host->h_addr_list && Host->h_addr_list[0];
}

bool SimSwExport(TSimSwModel& aModel, const std::string& aFileName, TSimSwExportFormat aFormat,
                 int& aWarnings, std::string& aError)
{
  std::string Why;
  const TSimSwKernelCalls* Calls = SimSwKernel(Why);
  // aWarnings keeps the caller's value when the module cannot be opened.
  if (!Calls)
  {
    aError = "Cannot write " + aFileName + ": " + Why;
    return false;
  }
  return Calls->Export(aModel, aFileName, aFormat, aWarnings, aError);
}

std::shared_ptr<TSimSwModel> SimSwImportStep(TSimSldWorks& aSession, const std::string& aFileName,
                                             int& aErrors)
{
  std::string Why;
  const TSimSwKernelCalls* Calls = SimSwKernel(Why);
  if (!Calls)
  {
    aErrors = swFileLoadError_GenericError;
    // The "file name: " prefix is what LoadFile4 looks for and strips, so the two must change
    // together.
    aSession.LastLoadError = aFileName + ": " + Why;
    return nullptr;
  }
  return Calls->ImportStep(aSession, aFileName, aErrors);
}

bool SimSwReadImported(TSimSwImported& aImported, std::string& aError)
{
  std::string Why;
  const TSimSwKernelCalls* Calls = SimSwKernel(Why);
  if (!Calls)
  {
    aError = Why;
    return false;
  }
  return Calls->ReadImported(aImported, aError);
}

// ---- The substitute's reads ---------------------------------------------------------------------

void TSimSwModel::EnsureBreps()
{
  // Must come first: when the geometry is out of date this makes the bodies again and clears
  // FBrepsBuilt, which the next test relies on.
  EnsureGeometry();
  if (FBrepsBuilt)
    return;
  BrepError.clear();
  SimSwBuildBreps(*this, BrepError);
  // Set after a failed build too, so the build is not repeated until the geometry is made anew;
  // BrepError keeps the reason for Shape().
  FBrepsBuilt = true;
}

const TSimBrepShape& TSimSwBody::Shape()
{
  // Imported bodies got their B-rep when they were made and skip this. For any other body the
  // build runs for the whole owning model.
  if (!Brep && Owner)
    Owner->EnsureBreps();
  if (!Brep)
    throw ESwError("The body " + BodyName + " has no B-rep" +
                   (Owner && !Owner->BrepError.empty() ? ": " + Owner->BrepError : ""));
  return *Brep;
}

TSwDoubles TSimSwBody::GetMassProperties(double aDensity)
{
  if (Session->Enter("IBody2.GetMassProperties") != sfNone)
    return {};
  // Outside the try, so the error of a body without a B-rep reaches the caller as it is, without
  // the method's name in front.
  const TSimBrepShape& Exact = Shape();
  try
  {
    const TSimMass M = SimBrepMass(Exact);
    // Only the last value depends on the density: a volume of 0.002 at density 7800 gives 15.6.
    return {M.Centre.X, M.Centre.Y, M.Centre.Z, M.Volume, M.Area, M.Volume * aDensity};
  }
  catch (const ESimKernelFailure& E)
  {
    throw ESwError("IBody2.GetMassProperties: " + E.Message());
  }
}

int TSimSwBody::GetType()
{
  Session->Enter("IBody2.GetType");
  return SimBrepType(Shape());
}

TSwDoubles TSimSwPart::GetPartBox(bool)
{
  if (Session->Enter("IPartDoc.GetPartBox") != sfNone)
    return {};
  TSimBox Box;
  // The exact shapes are measured, not Body->Box, which cuts never shrink. A part without bodies
  // gives an empty array.
  for (const auto& B : Bodies())
    Box.AddBox(SimBrepBox(B->Shape()));
  return Box.ToArray();
}

std::shared_ptr<IModelDoc2> TSimSldWorks::LoadFile4(const std::string& aFileName,
                                                    const std::string& aArgument,
                                                    const std::shared_ptr<ISwDispatch>&,
                                                    int& aErrors)
{
  aErrors = 0;
  const TSimSwFaultKind Fault = Enter("ISldWorks.LoadFile4", aFileName + " " + aArgument);
  if (Fault != sfNone)
  {
    aErrors = Fault == sfCode ? CallLog.FaultCode() : swFileLoadError_GenericError;
    return nullptr;
  }
  // The glTF formats are known for export only, so they are refused here like an unknown
  // extension.
  if (SimSwExportFormat(aFileName) != sxfStep)
  {
    aErrors = swInvalidFileTypeError;
    return nullptr;
  }
  const auto M = SimSwImportStep(*this, aFileName, aErrors);
  if (!M)
  {
    // Why the model is refused, without the file's name the caller gives with it.
    const std::string Named = aFileName + ": ";
    // Searching backwards from position 0 matches at the start only: for "a.step", "a.step: no
    // solid" becomes "no solid", while a text naming the file further on stays whole.
    ErrorDescription =
        LastLoadError.rfind(Named, 0) == 0 ? LastLoadError.substr(Named.size()) : LastLoadError;
    return nullptr;
  }
  M->Open = true;
  Activate(M);
  return M;
}

// ---- Summary ------------------------------------------------------------------------------------

namespace
{

// Walks the component tree and adds to aSolids, aVolume and aBox, which the caller starts off.
// aPlacement takes this model's coordinates to those of the top model.
void Summarise(TSimSwModel& aModel, const TSimTransform& aPlacement, int aDepth, int& aSolids,
               double& aVolume, TSimBox& aBox)
{
  // Ends the descent where assemblies contain each other in a ring; the test below only catches a
  // model placed directly in itself.
  if (aDepth > 16)
    return;
  if (aModel.DocType == swDocASSEMBLY)
  {
    for (const auto& C : aModel.Components())
    {
      const auto Feature = C->Feature.lock();
      // Suppression may be set on the component or on its feature, and either leaves out the whole
      // branch. The component's placement is applied first and the parent's after it; the other
      // order would misplace nested parts.
      if (C->Model() && C->Model().get() != &aModel && !C->Suppressed &&
          !(Feature && Feature->Suppressed))
        Summarise(*C->Model(), C->Placement().Then(aPlacement), aDepth + 1, aSolids, aVolume, aBox);
    }
    return;
  }
  aModel.EnsureBreps();
  for (const auto& Body : aModel.Bodies())
  {
    const TSimBrepShape& S = Body->Shape();
    aSolids += SimBrepSolids(S);
    const double Scale = aPlacement.Scale;
    // Volume grows with the cube of the scale: a placement at scale 2 counts eight times the
    // volume.
    aVolume += SimBrepMass(S).Volume * Scale * Scale * Scale;
    // The corners of the box are transformed, not the shape, so under a slanted rotation the
    // result can be larger than the shape's tightest box.
    aBox.AddBox(SimBrepBox(S).Transformed(aPlacement));
  }
}

} // namespace

TSimSwExportSummary SimSwExportSummary(TSimSwModel& aModel)
{
  TSimSwExportSummary Sum;
  TSimBox Box;
  Summarise(aModel, TSimTransform(), 0, Sum.Solids, Sum.Volume, Box);
  const TSwDoubles Values = Box.ToArray();
  // An empty box gives no values, so a model without bodies leaves Sum.Box at its initial values.
  for (size_t I = 0; I < Values.size() && I < 6; ++I)
    Sum.Box[I] = Values[I];
  return Sum;
}
