// Path texts to native paths (drives, "\" separators, case-insensitive names) and whole-file I/O.
#include "platform/rtl/FileIO.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FolderListing.h"
#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <ostream>
#include <set>
#include <signal.h>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{

std::mutex& DriveLock()
{
  static std::mutex M;
  return M;
}

std::map<char, std::string>& DriveMap()
{
  static std::map<char, std::string> M;
  return M;
}

std::string EnvOrEmpty(const char* Name)
{
  const char* V = std::getenv(Name);
  return V ? std::string(V) : std::string();
}

std::string TempFolder()
{
  std::string T = EnvOrEmpty("TMPDIR");
  if (T.empty() || T[0] != '/')
    T = "/tmp";
  return ExcludeTrailingPathDelimiter(T);
}

std::string DriveRoot(char Letter)
{
  const char Upper =
      static_cast<char>(Letter >= 'a' && Letter <= 'z' ? Letter - 'a' + 'A' : Letter);
  {
    std::lock_guard<std::mutex> G(DriveLock());
    auto It = DriveMap().find(Upper);
    if (It != DriveMap().end())
      return It->second;
  }
  const std::string Env = EnvOrEmpty((std::string("VANTORI_DRIVE_") + Upper).c_str());
  if (!Env.empty())
    return ExcludeTrailingPathDelimiter(Env);
  return UserDataFolder() + "/vantori/drives/" + static_cast<char>(Upper - 'A' + 'a');
}

bool Exists(const std::string& P)
{
  struct stat St;
  return ::lstat(P.c_str(), &St) == 0;
}

/// The entries of Folder whose name equals Name ignoring case, read from the folder itself; the
/// first by byte order when several do.
bool ListEntryIgnoringCase(const std::string& Folder, const std::string& Name, std::string& Found)
{
  DIR* D = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (!D)
    return false;
  bool Any = false;
  while (dirent* E = ::readdir(D))
  {
    const std::string N = E->d_name;
    if (N == "." || N == "..")
      continue;
    if (SameText(N, Name) && (!Any || N < Found))
    {
      Found = N;
      Any = true;
    }
  }
  ::closedir(D);
  return Any;
}

constexpr const char* cTemporaryMark = ".tmp-";

/// The number of a process that wrote TempName as a temporary of Name ("<Name>.tmp-<pid>-<n>"),
/// or 0 when the name is not such a temporary.
pid_t TemporaryOwner(const std::string& TempName, const std::string& Name)
{
  const std::string Head = Name + cTemporaryMark;
  if (TempName.compare(0, Head.size(), Head) != 0)
    return 0;
  const std::string Tail = TempName.substr(Head.size());
  const size_t Dash = Tail.find('-');
  auto AllDigits = [](const std::string& T)
  { return !T.empty() && T.size() < 10 && T.find_first_not_of("0123456789") == std::string::npos; };
  if (Dash == std::string::npos || !AllDigits(Tail.substr(0, Dash)) ||
      !AllDigits(Tail.substr(Dash + 1)))
    return 0;
  return static_cast<pid_t>(std::stol(Tail.substr(0, Dash)));
}

/// A folder's entries by upper-cased name (the first by byte order of each), as listed while a
/// TFolderListingScope lives, and the folder's state when they were listed; the temporaries of the
/// atomic write among them by the name of the file each was written for.
struct TFolderListing
{
  struct timespec Changed = {};
  std::unordered_map<std::string, std::string> Names;
  std::unordered_multimap<std::string, std::string> Temporaries;
};

/// The listings kept while a TFolderListingScope lives, by the folder's device and inode (any path
/// text of the folder finds its listing).
struct TFolderListings
{
  std::mutex Lock;
  int Depth = 0;
  std::map<std::pair<dev_t, ino_t>, TFolderListing> Folders;
};

/// This copy's listings. Never destroyed: another copy of the layer may still ask while this
/// one's statics go at exit.
TFolderListings& OwnListings()
{
  alignas(TFolderListings) static unsigned char Storage[sizeof(TFolderListings)];
  static TFolderListings* const Own = ::new (Storage) TFolderListings();
  return *Own;
}

