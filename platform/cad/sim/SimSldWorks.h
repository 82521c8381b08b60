// The substitute CAD program: one application instance with its documents, preferences and
// attribute definitions, and the server through which TSldWorks reaches it.
#pragma once

#include "platform/cad/SwErrorInfo.h"
#include "platform/cad/sim/SimSwModel.h"

#include <deque>
#include <unordered_map>

class TSimSldWorks : public ISldWorks,
                     public ISwErrorInfo,
                     public std::enable_shared_from_this<TSimSldWorks>
{
public:
  TSimSldWorks();
  ~TSimSldWorks() override;

  // ISldWorks
  std::shared_ptr<IModelDoc2> OpenDoc6(const std::string& aFileName, int aType, int aOptions,
                                       const std::string& aConfiguration, int& aErrors,
                                       int& aWarnings) override;
  std::shared_ptr<IModelDoc2> IActivateDoc3(const std::string& aName, bool aSilent,
                                            int& aErrors) override;
  std::shared_ptr<IModelDoc2> IActivateDoc(const std::string& aName) override;
  std::shared_ptr<IModelDoc2> IActiveDoc2() override;
  std::shared_ptr<IModelDoc2> IActiveDoc() override;
  void CloseDoc(const std::string& aName) override;
  void QuitDoc(const std::string& aName) override;
  std::shared_ptr<IModelDoc2> INewDocument2(const std::string& aTemplateName, int aPaperSize,
                                            double aWidth, double aHeight) override;
  std::shared_ptr<IPartDoc> INewPart() override;
  bool SetCurrentWorkingDirectory(const std::string& aFolder) override;
  std::string GetCurrentWorkingDirectory() override;
  bool GetUserPreferenceToggle(int aPreference) override;
  void SetUserPreferenceToggle(int aPreference, bool aValue) override;
  int GetUserPreferenceIntegerValue(int aPreference) override;
  bool SetUserPreferenceIntegerValue(int aPreference, int aValue) override;
  std::string GetUserPreferenceStringValue(int aPreference) override;
  bool SetUserPreferenceStringValue(int aPreference, const std::string& aValue) override;
  std::shared_ptr<IAttributeDef> IDefineAttribute(const std::string& aName) override;
  std::shared_ptr<IMathUtility> IGetMathUtility() override;
  std::shared_ptr<IMathUtility> GetMathUtility() override;
  std::shared_ptr<IEnumDocuments2> EnumDocuments2() override;
  void DocumentVisible(bool aVisible, int aType) override;
  std::string RevisionNumber() override;
  bool GetVisible() override;
  void SetVisible(bool aVisible) override;
  bool GetUserControl() override;
  void SetUserControl(bool aUserControl) override;
  bool GetCommandInProgress() override;
  void SetCommandInProgress(bool aInProgress) override;
  void ExitApp() override;

  // ISwErrorInfo
  std::string TakeErrorDescription() override;

  /// STEP import (SimSwStep.cpp).
  std::shared_ptr<IModelDoc2> LoadFile4(const std::string& aFileName, const std::string& aArgument,
                                        const std::shared_ptr<ISwDispatch>& aImportData,
                                        int& aErrors) override;

  // The program's state, open to the host program and the tests.
  TSimSwCalls CallLog;
  TSimSwFaultKind Enter(const std::string& aCall, const std::string& aDetail = "")
  {
    return CallLog.Enter(aCall, aDetail);
  }
  std::string Revision = "22.1.0";
  bool Visible = false, UserControl = false, CommandInProgress = false;
  std::map<int, bool> DocumentsVisible; // by document type
  /// Whether new documents of aType get windows: true until DocumentVisible says otherwise.
  bool IsDocumentVisible(int aType) const
  {
    const auto It = DocumentsVisible.find(aType);
    return It == DocumentsVisible.end() || It->second;
  }
  std::map<int, bool> Toggles;
  std::map<int, int> Integers;
  std::map<int, std::string> Strings;
  std::string WorkingFolder;
  /// Every document the program holds (open ones and those loaded for an assembly), in load order.
  /// A part let go (LightPartLimit) keeps its place, held by a stand-in with no file
  /// (IsLetGoPlace), and takes it again when it is read again.
  std::vector<std::shared_ptr<TSimSwModel>> Documents;
  /// How many parts read for the components of assemblies are held whole at once. Past that, the
  /// longest held part that is unchanged since it was read from its file (TSimSwModel::Changes),
  /// not open, not active and held by no caller (neither the document nor any of its objects) is
  /// let go, and read again from its file when anything asks for it: a component's model, box or
  /// children, a search by file or name, EnumDocuments2. SIZE_MAX keeps every part.
  size_t LightPartLimit = 128;
  /// Whether a place of Documents stands for a part let go.
  bool IsLetGoPlace(const std::shared_ptr<TSimSwModel>& aDocument) const
  {
    return aDocument && aDocument == FLetGoPlace;
  }
  /// The number of parts let go now.
  size_t LetGoCount() const { return FLetGo.size(); }
  std::weak_ptr<TSimSwModel> ActiveDocument;
  /// Registered attribute definitions by upper-cased name.
  std::map<std::string, std::shared_ptr<TSimSwAttributeDef>> Definitions;
  /// The message of the last document that failed to load (names its JSON path).
  std::string LastLoadError;
  /// Called with the file name and LastLoadError after every document file that failed to load.
  std::function<void(const std::string&, const std::string&)> OnLoadFailed;
  /// Called with the file name of a STEP model once the reader's child process has read it, before
  /// the model is made here (tests replace the file there, as another program might).
  std::function<void(const std::string&)> OnStepReadInChild;
  /// Called with the file name after every successful save (the host program prints it).
  std::function<void(const std::string&)> OnSaved;
  /// A long step of the CAD program's own (a STEP file read, a STEP or glTF file written), told
  /// once it has run ProgressAfterSeconds: its caption with 0 when the telling starts, then each
  /// whole percent it reaches, then -1 when it ends. Shorter steps are not told.
  std::function<void(const std::string& aCaption, int aPercent)> OnProgress;
  /// How long a step runs before OnProgress hears of it, in seconds (0: every step is told).
  double ProgressAfterSeconds = 2;
  /// The file and reason of the last save that could not write its file ("read-only", "not a
  /// file", "no folder" ...); the code the caller gets stays swGenericSaveError.
  std::string LastSaveError;
  /// Called with the file name and the reason after every save that could not write its file.
  std::function<void(const std::string&, const std::string&)> OnSaveFailed;
  /// The reason the last open or save call failed (a save's writer reason, a load's
  /// LastLoadError), offered through ISwErrorInfo; each of those calls clears it first.
  std::string ErrorDescription;
  /// Keeps a failed write's reason in LastSaveError and ErrorDescription and tells OnSaveFailed.
  void SaveFailed(const std::string& aFileName, const std::string& aReason);

  /// The loaded document with this file (compared ignoring case and separators), or nullptr; a
  /// part let go is read again.
  std::shared_ptr<TSimSwModel> FindLoaded(const std::string& aFileName);
  /// Tells the session that a document took another file (saved under a new name), so that
  /// FindLoaded finds it there.
  void FileChanged(const TSimSwModel& aModel);
  /// The open or loaded document with this title or file name without folder, any case; a part
  /// let go is read again.
  std::shared_ptr<TSimSwModel> FindByName(const std::string& aName);
  /// The file of the first loaded document (a part let go included) with this file name, any
  /// case; empty when none.
  std::string LoadedFileNamed(const std::string& aFileName);
  /// Loads a document file (not opened); nullptr with LastLoadError on failure.
  std::shared_ptr<TSimSwModel> Load(const std::string& aFileName);
  /// The loaded document of a component's file, loading it from disk when needed; nullptr when
  /// the file is missing or unreadable.
  std::shared_ptr<TSimSwModel> ModelForComponent(const std::string& aFileName);
  /// A new empty document of a type (no default planes).
  std::shared_ptr<TSimSwModel> MakeDocument(int aType);
  void Activate(const std::shared_ptr<TSimSwModel>& aModel);
  /// Drops documents that are neither open nor referenced by an open one.
  void DropUnreferenced();
  /// The registered definition of that name, or nullptr.
  std::shared_ptr<TSimSwAttributeDef> Registered(const std::string& aName) const;
  /// "Part<n>" / "Assem<n>".
  std::string NextTitle(int aType);

private:
  /// The loaded document with this file (a part let go read again), as FindLoaded finds it but
  /// not handed to a caller.
  std::shared_ptr<TSimSwModel> LoadedDocument(const std::string& aFileName);
  /// A part let go: its place in Documents and the sources of the components that placed it
  /// (which give its file, and hold it again when it is read again). Kept small: a large assembly
  /// lets go nearly every part.
  struct TLetGo
  {
    size_t Place = 0;
    std::weak_ptr<const void> Source;
    std::vector<std::weak_ptr<const void>> More;
  };
  /// Parts let go by the hash of their file as FindLoaded compares files (SwDocumentTextHash of
  /// PathKey), and those hashes by the hash of the upper-cased file name (the title a search by
  /// name compares); each found is checked against its file.
  std::unordered_map<uint64_t, TLetGo> FLetGo;
  std::unordered_multimap<uint64_t, uint64_t> FLetGoByTitle;
  /// The file of a part let go, from the first component source still held; empty when none is.
  static std::string LetGoFile(const TLetGo& aEntry);
  /// The part let go with this file (compared as FindLoaded compares), or FLetGo's end.
  std::unordered_map<uint64_t, TLetGo>::iterator FindLetGo(const std::string& aFileName);
  /// The stand-in that holds the places of the parts let go (one for all).
  std::shared_ptr<TSimSwModel> FLetGoPlace;
  /// The parts read for components, longest held first: those that may be let go.
  std::deque<std::weak_ptr<TSimSwModel>> FLightParts;
  /// A part read for a component joins those that may be let go, and parts past LightPartLimit
  /// are let go where they can be.
  void HoldLightly(const std::shared_ptr<TSimSwModel>& aPart);
  /// Whether aPart may be let go now (aPart held by the caller once more).
  bool CanLetGo(const std::shared_ptr<TSimSwModel>& aPart);
  /// Lets aPart go: its components keep its file, its place in Documents its stand-in.
  void LetGo(const std::shared_ptr<TSimSwModel>& aPart);
  /// The part let go at aEntry read again into its place; nullptr when its file no longer reads.
  std::shared_ptr<TSimSwModel> TakeBack(std::unordered_map<uint64_t, TLetGo>::iterator aEntry);
  /// The part let go with this file name (any case) that comes first in Documents, before place
  /// aBefore; FLetGo's end when none.
  std::unordered_map<uint64_t, TLetGo>::iterator LetGoNamed(const std::string& aFileName,
                                                            size_t aBefore);
  /// Files the documents added to Documents since the last question (all of them anew when
  /// documents were taken out since).
  void FileDocuments() const;
  /// The loaded documents' places in Documents by their file (compared as FindLoaded does), and
  /// by document; the first FFiled documents are filed, the last of them FLastFiled (held weakly,
  /// so that a document made where a closed one lay is not taken for it).
  mutable std::unordered_map<std::string, size_t> FPlaceOfFile;
  mutable std::unordered_map<const TSimSwModel*, size_t> FPlaceOfDocument;
  mutable size_t FFiled = 0;
  mutable std::weak_ptr<TSimSwModel> FLastFiled;
  std::shared_ptr<TSimSwModel> FromTemplate(const std::string& aTemplateName, int aType);
  int FPartTitles = 0, FAssemblyTitles = 0;
  /// Files being loaded, outermost first (components load inside their assembly).
  std::vector<std::string> FLoadChain;
  /// Assemblies may nest components this many files deep.
  static constexpr size_t cMaxLoadNesting = 16;
};

