// The substitute host's event log.
#include "platform/host/sim/SimEventLog.h"

// Stores events in the order they happen and gives them back as copies, counts or text. Kinds are
// matched exactly, letter case included. Lines and Print both build their text with
// THostEvent::Line, so a change of format there reaches both; an event without fields is just its
// kind, with no TAB.
std::string THostEvent::Line() const
{
  std::string line = Kind;
  for (const auto& field : Fields)
    line += "\t" + field;
  return line;
}

void THostEventLog::Add(const std::string& aKind, std::vector<std::string> aFields)
{
  FEvents.push_back({aKind, std::move(aFields)});
}

std::vector<THostEvent> THostEventLog::OfKind(const std::string& aKind) const
{
  std::vector<THostEvent> result;
  for (const auto& event : FEvents)
    if (event.Kind == aKind)
      result.push_back(event);
  return result;
}

int THostEventLog::Count(const std::string& aKind) const
{
  int count = 0;
  for (const auto& event : FEvents)
    if (event.Kind == aKind)
      ++count;
  return count;
}

std::vector<std::string> THostEventLog::Lines() const
{
  std::vector<std::string> lines;
  for (const auto& event : FEvents)
    lines.push_back(event.Line());
  return lines;
}

void THostEventLog::Print(std::ostream& aStream) const
{
  for (const auto& event : FEvents)
    aStream << event.Line() << "\n";
}
