// TStringList: ordered strings with objects, sorting, name=value items, delimited text and text
// files.
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/TextCodec.h"

#include <algorithm>
#include <numeric>

namespace
{

bool IsSpaceOrControl(char C)
{
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and passing
  // for blanks where char is signed. NUL passes this test too, so callers that treat it as text
  // exclude it themselves.
  return static_cast<unsigned char>(C) <= ' ';
}

[[noreturn]] void SortedListError()
{
  throw EStringListError("Operation not allowed on sorted list");
}

} // namespace

void TStringList::CheckIndex(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TStringList::CompareStrings(const std::string& A, const std::string& B) const
{
  return FCaseSensitive ? CompareStr(A, B) : CompareText(A, B);
}

void TStringList::InsertItem(int Index, const std::string& S, std::shared_ptr<TObject> AObject)
{
  FItems.insert(FItems.begin() + Index, S);
  FObjects.insert(FObjects.begin() + Index, std::move(AObject));
}

int TStringList::Add(const std::string& S)
{
  return AddObject(S, nullptr);
}

int TStringList::AddObject(const std::string& S, std::shared_ptr<TObject> AObject)
{
  // An unsorted list appends at Count() and never looks at FDuplicates. In a sorted one Find
  // replaces Index with the place that keeps the order.
  int Index = Count();
  if (FSorted)
  {
    if (Find(S, Index))
    {
      // The item already there stays as it is and its index is returned; the AObject passed in is
      // dropped. With neither dupIgnore nor dupError the new item goes in before its equals.
      if (FDuplicates == dupIgnore)
        return Index;
      if (FDuplicates == dupError)
        throw EStringListError("String list does not allow duplicates");
    }
  }
  InsertItem(Index, S, std::move(AObject));
  return Index;
}

void TStringList::Insert(int Index, const std::string& S)
{
  InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const std::string& S, std::shared_ptr<TObject> AObject)
{
  if (FSorted)
    SortedListError();
  // Unlike CheckIndex this admits Index == Count(), which appends.
  if (Index < 0 || Index > Count())
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
  InsertItem(Index, S, std::move(AObject));
}

void TStringList::Delete(int Index)
{
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
  FObjects.erase(FObjects.begin() + Index);
}

void TStringList::Clear()
{
  FItems.clear();
  FObjects.clear();
}

void TStringList::AddStrings(const TStringList& Other)
{
  const TStringList Copy = Other; // Other may be this list
  // Going through AddObject applies this list's own order and duplicate rule to the incoming
  // items.
  for (int I = 0; I < Copy.Count(); ++I)
    AddObject(Copy.FItems[static_cast<size_t>(I)], Copy.FObjects[static_cast<size_t>(I)]);
}

void TStringList::Assign(const TStringList& Other)
{
  // Without this test, assigning a list to itself would empty it before it is read. Only strings
  // and objects are taken over; sorting, case and delimiter settings stay as they were.
  if (&Other == this)
    return;
  Clear();
  AddStrings(Other);
}

void TStringList::Exchange(int Index1, int Index2)
{
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  std::swap(FObjects[static_cast<size_t>(Index1)], FObjects[static_cast<size_t>(Index2)]);
}

void TStringList::Move(int CurIndex, int NewIndex)
{
  if (CurIndex == NewIndex)
    return;
  CheckIndex(CurIndex);
  if (FSorted)
    SortedListError();
  // NewIndex is the final position, counted after the removal: moving 0 to 2 in A, B, C leaves B,
  // C, then inserts at 2 for B, C, A. The check against the full count therefore also fits the
  // shortened list.
  CheckIndex(NewIndex);
  std::string S = FItems[static_cast<size_t>(CurIndex)];
  std::shared_ptr<TObject> O = FObjects[static_cast<size_t>(CurIndex)];
  Delete(CurIndex);
  InsertItem(NewIndex, S, std::move(O));
}

const std::string& TStringList::Strings(int Index) const
{
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

void TStringList::Put(int Index, const std::string& S)
{
  if (FSorted)
    SortedListError();
  CheckIndex(Index);
  // The object at Index stays attached to the new text.
  FItems[static_cast<size_t>(Index)] = S;
}

std::shared_ptr<TObject> TStringList::Objects(int Index) const
{
  CheckIndex(Index);
  return FObjects[static_cast<size_t>(Index)];
}

void TStringList::PutObject(int Index, std::shared_ptr<TObject> AObject)
{
  // Allowed on a sorted list as well, since objects play no part in the order.
  CheckIndex(Index);
  FObjects[static_cast<size_t>(Index)] = std::move(AObject);
}

// ---- search and order

bool TStringList::Find(const std::string& S, int& Index) const
{
  if (!FSorted)
  {
    for (int I = 0; I < Count(); ++I)
      if (CompareStrings(FItems[static_cast<size_t>(I)], S) == 0)
      {
        Index = I;
        return true;
      }
    // A miss reports the append position, as the sorted branch reports the insertion position.
    Index = Count();
    return false;
  }
  // lower bound: the first item not less than S
  int L = 0, H = Count();
  // Items before L are less than S, items from H on are not. For "c" in a, c, c, e the middle goes
  // 2, 1, 0 and L ends at 1, the first of the equal items.
  while (L < H)
  {
    const int M = L + (H - L) / 2;
    if (CompareStrings(FItems[static_cast<size_t>(M)], S) < 0)
      L = M + 1;
    else
      H = M;
  }
  Index = L;
  return L < Count() && CompareStrings(FItems[static_cast<size_t>(L)], S) == 0;
}

int TStringList::IndexOf(const std::string& S) const
{
  int Index;
  return Find(S, Index) ? Index : -1;
}

int TStringList::IndexOfObject(const std::shared_ptr<TObject>& AObject) const
{
  // Compares pointers, not contents; a null AObject finds the first item without an object.
  for (int I = 0; I < Count(); ++I)
    if (FObjects[static_cast<size_t>(I)] == AObject)
      return I;
  return -1;
}

void TStringList::SortItems(const std::function<bool(size_t, size_t)>& Less)
{
  // Sorts positions rather than items, so that strings and objects can be rearranged alike and
  // Less can read the untouched lists throughout. For c, a, b the order becomes 1, 2, 0. The
  // stable sort keeps equal items in their former sequence.
  std::vector<size_t> Order(FItems.size());
  std::iota(Order.begin(), Order.end(), size_t{0});
  std::stable_sort(Order.begin(), Order.end(), Less);
  std::vector<std::string> Items;
  std::vector<std::shared_ptr<TObject>> Objects;
  Items.reserve(Order.size());
  Objects.reserve(Order.size());
  for (size_t I : Order)
  {
    // Moving out is possible only now that no comparison follows; each position occurs once in
    // Order, so nothing is taken twice.
    Items.push_back(std::move(FItems[I]));
    Objects.push_back(std::move(FObjects[I]));
  }
  FItems = std::move(Items);
  FObjects = std::move(Objects);
}

void TStringList::Sort()
{
  SortItems([this](size_t A, size_t B) { return CompareStrings(FItems[A], FItems[B]) < 0; });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
  // A sorted list ignores the call, because another order would break the binary search in Find.
  if (FSorted || Count() < 2)
    return;
  // Compare receives positions in the list as it stood before the sort and must not change the
  // list.
  SortItems([this, &Compare](size_t A, size_t B)
            { return Compare(*this, static_cast<int>(A), static_cast<int>(B)) < 0; });
}

void TStringList::SetSorted(bool Value)
{
  if (Value && !FSorted)
    Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
  if (Value == FCaseSensitive)
    return;
  FCaseSensitive = Value;
  // Find relies on the order of the comparison now in force, so the items are sorted again. Items
  // that have become equal are all kept.
  if (FSorted)
    Sort();
}

// ---- name=value items

std::string TStringList::Names(int Index) const
{
  const std::string& S = Strings(Index);
  const size_t P = S.find(FNameValueSeparator);
  // The first separator divides the item: "a=b=c" has the name "a" and the value "b=c". Without a
  // separator both name and value are empty.
  return P == std::string::npos ? std::string() : S.substr(0, P);
}

std::string TStringList::ValueFromIndex(int Index) const
{
  const std::string& S = Strings(Index);
  const size_t P = S.find(FNameValueSeparator);
  return P == std::string::npos ? std::string() : S.substr(P + 1);
}

int TStringList::IndexOfName(const std::string& Name) const
{
  // A linear search even in a sorted list, whose order is that of whole items and not of names.
  // The first match wins; items without a separator never match.
  for (int I = 0; I < Count(); ++I)
  {
    const std::string& S = FItems[static_cast<size_t>(I)];
    const size_t P = S.find(FNameValueSeparator);
    if (P != std::string::npos && CompareStrings(S.substr(0, P), Name) == 0)
      return I;
  }
  return -1;
}

std::string TStringList::Values(const std::string& Name) const
{
  const int I = IndexOfName(Name);
  return I < 0 ? std::string() : ValueFromIndex(I);
}

void TStringList::SetValue(const std::string& Name, const std::string& Value)
{
  const int I = IndexOfName(Name);
  // An empty value removes the item, so this method never stores "Name=". Values returns an empty
  // text in either case.
  if (Value.empty())
  {
    if (I >= 0)
      Delete(I);
    return;
  }
  const std::string Item = Name + FNameValueSeparator + Value;
  if (I < 0)
  {
    Add(Item);
  }
  else if (FSorted)
  {
    // keep the order of a sorted list: take the item out and add it back
    std::shared_ptr<TObject> O = FObjects[static_cast<size_t>(I)];
    Delete(I);
    AddObject(Item, std::move(O));
  }
  else
  {
    // Put changes the text only, so the item keeps its object, as the sorted branch does by
    // carrying it over.
    Put(I, Item);
  }
}

// ---- texts

std::string TStringList::Text() const
{
  std::string R;
  for (const std::string& S : FItems)
  {
    R += S;
    // The last item gets a line break too, which lets SetText tell a list of one empty item
    // ("\r\n") from an empty list.
    R += "\r\n";
  }
  return R;
}

void TStringList::SetText(const std::string& S)
{
  Clear();
  size_t I = 0;
  // Each turn takes one line and its break, so a final break adds no empty item: "a\r\n\r\nb\r\n"
  // gives "a", "" and "b".
  while (I < S.size())
  {
    const size_t Start = I;
    while (I < S.size() && S[I] != '\r' && S[I] != '\n')
      ++I;
    Add(S.substr(Start, I - Start));
    // CR, LF and CR LF each count as one break because CR is tried first; LF CR would count as
    // two.
    if (I < S.size() && S[I] == '\r')
      ++I;
    if (I < S.size() && S[I] == '\n')
      ++I;
  }
}

std::string TStringList::CommaText() const
{
  return JoinDelimited(',', '"', false);
}

void TStringList::SetCommaText(const std::string& S)
{
  SplitDelimited(S, ',', '"', false);
}

std::string TStringList::DelimitedText() const
{
  return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStringList::SetDelimitedText(const std::string& S)
{
  SplitDelimited(S, FDelimiter, FQuoteChar, FStrictDelimiter);
}

std::string TStringList::JoinDelimited(char Delim, char Quote, bool Strict) const
{
  // Unquoted, a single empty item would give an empty text, which reads back as an empty list.
  if (Count() == 1 && FItems[0].empty())
    return std::string(2, Quote);
  std::string R;
  for (size_t I = 0; I < FItems.size(); ++I)
  {
    const std::string& S = FItems[I];
    // Reading skips blanks around a blank delimiter: an empty item there is kept only quoted.
    bool NeedsQuotes = S.empty() && !Strict && IsSpaceOrControl(Delim) && Delim != '\0';
    for (char C : S)
    {
      // These characters would end or alter an unquoted item on reading. Blanks matter only when
      // not strict, where they separate items: "a b" must be written with quotes to stay one item.
      if (C == Quote || C == Delim || C == '\0' || (!Strict && IsSpaceOrControl(C)))
      {
        NeedsQuotes = true;
        break;
      }
    }
    if (I > 0)
      R += Delim;
    R += NeedsQuotes ? QuotedStr(S, Quote) : S;
  }
  return R;
}

void TStringList::SplitDelimited(const std::string& S, char Delim, char Quote, bool Strict)
{
  Clear();
  const size_t N = S.size();
  // NUL is left out so that it remains part of an item; the bounds test makes the call valid at
  // the end of the text.
  auto IsSkippable = [&](size_t I) { return I < N && S[I] != '\0' && IsSpaceOrControl(S[I]); };
  size_t P = 0;
  if (!Strict)
    while (IsSkippable(P))
      ++P;
  // Each turn reads one item and then the delimiter after it. With comma and double quote, not
  // strict, the text a, "b""c", gives three items: a, then b"c, then an empty one for the closing
  // comma.
  while (P < N)
  {
    std::string Item;
    if (S[P] == Quote)
    {
      // quoted: up to the closing quote, doubled quotes standing for one; no closing quote takes
      // the rest
      ++P;
      while (P < N)
      {
        if (S[P] == Quote)
        {
          if (P + 1 < N && S[P + 1] == Quote)
          {
            Item += Quote;
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        Item += S[P++];
      }
    }
    else
    {
      // A NUL is a character of the item (the writer quotes it), never a reason to stop here.
      const size_t Start = P;
      // When not strict, a blank also ends the item: "a b,c" gives three items, but "a b" and "c"
      // when strict.
      while (P < N && S[P] != Delim && (Strict || S[P] == '\0' || !IsSpaceOrControl(S[P])))
        ++P;
      Item = S.substr(Start, P - Start);
    }
    Add(Item);
    if (!Strict)
      while (IsSkippable(P))
        ++P;
    // A delimiter need not be there: when not strict, the blanks just skipped may have been the
    // separation, and the loop goes on with the next item.
    if (P < N && S[P] == Delim)
    {
      // A delimiter at the very end announces one more item, which the loop would not reach since
      // P then equals N.
      if (P + 1 == N)
        Add("");
      ++P;
      if (!Strict)
        while (IsSkippable(P))
          ++P;
    }
  }
}

// ---- files

void TStringList::LoadFromFile(const std::string& FileName)
{
  std::string Bytes;
  // The read and the decoding come before SetText clears the list, so a file that cannot be read
  // leaves the old items in place.
  if (!ReadFileBytes(FileName, Bytes))
    throw EFOpenError("Cannot open file " + FileName);
  SetText(DecodeTextFile(Bytes));
}

void TStringList::SaveToFile(const std::string& FileName) const
{
  if (!WriteFileAtomically(FileName, EncodeTextFile(Text())))
    throw EFCreateError("Cannot create file " + FileName);
}