bool SameTime(const struct timespec& A, const struct timespec& B)
{
  return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

/// Adds an entry name to a listing: the first by byte order of its upper-cased name stays.
void AddListed(TFolderListing& Listing, const std::string& Name)
{
  auto [It, Added] = Listing.Names.emplace(UpperCase(Name), Name);
  if (!Added && Name < It->second)
    It->second = Name;
  const size_t Mark = Name.rfind(cTemporaryMark);
  if (Mark != std::string::npos && Mark > 0 && TemporaryOwner(Name, Name.substr(0, Mark)) > 0)
    Listing.Temporaries.emplace(Name.substr(0, Mark), Name);
}

void OpenListings()
{
  TFolderListings& L = OwnListings();
  std::lock_guard<std::mutex> G(L.Lock);
  ++L.Depth;
}

void CloseListings()
{
  TFolderListings& L = OwnListings();
  std::lock_guard<std::mutex> G(L.Lock);
  if (--L.Depth == 0)
    L.Folders.clear();
}

/// The listing of the folder Path (whose state is St), listed anew when the folder changed since;
/// nullptr when it cannot be read. L.Lock is held.
TFolderListing* CurrentListing(TFolderListings& L, const std::string& Path, const struct stat& St)
{
  TFolderListing& Listing = L.Folders[{St.st_dev, St.st_ino}];
  if (!Listing.Names.empty() && SameTime(Listing.Changed, St.st_mtim))
    return &Listing;
  // Listed anew: its state is taken before the entries are read, so a change made while they
  // are read makes the next lookup list the folder again.
  DIR* D = TFaultInjection::ShouldFail("FolderListing.Read") ? nullptr : ::opendir(Path.c_str());
  if (!D)
  {
    L.Folders.erase({St.st_dev, St.st_ino});
    return nullptr;
  }
  Listing.Names.clear();
  Listing.Temporaries.clear();
  Listing.Changed = St.st_mtim;
  while (dirent* E = ::readdir(D))
  {
    const std::string N = E->d_name;
    if (N != "." && N != "..")
      AddListed(Listing, N);
  }
  ::closedir(D);
  return &Listing;
}

/// The listing of Folder while a scope lives (listed anew when the folder changed); nullptr when
/// no scope lives or the folder cannot be listed. L.Lock is held.
const TFolderListing* ListingWithinScope(TFolderListings& L, const std::string& Folder)
{
  struct stat St;
  if (L.Depth == 0 || ::stat(Folder.c_str(), &St) != 0 || !S_ISDIR(St.st_mode))
    return nullptr;
  return CurrentListing(L, Folder, St);
}

/// The entry of Folder whose name equals Name ignoring case (the first by byte order): 1 when
/// found, 0 when the folder holds none, -1 when no listing answers.
int FindListed(const std::string& Folder, const std::string& Name, std::string& Found)
{
  TFolderListings& L = OwnListings();
  std::lock_guard<std::mutex> G(L.Lock);
  const TFolderListing* Listing = ListingWithinScope(L, Folder);
  if (!Listing)
    return -1;
  const auto It = Listing->Names.find(UpperCase(Name));
  if (It == Listing->Names.end())
    return 0;
  Found = It->second;
  return 1;
}

/// The temporaries of Name in Folder as the listing holds them; false when no listing answers.
bool FindListedTemporaries(const std::string& Folder, const std::string& Name,
                           std::vector<std::string>& Found)
{
  TFolderListings& L = OwnListings();
  std::lock_guard<std::mutex> G(L.Lock);
  const TFolderListing* Listing = ListingWithinScope(L, Folder);
  if (!Listing)
    return false;
  const auto Range = Listing->Temporaries.equal_range(Name);
  for (auto It = Range.first; It != Range.second; ++It)
    Found.push_back(It->second);
  return true;
}

bool ListingIsCurrent(const std::string& Folder)
{
  TFolderListings& L = OwnListings();
  std::lock_guard<std::mutex> G(L.Lock);
  struct stat St;
  if (L.Depth == 0 || ::stat(Folder.c_str(), &St) != 0)
    return false;
  const auto It = L.Folders.find({St.st_dev, St.st_ino});
  return It != L.Folders.end() && SameTime(It->second.Changed, St.st_mtim);
}

void AddMadeEntry(const std::string& Folder, const std::string& Name)
{
  TFolderListings& L = OwnListings();
  std::lock_guard<std::mutex> G(L.Lock);
  struct stat St;
  if (L.Depth == 0 || ::stat(Folder.c_str(), &St) != 0)
    return;
  const auto It = L.Folders.find({St.st_dev, St.st_ino});
  if (It == L.Folders.end())
    return;
  AddListed(It->second, Name);
  It->second.Changed = St.st_mtim;
}

} // namespace

/// What the listings of a copy of this layer do. The library links a copy of this layer of its
/// own beside the host program's; the files one copy writes must keep the listing the other
/// answers from current, else each save makes the next lookup read the folder again. So every
/// copy in a process calls the first one's listings through its table (the code and the data of
/// one copy), found by the name of its entry, which carries the table's version: copies whose
/// tables differ never meet.
struct TFolderListingCalls
{
  void (*Open)();
  void (*Close)();
  int (*Find)(const std::string& Folder, const std::string& Name, std::string& Found);
  bool (*Temporaries)(const std::string& Folder, const std::string& Name,
                      std::vector<std::string>& Found);
  /// Whether Folder's listing is current, asked before this process makes an entry there.
  bool (*Current)(const std::string& Folder);
  /// After an entry was made in a folder whose listing was current: it stays current with it.
  void (*Made)(const std::string& Folder, const std::string& Name);
};

