// The configurations variant of the footprint editor against the CAD substitute: the connection to
// a running instance only, a part's configurations offered and written into the row, and the
// error and warning boxes of opening a part.
#include "ui/VedidiPartXrefWithConfigs.h"

#include "platform/cad/SwTypes.h"
#include "platform/cad/sim/SimSldWorks.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/cad/SwSimFixture.h"

namespace
{

class XrefWithConfigsTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Server = std::make_shared<TSimSwServer>();
    // SavePart asks the session for its default part template, so each session needs the template
    // folder set as soon as it starts.
    Server->OnStart = [](TSimSldWorks& aSession)
    { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
    // Must come before an editor is shown, so that the editor finds this test's server when it
    // looks for a running instance.
    ExchangeSwServer(Server);
  }
  /// A part file with the configurations named (beside the template's own).
  std::string SavePart(const std::string& aName, std::initializer_list<const char*> aConfigs)
  {
    // Starting the server leaves an instance running, which the editor needs later. A test that
    // saves no part has none, and the first test depends on that.
    auto sw = Server->Start();
    auto doc =
        sw->INewDocument2(sw->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100);
    for (const char* config : aConfigs)
      doc->AddConfiguration2(config, "", "", false, false, false, true, 0);
    const std::string file = Temp.File(aName);
    int errors = 0, warnings = 0;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_TRUE(
        doc->SaveAs4(file, swSaveAsCurrentVersion, swSaveAsOptions_Silent, errors, warnings));
    // The document is closed so that the editor has to open the file itself, from what is on disk
    // by then.
    sw->CloseDoc(doc->GetTitle());
    return file;
  }
  std::unique_ptr<TXrefWithConfigs> Editor(const std::string& aXref,
                                           const std::vector<std::string>& aActions)
  {
    auto editor = std::make_unique<TXrefWithConfigs>();
    editor->FReg = GlobalReg;
    editor->FPartExt = ".sldprt";
    editor->FAssyExt = ".sldasm";
    editor->FFootprintHolder.Add("SOIC8");
    editor->FPartXrefLibFilename = aXref;
    // Makes ShowModal look for the running instance. The form tests of the other fixture leave
    // this off and need no server.
    editor->fConnectToSw = true;
    TStringList script;
    for (const std::string& line : aActions)
      script.Add(line);
    Dialogs->QueueScript(script);
    return editor;
  }

  std::shared_ptr<TSimSwServer> Server;
  TTempFolder Temp{"xref-configs"};
};

TEST_F(XrefWithConfigsTest, WithoutARunningInstanceItClosesWithAbort)
{
  auto editor = Editor("", {"OK"});
  EXPECT_EQ(editor->ShowModal(), mrAbort);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Start SolidWorks if you want to read Configurations from SolidWorks "
                            "Parts"}));
  EXPECT_EQ(Server->Running, nullptr) << "never starts one";
}

TEST_F(XrefWithConfigsTest, APartsConfigurationsAreOfferedAndTheChoiceFillsTheRow)
{
  const std::string part = SavePart("s.sldprt", {"Small", "Large"});
  Server->Running->Revision = "23.0.1";
  const std::string xref = Temp.File("p.xrf");
  Temp.Write(xref, "SOIC8=" + part + "|Old\r\n");
  // Double-clicking the footprint cell reads the part's configurations, whereas the part cell
  // browses for a file. Choosing Large writes it to the third column over Old, and OK merges the
  // row into the file.
  auto editor = Editor(xref, {"DoubleClick FootPrintGrid > SOIC8 > #0", "Show",
                              "Choose ConfigsCombo > Large", "Click OK"});
  EXPECT_EQ(editor->ShowModal(), mrOk);
  EXPECT_EQ(editor->Caption, "Footprint to Part Xref - p.xrf | Sw Ver: 23.0.1");
  EXPECT_EQ(editor->ConfigsLabel.Caption, "Configurations for s");
  EXPECT_FALSE(editor->ConfigsCombo.Visible) << "hidden after the choice";
  // IndexOf gives -1 for a missing name. The position is left open because the template's own
  // configuration is in the list too.
  EXPECT_GE(editor->FConfigList.IndexOf("Small"), 0);
  EXPECT_EQ(editor->FootPrintGrid.Cells(2, 1), "Large");
  EXPECT_EQ(Temp.Read(xref), "SOIC8=" + part + "|Large\r\n");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(XrefWithConfigsTest, OpeningErrorsAndWarningsShowTheirTexts)
{
  const std::string rebuild = SavePart("r.sldprt", {});
  std::string text = Temp.Read(rebuild);
  const size_t flag = text.find("\"needsRebuild\": false");
  // Must stop the test here: replace throws when given npos. The 21 characters replaced are the
  // length of the text searched for, up to the end of "false".
  ASSERT_NE(flag, std::string::npos) << text;
  text.replace(flag, 21, "\"needsRebuild\": true");
  Temp.Write(rebuild, text);
  const std::string bad = Temp.File("bad.sldprt");
  Temp.Write(bad, "{\"format\": 3}");
  const std::string xref = Temp.File("e.xrf");
  Temp.Write(xref, "SOIC8=" + bad + "\r\n");
  // The first double-click opens the broken file named in the row and raises the error box. The
  // second browses, and the part picked is opened at once, which raises the warning box. Each "OK"
  // answers one box.
  auto editor = Editor(xref, {"DoubleClick FootPrintGrid > SOIC8 > #0", "OK",
                              "DoubleClick FootPrintGrid > SOIC8 > #1", "Pick " + rebuild, "OK",
                              "Click Cancel"});
  EXPECT_EQ(editor->ShowModal(), mrCancel);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error Opening Part " + bad + " : Generic Error",
                                                  "Warning Opening Part " + rebuild +
                                                      " : FileLoadWarning_AlreadyOpen"}));
  EXPECT_FALSE(editor->ConfigsCombo.Visible) << "a single configuration offers nothing";
  // 3 is 1 + 2, two flags at once, and gets no text. 8192 is a single bit, 2 to the power 13, and
  // has one.
  EXPECT_EQ(XrefOpenErrorText(3), "") << "a code that is no single one";
  EXPECT_EQ(XrefOpenWarningText(8192), "FileLoadWarning_ModelOutOfDate");
}

} // namespace
