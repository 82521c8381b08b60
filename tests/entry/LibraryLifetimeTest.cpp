// Library load and unload: the shared settings store, the help file, the panel forms.
#include "geometry/BoardOutlineObjectList.h"
#include "tests/entry/EntryFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// Loads and unloads the library by hand and checks which global state appears and which is gone
// afterwards. Each load follows ResetGlobalState(false), and SetClient and StartModule come after
// InitialiseVantoriLibrary, because the module is started on a library that is already loaded. The
// tests meet that state through GlobalReg, the application object and the simulated client. Panel
// forms belong to the application object and not to the module, so a form ends only when
// FinaliseVantoriLibrary has run and no test still holds a pointer to it.
class LibraryLifetimeTest : public TEntryTest
{
};

TEST_F(LibraryLifetimeTest, LoadCreatesTheStoreOnTheProductKeyAndSetsTheHelpFile)
{
  struct TCase
  {
    const char* Exe;
    const char* HelpFile;
  };
  // The help path is the folder of the executable up to and including its last separator, plus a
  // fixed tail with a backslash. The second case has forward slashes only: "/opt/vedidi/" is kept
  // as it is and "Help\\" follows it, so the separators are not made uniform.
  const TCase Cases[] = {
      {"C:\\Program Files\\Vedidi\\Vedidi.exe", "C:\\Program Files\\Vedidi\\Help\\ZeZuzizev.iza"},
      {"/opt/vedidi/vedidi-host", "/opt/vedidi/Help\\ZeZuzizev.iza"},
  };
  for (const auto& C : Cases)
  {
    SCOPED_TRACE(C.Exe);
    ResetGlobalState(false);
    Application().SetExeName(C.Exe);
    InitialiseVantoriLibrary();
    ASSERT_TRUE(GlobalReg);
    EXPECT_EQ(GlobalReg->RegKey(), "Vedidi\\Ra14\\SolidWorks");
    EXPECT_EQ(Application().HelpFile, C.HelpFile);
  }
}

TEST_F(LibraryLifetimeTest, APointTestOnAnInvalidNumberIsShownByTheLoadedLibraryOnly)
{
  // The outline geometry reports the values it compared; the loaded library shows them in a box.
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  ResetGlobalState(false);
  InitialiseVantoriLibrary();
  // A comparison with NaN is false whatever the tolerance, so the points cannot match.
  EXPECT_FALSE(TBoardOutlineObjectList::PointsMatchWithin(1.5, 0, NaN, 0, 1));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"1.5 NAN"});
  FinaliseVantoriLibrary();
  EXPECT_FALSE(TBoardOutlineObjectList::OnInvalidPointTest);
  EXPECT_FALSE(TBoardOutlineObjectList::PointsMatchWithin(1.5, 0, NaN, 0, 1));
  // Still the one box from before the unload: the second point test found no hook to report to.
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(LibraryLifetimeTest, UnloadFreesTheStoreThePanelFormsAndTheCachedClient)
{
  ResetGlobalState(false);
  InitialiseVantoriLibrary();
  // Weak pointers watch the objects without keeping them alive; a shared pointer here would make
  // the checks after the unload fail.
  std::weak_ptr<TGetInfoFromRegistry> Store = GlobalReg;
  SetClient(Sim.Client());
  std::weak_ptr<TfrmAdPanelforSW> Panel;
  std::weak_ptr<TPcbLibToolsPanel> LibPanel;
  {
    auto Module = StartModule();
    ASSERT_TRUE(Module);
    Panel = Module->FDoRovezavPanelNew;
    LibPanel = Module->FPcbLibPanel;
    // The simulated client holds references of its own, so both lists must be emptied before the
    // end of the block can release the module.
    Sim.SimClient().Modules.clear();
    Sim.SimClient().PanelViews.clear();
  }
  // Releasing the module frees its views, not the forms: they belong to the application object.
  EXPECT_FALSE(Panel.expired());
  EXPECT_FALSE(LibPanel.expired());
  FinaliseVantoriLibrary();
  EXPECT_TRUE(Store.expired());
  EXPECT_FALSE(GlobalReg);
  EXPECT_TRUE(Panel.expired());
  EXPECT_TRUE(LibPanel.expired());
  EXPECT_FALSE(GetClient());
  EXPECT_TRUE(Sim.SimClient().Handlers.empty()); // the PCB panel took its handler back
}

TEST_F(LibraryLifetimeTest, TheLibraryPanelsColumnWidthsOutliveAnUnloadInTheProductKey)
{
  const auto LoadAndStart = [this]
  {
    ResetGlobalState(false);
    InitialiseVantoriLibrary();
    SetClient(Sim.Client());
    auto Module = StartModule();
    Sim.SimClient().Modules.clear();
    Sim.SimClient().PanelViews.clear();
    return Module ? Module->FPcbLibPanel : nullptr;
  };
  auto Panel = LoadAndStart();
  ASSERT_TRUE(Panel);
  EXPECT_EQ(Panel->vtvBodies.Header.Columns[0].Width, 100);
  EXPECT_EQ(Panel->vtvBodies.Header.Columns[1].Width, 100);
  Panel->vtvBodies.Header.Columns[0].Width = 140;
  Panel->vtvBodies.Header.Columns[1].Width = 60;
  // The form must have no other holder when the library unloads. With this pointer still set it
  // would outlive the unload, and the checks below need the widths written by then.
  Panel.reset();
  FinaliseVantoriLibrary();

  TGetInfoFromRegistry Product;
  Product.SetKey(cTestSettingsAppKey);
  EXPECT_EQ(Product.GetIntegerFromRegistry("LibPanelBodyGridCol1Width"), 140);
  EXPECT_EQ(Product.GetIntegerFromRegistry("LibPanelBodyGridCol2Width"), 60);
  Panel = LoadAndStart();
  ASSERT_TRUE(Panel);
  EXPECT_EQ(Panel->vtvBodies.Header.Columns[0].Width, 140);
  EXPECT_EQ(Panel->vtvBodies.Header.Columns[1].Width, 60);
  Panel.reset();
  FinaliseVantoriLibrary();
}

} // namespace