extern "C" __attribute__((visibility("default"))) const TFolderListingCalls*
VantoriFolderListingCallsV1()
{
  static const TFolderListingCalls Calls{OpenListings,          CloseListings,    FindListed,
                                         FindListedTemporaries, ListingIsCurrent, AddMadeEntry};
  return &Calls;
}

namespace
{

/// The table of calls of the first copy of this layer the dynamic linker finds exporting aEntry
/// (the program's), else this copy's own (aOwn).
template <class TCalls>
const TCalls* FirstCopyCalls(const char* aEntry, const TCalls* (*aOwn)())
{
  using TEntry = const TCalls* (*)();
  void* const First = ::dlsym(RTLD_DEFAULT, aEntry);
  return First ? reinterpret_cast<TEntry>(First)() : aOwn();
}

/// The listings the process uses: those of the first copy of this layer the dynamic linker finds
/// (the program's, which exports its entry), else this copy's own.
const TFolderListingCalls& FolderListings()
{
  static const TFolderListingCalls* const Calls =
      FirstCopyCalls("VantoriFolderListingCallsV1", VantoriFolderListingCallsV1);
  return *Calls;
}

/// An entry of Folder whose name equals Name ignoring case; the first by byte order when several
/// do. While a TFolderListingScope lives, the folder is listed once and its listing answers until
/// the folder changes other than by the entries this process makes through the atomic write.
bool FindEntryIgnoringCase(const std::string& Folder, const std::string& Name, std::string& Found)
{
  const int Listed = FolderListings().Find(Folder.empty() ? "." : Folder, Name, Found);
  return Listed < 0 ? ListEntryIgnoringCase(Folder, Name, Found) : Listed > 0;
}

/// The temporaries of Name in Folder as the listing of the TFolderListingScope that lives holds
/// them (listed anew when the folder changed); false when no scope lives or the folder cannot be
/// listed, so that the caller reads the folder itself.
bool ListedTemporaries(const std::string& Folder, const std::string& Name,
                       std::vector<std::string>& Temporaries)
{
  return FolderListings().Temporaries(Folder, Name, Temporaries);
}

/// The state of a folder in which this process is about to make an entry: whether its listing
/// is current (the folder's state is the one listed).
bool ListingCurrentBeforeMaking(const std::string& Folder)
{
  return FolderListings().Current(Folder);
}

/// After this process made entry Name in Folder: a listing that was current before stays current
/// with the name added.
void EntryMade(const std::string& Folder, const std::string& Name, bool WasCurrent)
{
  if (WasCurrent)
    FolderListings().Made(Folder, Name);
}

/// Matches each component that does not exist with its exact case to an entry that differs only in
/// case.
std::string ResolveCase(const std::string& P)
{
  if (P.empty() || Exists(P))
    return P;
  std::string Base = P[0] == '/' ? "/" : "";
  size_t I = P[0] == '/' ? 1 : 0;
  while (I <= P.size())
  {
    size_t J = P.find('/', I);
    if (J == std::string::npos)
      J = P.size();
    const std::string Comp = P.substr(I, J - I);
    // "." and the root's ".." name the folder they stand in: skipping them keeps a long run of
    // them from costing one lookup of an ever longer path each.
    const bool SameFolder = Comp == "." || (Comp == ".." && Base == "/");
    if (Comp.empty() || (SameFolder && J < P.size()))
    {
      if (J == P.size())
        return Base; // the text ended with a separator
      I = J + 1;
      continue;
    }
    std::string Next = Base + Comp;
    if (!Exists(Next) && Comp != "." && Comp != "..")
    {
      std::string Found;
      // nothing to match: the rest is new (or missing) and keeps the case it was given
      if (!FindEntryIgnoringCase(Base.empty() ? "." : Base, Comp, Found))
        return Base + P.substr(I);
      Next = Base + Found;
    }
    if (J == P.size())
      return Next + (P.back() == '/' ? "/" : "");
    Base = Next + "/";
    I = J + 1;
  }
  return P;
}

/// The part of a drive path after "X:" as a path below the drive's folder: "." and ".." are
/// resolved as text and ".." stops at the drive's root, so no path leaves the folder mapped to the
/// drive. The result starts with "/" and keeps a final separator.
std::string WithinDrive(const std::string& Rest)
{
  std::vector<std::string> Parts;
  size_t I = 0;
  while (I <= Rest.size())
  {
    size_t J = Rest.find('/', I);
    if (J == std::string::npos)
      J = Rest.size();
    const std::string Comp = Rest.substr(I, J - I);
    if (Comp == "..")
    {
      if (!Parts.empty())
        Parts.pop_back();
    }
    else if (!Comp.empty() && Comp != ".")
    {
      Parts.push_back(Comp);
    }
    I = J + 1;
  }
  std::string R;
  for (const std::string& Part : Parts)
    R += "/" + Part;
  if (R.empty() || (!Rest.empty() && Rest.back() == '/'))
    R += "/";
  return R;
}

/// The drive a rooted name without a drive letter ("\\Designs\\x") is on.
constexpr char cCurrentDrive = 'C';

/// A network name after its leading "\\\\" ("server/share/rest", separators already "/") as a
/// path below the folder kept for that server and share beside the drive folders; "." and ".."
/// never leave that folder.
std::string NetworkShare(const std::string& Rest, std::string* ShareFolder = nullptr)
{
  const std::string Root = UserDataFolder() + "/vantori/network";
  const size_t ServerEnd = Rest.find('/');
  const size_t ShareEnd =
      ServerEnd == std::string::npos ? std::string::npos : Rest.find('/', ServerEnd + 1);
  const std::string Server = Rest.substr(0, ServerEnd);
  const std::string Share = ServerEnd == std::string::npos
                                ? std::string()
                                : Rest.substr(ServerEnd + 1, ShareEnd - ServerEnd - 1);
  auto Plain = [](const std::string& N) { return !N.empty() && N != "." && N != ".."; };
  if (!Plain(Server) || !Plain(Share))
  {
    if (ShareFolder)
      ShareFolder->clear();
    return Root + WithinDrive(Rest);
  }
  if (ShareFolder)
    *ShareFolder = Root + "/" + Server + "/" + Share;
  return Root + "/" + Server + "/" + Share +
         WithinDrive(ShareEnd == std::string::npos ? std::string() : Rest.substr(ShareEnd + 1));
}

/// Whether a system name starts with two separators and no drive: a network name.
bool IsNetworkName(const std::string& Path)
{
  return Path.size() > 1 && Path[0] == '\\' && (Path[1] == '\\' || Path[1] == '/');
}

/// How many names beside a fallback folder's own name ("<name>-1", "<name>-2", ...) are tried, in
/// order, when another user holds it: the first one of the user's own is found again by every run.
constexpr int cFallbackFolderNames = 16;

/// Whether Folder is a folder (no link) of this user's that no one else can write into, given
/// mode 700; made so when missing. One an earlier version made 755 is closed to others and kept,
/// with the settings it holds.
bool OwnPrivateFolder(const std::string& Folder)
{
  ::mkdir(Folder.c_str(), 0700);
  struct stat St;
  const bool Own = ::lstat(Folder.c_str(), &St) == 0 && S_ISDIR(St.st_mode) &&
                   St.st_uid == ::getuid() && (St.st_mode & 022) == 0;
  return Own && ((St.st_mode & 0777) == 0700 || ::chmod(Folder.c_str(), 0700) == 0);
}

/// The fallback folders this process took, by their own names, and what was said of them.
struct TFallbackFolders
{
  std::mutex Lock;
  std::map<std::string, std::string> Made;
  std::vector<std::string> Notes;
};

TFallbackFolders& OwnFallbackFolders()
{
  static TFallbackFolders F;
  return F;
}

/// A folder of this user's under the shared temporary folder for aWhat ("data", "settings"):
/// aBase when it is the user's own private folder (see OwnPrivateFolder); else, as another user
/// may have made that name first, the first of the names beside it that is, so that the next run
/// finds the same folder; a folder of a fresh name only when all are taken. Made once per process.
std::string TakeFallbackFolder(const std::string& aBase, const std::string& aWhat)
{
  TFallbackFolders& F = OwnFallbackFolders();
  const std::lock_guard<std::mutex> Guard(F.Lock);
  const auto Known = F.Made.find(aBase);
  if (Known != F.Made.end())
    return Known->second;
  std::string Folder;
  for (int I = 0; I <= cFallbackFolderNames && Folder.empty(); ++I)
  {
    const std::string Name = I == 0 ? aBase : aBase + "-" + std::to_string(I);
    if (OwnPrivateFolder(Name))
      Folder = Name;
  }
  if (Folder.empty())
  {
    std::string Pattern = aBase + "-XXXXXX";
    Folder = ::mkdtemp(Pattern.data()) ? Pattern : aBase;
  }
  std::string Note = "HOME is not set: the " + aWhat + " folder is " + Folder;
  if (Folder != aBase)
    Note += ", as " + aBase + " is not a folder of this user's that only this user can write into";
  F.Notes.push_back(Note);
  F.Made.emplace(aBase, Folder);
  return Folder;
}

std::vector<std::string> TakenFallbackNotes()
{
  TFallbackFolders& F = OwnFallbackFolders();
  const std::lock_guard<std::mutex> Guard(F.Lock);
  return F.Notes;
}

} // namespace

