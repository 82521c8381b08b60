// The substitute CAD program's application object: documents open and loaded, activation,
// templates, preferences, attribute definitions, and the server that TSldWorks connects to.
#include "platform/cad/sim/SimSldWorks.h"

#include "platform/cad/sim/SimSwFile.h"
#include "platform/cad/sim/SimSwMath.h"
#include "platform/rtl/PathUtils.h"
#include "platform/win/Files.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

namespace
{

/// A path compared without regard to case or to the kind of separator.
std::string PathKey(const std::string& aPath)
{
  // No folder is resolved here: "C:/Work/a.sldprt" and "c:\work\A.SLDPRT" both give
  // "C:\WORK\A.SLDPRT", but a relative path or one holding ".." gives another key than the full
  // path of the same file. The places of files and the entries of parts let go are both keyed on
  // this text.
  std::string K = UpperCase(aPath);
  std::replace(K.begin(), K.end(), '/', '\\');
  return K;
}

/// Whether a file's extension fits a document type.
bool ExtensionFits(const std::string& aFileName, int aType)
{
  const std::string Ext = UpperCase(ExtractFileExt(aFileName));
  return aType == swDocASSEMBLY ? Ext == ".SLDASM" : Ext == ".SLDPRT";
}

// Walks a snapshot of the session's documents. The snapshot shares ownership of the documents in
// it, so their use count is too high for CanLetGo while the walk exists. Parts already let go
// stand in it as the placeholder and are read back one by one.
class TSimSwEnumDocuments : public IEnumDocuments2
{
public:
  std::vector<std::shared_ptr<TSimSwModel>> Documents;
  /// The file of each part let go, at its place (empty at the others): read again when reached,
  /// so that a walk of a large assembly's parts holds one at a time.
  std::vector<std::string> LetGo;
  size_t Position = 0;
  // Not owned: the session must outlive the walk.
  TSimSldWorks* Session = nullptr;

  std::shared_ptr<IModelDoc2> Next() override
  {
    if (Session->Enter("IEnumDocuments2.Next") != sfNone)
      return nullptr;
    while (Position < Documents.size())
    {
      const size_t At = Position++;
      if (!Session->IsLetGoPlace(Documents[At]))
      {
        // The caller may change the document from now on, so CanLetGo must compare its change
        // counts before giving it up. FindLoaded sets the same mark for a part read back below.
        Documents[At]->HandedOut = true;
        return Documents[At];
      }
      if (At < LetGo.size() && !LetGo[At].empty())
        if (auto Part = Session->FindLoaded(LetGo[At]))
          return Part;
    }
    return nullptr;
  }
  // Goes back to the start of the same snapshot; documents added to the session since
  // EnumDocuments2 are not seen.
  void Reset() override { Position = 0; }
};

/// What a connection hands out when the program's interface is not supported.
class TSimSwForeignObject : public ISwDispatch
{
};

} // namespace

TSimSldWorks::TSimSldWorks() = default;

TSimSldWorks::~TSimSldWorks()
{
  // Documents point back at the session; drop them first.
  for (const auto& D : Documents)
    D->Top.clear();
  Documents.clear();
}

// ---- Documents ----------------------------------------------------------------------------------

void TSimSldWorks::FileDocuments() const
{
  // Documents are added at the end; one taken out moves the rest, and the last filed is no longer
  // where it was.
  if (FFiled > Documents.size() || (FFiled > 0 && Documents[FFiled - 1] != FLastFiled.lock()))
  {
    // With 3 filed and one taken out, FFiled 3 exceeds the size 2; if another was added meanwhile,
    // the document at place 2 is no longer the last filed. Both cases file anew. A replacement in
    // the middle goes unnoticed by this test, which is why LetGo and TakeBack correct the places
    // themselves.
    FPlaceOfFile.clear();
    FPlaceOfDocument.clear();
    FFiled = 0;
  }
  // Files just the new tail, so a call with nothing new costs next to nothing. emplace leaves an
  // existing entry alone, so of two documents with the same file the one at the lower place is
  // filed.
  for (; FFiled < Documents.size(); ++FFiled)
  {
    const TSimSwModel* D = Documents[FFiled].get();
    FPlaceOfDocument.emplace(D, FFiled);
    if (!D->Path.empty())
      FPlaceOfFile.emplace(PathKey(D->Path), FFiled);
  }
  // Kept as a weak reference: a counted one would raise the part's use count and make CanLetGo
  // refuse it.
  FLastFiled = Documents.empty() ? nullptr : Documents.back();
}

std::shared_ptr<TSimSwModel> TSimSldWorks::FindLoaded(const std::string& aFileName)
{
  // The lookup for callers outside the session, hence the mark. ModelForComponent uses
  // LoadedDocument directly, so a part loaded merely as a component stays unmarked.
  auto M = LoadedDocument(aFileName);
  if (M)
    M->HandedOut = true;
  return M;
}

