// Folder listings kept for the case matching of native paths while an operation makes many files.
#pragma once

/// While one lives, the case matching of paths (NativePath) lists each folder once instead of once
/// per name that does not exist yet, so that an operation making many files in one folder does not
/// read the whole folder for each. The listing is kept current with the files this process writes
/// there through WriteFileAtomically, and the folder is listed again once it changed otherwise (its
/// modification time): a name another process made meanwhile is found. Scopes nest; the listings
/// go when the outermost ends. Every copy of the file layer in a process (the library links its
/// own beside the program's) shares one set of listings and scopes.
class TFolderListingScope
{
public:
  TFolderListingScope();
  ~TFolderListingScope();
  TFolderListingScope(const TFolderListingScope&) = delete;
  TFolderListingScope& operator=(const TFolderListingScope&) = delete;
};