/// The fallback folders of a copy of this layer. The library links a copy of its own beside the
/// program's; both must use one folder, else the program's drive C: and the library's are two
/// folders and the settings one writes the other never finds. Found by name as the listings are.
struct TFallbackFolderCalls
{
  std::string (*Take)(const std::string& aBase, const std::string& aWhat);
  std::vector<std::string> (*Notes)();
};

extern "C" __attribute__((visibility("default"))) const TFallbackFolderCalls*
VantoriFallbackFolderCallsV1()
{
  static const TFallbackFolderCalls Calls{TakeFallbackFolder, TakenFallbackNotes};
  return &Calls;
}

namespace
{

/// The fallback folders the process uses: those of its first copy of this layer.
const TFallbackFolderCalls& FallbackFolders()
{
  static const TFallbackFolderCalls* const Calls =
      FirstCopyCalls("VantoriFallbackFolderCallsV1", VantoriFallbackFolderCallsV1);
  return *Calls;
}

std::string PrivateFallbackFolder(const std::string& aBase, const std::string& aWhat)
{
  return FallbackFolders().Take(aBase, aWhat);
}

} // namespace

std::string UserDataFolder()
{
  const std::string Xdg = EnvOrEmpty("XDG_DATA_HOME");
  if (!Xdg.empty() && Xdg[0] == '/' && Xdg != "/")
    return ExcludeTrailingPathDelimiter(Xdg);
  const std::string Home = EnvOrEmpty("HOME");
  if (!Home.empty() && Home[0] == '/' && Home != "/")
    return ExcludeTrailingPathDelimiter(Home) + "/.local/share";
  return PrivateFallbackFolder(TempFolder() + "/vantori-data-" + std::to_string(::getuid()),
                               "data");
}

