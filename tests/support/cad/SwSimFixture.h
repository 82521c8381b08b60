// Test fixture around the substitute CAD program: a fresh server installed as the connection seam,
// a running instance whose template preferences point at the shipped templates, and a scratch
// folder for document files.
#pragma once

#include "platform/cad/sim/SimSldWorks.h"

#include <gtest/gtest.h>

/// The folder of the shipped templates (examples/cad/templates).
std::string ShippedTemplateFolder();

class TSwSimTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  /// The running instance (started on first use).
  std::shared_ptr<TSimSldWorks> Sw();
  /// A file name in the scratch folder.
  std::string File(const std::string& aName) const;
  /// A new part / assembly from the templates, opened and active.
  std::shared_ptr<IModelDoc2> NewPart();
  std::shared_ptr<IModelDoc2> NewAssembly();
  /// Saves a document under a file of the scratch folder; fails the test when it cannot.
  void SaveAs(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aName);

  std::shared_ptr<TSimSwServer> Server;
  std::string Folder;

private:
  std::shared_ptr<ISwServer> FPrevious;
};
