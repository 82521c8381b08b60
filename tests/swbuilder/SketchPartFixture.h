// Fixture of the tests that write into a part's sketches through the link: the link connected,
// host units scaled to metres, and a new part from the default template.
#pragma once

#include "tests/swbuilder/LinkFixture.h"

class TSketchPartTest : public TLinkTest
{
protected:
  void SetUp() override
  {
    TLinkTest::SetUp();
    ASSERT_TRUE(Link->ConnectToSolidWorks());
    Link->FSwFactor = 2.54e-9;
    Part =
        Sw()->INewDocument2(Sw()->GetUserPreferenceStringValue(swDefaultTemplatePart), 0, 100, 100);
  }
  void TearDown() override
  {
    Link->EndSwSession();
    TLinkTest::TearDown();
  }

  std::shared_ptr<IModelDoc2> Part;
};