std::shared_ptr<TSimSwModel> TSimSldWorks::LoadedDocument(const std::string& aFileName)
{
  // Parts let go must be asked for first. Their entry in FPlaceOfFile still points at the
  // placeholder, which has no path; the search below would find nothing, and ModelForComponent
  // would then load the file a second time beside the old place.
  FileDocuments();
  if (!FLetGo.empty())
    if (const auto L = FindLetGo(aFileName); L != FLetGo.end())
      return TakeBack(L);
  const std::string Key = PathKey(aFileName);
  const auto Filed = FPlaceOfFile.find(Key);
  if (Filed == FPlaceOfFile.end())
    return nullptr;
  // A filed place is a hint, since a document's path can change after filing. The path is
  // therefore tested again before the document is returned.
  const auto HasFile = [&](const std::shared_ptr<TSimSwModel>& D)
  { return !D->Path.empty() && PathKey(D->Path) == Key; };
  if (HasFile(Documents[Filed->second]))
    return Documents[Filed->second];
  // The document filed there took another file since: another may hold this one.
  for (size_t I = 0; I < Documents.size(); ++I)
    if (HasFile(Documents[I]))
    {
      Filed->second = I;
      return Documents[I];
    }
  // No document holds the file any more; without the entry the next question ends at the lookup
  // instead of walking all documents.
  FPlaceOfFile.erase(Filed);
  return nullptr;
}

// To be called after a document took another path. LoadedDocument returns empty for a key that is
// not filed, so without this call the document would not be found under its new file. The entry of
// the old path stays until LoadedDocument finds it stale.
void TSimSldWorks::FileChanged(const TSimSwModel& aModel)
{
  FileDocuments();
  const auto Place = FPlaceOfDocument.find(&aModel);
  if (Place == FPlaceOfDocument.end() || aModel.Path.empty())
    return;
  const std::string Key = PathKey(aModel.Path);
  const auto [Filed, Added] = FPlaceOfFile.emplace(Key, Place->second);
  // The first document holding the file answers, as a walk of Documents would find it.
  if (!Added)
  {
    const auto& Holder = Documents[Filed->second];
    // When the holder at place 4 and this document at place 2 both have the file, the entry moves
    // to 2. When the holder at place 2 has since taken another file, the entry moves to this
    // document even if its place is higher.
    if (Holder->Path.empty() || PathKey(Holder->Path) != Key || Place->second < Filed->second)
      Filed->second = Place->second;
  }
}

std::shared_ptr<TSimSwModel> TSimSldWorks::FindByName(const std::string& aName)
{
  // A folder in the name is ignored; the title alone counts. An open document wins over one that
  // is merely loaded, even when the loaded one comes first in the list.
  const std::string Name = ExtractFileName(aName);
  std::shared_ptr<TSimSwModel> Loaded;
  // Starts past the last place, so that without a loaded match a part let go at any place
  // qualifies.
  size_t LoadedAt = Documents.size();
  for (size_t I = 0; I < Documents.size(); ++I)
  {
    const auto& D = Documents[I];
    if (!IsLetGoPlace(D) && SameText(D->FileTitle(), Name))
    {
      if (D->Open)
      {
        D->HandedOut = true;
        return D;
      }
      if (!Loaded)
      {
        Loaded = D;
        LoadedAt = I;
      }
    }
  }
  // A part let go is never open; it answers when it came before the first loaded one.
  if (const auto L = LetGoNamed(Name, LoadedAt); L != FLetGo.end())
    if (auto M = TakeBack(L))
      Loaded = M;
  if (Loaded)
    Loaded->HandedOut = true;
  return Loaded;
}

// Finds the part let go with this file name at the lowest place below aBefore, without reading it
// back. The title's hash gives candidates and the name is compared again, because different names
// can share a hash.
std::unordered_map<uint64_t, TSimSldWorks::TLetGo>::iterator
TSimSldWorks::LetGoNamed(const std::string& aFileName, size_t aBefore)
{
  auto Found = FLetGo.end();
  if (FLetGoByTitle.empty())
    return Found;
  const auto [First, Last] = FLetGoByTitle.equal_range(SwDocumentTextHash(UpperCase(aFileName)));
  for (auto It = First; It != Last; ++It)
    if (const auto L = FLetGo.find(It->second);
        L != FLetGo.end() && L->second.Place < aBefore &&
        SameText(ExtractFileName(LetGoFile(L->second)), aFileName))
    {
      // Lowering the bound makes each further match come earlier than the last, so the order of
      // entries within the hash group does not matter.
      aBefore = L->second.Place;
      Found = L;
    }
  return Found;
}

// Answers with a path and leaves parts let go where they are. Whichever comes first in the
// document order wins, loaded or let go; documents without a path never match.
std::string TSimSldWorks::LoadedFileNamed(const std::string& aFileName)
{
  size_t Before = Documents.size();
  std::string File;
  for (size_t I = 0; I < Documents.size() && File.empty(); ++I)
    if (const auto& D = Documents[I];
        !D->Path.empty() && SameText(ExtractFileName(D->Path), aFileName))
    {
      Before = I;
      File = D->Path;
    }
  if (const auto L = LetGoNamed(aFileName, Before); L != FLetGo.end())
    return LetGoFile(L->second);
  return File;
}

// The entry stores no path of its own; the sources of the components placing the part know it.
// They are held weakly, so when the first one is gone the others are asked, and the result is
// empty when none is left.
std::string TSimSldWorks::LetGoFile(const TLetGo& aEntry)
{
  const auto FileOf = [](const std::weak_ptr<const void>& aSource)
  {
    const auto S = std::static_pointer_cast<const TSimSwComponent::TSource>(aSource.lock());
    return S ? S->Path : std::string();
  };
  std::string File = FileOf(aEntry.Source);
  for (size_t I = 0; File.empty() && I < aEntry.More.size(); ++I)
    File = FileOf(aEntry.More[I]);
  return File;
}

