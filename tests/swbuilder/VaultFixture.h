// Fixture of the link's vault tests: a vault of the substitute in a folder of its own (user "ann"
// with password "pw" on server "SRV", project "Boards"), its client installed, and the settings a
// user of the vault keeps.
#pragma once

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/vault/sim/SimVaultClient.h"
#include "platform/vault/sim/SimVaultStore.h"
#include "platform/win/Files.h"
#include "tests/swbuilder/LinkFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

class TVaultLinkTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    Folder = CreateUniqueTempDir("vantori-vaultlink-");
    SetDriveRoot("C", Folder + "/c");
    ForceDirectories(Folder + "/c");
    Vault = Folder + "/vault";
    TSimVaultStore::Create(Vault, "SRV");
    Store = std::make_unique<TSimVaultStore>(Vault);
    Store->SetUser("ann", "pw", true);
    Store->SetUser("bob", "pw2", false);
    Store->AddProject("Boards", "", "");
    Client = std::make_shared<TSimVaultClient>();
    Client->AddVault("SRV", Vault);
    ExchangeVaultClient(Client);
    GlobalReg->SetStringInRegistry("PdmWorksServer", "SRV");
    GlobalReg->SetStringInRegistry("PdmWorksUsername", "ann");
    GlobalReg->SetBooleanInRegistry("RememberPassword", true);
    GlobalReg->SetStringInRegistry("PdmWorksPassword", "pw");
    GlobalReg->SetStringInRegistry("PdmWorksProject", "Boards");
    GlobalReg->SetStringInRegistry("PdmWorksPartFolder", "C:\\Vault");
  }
  void TearDown() override
  {
    Link.reset();
    Store.reset();
    SetDriveRoot("C", "");
    DeleteTree(Folder);
    TLinkTest::TearDown();
  }
  /// Checks a file of those bytes in as the next revision of aName.
  int CheckIn(const std::string& aName, const std::string& aBytes,
              const std::vector<std::string>& aConfigurations = {"Default"},
              const std::string& aProject = "Boards")
  {
    const std::string Source = Folder + "/source.bin";
    std::ofstream(Source, std::ios::binary) << aBytes;
    return Store->CheckIn(aProject, Source, aConfigurations, aName);
  }
  /// The bytes of a file (a path of the system); "<missing>" when it cannot be read.
  static std::string Bytes(const std::string& aFile)
  {
    std::string Text;
    return ReadFileBytes(NativePath(aFile), Text) ? Text : std::string("<missing>");
  }
  /// The message boxes and forms shown, as "caption: text" lines.
  std::vector<std::string> FormsShown()
  {
    std::vector<std::string> Captions;
    for (const TShownDialog& D : Dialogs.Sim().Shown())
      if (D.Kind == TShownDialog::dkForm)
        Captions.push_back(D.Caption);
    return Captions;
  }

  TFaultScope Faults;
  std::string Folder, Vault;
  std::unique_ptr<TSimVaultStore> Store;
  std::shared_ptr<TSimVaultClient> Client;
};
