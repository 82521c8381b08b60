// Fixture of the SolidWorks link's tests: the substitute host with a board, the library's globals,
// the substitute CAD program (shipped templates) and a link set up for this product.
#pragma once

#include "platform/cad/sim/SimSldWorks.h"
#include "swbuilder/SendToSw.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/LinkSetUp.h"
#include "tests/support/cad/CadDocuments.h"
#include "tests/support/cad/SwSimFixture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

/// The text of a file of the examples folder.
inline std::string ExampleText(const std::string& aName)
{
  const std::string Here = __FILE__;
  std::ifstream In(Here.substr(0, Here.rfind("/tests/swbuilder/")) + "/examples/" + aName);
  std::stringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

/// The library's globals and the substitute CAD program (shipped templates), without a board.
class TCadProgramTest : public TGlobalStateTest
{
protected:
  void SetUp() override
  {
    TGlobalStateTest::SetUp();
    Server = std::make_shared<TSimSwServer>();
    Server->OnStart = [](TSimSldWorks& aSession)
    { UseTemplateFolder(aSession, ShippedTemplateFolder()); };
    ExchangeSwServer(Server);
  }

  std::shared_ptr<TSimSldWorks> Sw() { return Server->Start(); }
  /// The Messages-panel rows' texts.
  std::vector<std::string> PanelTexts() const
  {
    std::vector<std::string> Texts;
    for (const auto& Row : Sim.Messages()->Rows)
      Texts.push_back(Row.MessageText);
    return Texts;
  }
  /// The Messages-panel rows' texts, one line each.
  std::string Panel() const
  {
    std::string Text;
    for (const auto& Line : PanelTexts())
      Text += Line + "\n";
    return Text;
  }
  /// How many Messages-panel rows read aLine exactly.
  size_t PanelCount(const std::string& aLine) const
  {
    const auto Texts = PanelTexts();
    return static_cast<size_t>(std::count(Texts.begin(), Texts.end(), aLine));
  }

  std::shared_ptr<TSimSwServer> Server;
};

class TLinkTest : public TCadProgramTest
{
protected:
  void SetUp() override
  {
    TCadProgramTest::SetUp();
    Link = MakeLink();
  }
  void TearDown() override
  {
    Link.reset();
    TCadProgramTest::TearDown();
  }

  /// A link prepared as the command set-up prepares it.
  std::unique_ptr<TToSw> MakeLink() { return MakeSetUpLink(); }
  /// The loaded (or loadable) CAD document of a file.
  std::shared_ptr<IModelDoc2> Document(const std::string& aFile)
  {
    return OpenCadDocument(*Sw(), aFile);
  }
  std::vector<std::shared_ptr<IComponent2>> Components(const std::shared_ptr<IModelDoc2>& aDoc)
  {
    return TopLevelComponents(aDoc);
  }
  /// The value of a parameter of the entity's tag by the link's attribute definition.
  std::string Tag(const std::shared_ptr<ISwDispatch>& aEntity, const std::string& aParameter)
  {
    return GetEntityAttributeParameterValue(Link->FAttDef, aEntity, aParameter);
  }
  bool Has(const TStringList& aList, const std::string& aLine) const
  {
    for (const auto& Line : aList)
      if (Line == aLine)
        return true;
    return false;
  }

  std::shared_ptr<TSimBoard> Board = Sim.addBoard("C:\\Work\\Main.PcbDoc");
  std::unique_ptr<TToSw> Link;
};