std::unordered_map<uint64_t, TSimSldWorks::TLetGo>::iterator
TSimSldWorks::FindLetGo(const std::string& aFileName)
{
  const std::string Key = PathKey(aFileName);
  const auto L = FLetGo.find(SwDocumentTextHash(Key));
  // The path is compared because another file can have the same hash. One entry per hash is
  // enough, since CanLetGo refuses a second file with a hash already taken.
  if (L == FLetGo.end() || PathKey(LetGoFile(L->second)) != Key)
    return FLetGo.end();
  return L;
}

// The new model is not entered in Documents; that is left to the caller. LetGo relies on this when
// it makes the placeholder. Any type but an assembly gives a part.
std::shared_ptr<TSimSwModel> TSimSldWorks::MakeDocument(int aType)
{
  std::shared_ptr<TSimSwModel> M;
  if (aType == swDocASSEMBLY)
    M = std::make_shared<TSimSwAssembly>(this);
  else
    M = std::make_shared<TSimSwPart>(this);
  return M;
}

void TSimSldWorks::SaveFailed(const std::string& aFileName, const std::string& aReason)
{
  LastSaveError = aFileName + ": " + aReason;
  ErrorDescription = aReason;
  if (OnSaveFailed)
    OnSaveFailed(aFileName, aReason);
}

std::shared_ptr<TSimSwModel> TSimSldWorks::Load(const std::string& aFileName)
{
  // The files being loaded, outermost first: a file met again on its own chain places itself,
  // and a chain past the limit is refused. Either refusal fails every load of the chain, so no
  // component is left silently without its model.
  const auto chainText = [&]
  {
    std::string Text;
    for (const std::string& File : FLoadChain)
      Text += File + " -> ";
    return Text + aFileName;
  };
  const std::string Key = PathKey(aFileName);
  // If A places B and B places A, the chain holds A and B when A is met again, and the error reads
  // "A -> B -> A: an assembly that places itself".
  if (std::any_of(FLoadChain.begin(), FLoadChain.end(),
                  [&](const std::string& File) { return PathKey(File) == Key; }))
  {
    LastLoadError = chainText() + ": an assembly that places itself";
    return nullptr;
  }
  if (FLoadChain.size() >= cMaxLoadNesting)
  {
    LastLoadError = chainText() + ": components nested more than " +
                    std::to_string(cMaxLoadNesting) + " levels deep";
    return nullptr;
  }
  // The file must be on the chain while its document is read, because components loaded during the
  // read come back to this method and are checked against it.
  FLoadChain.push_back(aFileName);
  std::string Error;
  std::shared_ptr<TSimSwModel> M = ReadSwDocumentFile(*this, aFileName, Error);
  FLoadChain.pop_back();
  if (!M)
  {
    // The cleanup below has to wait for the outermost load: until then the assemblies being read
    // are not in Documents, and components already loaded for them would look unreferenced.
    LastLoadError = Error;
    if (OnLoadFailed)
      OnLoadFailed(aFileName, Error);
    // Documents loaded for the refused one's components go again (once the outermost load ends).
    if (FLoadChain.empty())
      DropUnreferenced();
    return nullptr;
  }
  // The model is not in Documents yet. ModelForComponent and OpenDoc6 append it, while TakeBack
  // puts it back at its old place.
  M->Path = aFileName;
  M->Dirty = false;
  return M;
}

std::shared_ptr<TSimSwModel> TSimSldWorks::ModelForComponent(const std::string& aFileName)
{
  if (std::shared_ptr<TSimSwModel> M = LoadedDocument(aFileName))
    return M;
  if (!FileExists(aFileName))
    return nullptr;
  std::shared_ptr<TSimSwModel> M = Load(aFileName);
  if (M)
  {
    // Must come before HoldLightly, as CanLetGo accepts just those parts that have a place in
    // Documents.
    Documents.push_back(M);
    HoldLightly(M);
  }
  return M;
}

// ---- Parts held lightly -------------------------------------------------------------------------

void TSimSldWorks::HoldLightly(const std::shared_ptr<TSimSwModel>& aPart)
{
  if (aPart->DocType != swDocPART || !aPart->ReadWhole)
    return;
  // The base for the comparison in CanLetGo: when the count differs later, the part is kept.
  aPart->HoldsAsRead = aPart->HoldsOfObjects();
  FLightParts.push_back(aPart);
  // Two tried for each part read keeps the parts held near the limit, whatever a caller holds.
  for (int Tried = 0; FLightParts.size() > LightPartLimit && Tried < 2;)
  {
    // The queue turns over: a refused part goes to the back, and an entry whose part is gone is
    // dropped without counting as a try. With a limit of 100 and 101 parts queued, the first is
    // tried; if it goes, the loop ends at 100, and if not, the second is tried and the loop ends
    // whatever the outcome.
    const auto Part = FLightParts.front().lock();
    FLightParts.pop_front();
    if (!Part)
      continue;
    ++Tried;
    if (CanLetGo(Part))
      LetGo(Part);
    else
      FLightParts.push_back(Part);
  }
}

