// Test fixture around the substitute CAD program.
#include "tests/support/cad/SwSimFixture.h"

#include "platform/win/Files.h"

// Gives a test its own simulated CAD server and scratch folder. SetUp swaps the server in through
// ExchangeSwServer and keeps the one it replaces, which TearDown puts back. A session starts on
// first use of Sw(), and the start hook sets the template folder whose preferences NewPart and
// NewAssembly read.
std::string ShippedTemplateFolder()
{
  return VANTORI_CAD_TEMPLATES;
}

void TSwSimTest::SetUp()
{
  Server = std::make_shared<TSimSwServer>();
  // Set before anything can call Start, so the first session already has its template preferences.
  Server->OnStart = [](TSimSldWorks& aSession)
  { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
  FPrevious = ExchangeSwServer(Server);
  Folder = CreateUniqueTempDir("vantori-cad-");
}

void TSwSimTest::TearDown()
{
  ExchangeSwServer(FPrevious);
  Server.reset();
  DeleteTree(Folder);
}

std::shared_ptr<TSimSldWorks> TSwSimTest::Sw()
{
  return Server->Start();
}

std::string TSwSimTest::File(const std::string& aName) const
{
  return Folder + "/" + aName;
}

std::shared_ptr<IModelDoc2> TSwSimTest::NewPart()
{
  return Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100,
                             100);
}

std::shared_ptr<IModelDoc2> TSwSimTest::NewAssembly()
{
  return Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplateAssembly), 0, 100,
                             100);
}

void TSwSimTest::SaveAs(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName)
{
  int Errors = 0, Warnings = 0;
  ASSERT_TRUE(
      aDoc->SaveAs4(File(aName), swSaveAsCurrentVersion, swSaveAsOptions_Silent, Errors, Warnings))
      << "errors " << Errors;
}