/// File names of the shipped templates in a template folder.
constexpr const char* cSimSwPartTemplate = "Part.prtdot";
constexpr const char* cSimSwAssemblyTemplate = "Assembly.asmdot";
/// Points preferences 8 and 9 (default part and assembly templates) at the templates of aFolder.
void UseTemplateFolder(TSimSldWorks& aSession, const std::string& aFolder);

/// What TSldWorks connects to: the running instance of this process (made on the first
/// "running or new" connection) and named remote ones.
class TSimSwServer : public ISwServer
{
public:
  std::shared_ptr<ISwDispatch> Connect(TSwConnectKind aKind, const std::string& aMachine) override;

  /// The running instance; nullptr until one was started.
  std::shared_ptr<TSimSldWorks> Running;
  /// Instances on other computers by upper-cased machine name.
  std::map<std::string, std::shared_ptr<TSimSldWorks>> Remote;
  /// When set, connections hand out an object that does not support ISldWorks.
  bool InterfaceNotSupported = false;
  /// Called for every instance this server starts (the host program sets template preferences).
  std::function<void(TSimSldWorks&)> OnStart;

  /// The running instance, started when there is none.
  std::shared_ptr<TSimSldWorks> Start();
  std::shared_ptr<TSimSldWorks> AddRemote(const std::string& aMachine);
};
