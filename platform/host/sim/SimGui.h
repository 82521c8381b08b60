// Status bar, process launcher and help viewer of the substitute host.
#pragma once

#include "platform/host/Client.h"
#include "platform/host/sim/SimContext.h"

#include <array>
#include <string>
#include <vector>

/// Status bar: four text fields and a stack of progress runs. Each change is logged; a run logs
/// one "progress" event per whole percent gained.
class TSimGUIManager : public IGUIManager
{
public:
  explicit TSimGUIManager(TSimContextPtr aCtx) : Ctx(std::move(aCtx)) {}
  void StatusBar_SetState(int aIndex, const std::string& aText) override;
  std::string StatusBar_GetState(int aIndex) override;
  void ProgressReset() override;
  void ProgressStart(const std::string& aCaption, int aTotal) override;
  void ProgressStep() override;
  void ProgressEnd() override;
  int ProgressDepth() override { return static_cast<int>(Runs.size()); }

  struct TRun
  {
    std::string Caption;
    int Total = 0;
    int Count = 0;
    int Percent = 0;
  };
  std::array<std::string, cStatusBarFieldCount> Fields;
  std::vector<TRun> Runs; // innermost last
  TSimContextPtr Ctx;
};

/// Runs processes by logging them. A scripted answer "RunProcess:<process>" = "error:<text>"
/// makes that run raise EHostError(<text>). Fault name "IProcessLauncher.RunProcess".
class TSimProcessLauncher : public IProcessLauncher
{
public:
  explicit TSimProcessLauncher(TSimContextPtr aCtx) : Ctx(std::move(aCtx)) {}
  void RunProcess(const std::string& aProcess, const std::string& aParameters,
                  const std::shared_ptr<IServerDocumentView>& aContext) override;
  TSimContextPtr Ctx;
};

/// Opens help by logging "help" FILE TOPIC. Fault name "IHelpViewer.ShowHelp".
class TSimHelpViewer : public IHelpViewer
{
public:
  explicit TSimHelpViewer(TSimContextPtr aCtx) : Ctx(std::move(aCtx)) {}
  void ShowHelp(const std::string& aHelpFile, const std::string& aTopic) override;
  TSimContextPtr Ctx;
};