// Tells whether reading the file again would give back the same part with nobody noticing. It
// changes no part, and HoldLightly must ask it before each LetGo, which does no checks of its own.
bool TSimSldWorks::CanLetGo(const std::shared_ptr<TSimSwModel>& aPart)
{
  const TSimSwModel& P = *aPart;
  // What the file does not keep: open, titled, being edited or selected in, shown, measured.
  if (P.DocType != swDocPART || !P.ReadWhole || P.Path.empty() || P.Open || P.Dirty ||
      !P.Title.empty() || P.Active || !P.Selection.empty() || !P.SelectedObjects.empty() ||
      ActiveDocument.lock() == aPart || !P.FBodies.empty() || P.FGeometryMade != 0 ||
      P.FBrepsBuilt || !P.BrepError.empty() || P.AddToDB || !P.DisplayWhenAdded ||
      !P.FeatureTreeOn || !P.FeatureTreeWindowOn || P.UpdateSuspended || P.TreeRefreshCount != 0)
    return false;
  FileDocuments();
  const auto Place = FPlaceOfDocument.find(&P);
  if (Place == FPlaceOfDocument.end() || Place->second >= Documents.size() ||
      Documents[Place->second] != aPart)
    return false;
  // Held by Documents, the caller and the components placing it from its own file, no one else.
  const std::string Key = PathKey(P.Path);
  if (FLetGo.count(SwDocumentTextHash(Key)))
    return false; // another file of the same hash was let go
  // LetGoFile learns the path from the components' sources, so a part that was never placed could
  // not be found again.
  if (P.FPlacedSources.empty())
    return false;
  long Sources = 0;
  for (const auto& W : P.FPlacedSources)
    if (const auto S = std::static_pointer_cast<const TSimSwComponent::TSource>(W.lock());
        S && S->Model == aPart)
    {
      // A component that reached this model by another path would name the wrong file when the
      // part is read back.
      if (PathKey(S->Path) != Key)
        return false;
      ++Sources;
    }
  // The 2 stands for Documents and the caller's own pointer. A part with 3 sources must show a use
  // count of 5; a single further holder, such as a document walk, makes it 6 and keeps the part in
  // memory.
  if (aPart.use_count() != 2 + Sources || P.HoldsOfObjects() != P.HoldsAsRead)
    return false;
  // Nothing but a caller changes a part's text, and every change it makes is counted.
  return !P.HandedOut || P.Changes() == P.ChangesAsRead;
}

// Frees the part's memory but keeps its place: the sources give up the model, the placeholder
// takes its seat in Documents, and the part dies when the caller's pointer goes. The caller must
// have asked CanLetGo first.
void TSimSldWorks::LetGo(const std::shared_ptr<TSimSwModel>& aPart)
{
  TLetGo Entry;
  Entry.Place = FPlaceOfDocument.at(aPart.get());
  for (const auto& W : aPart->FPlacedSources)
    if (const auto S = std::static_pointer_cast<const TSimSwComponent::TSource>(W.lock());
        S && S->Model == aPart)
    {
      S->Model.reset();
      // Tells a source whose model was let go from one that never had a model. DropUnreferenced
      // and TakeBack depend on the difference.
      S->LetGo = true;
      if (Entry.Source.expired())
        Entry.Source = W;
      else
        Entry.More.push_back(W);
    }
  if (!FLetGoPlace)
    FLetGoPlace = MakeDocument(swDocPART);
  // One placeholder serves all parts let go. Keeping the seat filled leaves the places of the
  // other documents valid.
  Documents[Entry.Place] = FLetGoPlace;
  FPlaceOfDocument.erase(aPart.get());
  // For a part at place 4 with 5 filed, the last one filed is now the placeholder. Without this
  // step the next FileDocuments would see a change and file everything anew.
  if (Entry.Place + 1 == FFiled)
    FLastFiled = FLetGoPlace;
  const uint64_t Hash = SwDocumentTextHash(PathKey(aPart->Path));
  FLetGoByTitle.emplace(SwDocumentTextHash(UpperCase(aPart->FileTitle())), Hash);
  FLetGo.emplace(Hash, std::move(Entry));
}

