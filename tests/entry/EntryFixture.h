// Fixture for the entry's tests: the library loaded (settings store, help file) and, on request,
// the module made by the factory and loaded into the substitute host.
#pragma once

#include "entry/Main.h"
#include "tests/support/GlobalStateFixture.h"

#include <memory>
#include <string>

class TEntryTest : public TGlobalStateTest
{
protected:
  /// Calls the factory with the substitute host's client and loads the module into the host.
  std::shared_ptr<TDoRovezav> StartModule()
  {
    std::shared_ptr<IServerModule> Module;
    EXPECT_EQ(PluginFactory(Sim.Client(), Module), hrSuccess);
    Sim.loadModule(Module);
    return std::dynamic_pointer_cast<TDoRovezav>(Module);
  }

  THostResult Launch(const std::string& aCommand, const std::string& aParameters = "")
  {
    return Sim.LaunchCommand("Ze2014RuzevuvAr14", aCommand, aParameters);
  }

  /// Status-bar events as "field=text".
  std::vector<std::string> StatusEvents() const
  {
    std::vector<std::string> Out;
    for (const auto& E : Sim.Log().OfKind("status"))
      Out.push_back(E.Fields.at(0) + "=" + E.Fields.at(1));
    return Out;
  }

  /// Broadcasts of the module's own notification so far.
  int OwnBroadcasts() const
  {
    int N = 0;
    for (const auto& E : Sim.Log().OfKind("broadcast"))
      if (E.Fields.at(0) == "Vedidi.VDXDoRovezavNotification")
        ++N;
    return N;
  }
};
