// Status bar, process launcher and help viewer of the substitute host.
#include "platform/host/sim/SimGui.h"

#include "platform/host/HostError.h"

// Turns status bar, process and help calls into log events. Progress runs form a stack:
// ProgressStart pushes, while ProgressStep and ProgressEnd act on the innermost run and do nothing
// when there is none.
void TSimGUIManager::StatusBar_SetState(int aIndex, const std::string& aText)
{
  Ctx->Script.Hit("IGUIManager.StatusBar_SetState");
  if (aIndex < 0 || aIndex >= cStatusBarFieldCount)
    return;
  Fields[aIndex] = aText;
  Ctx->Log.Add("status", {IntToStr(aIndex), aText});
}

std::string TSimGUIManager::StatusBar_GetState(int aIndex)
{
  if (aIndex < 0 || aIndex >= cStatusBarFieldCount)
    return "";
  return Fields[aIndex];
}

void TSimGUIManager::ProgressReset()
{
  Runs.clear();
  Ctx->Log.Add("progress-reset");
}

void TSimGUIManager::ProgressStart(const std::string& aCaption, int aTotal)
{
  Ctx->Script.Hit("IGUIManager.ProgressStart");
  Runs.push_back({aCaption, aTotal, 0, 0});
  // The run is already pushed, so the logged number is its depth, 1 for the outermost.
  Ctx->Log.Add("progress-start", {IntToStr(Runs.size()), IntToStr(aTotal), aCaption});
}

void TSimGUIManager::ProgressStep()
{
  if (Runs.empty())
    return;
  TRun& run = Runs.back();
  ++run.Count;
  // A run over no steps is complete at its first step; the bar never passes 100.
  int percent =
      run.Total > 0 ? static_cast<int>(static_cast<long long>(run.Count) * 100 / run.Total) : 100;
  if (percent > 100)
    percent = 100;
  // With a total of 3 the steps log 33, 66 and 100; with 200 the first step is still at 0 and logs
  // nothing.
  if (percent > run.Percent)
  {
    run.Percent = percent;
    Ctx->Log.Add("progress", {IntToStr(Runs.size()), IntToStr(percent)});
  }
}

void TSimGUIManager::ProgressEnd()
{
  if (Runs.empty())
    return;
  // Logged before the pop, so the number matches the run's "progress-start".
  Ctx->Log.Add("progress-end", {IntToStr(Runs.size())});
  Runs.pop_back();
}

void TSimProcessLauncher::RunProcess(const std::string& aProcess, const std::string& aParameters,
                                     const std::shared_ptr<IServerDocumentView>&)
{
  Ctx->Script.Hit("IProcessLauncher.RunProcess");
  // Logged before the scripted error is raised, so a failing run is recorded too. An answer
  // "error: no file" raises the text "no file".
  Ctx->Log.Add("process", {aProcess, aParameters});
  std::string answer;
  if (Ctx->Script.TakeAnswer("RunProcess:" + aProcess, answer) && answer.rfind("error:", 0) == 0)
    throw EHostError(Trim(answer.substr(6)));
}

void TSimHelpViewer::ShowHelp(const std::string& aHelpFile, const std::string& aTopic)
{
  Ctx->Script.Hit("IHelpViewer.ShowHelp");
  Ctx->Log.Add("help", {aHelpFile, aTopic});
}