// Reads a part let go from its file again and restores its place and its components' hold on it.
// The iterator is invalid afterwards. The result is empty when no source knows the path or the
// file cannot be read, and the entry is gone in that case too.
std::shared_ptr<TSimSwModel>
TSimSldWorks::TakeBack(std::unordered_map<uint64_t, TLetGo>::iterator aEntry)
{
  // Hash and entry are taken out first because the erase below destroys both.
  const uint64_t Hash = aEntry->first;
  const TLetGo Entry = std::move(aEntry->second);
  FLetGo.erase(aEntry);
  const std::string File = LetGoFile(Entry);
  const auto [First, Last] =
      FLetGoByTitle.equal_range(SwDocumentTextHash(UpperCase(ExtractFileName(File))));
  // Files of the same name in different folders share a title hash, so just the pair leading to
  // this part is removed.
  for (auto T = First; T != Last; ++T)
    if (T->second == Hash)
    {
      FLetGoByTitle.erase(T);
      break;
    }
  std::shared_ptr<TSimSwModel> M = File.empty() ? nullptr : Load(File);
  if (!M)
    return nullptr;
  FileDocuments();
  // The seat is used again if the placeholder still sits there, and the filing is corrected by
  // hand because FileDocuments does not notice an exchange in place. Otherwise the part is
  // appended and filed at the next question.
  if (Entry.Place < FFiled && Documents[Entry.Place] == FLetGoPlace)
  {
    Documents[Entry.Place] = M;
    FPlaceOfDocument[M.get()] = Entry.Place;
    FPlaceOfFile[PathKey(File)] = Entry.Place;
    if (Entry.Place + 1 == FFiled)
      FLastFiled = M;
  }
  else
    Documents.push_back(M);
  // Its components hold it again, as they did before it was let go.
  const auto HoldAgain = [&](const std::weak_ptr<const void>& W)
  {
    // A source may have been deleted or given another model in the meantime; those are left alone.
    if (const auto S = std::static_pointer_cast<const TSimSwComponent::TSource>(W.lock());
        S && S->LetGo)
    {
      S->LetGo = false;
      S->Model = M;
      // The model read back is a new object with its own list of sources. If the list stayed
      // empty, CanLetGo would refuse the part from then on.
      M->FPlacedSources.push_back(W);
    }
  };
  HoldAgain(Entry.Source);
  for (const auto& W : Entry.More)
    HoldAgain(W);
  HoldLightly(M);
  return M;
}

void TSimSldWorks::Activate(const std::shared_ptr<TSimSwModel>& aModel)
{
  ActiveDocument = aModel;
}

// Keeps what can be reached from the open documents through their components, and drops the rest.
// Call it after a document closes or a load is abandoned; a document meant to stay must be open or
// placed by an open one.
void TSimSldWorks::DropUnreferenced()
{
  std::set<const TSimSwModel*> Keep;
  std::unordered_set<uint64_t> KeepLetGo;
  std::vector<const TSimSwModel*> Work;
  for (const auto& D : Documents)
    if (D->Open)
      Work.push_back(D.get());
  while (!Work.empty())
  {
    const TSimSwModel* D = Work.back();
    Work.pop_back();
    // A part placed many times is followed once, which also ends the walk if components should
    // lead back to a document already seen.
    if (!Keep.insert(D).second)
      continue;
    D->ForEachComponent(
        [&](const std::shared_ptr<TSimSwComponent>& C)
        {
          // Looks at what the component holds at the moment, so that parts let go are noted by
          // hash and not read back just to be counted.
          if (const TSimSwModel* M = C->HeldModel())
            Work.push_back(M);
          else if (C->ModelLetGo())
            KeepLetGo.insert(SwDocumentTextHash(PathKey(C->Path())));
        });
  }
  // The parts let go that an open document places keep their places; the others go.
  std::unordered_map<size_t, uint64_t> LetGoAt;
  for (const auto& [Key, Entry] : FLetGo)
    LetGoAt.emplace(Entry.Place, Key);
  std::vector<std::shared_ptr<TSimSwModel>> Kept;
  for (size_t I = 0; I < Documents.size(); ++I)
    if (!IsLetGoPlace(Documents[I]))
    {
      if (Keep.count(Documents[I].get()))
        Kept.push_back(Documents[I]);
    }
    else if (const auto At = LetGoAt.find(I); At != LetGoAt.end() && KeepLetGo.count(At->second))
    {
      // Places move down as documents go: with an open assembly at 0, a dropped part at 1 and a
      // part let go at 2, the latter gets place 1. A stale place would make TakeBack miss its
      // seat.
      FLetGo[At->second].Place = Kept.size();
      Kept.push_back(Documents[I]);
    }
  std::erase_if(FLetGo, [&](const auto& E) { return !KeepLetGo.count(E.first); });
  // Must follow the erase above, since it removes the titles whose part is no longer in FLetGo.
  std::erase_if(FLetGoByTitle, [&](const auto& E) { return !FLetGo.count(E.second); });
  if (Kept.size() != Documents.size())
  {
    // Filed anew at the next question.
    FPlaceOfFile.clear();
    FPlaceOfDocument.clear();
    FFiled = 0;
  }
  Documents.swap(Kept);
  if (auto A = ActiveDocument.lock(); !A || !A->Open)
  {
    ActiveDocument.reset();
    // Falls back to the open document added last, which need not be the one that was active
    // before.
    for (auto It = Documents.rbegin(); It != Documents.rend(); ++It)
      if ((*It)->Open)
      {
        ActiveDocument = *It;
        break;
      }
  }
}

std::string TSimSldWorks::TakeErrorDescription()
{
  // Reading the description clears it, so a second call gives an empty text.
  return std::exchange(ErrorDescription, std::string());
}

std::string TSimSldWorks::NextTitle(int aType)
{
  // The two kinds count separately, and numbers are not used again after a document closes: Part1,
  // Part2, Assem1.
  return aType == swDocASSEMBLY ? "Assem" + std::to_string(++FAssemblyTitles)
                                : "Part" + std::to_string(++FPartTitles);
}

