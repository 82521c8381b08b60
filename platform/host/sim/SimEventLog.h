// The substitute host's record of what the system did: one event per observable host effect.
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// One recorded event: a kind ("status", "progress", "message", "process", "broadcast", "help",
/// "document-open" ...) and its fields in order.
struct THostEvent
{
  std::string Kind;
  std::vector<std::string> Fields;
  /// The event as one line of the log file: kind and fields separated by TAB characters.
  std::string Line() const;
};

/// The event log. Kinds and their fields are listed in docs/platform/host.md.
class THostEventLog
{
public:
  void Add(const std::string& aKind, std::vector<std::string> aFields = {});
  const std::vector<THostEvent>& Events() const { return FEvents; }
  /// Events of one kind, in order.
  std::vector<THostEvent> OfKind(const std::string& aKind) const;
  /// Number of events of one kind.
  int Count(const std::string& aKind) const;
  /// Every event as its line, in order.
  std::vector<std::string> Lines() const;
  /// Writes every line followed by "\n".
  void Print(std::ostream& aStream) const;
  void Clear() { FEvents.clear(); }

private:
  std::vector<THostEvent> FEvents;
};