std::string UserConfigFolder()
{
  const std::string Xdg = EnvOrEmpty("XDG_CONFIG_HOME");
  if (!Xdg.empty() && Xdg[0] == '/' && Xdg != "/")
    return ExcludeTrailingPathDelimiter(Xdg);
  const std::string Home = EnvOrEmpty("HOME");
  if (!Home.empty() && Home[0] == '/' && Home != "/")
    return ExcludeTrailingPathDelimiter(Home) + "/.config";
  return PrivateFallbackFolder(TempFolder() + "/vantori-config-" + std::to_string(::getuid()),
                               "settings");
}

std::vector<std::string> FallbackFolderNotes()
{
  return FallbackFolders().Notes();
}

void SetDriveRoot(const std::string& Drive, const std::string& Root)
{
  if (Drive.empty())
    return;
  char L = Drive[0];
  if (L >= 'a' && L <= 'z')
    L = static_cast<char>(L - 'a' + 'A');
  std::lock_guard<std::mutex> G(DriveLock());
  if (Root.empty())
    DriveMap().erase(L);
  else
    DriveMap()[L] = ExcludeTrailingPathDelimiter(Root);
}

std::string NativePath(const std::string& Path)
{
  std::string P = Path;
  for (char& C : P)
    if (C == '\\')
      C = '/';
  const std::string Drive = ExtractFileDrive(P);
  if (!Drive.empty())
    P = DriveRoot(Drive[0]) + WithinDrive(P.substr(2));
  else if (IsNetworkName(Path))
    P = NetworkShare(P.substr(2));
  else if (!Path.empty() && Path[0] == '\\')
    P = DriveRoot(cCurrentDrive) + WithinDrive(P.substr(1));
  // fold repeated separators (a folder text ending in "\" joined with "/name")
  std::string Folded;
  for (size_t I = 0; I < P.size(); ++I)
  {
    if (P[I] == '/' && !Folded.empty() && Folded.back() == '/')
      continue;
    Folded += P[I];
  }
  return ResolveCase(Folded);
}

bool NetworkShareOf(const std::string& Path, std::string& Share)
{
  Share.clear();
  if (!IsNetworkName(Path))
    return false;
  std::string P = Path.substr(2);
  for (char& C : P)
    if (C == '\\')
      C = '/';
  NetworkShare(P, &Share);
  if (!Share.empty())
    Share = ResolveCase(Share);
  return true;
}

TFileBlockReader::TFileBlockReader(const std::string& Path)
{
  if (TFaultInjection::ShouldFail("FileOpen"))
  {
    FFailed = true;
    return;
  }
  const std::string N = NativePath(Path);
  FFd = ::open(N.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat St;
  if (FFd >= 0 && (::fstat(FFd, &St) != 0 || S_ISDIR(St.st_mode)))
  {
    ::close(FFd);
    FFd = -1;
  }
  FFailed = FFd < 0;
}

TFileBlockReader::~TFileBlockReader()
{
  if (FFd >= 0)
    ::close(FFd);
}

std::string_view TFileBlockReader::Next()
{
  FBlock.resize(65536);
  while (FFd >= 0)
  {
    if (TFaultInjection::ShouldFail("FileRead"))
      break;
    const ssize_t Got = ::read(FFd, FBlock.data(), FBlock.size());
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0)
      break;
    if (Got == 0)
    {
      ::close(FFd);
      FFd = -1;
      return {};
    }
    return {FBlock.data(), static_cast<size_t>(Got)};
  }
  // A failed read ends the file.
  if (FFd >= 0)
  {
    ::close(FFd);
    FFd = -1;
    FFailed = true;
  }
  return {};
}

bool ReadFileBytes(const std::string& Path, std::string& Bytes)
{
  TFileBlockReader Reader(Path);
  std::string R;
  for (std::string_view Block = Reader.Next(); !Block.empty(); Block = Reader.Next())
    R.append(Block);
  if (Reader.Failed())
    return false;
  Bytes = std::move(R);
  return true;
}