std::shared_ptr<IModelDoc2> TSimSldWorks::OpenDoc6(const std::string& aFileName, int aType,
                                                   int aOptions, const std::string& aConfiguration,
                                                   int& aErrors, int& aWarnings)
{
  aErrors = 0;
  aWarnings = 0;
  ErrorDescription.clear();
  const TSimSwFaultKind Fault =
      Enter("ISldWorks.OpenDoc6",
            aFileName + " " + std::to_string(aType) + " " + std::to_string(aOptions));
  if (Fault != sfNone)
  {
    aErrors = Fault == sfCode ? CallLog.FaultCode() : swFileLoadError_GenericError;
    return nullptr;
  }
  if ((aType != swDocPART && aType != swDocASSEMBLY) || !ExtensionFits(aFileName, aType))
  {
    aErrors = swInvalidFileTypeError;
    return nullptr;
  }
  // A document already loaded as a component is opened as it is, without reading the file again.
  // The warning for an open document is given just when it was open before this call.
  std::shared_ptr<TSimSwModel> M = FindLoaded(aFileName);
  if (M)
  {
    if (M->DocType != aType)
    {
      aErrors = swInvalidFileTypeError;
      return nullptr;
    }
    if (M->Open)
      aWarnings |= swFileLoadWarning_AlreadyOpen;
  }
  else
  {
    if (!FileExists(aFileName))
    {
      aErrors = swFileNotFoundError;
      return nullptr;
    }
    // Two files of one name cannot be loaded together: with C:\A\Plate.sldprt in memory, even
    // merely as a component, C:\B\Plate.sldprt is refused. Parts let go count as loaded, hence the
    // second test with no limit on the place.
    for (const auto& D : Documents)
      if (!IsLetGoPlace(D) && SameText(D->FileTitle(), ExtractFileName(aFileName)))
      {
        aErrors = swFileWithSameTitleAlreadyOpen;
        return nullptr;
      }
    if (LetGoNamed(ExtractFileName(aFileName), SIZE_MAX) != FLetGo.end())
    {
      aErrors = swFileWithSameTitleAlreadyOpen;
      return nullptr;
    }
    M = Load(aFileName);
    if (!M)
    {
      aErrors = swFileLoadError_GenericError;
      ErrorDescription = LastLoadError; // names the file and the JSON path where it breaks
      return nullptr;
    }
    if (M->DocType != aType)
    {
      aErrors = swInvalidFileTypeError;
      // The refused document never reached Documents, but components loaded for it may have.
      DropUnreferenced();
      return nullptr;
    }
    Documents.push_back(M);
    if (M->NeedsRebuild)
      aWarnings |= swFileLoadWarning_NeedsRegen;
  }
  // The last load error tells of the last open that failed; this one did not.
  LastLoadError.clear();
  M->Open = true;
  if (!aConfiguration.empty() && M->FindConfiguration(aConfiguration))
  {
    // The configuration's own spelling is taken, not the caller's. Choosing another one than the
    // active counts as a change; an unknown name is ignored without a warning.
    const std::string& Shown = M->FindConfiguration(aConfiguration)->ConfigName;
    if (Shown != M->ActiveConfigurationName)
      M->Touched();
    M->ActiveConfigurationName = Shown;
  }
  Activate(M);
  return M;
}

std::shared_ptr<IModelDoc2> TSimSldWorks::IActivateDoc3(const std::string& aName, bool,
                                                        int& aErrors)
{
  aErrors = 0;
  if (Enter("ISldWorks.IActivateDoc3", aName) != sfNone)
    return nullptr;
  std::shared_ptr<TSimSwModel> M = FindByName(aName);
  if (!M)
    return nullptr;
  // A document loaded merely as a component becomes open here and so survives DropUnreferenced by
  // itself. When no document matches, the result is empty while aErrors stays 0.
  M->Open = true;
  Activate(M);
  return M;
}

std::shared_ptr<IModelDoc2> TSimSldWorks::IActivateDoc(const std::string& aName)
{
  int Errors = 0;
  return IActivateDoc3(aName, true, Errors);
}

std::shared_ptr<IModelDoc2> TSimSldWorks::IActiveDoc2()
{
  if (Enter("ISldWorks.IActiveDoc2") != sfNone)
    return nullptr;
  return ActiveDocument.lock();
}

std::shared_ptr<IModelDoc2> TSimSldWorks::IActiveDoc()
{
  if (Enter("ISldWorks.IActiveDoc") != sfNone)
    return nullptr;
  return ActiveDocument.lock();
}

void TSimSldWorks::CloseDoc(const std::string& aName)
{
  if (Enter("ISldWorks.CloseDoc", aName) != sfNone)
    return;
  std::shared_ptr<TSimSwModel> M = FindByName(aName);
  if (!M || !M->Open)
    return;
  // Closing does not by itself unload the document: it stays in Documents if another open document
  // still places it.
  M->Open = false;
  M->Active.reset();
  M->ClearSelectionList();
  DropUnreferenced();
}

void TSimSldWorks::QuitDoc(const std::string& aName)
{
  CloseDoc(aName);
}

