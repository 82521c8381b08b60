// vedidi-host: the stand-in for the Vedidi Designer host program. Loads the extension library,
// hands it the substitute host's client, launches one command and prints what the user would see.
#include "HostConsole.h"
#include "HostOptions.h"
#include "entry/PluginFactory.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwStep.h"
#include "platform/host/sim/SimHost.h"
#include "platform/host/sim/SimLibraryFile.h"
#include "platform/host/sim/SimWorkspace.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/FolderListing.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vault/sim/SimVaultClient.h"
#include "platform/win/Files.h"
#include "platform/win/RegistryStore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace
{

/// Exit codes.
constexpr int cExitDone = 0;
constexpr int cExitCommandFailed = 1;
constexpr int cExitBadArguments = 2;
constexpr int cExitNoLibrary = 3;

/// The installation record the host keeps for the extension (its installation file's details).
constexpr const char* cExtensionServerName = "Ze2014RuzevuvAr14";
constexpr const char* cExtensionVersion = "Version " VANTORI_VERSION;
constexpr const char* cExtensionCopyRight = "Copyright (c) Tessarynth";
constexpr const char* cExtensionDescription = "SolidWorks Vantori";

/// Where the CAD program's shipped templates lie.
std::string CadTemplateFolder()
{
#ifdef VANTORI_CAD_TEMPLATES
  return VANTORI_CAD_TEMPLATES;
#else
  return "templates";
#endif
}

std::string DefaultLibraryPath()
{
#ifdef VANTORI_LIBRARY_PATH
  return VANTORI_LIBRARY_PATH;
#else
  return "libvantori.so";
#endif
}

/// The library file's date as the host lists it ("dd-mm-yyyy"); empty when unknown.
std::string LibraryDate(const std::string& LibraryFile)
{
  TDateTime Age{};
  if (!FileAge(LibraryFile, Age))
    return "";
  return FormatDateTime("dd-mm-yyyy", Age);
}

/// Saves every CAD document the command changed and left unsaved, as the user would save them
/// in the CAD program; the failures as one text (empty when all were saved).
std::string SaveChangedCadDocuments(TSimSwServer& aCad)
{
  std::string Errors;
  if (!aCad.Running)
    return Errors;
  // A copy: a save may not change the list, but the documents must outlive the walk.
  const auto Documents = aCad.Running->Documents;
  for (const auto& Doc : Documents)
  {
    if (Doc->Path.empty() || !Doc->GetSaveFlag())
      continue;
    int SaveErrors = 0, SaveWarnings = 0;
    if (!Doc->Save3(swSaveAsOptions_Silent, SaveErrors, SaveWarnings))
      Errors += (Errors.empty() ? "" : "; ") + std::string("cannot save the CAD document ") +
                Doc->Path + " (error " + IntToStr(SaveErrors) + ")";
  }
  return Errors;
}

/// The --export-cad requests: each document opened in the running CAD instance and saved as
/// its output; the failures as one text (empty when all were exported).
std::string ExportCadDocuments(TSimSwServer& aCad, const THostOptions& aOptions)
{
  std::string Errors;
  for (const auto& [Doc, Out] : aOptions.CadExports)
  {
    auto Fault = [&](const std::string& aWhat) { Errors += (Errors.empty() ? "" : "; ") + aWhat; };
    const std::shared_ptr<TSimSldWorks> Session = aCad.Start();
    const int Type = UpperCase(ExtractFileExt(Doc)) == ".SLDASM" ? swDocASSEMBLY : swDocPART;
    int OpenErrors = 0, Warnings = 0;
    const auto Model =
        Session->OpenDoc6(Doc, Type, swOpenDocOptions_Silent, "", OpenErrors, Warnings);
    if (!Model)
    {
      Fault("cannot open the CAD document " + Doc + " (error " + IntToStr(OpenErrors) + ")" +
            (Session->LastLoadError.empty() ? "" : ": " + Session->LastLoadError));
      continue;
    }
    int SaveErrors = 0;
    if (!Model->SaveAs4(Out, swSaveAsCurrentVersion, swSaveAsOptions_Silent, SaveErrors, Warnings))
    {
      // The writer's reason, else the error code.
      const std::string Why = Session->ErrorDescription;
      Fault("cannot export the CAD document " + Doc + " as " + Out +
            (Why.empty() ? " (error " + IntToStr(SaveErrors) + ")" : ": " + Why));
      continue;
    }
    const TSimSwExportSummary Sum =
        SimSwExportSummary(*std::dynamic_pointer_cast<TSimSwModel>(Model));
    std::cout << "[cad] exported " << OneLineText(Out) << ": solids " << Sum.Solids << ", volume "
              << FloatToStr(Sum.Volume * 1e9) << " mm3, box";
    for (const double V : Sum.Box)
      std::cout << " " << FloatToStr(V * 1000);
    std::cout << " mm\n";
  }
  return Errors;
}

int Fail(int Code, const std::string& Message)
{
  std::cerr << "vedidi-host: " << OneLineText(Message) << "\n";
  return Code;
}

/// A usage error found once the extension is loaded: as Fail, with the pointer to the help that
/// every other usage error gives.
int FailUsage(const std::string& Message)
{
  Fail(cExitBadArguments, Message);
  std::cerr << "Try 'vedidi-host --help'.\n";
  return cExitBadArguments;
}

/// The names of the panel views the extension offers, joined by ", ".
std::string PanelViewNames(const TSimClient& aClient)
{
  std::string Names;
  for (const auto& View : aClient.PanelViews)
    Names += (Names.empty() ? "" : ", ") + View->GetViewName();
  return Names.empty() ? "none" : Names;
}

/// What a failed command's result code means, for the line that reports it.
std::string HostResultText(THostResult aResult)
{
  char Code[16];
  std::snprintf(Code, sizeof Code, "0x%08X", static_cast<unsigned>(aResult));
  if (aResult == hrException)
    return std::string("an error stopped the command, ") + Code;
  if (aResult == hrNotFound)
    return std::string("no such command or object, ") + Code;
  if (aResult == hrFailure)
    return std::string("the command reported a failure, ") + Code;
  return std::string("result ") + Code;
}

/// The document type the CAD program opens a file as, by its extension; 0 for any other file.
int CadDocumentType(const std::string& aFile)
{
  const std::string Extension = UpperCase(ExtractFileExt(aFile));
  if (Extension == ".SLDPRT")
    return swDocPART;
  if (Extension == ".SLDASM")
    return swDocASSEMBLY;
  return swDocNONE;
}

/// For a missing document named on a drive ("C:\\..."): where it was looked for on this machine
/// and how to point the drive elsewhere; empty for a native path.
std::string WhereDriveFileWasSought(const std::string& aFile)
{
  if (aFile.size() < 2 || aFile[1] != ':' || !std::isalpha(static_cast<unsigned char>(aFile[0])))
    return "";
  const std::string Drive(1, static_cast<char>(std::toupper(static_cast<unsigned char>(aFile[0]))));
  return " (looked for as " + NativePath(aFile) + "; " + Drive + ": is the folder VANTORI_DRIVE_" +
         Drive + " names, else the default one: give it the folder an earlier run used)";
}

/// Starts the CAD program as the user's running one (visible and under the user's control, so
/// that the extension leaves it running) and opens the documents in order, the last one active.
/// Empty, or the message of the first document that cannot be opened.
std::string OpenCadDocuments(TSimSwServer& aCad, const std::vector<std::string>& aFiles,
                             THostEventPrinter& aPrinter)
{
  const auto Session = aCad.Start();
  Session->Visible = true;
  Session->UserControl = true;
  for (const std::string& File : aFiles)
  {
    int Errors = 0, Warnings = 0;
    Session->LastLoadError.clear();
    const auto Doc = Session->OpenDoc6(File, CadDocumentType(File), swOpenDocOptions_Silent, "",
                                       Errors, Warnings);
    if (!Doc)
    {
      if (Errors & swFileNotFoundError)
        return "no CAD document " + File + WhereDriveFileWasSought(File);
      std::string Why = Session->LastLoadError;
      if (Why.empty())
        Why = Errors & swInvalidFileTypeError
                  ? "not a part (.sldprt) or assembly (.sldasm) document"
                  : "error " + IntToStr(Errors);
      else if (const std::string Own = File + ": "; Why.compare(0, Own.size(), Own) == 0)
        Why = Why.substr(Own.size()); // the reader's message names the file itself
      return "cannot open the CAD document: " + File + ": " + Why;
    }
    aPrinter.Flush();
    std::cout << "[cad] opened " << OneLineText(File) << "\n";
  }
  return "";
}

/// The top-level feature of that name (any case) in a document; empty when none.
std::shared_ptr<IFeature> CadFeature(const std::shared_ptr<IModelDoc2>& aDoc,
                                     const std::string& aName)
{
  for (auto Feature = aDoc->FirstFeature(); Feature; Feature = Feature->GetNextFeature())
    if (SameText(Feature->Name(), aName))
      return Feature;
  return nullptr;
}

/// A count of the script ("0" and up); -1 for anything else.
int CadIndex(const std::string& aText)
{
  int32_t Index = -1;
  return TryStrToInt(Trim(aText), Index) && Index >= 0 ? Index : -1;
}

/// The parts of a path of the script: "<feature> > <n>" and so on.
std::vector<std::string> CadPath(const std::string& aText)
{
  std::vector<std::string> Path;
  size_t Start = 0;
  for (size_t At; (At = aText.find(" > ", Start)) != std::string::npos; Start = At + 3)
    Path.push_back(Trim(aText.substr(Start, At - Start)));
  Path.push_back(Trim(aText.substr(Start)));
  return Path;
}

/// The sketch a feature is made from (the feature itself when it is a sketch).
std::shared_ptr<IFeature> SketchFeatureOf(const std::shared_ptr<IFeature>& aFeature)
{
  if (aFeature->GetTypeName() == "ProfileFeature")
    return aFeature;
  for (const auto& Parent : aFeature->GetParents())
    if (Parent && Parent->GetTypeName() == "ProfileFeature")
      return Parent;
  return std::shared_ptr<IFeature>();
}

/// "Cad Edit sketch <feature>": the feature's sketch opened for editing.
std::string EditCadSketch(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aRest,
                          const std::string& aAction)
{
  const auto Fault = [&](const std::string& aWhy) { return aWhy + " for \"Cad " + aAction + "\""; };
  const auto Feature = CadFeature(aDoc, aRest);
  if (!Feature)
    return Fault("no feature " + aRest + " in " + aDoc->GetTitle());
  const auto Sketch = SketchFeatureOf(Feature);
  if (!Sketch)
    return Fault(aRest + " has no sketch");
  aDoc->ClearSelection2(true);
  if (!Sketch->Select2(false, 0))
    return Fault("the sketch cannot be selected");
  const auto Sketches = aDoc->SketchManager();
  Sketches->InsertSketch(true);
  aDoc->ClearSelection2(true);
  return Sketches->ActiveSketch() ? "" : Fault("the sketch cannot be edited");
}

/// "Cad Select segment <feature> > <n>": a segment of the feature's sketch added to the selection.
std::string SelectCadSegment(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aRest,
                             const std::string& aAction)
{
  const auto Fault = [&](const std::string& aWhy) { return aWhy + " for \"Cad " + aAction + "\""; };
  const std::vector<std::string> Path = CadPath(aRest);
  const auto Feature = Path.size() == 2 ? CadFeature(aDoc, Path[0]) : nullptr;
  if (Path.size() != 2)
    return Fault("no such CAD action");
  if (!Feature)
    return Fault("no feature " + Path[0] + " in " + aDoc->GetTitle());
  const auto Profile = SketchFeatureOf(Feature);
  const auto Sketch =
      Profile ? std::dynamic_pointer_cast<ISketch>(Profile->GetSpecificFeature2()) : nullptr;
  if (!Sketch)
    return Fault(Path[0] + " has no sketch");
  const auto Segments = Sketch->GetSketchSegments();
  const int Index = CadIndex(Path[1]);
  if (Index < 0 || static_cast<size_t>(Index) >= Segments.size())
    return Fault("the sketch of " + Path[0] + " has no segment " + Path[1]);
  return Segments[static_cast<size_t>(Index)]->Select4(true, 0)
             ? ""
             : Fault("the segment cannot be selected");
}

/// "Cad Select <kind> <path>": a feature, its sketch, a face of it or an edge of that face added to
/// the selection.
std::string SelectCadItem(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aKind,
                          const std::string& aRest, const std::string& aAction)
{
  const auto Fault = [&](const std::string& aWhy) { return aWhy + " for \"Cad " + aAction + "\""; };
  const std::vector<std::string> Path = CadPath(aRest);
  const auto Feature = CadFeature(aDoc, Path[0]);
  if (!Feature)
    return Fault("no feature " + Path[0] + " in " + aDoc->GetTitle());
  if (aKind == "feature" && Path.size() == 1)
    return Feature->Select2(true, 0) ? "" : Fault("the feature cannot be selected");
  if (aKind == "sketch" && Path.size() == 1)
  {
    for (const auto& Parent : Feature->GetParents())
      if (Parent && Parent->GetTypeName() == "ProfileFeature")
        return Parent->Select2(true, 0) ? "" : Fault("the sketch cannot be selected");
    return Fault(Path[0] + " has no sketch");
  }
  const size_t Wanted = aKind == "face" ? 2 : 3;
  if ((aKind != "face" && aKind != "edge") || Path.size() != Wanted)
    return Fault("no such CAD action");
  const auto Faces = Feature->GetFaces();
  const int FaceIndex = CadIndex(Path[1]);
  if (FaceIndex < 0 || static_cast<size_t>(FaceIndex) >= Faces.size())
    return Fault(Path[0] + " has no face " + Path[1]);
  const auto Face = Faces[static_cast<size_t>(FaceIndex)];
  if (aKind == "face")
    return Face->Select2(true, 0) ? "" : Fault("the face cannot be selected");
  const auto Edges = Face->GetEdges();
  const int EdgeIndex = CadIndex(Path[2]);
  if (EdgeIndex < 0 || static_cast<size_t>(EdgeIndex) >= Edges.size())
    return Fault("face " + Path[1] + " of " + Path[0] + " has no edge " + Path[2]);
  return Edges[static_cast<size_t>(EdgeIndex)]->Select4(true, 0)
             ? ""
             : Fault("the edge cannot be selected");
}

/// The user's work in the CAD program while a form of the extension is up: selections (each adds
/// to what is selected), clearing them and bringing another open document to the front. Gives ""
/// or why it cannot be done.
std::string DoCadAction(TSimSwServer& aCad, const std::string& aAction)
{
  const auto Session = aCad.Running;
  if (!Session)
    return "no CAD program is running for \"Cad " + aAction + "\"";
  const auto Fault = [&](const std::string& aWhy) { return aWhy + " for \"Cad " + aAction + "\""; };
  const auto Words = [&](const std::string& aVerb, std::string& aRest)
  {
    if (!SameText(aAction.substr(0, aVerb.size()), aVerb))
      return false;
    aRest = Trim(aAction.substr(aVerb.size()));
    return !aRest.empty();
  };
  std::string Rest;
  if (Words("Activate ", Rest))
  {
    int Errors = 0;
    return Session->IActivateDoc3(Rest, true, Errors) ? "" : Fault("no open CAD document " + Rest);
  }
  const auto Doc = Session->IActiveDoc2();
  if (!Doc)
    return Fault("no CAD document is active");
  if (SameText(Trim(aAction), "Clear"))
  {
    Doc->ClearSelection2(true);
    return "";
  }
  if (Words("Select component ", Rest))
  {
    const auto Configuration = Doc->GetActiveConfiguration();
    const auto Root = Configuration ? Configuration->GetRootComponent3(true) : nullptr;
    if (Root)
      for (const auto& Component : Root->GetChildren())
        if (SameText(Component->Name2(), Rest))
          return Component->Select4(true, 0) ? "" : Fault("the component cannot be selected");
    return Fault("no component " + Rest + " in " + Doc->GetTitle());
  }
  if (Words("Edit sketch ", Rest))
    return EditCadSketch(Doc, Rest, aAction);
  if (Words("Select segment ", Rest))
    return SelectCadSegment(Doc, Rest, aAction);
  std::string Kind;
  for (const char* Verb : {"feature ", "sketch ", "face ", "edge "})
    if (Words(std::string("Select ") + Verb, Rest))
      Kind = Trim(Verb);
  if (Kind.empty())
    return Fault("no such CAD action");
  return SelectCadItem(Doc, Kind, Rest, aAction);
}

/// As on a real machine, the folder of each open board exists: a board named under a drive
/// ("C:\Designs\Rectangular.PcbDoc") gets its folder made in the drive folder, so that files a
/// command writes beside the board can be written (a board at a drive's root makes that drive's
/// folder). A network name or a name without a folder makes nothing.
void MakeBoardFolders(const TSimHost& aSim)
{
  for (const auto& Document : aSim.PcbServer()->DocumentList)
  {
    const std::string Name = Document ? Document->FileName : std::string();
    const bool UnderDrive = Name.size() > 3 && std::isalpha(static_cast<unsigned char>(Name[0])) &&
                            Name[1] == ':' && (Name[2] == '\\' || Name[2] == '/');
    if (UnderDrive)
      ForceDirectories(ExtractFilePath(Name));
  }
}

/// Loads the answers of a script file into the client; false with a message on a bad file.
bool LoadScript(const std::string& FileName, THostProgramClient& Client, std::string& Error)
{
  std::ifstream In(FileName);
  if (!In)
  {
    Error = "cannot read the script file " + FileName;
    return false;
  }
  std::string Line;
  for (int LineNo = 1; std::getline(In, Line); ++LineNo)
  {
    const std::string Text = Trim(Line);
    if (Text.empty() || Text[0] == '#')
      continue;
    THostScriptLine Parsed;
    if (!ParseScriptLine(Text, Parsed))
    {
      Error = FileName + ":" + IntToStr(LineNo) + ": not a box answer or form action: " + Text;
      return false;
    }
    Parsed.LineNo = LineNo;
    Parsed.Source = Text;
    Client.QueueLine(Parsed);
  }
  Client.SetScriptFile(FileName);
  return true;
}

/// The CAD program the extension connects to: started on the first connection with the shipped
/// templates as its default templates; every document it saves is shown, and each it could not
/// save is added to CadSaveFailures.
std::shared_ptr<TSimSwServer> MakeCadServer(THostEventPrinter& Printer,
                                            std::string& CadSaveFailures)
{
  auto Cad = std::make_shared<TSimSwServer>();
  Cad->OnStart = [&Printer, &CadSaveFailures](TSimSldWorks& Session)
  {
    UseTemplateFolder(Session, CadTemplateFolder());
    // Nothing here reads the call log: kept, it would grow with every call of the command.
    Session.CallLog.Logging = false;
    // How many parts an assembly holds whole at once; a test sets few to let parts go early.
    if (const char* Light = std::getenv("VANTORI_CAD_LIGHT_PARTS"); Light && *Light)
      Session.LightPartLimit = static_cast<size_t>(std::strtoull(Light, nullptr, 10));
    // The CAD program's long reads and writes show their progress as the host's long steps do;
    // how long a step runs before it is shown can be set (a test sets 0 to see every one).
    if (const char* After = std::getenv("VANTORI_PROGRESS_AFTER_SECONDS"); After && *After)
      Session.ProgressAfterSeconds = std::strtod(After, nullptr);
    Session.OnProgress = [&Printer](const std::string& Caption, int Percent)
    {
      Printer.Flush();
      if (Percent < 0)
        std::cout << "[progress] done\n";
      else if (Percent == 0)
        std::cout << "[progress] " << OneLineText(Caption) << " (100 steps)\n";
      else
        std::cout << "[progress] " << Percent << "%\n";
    };
    Session.OnSaved = [&Printer](const std::string& File)
    {
      Printer.Flush();
      std::cout << "[cad] saved " << OneLineText(File) << "\n" << Printer.DriveNote(File);
    };
    // The CAD program's own window would say where a document file breaks.
    Session.OnLoadFailed = [&Printer](const std::string&, const std::string& Error)
    {
      Printer.Flush();
      // the error starts with the file
      std::cout << "[cad] not opened " << OneLineText(Error) << "\n";
    };
    Session.OnSaveFailed =
        [&Printer, &CadSaveFailures](const std::string& File, const std::string& Reason)
    {
      Printer.Flush();
      std::cout << "[cad] not saved " << OneLineText(File)
                << ": Generic Save Error: " << OneLineText(Reason) << "\n";
      CadSaveFailures += (CadSaveFailures.empty() ? "" : "; ") +
                         std::string("cannot save the CAD document ") + File + " (" + Reason + ")";
    };
  };
  return Cad;
}

/// Opens the boards inside a project, as the real host does (named after the first board), which
/// is what lets a command make documents of its own, such as the outliner's temporary boards; the
/// board in front is then announced to the extension. The open error ("cannot open the board: ..."
/// or "cannot open the PCB library: ..."), empty when all opened.
std::string OpenBoards(TSimHost& Sim, const std::vector<std::string>& BoardFiles,
                       THostEventPrinter& Printer)
{
  const auto Project = Sim.addProject(ChangeFileExt(BoardFiles.front(), ".PrjPcb"));
  for (const std::string& Board : BoardFiles)
    Project->DM_AddSourceDocument(Board);
  for (const std::string& Board : BoardFiles)
    if (const std::string Error = Sim.OpenBoardFiles({Board}); !Error.empty())
    {
      Printer.Flush();
      // A PCB library opens beside the boards; one that cannot be read is called what it is.
      return (IsLibraryFile(Board) ? "cannot open the PCB library: " : "cannot open the board: ") +
             Error;
    }
  Printer.Flush();
  MakeBoardFolders(Sim);
  // As the host does when a document comes to the front: the extension hears of it.
  const std::shared_ptr<IServerDocumentView> View = Sim.Client()->GetCurrentView();
  Sim.SendDocumentNotification(cDocumentActivating, View ? View->GetOwnerDocument() : nullptr);
  return "";
}

/// The panel shown, worked from the script and hidden; hrFailure, with a line, when it threw.
THostResult ShowPanel(TSimHost& Sim, const std::string& Panel, THostEventPrinter& Printer,
                      const THostProgramClient& Client)
{
  THostResult Result = hrSuccess;
  try
  {
    Sim.ShowPanel(Panel);
    Sim.HidePanel(Panel);
  }
  catch (const std::exception& E)
  {
    Printer.Flush();
    std::cout << "[panel] " << Panel << " failed: " << OneLineText(E.what()) << "\n";
    Result = hrFailure;
  }
  Printer.Flush();
  // An action whose exception the panel left to the window library (an error box) did not do
  // what the user asked: the run fails as a failed command does.
  if (Result == hrSuccess && !Client.PanelActionError().empty())
  {
    std::cout << "[panel] " << Panel << " failed: " << OneLineText(Client.PanelActionError())
              << "\n";
    Result = hrFailure;
  }
  return Result;
}

/// The command launched with its start and end lines; its result.
THostResult LaunchCommand(TSimHost& Sim, const THostOptions& Options, const std::string& ModuleName,
                          THostEventPrinter& Printer)
{
  std::cout << "[command] " << Options.Command
            << (Options.Parameters.empty() ? "" : " " + Options.Parameters) << "\n";
  const THostResult Result = Sim.LaunchCommand(ModuleName, Options.Command, Options.Parameters);
  Printer.Flush();
  if (Result != hrSuccess)
  {
    const std::string Why = Sim.LastCommandError();
    std::cout << "[command] " << Options.Command << " failed (" << HostResultText(Result) << ")"
              << (Why.empty() ? "" : ": " + OneLineText(Why)) << "\n";
  }
  else
    std::cout << "[command] " << Options.Command << " done\n";
  return Result;
}

/// The boards and CAD documents the command changed saved back, then the exports; the errors of
/// the run's saves (CadSaveFailures first), joined by "; ".
std::string SaveChangedDocuments(TSimHost& Sim, TSimSwServer& Cad, const THostOptions& Options,
                                 std::string& CadSaveFailures)
{
  std::string SaveErrors = CadSaveFailures;
  const std::string BoardErrors = Sim.SaveChangedBoards();
  if (!BoardErrors.empty())
    SaveErrors += (SaveErrors.empty() ? "" : "; ") + BoardErrors;
  CadSaveFailures.clear();
  const std::string CadErrors = SaveChangedCadDocuments(Cad);
  if (!CadErrors.empty())
    SaveErrors += (SaveErrors.empty() ? "" : "; ") + CadErrors;
  const std::string ExportErrors = ExportCadDocuments(Cad, Options);
  if (!ExportErrors.empty())
    SaveErrors += (SaveErrors.empty() ? "" : "; ") + ExportErrors;
  return SaveErrors;
}

/// The host's record of the extension: its name, the library's date, version, copyright and
/// description.
void AddExtensionRecord(TSimHost& Sim, const std::string& LibraryFile)
{
  auto Record =
      Sim.addServerRecord(cExtensionServerName, LibraryDate(LibraryFile), cExtensionVersion);
  Record->CopyRight = cExtensionCopyRight;
  Record->Description = cExtensionDescription;
}

/// The vault client the host offers: one vault per --vault option.
std::shared_ptr<TSimVaultClient> VaultClientOf(const THostOptions& Options)
{
  auto Vaults = std::make_shared<TSimVaultClient>();
  for (const auto& [Server, Folder] : Options.Vaults)
    Vaults->AddVault(Server, Folder);
  return Vaults;
}

/// Whether the extension knows the command (its launcher gives the command's state).
bool HasCommand(IServerModule& Module, const THostOptions& Options)
{
  const std::shared_ptr<ICommandLauncher> Launcher = Module.GetCommandLauncher();
  bool Enabled = false, Checked = false, Visible = false;
  std::string Caption, ImageFile;
  return Launcher && Launcher->GetCommandState(Options.Command, Options.Parameters, nullptr,
                                               Enabled, Checked, Visible, Caption, ImageFile);
}

/// The script's error on the error stream, on one line; true when there is one.
bool ShowScriptError(const THostProgramClient& Client)
{
  if (Client.ScriptError().empty())
    return false;
  std::cerr << OneLineText(Client.ScriptError()) << "\n";
  return true;
}

/// The end of a run after the command or panel: a script error or lines the script left unused
/// end it with nothing saved, as does a failed command; otherwise what the command changed is
/// saved. The exit code.
int EndRun(TSimHost& Sim, TSimSwServer& Cad, const THostOptions& Options,
           const THostProgramClient& Client, THostResult Result, THostEventPrinter& Printer,
           std::string& CadSaveFailures)
{
  // A script error ends the run: nothing is saved, as the user's intent was not carried out.
  if (ShowScriptError(Client))
    return cExitCommandFailed;
  // Lines the run never took were written for something that did not happen: the run did not do
  // what the script meant, so it fails naming them, and nothing is saved.
  const std::string Unused = Client.UnusedLinesError();
  if (Result != hrSuccess)
  {
    // What a failed command or panel changed may be half done: nothing of it is saved.
    std::cout << "[command] nothing saved after the failed "
              << (Options.Panel.empty() ? "command" : "panel") << "\n";
    if (!Unused.empty())
      std::cerr << "vedidi-host: " << OneLineText(Unused) << "\n";
    return cExitCommandFailed;
  }
  if (!Unused.empty())
    return Fail(cExitCommandFailed, Unused);
  // Boards and CAD documents the command changed are saved back to their files, as the user
  // would save them.
  const std::string SaveErrors = SaveChangedDocuments(Sim, Cad, Options, CadSaveFailures);
  Printer.Flush();
  if (!SaveErrors.empty())
  {
    std::cerr << "vedidi-host: " << OneLineText(SaveErrors) << "\n";
    return cExitCommandFailed;
  }
  return cExitDone;
}

/// Without a home folder the program keeps drive C: and the settings in folders of the user's
/// under the temporary folder: says which, and why when another user held the usual name, so
/// that the user finds the documents and settings of the run again.
void ShowFallbackFolders()
{
  const std::string DriveC = NativePath("C:\\");
  const std::string Settings = DefaultRegistryFileName();
  const std::vector<std::string> Notes = FallbackFolderNotes();
  if (Notes.empty())
    return;
  for (const std::string& Note : Notes)
    std::cerr << "vedidi-host: " << Note << "\n";
  std::cerr << "vedidi-host: drive C: is " << DriveC << " and the settings are kept in " << Settings
            << "\n";
}

/// Runs the command with the loaded library; returns the exit code.
int RunHost(const THostOptions& Options, TPluginFactoryProc Factory, const std::string& LibraryFile)
{
  // The boards and CAD documents the run saves are each written whole; the folders they went
  // into are flushed once each, when the run ends, not once per document. The folders are listed
  // once for the run's saves (the names matched to their case, the temporaries of interrupted
  // saves looked for), not once per document; the library's copy of the file layer answers from
  // the same listings (this program exports them), so its command's scope nests in this one.
  TFolderSyncScope FolderSync;
  TFolderListingScope FolderListing;
  TSimHost Sim;
  AddExtensionRecord(Sim, LibraryFile);

  THostEventPrinter Printer(Sim.Log(), std::cout);
  const TBoxAnswering Answering = Options.Auto                  ? TBoxAnswering::Defaults
                                  : !Options.ScriptFile.empty() ? TBoxAnswering::Script
                                                                : TBoxAnswering::Console;
  auto Client =
      std::make_shared<THostProgramClient>(Sim.Client(), Printer, std::cout, std::cin, Answering);
  // A CAD document the command could not save is a model the user asked for and did not get.
  std::string CadSaveFailures;
  const auto Cad = MakeCadServer(Printer, CadSaveFailures);
  Client->SetSwServer(Cad);
  if (!Options.Vaults.empty())
    Client->SetVaultClient(VaultClientOf(Options));
  if (!Options.ScriptFile.empty())
  {
    std::string Error;
    if (!LoadScript(Options.ScriptFile, *Client, Error))
      return Fail(cExitBadArguments, Error);
  }

  std::shared_ptr<IServerModule> Module;
  const THostResult FactoryResult = Factory(Client, Module);
  Printer.Flush();
  if (FactoryResult != hrSuccess || !Module)
    return Fail(cExitNoLibrary, "the extension did not start (PluginFactory failed with code " +
                                    IntToStr(FactoryResult) + ")");
  Sim.loadModule(Module);

  if (!Options.BoardFiles.empty())
  {
    const std::string Error = OpenBoards(Sim, Options.BoardFiles, Printer);
    if (!Error.empty())
      return Fail(cExitBadArguments, Error);
  }

  Client->OnActivate = [&Sim](const std::string& Board) { return Sim.ActivateBoard(Board); };
  Client->OnCad = [&Cad](const std::string& Action) { return DoCadAction(*Cad, Action); };
  Client->RunActivations();
  if (!Options.CadFiles.empty())
  {
    const std::string Error = OpenCadDocuments(*Cad, Options.CadFiles, Printer);
    Printer.Flush();
    if (!Error.empty())
      return Fail(cExitBadArguments, Error);
  }
  // What the user did in the CAD program before starting the command (the script's "Cad" lines
  // before any line a form takes).
  Client->RunCadLines();
  if (!Client->ScriptError().empty())
  {
    std::cerr << Client->ScriptError() << "\n";
    return cExitCommandFailed;
  }

  THostResult Result = hrSuccess;
  if (!Options.Panel.empty())
  {
    // The panel beside the board in front: shown, worked from the script, hidden.
    if (!Sim.PanelView(Options.Panel))
      return FailUsage("unknown panel " + Options.Panel + " (the extension " +
                       Module->GetModuleName() +
                       " has no such view; its views: " + PanelViewNames(Sim.SimClient()) + ")");
    Result = ShowPanel(Sim, Options.Panel, Printer, *Client);
  }
  else
  {
    if (!HasCommand(*Module, Options))
      return FailUsage("unknown command " + Options.Command + " (the extension " +
                       Module->GetModuleName() + " has no such command)");

    Result = LaunchCommand(Sim, Options, Module->GetModuleName(), Printer);
  }
  return EndRun(Sim, *Cad, Options, *Client, Result, Printer, CadSaveFailures);
}

} // namespace

