// Fixture of the placement-list tests: a board data object set up as the SolidWorks commands set
// it up, and a temporary folder tree reached as the drive "C:".
#pragma once

#include "board3d/Pcb3dData.h"
#include "platform/rtl/FileIO.h"
#include "platform/win/Files.h"
#include "tests/support/GlobalStateFixture.h"
#include "tests/support/RequestSetUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PlacementTest : public TGlobalStateTest
{
protected:
  PlacementTest() : FRoot(CreateUniqueTempDir("placement-")) { SetDriveRoot("C", FRoot); }
  ~PlacementTest() override
  {
    SetDriveRoot("C", "");
    DeleteTree(FRoot);
  }

  /// A board data object reading the current settings, its file names set and the selection
  /// looked at, as the preparation of a request leaves it.
  std::unique_ptr<TCommonPcb3DFormAdV8> Request()
  {
    auto data = MakeSetUpRequest();
    data->SetupFileNames();
    data->CheckForSelectedComps();
    return data;
  }
  /// Creates C:\<aPath> (folders too) holding aContent.
  void Put(const std::string& aPath, const std::string& aContent = "part")
  {
    const std::string name = "C:\\" + aPath;
    ASSERT_TRUE(ForceDirectories(ExtractFilePath(name)));
    ASSERT_TRUE(WriteFileAtomically(name, aContent));
  }
  std::string Read(const std::string& aPath)
  {
    std::string bytes;
    ReadFileBytes("C:\\" + aPath, bytes);
    return bytes;
  }
  static std::vector<std::string> Lines(const TStringList& aList)
  {
    return {aList.begin(), aList.end()};
  }
  /// The texts of the request's Messages-panel entries.
  static std::vector<std::string> Texts(const TCommonPcb3DFormAdV8& aData)
  {
    std::vector<std::string> texts;
    for (int i = 0; i < aData.fMessagePanelMgr->Count(); ++i)
      texts.push_back(aData.fMessagePanelMgr->GetObject(i)->MessageText());
    return texts;
  }
  static std::vector<std::string> Designators(const TCommonPcb3DFormAdV8& aData)
  {
    std::vector<std::string> designators;
    for (int i = 0; i < aData.FPartPlacementList->Count(); ++i)
      designators.push_back(aData.FPartPlacementList->GetPartRecord(i)->FDes);
    return designators;
  }

  std::string FRoot;
};