std::shared_ptr<TSimSwModel> TSimSldWorks::FromTemplate(const std::string& aTemplateName, int aType)
{
  std::shared_ptr<TSimSwModel> M;
  if (aTemplateName.empty())
  {
    M = MakeDocument(aType);
    M->AddDefaultPlanes();
  }
  else
  {
    if (!FileExists(aTemplateName))
      return nullptr;
    std::string Error;
    // Read directly and not through Load, so the template is not put on the load chain and a
    // failure does not reach OnLoadFailed.
    M = ReadSwDocumentFile(*this, aTemplateName, Error);
    if (!M)
    {
      LastLoadError = Error;
      return nullptr;
    }
  }
  // Without this the new document would be found under the template's file. The title follows the
  // type actually read, so an assembly template gives an "Assem" title whatever type was asked
  // for.
  M->Path.clear();
  M->Title = NextTitle(M->DocType);
  M->Open = true;
  M->Dirty = false;
  Documents.push_back(M);
  Activate(M);
  // With preference 97 on, a new part starts with a sketch open on its first plane.
  if (M->DocType == swDocPART && GetUserPreferenceToggle(swSketchCreateSketchOnNewPart))
    for (const auto& F : M->Top)
      if (F->Plane())
      {
        // InsertSketch opens its sketch on the selected plane, so the selection must come first.
        M->Select(F, false, 0);
        M->InsertSketch(true);
        break;
      }
  return M;
}

std::shared_ptr<IModelDoc2> TSimSldWorks::INewDocument2(const std::string& aTemplateName, int,
                                                        double, double)
{
  if (Enter("ISldWorks.INewDocument2", aTemplateName) != sfNone || aTemplateName.empty())
    return nullptr;
  return FromTemplate(aTemplateName, swDocPART);
}

std::shared_ptr<IPartDoc> TSimSldWorks::INewPart()
{
  if (Enter("ISldWorks.INewPart") != sfNone)
    return nullptr;
  // An unset or vanished template falls back to a blank part with default planes, whereas
  // INewDocument2 returns empty in both cases.
  std::string Template = Strings.count(swDefaultTemplatePart) ? Strings[swDefaultTemplatePart] : "";
  if (!Template.empty() && !FileExists(Template))
    Template.clear();
  std::shared_ptr<TSimSwModel> M = FromTemplate(Template, swDocPART);
  return std::dynamic_pointer_cast<IPartDoc>(M);
}

bool TSimSldWorks::SetCurrentWorkingDirectory(const std::string& aFolder)
{
  if (Enter("ISldWorks.SetCurrentWorkingDirectory", aFolder) != sfNone)
    return false;
  WorkingFolder = aFolder;
  return true;
}

std::string TSimSldWorks::GetCurrentWorkingDirectory()
{
  Enter("ISldWorks.GetCurrentWorkingDirectory");
  return WorkingFolder;
}

// ---- Preferences --------------------------------------------------------------------------------

bool TSimSldWorks::GetUserPreferenceToggle(int aPreference)
{
  // The outcome of Enter is not used, so an injected fault does not alter the answer. A preference
  // never set reads as false.
  Enter("ISldWorks.GetUserPreferenceToggle", std::to_string(aPreference));
  const auto It = Toggles.find(aPreference);
  return It != Toggles.end() && It->second;
}

void TSimSldWorks::SetUserPreferenceToggle(int aPreference, bool aValue)
{
  if (Enter("ISldWorks.SetUserPreferenceToggle",
            std::to_string(aPreference) + (aValue ? " true" : " false")) == sfNone)
    Toggles[aPreference] = aValue;
}

int TSimSldWorks::GetUserPreferenceIntegerValue(int aPreference)
{
  Enter("ISldWorks.GetUserPreferenceIntegerValue", std::to_string(aPreference));
  const auto It = Integers.find(aPreference);
  return It == Integers.end() ? 0 : It->second;
}

bool TSimSldWorks::SetUserPreferenceIntegerValue(int aPreference, int aValue)
{
  if (Enter("ISldWorks.SetUserPreferenceIntegerValue",
            std::to_string(aPreference) + " " + std::to_string(aValue)) != sfNone)
    return false;
  Integers[aPreference] = aValue;
  return true;
}

std::string TSimSldWorks::GetUserPreferenceStringValue(int aPreference)
{
  if (Enter("ISldWorks.GetUserPreferenceStringValue", std::to_string(aPreference)) != sfNone)
    return "";
  const auto It = Strings.find(aPreference);
  return It == Strings.end() ? "" : It->second;
}

bool TSimSldWorks::SetUserPreferenceStringValue(int aPreference, const std::string& aValue)
{
  if (Enter("ISldWorks.SetUserPreferenceStringValue", std::to_string(aPreference) + " " + aValue) !=
      sfNone)
    return false;
  Strings[aPreference] = aValue;
  return true;
}

// ---- Definitions, math, enumeration, program state ----------------------------------------------

std::shared_ptr<IAttributeDef> TSimSldWorks::IDefineAttribute(const std::string& aName)
{
  if (Enter("ISldWorks.IDefineAttribute", aName) != sfNone || aName.empty())
    return nullptr;
  auto D = std::make_shared<TSimSwAttributeDef>();
  D->DefName = aName;
  // shared_from_this needs a session owned by a shared_ptr, as the server makes them. The
  // definition is not entered in Definitions here, so Registered does not find it yet.
  D->Session = shared_from_this();
  return D;
}

std::shared_ptr<TSimSwAttributeDef> TSimSldWorks::Registered(const std::string& aName) const
{
  const auto It = Definitions.find(SimSwKey(aName));
  return It == Definitions.end() ? nullptr : It->second;
}

