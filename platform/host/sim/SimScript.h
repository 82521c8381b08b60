// Scripted answers and the fault-injection hook of the substitute host.
#pragma once

#include <deque>
#include <map>
#include <string>

/// Answers the substitute host gives at calls whose outcome the real host takes from the user or
/// its own state (a new document's name, a process that fails, a close the user refuses), and
/// faults: a named call failing on its k-th use. Calls are named "Interface.Method"
/// ("IClient.GetServerRecord"); the names are listed in docs/platform/host.md.
class THostScript
{
public:
  /// Queues an answer for aKey; answers of one key are used in the order queued.
  void AddAnswer(const std::string& aKey, const std::string& aAnswer);
  /// Takes the next answer for aKey; false (aAnswer unchanged) when none is queued.
  bool TakeAnswer(const std::string& aKey, std::string& aAnswer);

  /// The k-th use (1-based, counted from now) of aCall raises EHostError with aMessage (an empty
  /// message gives "Host call failed : " + aCall).
  void FailOn(const std::string& aCall, int aK = 1, const std::string& aMessage = "");
  /// Counts a use of aCall and raises when it is armed to fail now.
  void Hit(const std::string& aCall);
  /// Uses of aCall counted since it was armed (0 when not armed).
  int Uses(const std::string& aCall) const;
  /// Forgets all answers and faults.
  void Clear();

  /// Reads an answer script (format in docs/platform/host.md): "KEY = ANSWER" lines and
  /// "fail CALL K [MESSAGE]" lines; "#" starts a comment line. Raises EHostError naming the line
  /// for a line it cannot read.
  void Load(const std::string& aText);
  void LoadFromFile(const std::string& aFileName);

private:
  struct TFault
  {
    int K = 1;
    int Uses = 0;
    std::string Message;
  };
  std::map<std::string, std::deque<std::string>> FAnswers;
  std::map<std::string, TFault> FFaults;
};