namespace
{

/// The file a path names once symbolic links are followed (also a link to a file not yet made), so
/// that a write replaces the file and keeps the link. Empty for a loop of links.
std::string FollowLinks(std::string Path)
{
  for (int Hop = 0; Hop < 40; ++Hop)
  {
    struct stat St;
    if (::lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode))
      return Path;
    std::string Link(static_cast<size_t>(St.st_size > 0 ? St.st_size : 4096) + 1, '\0');
    const ssize_t N = ::readlink(Path.c_str(), Link.data(), Link.size());
    if (N <= 0 || static_cast<size_t>(N) >= Link.size())
      return std::string();
    Link.resize(static_cast<size_t>(N));
    const size_t Slash = Path.rfind('/');
    Path = Link[0] == '/' || Slash == std::string::npos ? Link : Path.substr(0, Slash + 1) + Link;
  }
  return std::string();
}

/// The temporaries left beside targets, by folder and then by the target's name: a folder is
/// listed on the first write into it by this process, so that a command saving many files into
/// one folder reads the folder once, not once per file.
struct TLeftTemporaries
{
  ~TLeftTemporaries() { Gone = true; }
  std::mutex Lock;
  std::map<std::string, std::multimap<std::string, std::string>> ByFolder;
  /// Set once the list is destroyed: a write from another static's destructor (the registry file
  /// saved at exit) removes nothing then.
  static inline bool Gone = false;
};

TLeftTemporaries& LeftTemporaries()
{
  static TLeftTemporaries L;
  return L;
}

/// Removes the temporaries that writes of Target (a native path, links followed) left when their
/// process ended before the rename; those of running processes stay.
void RemoveStaleTemporariesOfTarget(const std::string& Target)
{
  const size_t Slash = Target.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "./" : Target.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
  std::vector<std::string> Left;
  if (TLeftTemporaries::Gone)
    return;
  {
    TLeftTemporaries& L = LeftTemporaries();
    std::lock_guard<std::mutex> G(L.Lock);
    const auto [It, Listed] = L.ByFolder.try_emplace(Folder);
    if (Listed)
      if (DIR* D = ::opendir(Folder.c_str()))
      {
        while (dirent* E = ::readdir(D))
        {
          const std::string Entry = E->d_name;
          const size_t Mark = Entry.rfind(cTemporaryMark);
          if (Mark != std::string::npos && Mark > 0 &&
              TemporaryOwner(Entry, Entry.substr(0, Mark)) > 0)
            It->second.emplace(Entry.substr(0, Mark), Entry);
        }
        ::closedir(D);
      }
    const auto Range = It->second.equal_range(Name);
    for (auto T = Range.first; T != Range.second; ++T)
      Left.push_back(T->second);
    It->second.erase(Range.first, Range.second);
  }
  for (const std::string& Entry : Left)
  {
    const pid_t Owner = TemporaryOwner(Entry, Name);
    if (Owner != ::getpid() && ::kill(Owner, 0) != 0 && errno == ESRCH)
      ::unlink((Folder + Entry).c_str());
  }
}

/// The folders written into while a TFolderSyncScope lives, flushed when the outermost ends with
/// the bytes of the files written into them.
struct TPendingFolderSyncs
{
  std::mutex Lock;
  int Depth = 0;
  std::set<std::string> Folders;
};

TPendingFolderSyncs& PendingFolderSyncs()
{
  static TPendingFolderSyncs P;
  return P;
}

/// Flushes a folder's entries, so that a name renamed into it lasts.
void SyncFolder(const std::string& Folder)
{
  if (TFaultInjection::ShouldFail("AtomicWrite.SyncFolder"))
    return;
  const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir >= 0)
  {
    ::fsync(Dir);
    ::close(Dir);
  }
}

/// Waits until the bytes written to a file are on the disk; false with errno set when they could
/// not be written. Counted by the "AtomicWrite.FlushData" fault, which skips the wait.
bool FlushFileData(int Fd)
{
  return TFaultInjection::ShouldFail("AtomicWrite.FlushData") || ::fsync(Fd) == 0;
}

/// Waits until the bytes of every file written into the folder's file system are on the disk.
void FlushFileSystemOf(const std::string& Folder)
{
  if (TFaultInjection::ShouldFail("AtomicWrite.FlushData"))
    return;
  const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Dir < 0)
    return;
#ifdef __linux__
  ::syncfs(Dir);
#else
  ::sync();
#endif
  ::close(Dir);
}

