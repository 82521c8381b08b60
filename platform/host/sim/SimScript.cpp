// Scripted answers and faults of the substitute host.
#include "platform/host/sim/SimScript.h"

#include "platform/host/HostError.h"

#include <fstream>
#include <sstream>

// Keeps two maps: queues of answers by key, and one armed fault per call name. AddAnswer and
// FailOn fill them, either directly or from the lines Load reads; TakeAnswer then uses up answers
// from the front, while Hit counts uses and throws when a fault's turn comes.
void THostScript::AddAnswer(const std::string& aKey, const std::string& aAnswer)
{
  FAnswers[aKey].push_back(aAnswer);
}

bool THostScript::TakeAnswer(const std::string& aKey, std::string& aAnswer)
{
  auto it = FAnswers.find(aKey);
  // A used-up queue stays in the map, so finding the key does not prove an answer is left.
  if (it == FAnswers.end() || it->second.empty())
    return false;
  aAnswer = it->second.front();
  it->second.pop_front();
  return true;
}

void THostScript::FailOn(const std::string& aCall, int aK, const std::string& aMessage)
{
  // Replaces the whole record, so arming a call again restarts its count at 0.
  FFaults[aCall] =
      TFault{aK < 1 ? 1 : aK, 0, aMessage.empty() ? "Host call failed : " + aCall : aMessage};
}

void THostScript::Hit(const std::string& aCall)
{
  auto it = FFaults.find(aCall);
  if (it == FFaults.end())
    return;
  // Equality makes the fault fire once: with K = 2 the first use passes, the second throws and the
  // third passes.
  if (++it->second.Uses == it->second.K)
    throw EHostError(it->second.Message);
}

int THostScript::Uses(const std::string& aCall) const
{
  auto it = FFaults.find(aCall);
  return it == FFaults.end() ? 0 : it->second.Uses;
}

void THostScript::Clear()
{
  FAnswers.clear();
  FFaults.clear();
}

// Lines take effect as they are read, on top of what is already held; those before an unreadable
// line stay in force.
void THostScript::Load(const std::string& aText)
{
  std::istringstream in(aText);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw))
  {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#')
      continue;
    // Tested before the "=" split, so a fault's message may contain "=".
    if (line.rfind("fail ", 0) == 0)
    {
      std::istringstream words(line.substr(5));
      std::string call;
      int k = 0;
      if (!(words >> call >> k) || k < 1)
        throw EHostError("Answer script line " + IntToStr(lineNo) +
                         " : expected fail CALL K [MESSAGE]");
      std::string message;
      std::getline(words, message);
      FailOn(call, k, Trim(message));
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos || Trim(line.substr(0, eq)).empty())
      throw EHostError("Answer script line " + IntToStr(lineNo) + " : expected KEY = ANSWER");
    AddAnswer(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
}

void THostScript::LoadFromFile(const std::string& aFileName)
{
  std::ifstream in(aFileName, std::ios::binary);
  if (!in)
    throw EHostError("Cannot open answer script " + aFileName);
  std::ostringstream text;
  text << in.rdbuf();
  Load(text.str());
}
