// Designator lists: natural order, the designator that follows in a run, and the compressed text.
#include "swlayer/DesignatorLists.h"

#include "core/ExchangeSortOrder.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

// Takes designators apart at their runs of digits, counts a trailing number up by one, and folds a
// sorted list into run text. All length counting goes through CountRun; the prefix and the number
// text are cut with those lengths, and NextDesignator joins the prefix to the incremented number.
// CompressDesignatorList has to sort first, because it only compares each entry with the one
// before it, using NextDesignator to decide whether a run goes on.
bool IsDigit(char C)
{
  return C >= '0' && C <= '9';
}

int CountRun(const std::string& aText, bool aLeading, bool aDigits)
{
  int N = 0;
  if (aLeading)
  {
    for (char C : aText)
    {
      if (IsDigit(C) != aDigits)
        break;
      ++N;
    }
  }
  else
  {
    for (auto It = aText.rbegin(); It != aText.rend() && IsDigit(*It) == aDigits; ++It)
      ++N;
  }
  return N;
}

/// aDigits plus one as a decimal text without leading zeros, at any length.
std::string IncrementDecimal(const std::string& aDigits)
{
  const size_t FirstSignificant = aDigits.find_first_not_of('0');
  std::string Number =
      FirstSignificant == std::string::npos ? std::string("0") : aDigits.substr(FirstSignificant);
  // Carries from the right on the text itself, so no integer type limits the length: 199 turns its
  // two nines into zeros, then raises the 1, giving 200.
  for (size_t I = Number.size(); I-- > 0;)
  {
    if (Number[I] != '9')
    {
      ++Number[I];
      return Number;
    }
    Number[I] = '0';
  }
  // Reached only when every digit was a 9: 99 has become 00 by now and gives 100.
  return "1" + Number;
}

} // namespace

void SortDesignatorList(TStringList& aList)
{
  aList.SetSorted(false);
  const std::vector<size_t> Order =
      ExchangeSortOrder(DesignatorRanks(std::vector<std::string>(aList.begin(), aList.end())));
  // Texts and objects are copied out before Clear, because Order holds positions in the list as it
  // was; the shared pointers keep the objects alive meanwhile.
  std::vector<std::pair<std::string, std::shared_ptr<TObject>>> Items;
  Items.reserve(Order.size());
  for (size_t I : Order)
    Items.emplace_back(aList[static_cast<int>(I)], aList.Objects(static_cast<int>(I)));
  aList.BeginUpdate();
  aList.Clear();
  for (auto& [Text, Obj] : Items)
    aList.AddObject(Text, std::move(Obj));
  aList.EndUpdate();
}

int CountDigits(const std::string& aText, bool aLeading)
{
  return CountRun(aText, aLeading, true);
}

int CountNonDigits(const std::string& aText, bool aLeading)
{
  return CountRun(aText, aLeading, false);
}

std::string DesignatorNumberText(const std::string& aDesignator)
{
  return aDesignator.substr(aDesignator.size() - CountDigits(aDesignator, false));
}

std::string DesignatorPrefix(const std::string& aDesignator)
{
  const int Letters = CountNonDigits(aDesignator, true);
  const int WithoutNumber = static_cast<int>(aDesignator.size()) - CountDigits(aDesignator, false);
  return aDesignator.substr(0, static_cast<size_t>(std::max(Letters, WithoutNumber)));
}

std::string NextDesignator(const std::string& aDesignator)
{
  const std::string Number = DesignatorNumberText(aDesignator);
  if (Number.empty())
    return aDesignator;
  return DesignatorPrefix(aDesignator) + IncrementDecimal(Number);
}

std::string CompressDesignatorList(TStringList& aList, const std::string& aSeparator)
{
  if (aList.Count() == 0)
    return std::string();
  if (aList.Count() == 1)
    return aList[0];
  SortDesignatorList(aList);
  // Empty entries would open the text with a separator or a dangling run; they carry nothing.
  std::vector<std::string> Entries;
  Entries.reserve(static_cast<size_t>(aList.Count()));
  for (const std::string& S : aList)
    if (!S.empty())
      Entries.push_back(S);
  if (Entries.empty())
    return std::string();

  std::string Text = Entries[0];
  std::string RunEnd = Entries[0];
  // Written == Q - 1 means the previous entry already stands in Text, so no run is waiting to be
  // closed.
  size_t Written = 0; // the entry last written out on its own
  const size_t Last = Entries.size() - 1;
  for (size_t Q = 1; Q <= Last; ++Q)
  {
    const std::string& Entry = Entries[Q];
    // The number check matters because NextDesignator returns U1A for U1A, so two equal entries
    // without a number would pass as a run. Padded numbers do not join: R01 is followed by R2, not
    // R02.
    const bool Consecutive =
        !DesignatorNumberText(Entry).empty() && SameText(NextDesignator(RunEnd), Entry);
    // The last entry falls through even inside a run, since no later entry would close it.
    if (Consecutive && Q != Last)
    {
      RunEnd = Entry; // the run stays open
      continue;
    }
    // With a blank as separator, R1 R2 R3 R5 keeps the run open at R2 and R3; at R5 Written is
    // still 0, so "-R3 R5" is added and the text reads "R1-R3 R5".
    if (Consecutive)
      Text += "-" + Entry;
    else if (Written == Q - 1)
      Text += aSeparator + Entry;
    else
      Text += "-" + Entries[Q - 1] + aSeparator + Entry;
    RunEnd = Entry;
    Written = Q;
  }
  return Text;
}

std::string JoinWithSpaces(const TStringList& aList)
{
  std::string Text;
  for (int I = 0; I < aList.Count(); ++I)
  {
    if (I > 0)
      Text += ' ';
    Text += aList[I];
  }
  return Text;
}