/// The bytes of a file about to be renamed into place: flushed now, or, while a scope is open,
/// started on their way to the disk and waited for once at the end of the outermost scope, with
/// those of every other file written meanwhile. False with errno set when the file cannot be
/// written.
bool FlushFileNowOrAtScopeEnd(int Fd)
{
  {
    TPendingFolderSyncs& P = PendingFolderSyncs();
    std::lock_guard<std::mutex> G(P.Lock);
    if (P.Depth == 0)
      return FlushFileData(Fd);
  }
#ifdef __linux__
  // Starting the write-back now spreads the disk's work over the scope; an error is one the
  // wait would meet, reported now as a failed write.
  return ::sync_file_range(Fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || errno == ESPIPE ||
         errno == EINVAL;
#else
  return true;
#endif
}

/// Flushes the folder now, or at the end of the scope that is open.
void SyncFolderNowOrAtScopeEnd(const std::string& Folder)
{
  TPendingFolderSyncs& P = PendingFolderSyncs();
  {
    std::lock_guard<std::mutex> G(P.Lock);
    if (P.Depth > 0)
    {
      P.Folders.insert(Folder);
      return;
    }
  }
  SyncFolder(Folder);
}

} // namespace

TFolderSyncScope::TFolderSyncScope()
{
  TPendingFolderSyncs& P = PendingFolderSyncs();
  std::lock_guard<std::mutex> G(P.Lock);
  ++P.Depth;
}

TFolderSyncScope::~TFolderSyncScope()
{
  TPendingFolderSyncs& P = PendingFolderSyncs();
  std::set<std::string> Folders;
  {
    std::lock_guard<std::mutex> G(P.Lock);
    if (--P.Depth > 0)
      return;
    Folders.swap(P.Folders);
  }
  // One wait for the files' bytes per file system written into, then the folders' entries.
  std::set<dev_t> FileSystems;
  for (const std::string& Folder : Folders)
  {
    struct stat St;
    if (::stat(Folder.c_str(), &St) == 0 && FileSystems.insert(St.st_dev).second)
      FlushFileSystemOf(Folder);
  }
  for (const std::string& Folder : Folders)
    SyncFolder(Folder);
}

TFolderListingScope::TFolderListingScope()
{
  FolderListings().Open();
}

TFolderListingScope::~TFolderListingScope()
{
  FolderListings().Close();
}

int RemoveStaleTemporaries(const std::string& Path)
{
  const std::string Target = FollowLinks(NativePath(Path));
  const size_t Slash = Target.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "." : Target.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
  if (Name.empty())
    return 0;
  // Within a command the folder's listing answers; else the folder is read here.
  std::vector<std::string> Entries;
  if (!ListedTemporaries(Folder, Name, Entries))
  {
    DIR* D = ::opendir(Folder.c_str());
    if (!D)
      return 0;
    while (dirent* E = ::readdir(D))
      Entries.push_back(E->d_name);
    ::closedir(D);
  }
  std::vector<std::string> Stale;
  for (const std::string& Entry : Entries)
  {
    const pid_t Owner = TemporaryOwner(Entry, Name);
    // A temporary of a process that still runs may be a write in progress: it stays.
    if (Owner > 0 && Owner != ::getpid() && ::kill(Owner, 0) != 0 && errno == ESRCH)
      Stale.push_back(Entry);
  }
  int Removed = 0;
  for (const std::string& N : Stale)
    if (::unlink((Slash == std::string::npos ? N : Folder + N).c_str()) == 0)
      ++Removed;
  return Removed;
}

bool WriteFileAtomically(const std::string& Path, const std::string& Bytes)
{
  std::string Why;
  return WriteFileAtomically(Path, Bytes, Why);
}

namespace
{

/// Writes Size bytes to Fd; false with errno set on an error.
bool WriteAll(int Fd, const char* Data, size_t Size)
{
  size_t Done = 0;
  while (Done < Size)
  {
    const ssize_t W = ::write(Fd, Data + Done, Size - Done);
    if (W < 0)
    {
      if (errno == EINTR)
        continue;
      return false;
    }
    Done += static_cast<size_t>(W);
  }
  return true;
}

/// A stream onto a file descriptor through a buffer of its own. With Cut, only the first half of
/// each buffer reaches the file (the write faults stop a write midway).
class TFdStreamBuf : public std::streambuf
{
public:
  TFdStreamBuf(int aFd, bool aCut) : FFd(aFd), FCut(aCut), FBuffer(1 << 16)
  {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
  }
  /// The errno of the failed write; 0 when every write went well.
  int Error() const { return FError; }

protected:
  int_type overflow(int_type aChar) override
  {
    if (!FlushBuffer())
      return traits_type::eof();
    if (!traits_type::eq_int_type(aChar, traits_type::eof()))
    {
      *pptr() = traits_type::to_char_type(aChar);
      pbump(1);
    }
    return traits_type::not_eof(aChar);
  }
  int sync() override { return FlushBuffer() ? 0 : -1; }

private:
  bool FlushBuffer()
  {
    const size_t Size = static_cast<size_t>(pptr() - pbase());
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    if (FError != 0)
      return false;
    if (!WriteAll(FFd, FBuffer.data(), FCut ? Size / 2 : Size))
    {
      FError = errno;
      return false;
    }
    return true;
  }

