// Test fixture that resets the library's global state around each test: the shared settings store
// (GlobalReg, over an in-memory registry), the cached host client (a fresh substitute host), the
// application object, the dialog service, the CAD server, the clipboard and the regional settings.
#pragma once

#include "core/GetRegInfoExt.h"
#include "platform/cad/SldWorks.h"
#include "platform/host/sim/SimHost.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/sim/DialogSim.h"
#include "platform/vault/PDMWorks.h"
#include "platform/win/Clipboard.h"
#include "platform/win/sim/RegistryTestScope.h"
#include "tests/support/HostSimFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

/// Key of the library's settings store.
inline constexpr const char* cTestSettingsAppKey = "Vedidi\\Ra14\\SolidWorks";

/// Puts the globals back to the state of a library that is loaded but not yet entered: GlobalReg
/// a fresh store on the product key (or empty when aWithStore is false), no cached client, no CAD
/// server, no vault client, an empty application object, an empty clipboard, the default regional
/// settings.
inline void ResetGlobalState(bool aWithStore = true)
{
  GlobalReg.reset();
  if (aWithStore)
  {
    GlobalReg = std::make_shared<TGetInfoFromRegistry>();
    GlobalReg->SetKey(cTestSettingsAppKey);
  }
  SetClient(nullptr);
  ExchangeSwServer(nullptr);
  ExchangeVaultClient(nullptr);
  Application().Reset();
  Clipboard().Clear();
  FormatSettings = TFormatSettings{};
}

/// The one fixture for tests that touch the library's globals. Each test gets its own substitute
/// host (cached as the client), in-memory registry and recording dialog service.
class TGlobalStateTest : public THostSimTest
{
protected:
  void SetUp() override
  {
    ResetGlobalState();
    THostSimTest::SetUp();
  }
  void TearDown() override
  {
    THostSimTest::TearDown();
    ResetGlobalState(false);
  }

  /// Texts of the message boxes shown so far.
  std::vector<std::string> BoxTexts() { return Dialogs.Sim().ShownTexts(); }

  RegistryTestScope Registry;
  TDialogSimScope Dialogs;
};
