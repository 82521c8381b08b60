// The configurations variant of the part cross-reference editor against the CAD substitute: the
// connection (a running instance or a new one), a browsed part's configurations offered, and the
// choice written into the row.
#include "ui/PartXrefWithConfigsExt.h"

#include "platform/cad/SwTypes.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/cad/SwSimFixture.h"

namespace
{

// Runs the editor with fConnectToSw set. One test has no server to connect to, and the other
// installs a simulated one and follows a configuration from the part file through the combo box
// and the row to the saved line.
class PartXrefWithConfigsExtTest : public TGlobalStateTest
{
protected:
  std::unique_ptr<TPartXrefWithConfigsNew> Editor(const std::vector<std::string>& aActions)
  {
    auto editor = std::make_unique<TPartXrefWithConfigsNew>();
    editor->FReg = GlobalReg;
    editor->FPartExt = ".sldprt";
    editor->FAssyExt = ".sldasm";
    editor->ConfigureForPartXrefStandardWithConfigs();
    editor->ConfigureForVedidi(true);
    editor->cbPackageName.Items.Add("SOIC8");
    editor->fConnectToSw = true;
    editor->fUseConfigs = true;
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
    return editor;
  }

  TTempFolder Temp{"partxref-configs"};
};

TEST_F(PartXrefWithConfigsExtTest, WithoutSolidWorksItSaysSoAndClosesWithAbort)
{
  // A plain "OK" answers the message box, whereas "Click OK" would press the form's button.
  auto editor = Editor({"OK"});
  EXPECT_EQ(editor->ShowModal(), mrAbort);
  ASSERT_EQ(BoxTexts().size(), 1u);
  // rfind with position 0 compares the start of the text only, so whatever follows the separator
  // is left open.
  EXPECT_EQ(BoxTexts()[0].rfind(
                "Start SolidWorks if you want to read Configurations from SolidWorks Parts | ", 0),
            0u)
      << BoxTexts()[0];
}

TEST_F(PartXrefWithConfigsExtTest, ABrowsedPartsConfigurationGoesIntoTheRowAndTheFile)
{
  auto server = std::make_shared<TSimSwServer>();
  // Must be set before Start, because the default part template is asked for right after it.
  server->OnStart = [](TSimSldWorks& aSession)
  { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
  ExchangeSwServer(server);
  {
    // The part is made and closed in a scope of its own, before the editor makes its connection.
    auto sw = server->Start();
    auto doc =
        sw->INewDocument2(sw->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100);
    doc->AddConfiguration2("Small", "", "", false, false, false, true, 0);
    int errors = 0, warnings = 0;
    ASSERT_TRUE(doc->SaveAs4(Temp.File("s.sldprt"), swSaveAsCurrentVersion, swSaveAsOptions_Silent,
                             errors, warnings));
    sw->CloseDoc(doc->GetTitle());
  }
  const std::string xref = Temp.File("c.xrf");
  // Picking the part offers its configurations, and Add puts the chosen one into the row. The
  // editor was given no xref file, so OK asks for one, which the last pick answers.
  auto editor =
      Editor({"DoubleClick vstPartXref > SOIC8 > Part Name", "Pick " + Temp.File("s.sldprt"),
              "Choose cbPartNumber > Small", "Click Add", "Click OK", "Pick " + xref});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  EXPECT_EQ(editor->lblPartNumber.Caption, "Configuration for s.sldprt");
  EXPECT_FALSE(editor->cbPartNumber.Visible) << "hidden once the choice is in the row";
  EXPECT_EQ(Temp.Read(xref), "SOIC8=" + Temp.File("s.sldprt") + "|Small\r\n");
  EXPECT_TRUE(BoxTexts().empty());
}

} // namespace