std::shared_ptr<IMathUtility> TSimSldWorks::IGetMathUtility()
{
  if (Enter("ISldWorks.IGetMathUtility") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathUtility>(this);
}

std::shared_ptr<IMathUtility> TSimSldWorks::GetMathUtility()
{
  if (Enter("ISldWorks.GetMathUtility") != sfNone)
    return nullptr;
  return std::make_shared<TSimSwMathUtility>(this);
}

std::shared_ptr<IEnumDocuments2> TSimSldWorks::EnumDocuments2()
{
  if (Enter("ISldWorks.EnumDocuments2") != sfNone)
    return nullptr;
  auto E = std::make_shared<TSimSwEnumDocuments>();
  E->Documents = Documents;
  if (!FLetGo.empty())
  {
    // Runs parallel to Documents, with empty texts at the places not let go. It stays empty when
    // nothing is let go, which is why Next checks its size.
    E->LetGo.resize(Documents.size());
    for (const auto& [Key, Entry] : FLetGo)
      E->LetGo[Entry.Place] = LetGoFile(Entry);
  }
  E->Session = this;
  return E;
}

void TSimSldWorks::DocumentVisible(bool aVisible, int aType)
{
  if (Enter("ISldWorks.DocumentVisible", std::to_string(aType) + (aVisible ? " true" : " false")) ==
      sfNone)
    DocumentsVisible[aType] = aVisible;
}

std::string TSimSldWorks::RevisionNumber()
{
  if (Enter("ISldWorks.RevisionNumber") != sfNone)
    return "";
  return Revision;
}

bool TSimSldWorks::GetVisible()
{
  return CallLog.ReadSwitch("ISldWorks.GetVisible", Visible);
}

void TSimSldWorks::SetVisible(bool aVisible)
{
  CallLog.WriteSwitch("ISldWorks.SetVisible", Visible, aVisible);
}

bool TSimSldWorks::GetUserControl()
{
  return CallLog.ReadSwitch("ISldWorks.GetUserControl", UserControl);
}

void TSimSldWorks::SetUserControl(bool aUserControl)
{
  CallLog.WriteSwitch("ISldWorks.SetUserControl", UserControl, aUserControl);
}

bool TSimSldWorks::GetCommandInProgress()
{
  return CallLog.ReadSwitch("ISldWorks.GetCommandInProgress", CommandInProgress);
}

void TSimSldWorks::SetCommandInProgress(bool aInProgress)
{
  CallLog.WriteSwitch("ISldWorks.SetCommandInProgress", CommandInProgress, aInProgress);
}

void TSimSldWorks::ExitApp()
{
  // The program ends whatever Enter reports. Callers may still hold documents, so these are marked
  // closed before the list is emptied.
  Enter("ISldWorks.ExitApp");
  for (const auto& D : Documents)
    D->Open = false;
  Documents.clear();
  FLetGo.clear();
  FLetGoByTitle.clear();
  FLightParts.clear();
  ActiveDocument.reset();
  CallLog.Exited = true;
}

void UseTemplateFolder(TSimSldWorks& aSession, const std::string& aFolder)
{
  const std::string Folder = IncludeTrailingPathDelimiter(aFolder);
  // Written straight into the preferences, so no call is logged and no fault can stop it.
  aSession.Strings[swDefaultTemplatePart] = Folder + cSimSwPartTemplate;
  aSession.Strings[swDefaultTemplateAssembly] = Folder + cSimSwAssemblyTemplate;
}

// ---- The server ---------------------------------------------------------------------------------

std::shared_ptr<TSimSldWorks> TSimSwServer::Start()
{
  // A session that has exited is replaced by a fresh one; the old object lives on as long as a
  // caller holds it.
  if (!Running || Running->CallLog.Exited)
  {
    Running = std::make_shared<TSimSldWorks>();
    if (OnStart)
      OnStart(*Running);
  }
  return Running;
}

std::shared_ptr<TSimSldWorks> TSimSwServer::AddRemote(const std::string& aMachine)
{
  auto S = std::make_shared<TSimSldWorks>();
  if (OnStart)
    OnStart(*S);
  // Names are compared without regard to case, and adding a machine again replaces its session.
  Remote[UpperCase(aMachine)] = S;
  return S;
}

std::shared_ptr<ISwDispatch> TSimSwServer::Connect(TSwConnectKind aKind,
                                                   const std::string& aMachine)
{
  std::shared_ptr<TSimSldWorks> Session;
  if (aMachine.empty())
  {
    const bool Alive = Running && !Running->CallLog.Exited;
    // A local connection starts the program unless just a running one was asked for. A remote
    // session is never started here, whatever the kind: it must have been added before and not
    // have exited.
    if (!Alive && aKind == ckRunningOnly)
      throw ESwError("Operation unavailable");
    Session = Start();
  }
  else
  {
    const auto It = Remote.find(UpperCase(aMachine));
    if (It == Remote.end() || It->second->CallLog.Exited)
      throw ESwError("The RPC server is unavailable");
    Session = It->second;
  }
  // Tested after the session was found or started, so the program runs even then. The object
  // returned has no further interface, and a cast to one gives an empty pointer.
  if (InterfaceNotSupported)
    return std::make_shared<TSimSwForeignObject>();
  return Session;
}