  int FFd;
  bool FCut;
  std::vector<char> FBuffer;
  int FError = 0;
};

/// Whether aTarget may be replaced: a path (not a loop of links, not a folder) whose file, when
/// there is one, is a regular file the user may write; aMode the mode the new file takes (the old
/// file's), else aWhy says why not.
bool WritableTarget(const std::string& aTarget, mode_t& aMode, std::string& aWhy)
{
  if (aTarget.empty())
  {
    aWhy = "a loop of links";
    return false;
  }
  if (aTarget.back() == '/')
  {
    aWhy = "not a file";
    return false;
  }
  struct stat St;
  if (::stat(aTarget.c_str(), &St) == 0)
  {
    // a read-only or non-regular target is not replaced, as the platform refuses to open it for
    // writing
    if (!S_ISREG(St.st_mode))
    {
      aWhy = "not a file";
      return false;
    }
    if ((St.st_mode & S_IWUSR) == 0)
    {
      aWhy = "read-only";
      return false;
    }
    aMode = St.st_mode & 07777;
  }
  return true;
}

/// The whole-or-nothing write with the content given by WriteBody, which writes it to the
/// temporary file's descriptor (with Cut, only part of it) and gives false with errno set when a
/// write fails. An exception leaving WriteBody removes the temporary and goes on to the caller.
bool WriteAtomically(const std::string& Path, std::string& Why,
                     const std::function<bool(int Fd, bool Cut)>& WriteBody)
{
  static std::atomic<unsigned> Counter{0};
  Why.clear();
  const std::string Target = FollowLinks(NativePath(Path));
  mode_t Mode = 0644;
  if (!WritableTarget(Target, Mode, Why))
    return false;
  // What a write of this file killed halfway left behind goes with the next write.
  RemoveStaleTemporariesOfTarget(Target);
  const std::string Temp =
      Target + cTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
  bool ListingWasCurrent = false;
  {
    const size_t Slash = Target.rfind('/');
    ListingWasCurrent =
        ListingCurrentBeforeMaking(Slash == std::string::npos ? "." : Target.substr(0, Slash + 1));
  }
  const int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
  if (Fd < 0)
  {
    Why = errno == ENOENT || errno == ENOTDIR ? "no folder" : std::strerror(errno);
    return false;
  }
  auto Fail = [&]()
  {
    Why = std::strerror(errno);
    ::close(Fd);
    ::unlink(Temp.c_str());
    return false;
  };
  const bool Crash = TFaultInjection::ShouldFail("AtomicWrite.Crash");
  const bool Break = TFaultInjection::ShouldFail("AtomicWrite.Write");
  bool Written = false;
  try
  {
    Written = WriteBody(Fd, Crash || Break);
  }
  catch (...)
  {
    ::close(Fd);
    ::unlink(Temp.c_str());
    throw;
  }
  if (!Written)
    return Fail();
  // A process killed here leaves only a partial temporary file; the target is untouched.
  if (Crash)
    std::_Exit(86);
  if (Break)
  {
    errno = EIO;
    return Fail();
  }
  if (!FlushFileNowOrAtScopeEnd(Fd))
    return Fail();
  if (::close(Fd) != 0)
  {
    Why = std::strerror(errno);
    ::unlink(Temp.c_str());
    return false;
  }
  const size_t Slash = Target.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "." : Target.substr(0, Slash + 1);
  // The temporary's own name came and goes again: the folder's listing kept by a scope stays
  // current when it was before the temporary was made.
  const bool Injected = TFaultInjection::ShouldFail("AtomicWrite.Rename");
  if (Injected || ::rename(Temp.c_str(), Target.c_str()) != 0)
  {
    Why = std::strerror(Injected ? EIO : errno);
    ::unlink(Temp.c_str());
    return false;
  }
  EntryMade(Folder, Target.substr(Slash == std::string::npos ? 0 : Slash + 1), ListingWasCurrent);
  // The new name itself lasts once the folder is flushed too.
  SyncFolderNowOrAtScopeEnd(Folder);
  return true;
}

} // namespace

bool WriteFileAtomically(const std::string& Path, const std::string& Bytes, std::string& Why)
{
  return WriteAtomically(Path, Why,
                         [&Bytes](int Fd, bool Cut) {
                           return WriteAll(Fd, Bytes.data(), Cut ? Bytes.size() / 2 : Bytes.size());
                         });
}

bool WriteFileAtomically(const std::string& Path,
                         const std::function<bool(std::ostream& Out)>& Produce, std::string& Why)
{
  return WriteAtomically(Path, Why,
                         [&Produce](int Fd, bool Cut)
                         {
                           TFdStreamBuf Buffer(Fd, Cut);
                           std::ostream Out(&Buffer);
                           const bool Produced = Produce(Out);
                           Out.flush();
                           if (Buffer.Error() != 0)
                           {
                             errno = Buffer.Error();
                             return false;
                           }
                           if (!Produced || !Out)
                           {
                             errno = EIO;
                             return false;
                           }
                           return true;
                         });
}
