// vantori-vault: makes and fills a vault of the vault substitute from the command line, so that a
// user can try the link's vault branch with the host program (vedidi-host --vault).
#include "platform/rtl/JsonPath.h"
#include "platform/vault/PDMWorks.h"
#include "platform/vault/sim/SimVaultStore.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{

constexpr const char* cUsage =
    "usage: vantori-vault init FOLDER SERVER\n"
    "       vantori-vault user FOLDER NAME PASSWORD [--admin]\n"
    "       vantori-vault project FOLDER NAME [--parent PROJECT]\n"
    "       vantori-vault checkin FOLDER PROJECT FILE [--config NAME]...\n"
    "       vantori-vault property FOLDER NAME VALUE\n"
    "       vantori-vault list FOLDER\n"
    "       vantori-vault --version\n";

/// A command line that fits no command: what is wrong with it, printed before the usage.
struct EUsage
{
  std::string Why;
};

/// The commands the program knows, for telling a mistyped word from wrong arguments.
const char* const cCommands[] = {"init", "user", "project", "checkin", "property", "list"};

/// The refusal of a command line that fits none: the word it did not know, or the command whose
/// arguments are wrong.
EUsage UsageError(const std::vector<std::string>& A)
{
  if (A.empty())
    return {"no command given"};
  for (const char* Known : cCommands)
    if (A[0] == Known)
      return {"wrong arguments for " + A[0]};
  return {"unknown command " + OneLineText(A[0])};
}

/// Runs one command; raises EUsage for a command line that fits none.
void Run(const std::vector<std::string>& A)
{
  if (A.size() < 2)
    throw UsageError(A);
  const std::string& Command = A[0];
  const std::string& Folder = A[1];
  if (Command == "init" && A.size() == 3)
  {
    TSimVaultStore::Create(Folder, A[2]);
    std::cout << "vault of server " << OneLineText(A[2]) << " made in " << OneLineText(Folder)
              << "\n";
    return;
  }
  if (Command == "user" && (A.size() == 4 || (A.size() == 5 && A[4] == "--admin")))
  {
    TSimVaultStore(Folder).SetUser(A[2], A[3], A.size() == 5);
    return;
  }
  if (Command == "project" && (A.size() == 3 || (A.size() == 5 && A[3] == "--parent")))
  {
    TSimVaultStore(Folder).AddProject(A[2], A.size() == 5 ? A[4] : "", "");
    return;
  }
  if (Command == "checkin" && A.size() >= 4)
  {
    std::vector<std::string> Configurations;
    for (size_t i = 4; i < A.size(); i += 2)
    {
      if (A[i] != "--config" || i + 1 >= A.size())
        throw UsageError(A);
      Configurations.push_back(A[i + 1]);
    }
    const int Revision = TSimVaultStore(Folder).CheckIn(A[2], A[3], Configurations);
    std::cout << OneLineText(std::filesystem::path(A[3]).filename().string())
              << " checked in as revision " << Revision << "\n";
    return;
  }
  if (Command == "property" && A.size() == 4)
  {
    TSimVaultStore(Folder).SetProperty(A[2], A[3]);
    return;
  }
  if (Command == "list" && A.size() == 2)
  {
    TSimVaultStore Store(Folder);
    // One row per document revision: a name holding a line break or another control character
    // is printed escaped, so that it neither splits its row nor reaches the terminal as it is.
    std::cout << "project | name | revision | configurations\n";
    for (const TSimVaultDocument& Doc : Store.AllRevisions())
    {
      std::string Configurations;
      for (const std::string& Name : Doc.Configurations)
        Configurations += (Configurations.empty() ? "" : ",") + Name;
      std::cout << OneLineText(Doc.Project) << " | " << OneLineText(Doc.Name) << " | "
                << Doc.Revision << " | " << OneLineText(Configurations) << "\n";
    }
    return;
  }
  throw UsageError(A);
}

} // namespace

int main(int argc, char** argv)
{
  const std::vector<std::string> Args(argv + 1, argv + argc);
  if (Args.size() == 1 && (Args[0] == "--help" || Args[0] == "-h"))
  {
    std::cout << cUsage;
    return 0;
  }
  if (Args.size() == 1 && Args[0] == "--version")
  {
    std::cout << "vantori-vault " << VANTORI_VERSION << "\n";
    return 0;
  }
  try
  {
    Run(Args);
    return 0;
  }
  catch (const EUsage& E)
  {
    std::cerr << "vantori-vault: " << E.Why << "\n" << cUsage;
  }
  catch (const std::exception& E)
  {
    std::cerr << "vantori-vault: " << OneLineText(E.what()) << "\n";
  }
  return 1;
}