int main(int argc, char** argv)
{
  // Everything the program prints reaches the terminal without control characters but its line
  // ends; the streams get their own buffers back before these go.
  TOneLineStreamBuf OutLines(std::cout.rdbuf()), ErrorLines(std::cerr.rdbuf());
  struct TRestore
  {
    std::streambuf* Out;
    std::streambuf* Error;
    ~TRestore()
    {
      std::cout.flush();
      std::cout.rdbuf(Out);
      std::cerr.rdbuf(Error);
    }
  } Restore{std::cout.rdbuf(&OutLines), std::cerr.rdbuf(&ErrorLines)};
  THostOptions Options;
  try
  {
    Options = ParseHostOptions(argc - 1, argv + 1);
  }
  catch (const std::invalid_argument& E)
  {
    std::cerr << "vedidi-host: " << E.what() << "\nTry 'vedidi-host --help'.\n";
    return cExitBadArguments;
  }
  if (Options.ShowHelp)
  {
    std::cout << HostUsageText() << HostCommandListText();
    return cExitDone;
  }
  if (Options.ShowVersion)
  {
    std::cout << "vedidi-host " << VANTORI_VERSION << "\n";
    return cExitDone;
  }
  for (const std::string& Board : Options.BoardFiles)
    if (!FileExists(Board))
      return Fail(cExitBadArguments, "no board file " + Board);
  // The library reads the user's registry from this file (it looks at the variable on first use).
  if (!Options.RegistryFile.empty())
    setenv("VANTORI_REGISTRY", Options.RegistryFile.c_str(), 1);
  ShowFallbackFolders();

  const std::string LibraryFile =
      Options.LibraryFile.empty() ? DefaultLibraryPath() : Options.LibraryFile;
  void* Library = dlopen(LibraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Library)
  {
    const char* Why = dlerror();
    return Fail(cExitNoLibrary, "cannot load the extension library " + LibraryFile + ": " +
                                    (Why ? Why : "unknown error"));
  }
  auto Factory = reinterpret_cast<TPluginFactoryProc>(dlsym(Library, "PluginFactory"));
  int ExitCode = cExitNoLibrary;
  if (!Factory)
  {
    Fail(cExitNoLibrary, "the library " + LibraryFile + " exports no PluginFactory");
  }
  else
  {
    try
    {
      ExitCode = RunHost(Options, Factory, LibraryFile);
    }
    catch (const std::exception& E)
    {
      ExitCode = Fail(cExitCommandFailed, std::string("host error: ") + E.what());
    }
  }
  // Unloading the library frees its panel forms and its settings store.
  dlclose(Library);
  return ExitCode;
}
