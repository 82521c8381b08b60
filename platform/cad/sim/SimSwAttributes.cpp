// Attribute definitions and instances of the substitute CAD program. Instances live in the feature
// tree as "Attribute" entries, in the one name space of the document's features: below their
// feature, or at the top level for a component's.
#include "platform/cad/sim/SimSldWorks.h"

#include <algorithm>

namespace
{

// Writes seven bits per byte, the lowest first, with the top bit set while more follow. 300
// becomes AC 02: its low seven bits are 44 (2C) plus the mark 80, and 2 remains. Zero still takes
// one byte, which is why the test comes at the end.
void PutLength(std::string& aOut, size_t aLength)
{
  do
  {
    auto Byte = static_cast<unsigned char>(aLength & 0x7F);
    aLength >>= 7;
    if (aLength != 0)
      Byte |= 0x80;
    aOut.push_back(static_cast<char>(Byte));
  } while (aLength != 0);
}

/// The length at aAt, moving aAt past it.
size_t TakeLength(const char* aPacked, size_t& aAt)
{
  // Reverses PutLength: AC gives 44, 02 shifted by seven gives 256, together 300. The bytes must
  // be ones that PutLength wrote, since the top bit alone ends the loop.
  size_t Length = 0;
  int Shift = 0;
  unsigned char Byte = 0;
  do
  {
    Byte = static_cast<unsigned char>(aPacked[aAt++]);
    Length |= static_cast<size_t>(Byte & 0x7F) << Shift;
    Shift += 7;
  } while ((Byte & 0x80) != 0);
  return Length;
}

/// The text of the length at aAt, moving aAt past it.
std::string_view TakeText(const char* aPacked, size_t& aAt)
{
  const size_t Length = TakeLength(aPacked, aAt);
  // A view into the packed block, not a copy: it is valid until Set replaces the block.
  const std::string_view Text(aPacked + aAt, Length);
  aAt += Length;
  return Text;
}

void PutText(std::string& aOut, std::string_view aText)
{
  PutLength(aOut, aText.size());
  aOut.append(aText);
}

/// One packed value: Key is its parameter's position + 1, or 0 with the name.
struct TPackedValue
{
  size_t Key = 0;
  std::string_view Name;
  std::string_view Value;
};

// Walks a block made of the byte length of its entries, then the entries. Value ab of the first
// parameter packs to 04 01 02 61 62: four bytes follow, key 1, length 2, the text. At is 1 after
// the first length, so End is 5.
template <class TDo>
void ForEachPacked(const char* aPacked, TDo aDo)
{
  // No block means that no value has been set yet.
  if (!aPacked)
    return;
  size_t At = 0;
  const size_t Length = TakeLength(aPacked, At);
  const size_t End = At + Length;
  while (At < End)
  {
    TPackedValue V;
    V.Key = TakeLength(aPacked, At);
    // The name is stored only for key 0, and reading it in other cases would take the value's
    // bytes for a name.
    if (V.Key == 0)
      V.Name = TakeText(aPacked, At);
    V.Value = TakeText(aPacked, At);
    aDo(V);
  }
}

/// The key of aName: the position + 1 of the first parameter of that name, 0 when none has it.
size_t ParameterKey(const TSimSwAttributeValues::TParameters& aParameters, std::string_view aName)
{
  // The spelling must match exactly. Adding 1 to the position leaves 0 free to mean a name that
  // isn't a parameter.
  for (size_t I = 0; I < aParameters.size(); ++I)
    if (aParameters[I].Name == aName)
      return I + 1;
  return 0;
}

bool IsValueOf(const TPackedValue& aValue, size_t aKey, std::string_view aName)
{
  // An entry stored under its name is compared by name even if aKey isn't 0, so a value set before
  // its parameter was declared is still found.
  return aValue.Key == 0 ? aValue.Name == aName : aValue.Key == aKey;
}

} // namespace

// Leaves aValue untouched and returns false when no value is stored.
bool TSimSwAttributeValues::Find(const TParameters& aParameters, std::string_view aName,
                                 std::string& aValue) const
{
  const size_t Key = ParameterKey(aParameters, aName);
  bool Found = false;
  ForEachPacked(FPacked.get(),
                [&](const TPackedValue& V)
                {
                  if (!Found && IsValueOf(V, Key, aName))
                  {
                    aValue = V.Value;
                    Found = true;
                  }
                });
  return Found;
}

// Rebuilds the whole block with the new value at the end, so an entry set twice is stored once. An
// entry kept by name moves to the short key form if the name is a parameter by now.
void TSimSwAttributeValues::Set(const TParameters& aParameters, std::string_view aName,
                                std::string_view aValue)
{
  // The other entries as they were, then the new one.
  const size_t Key = ParameterKey(aParameters, aName);
  // Collected apart from the block because their total length has to be written in front of them.
  std::string Entries;
  ForEachPacked(FPacked.get(),
                [&](const TPackedValue& V)
                {
                  if (IsValueOf(V, Key, aName))
                    return;
                  PutLength(Entries, V.Key);
                  if (V.Key == 0)
                    PutText(Entries, V.Name);
                  PutText(Entries, V.Value);
                });
  PutLength(Entries, Key);
  if (Key == 0)
    PutText(Entries, aName);
  PutText(Entries, aValue);
  std::string Block;
  PutLength(Block, Entries.size());
  Block += Entries;
  // Replaced last: the old block is the source of the views read above, and by now they have been
  // copied.
  FPacked = std::make_unique_for_overwrite<char[]>(Block.size());
  std::copy(Block.begin(), Block.end(), FPacked.get());
}

// Hands out the values sorted by name, whatever order they were set in. The views point into the
// block, so aDo must not set a value of this object.
void TSimSwAttributeValues::ForEach(
    const TParameters& aParameters,
    const std::function<void(std::string_view, std::string_view)>& aDo) const
{
  std::vector<std::pair<std::string_view, std::string_view>> Named;
  ForEachPacked(FPacked.get(),
                [&](const TPackedValue& V) {
                  // A key is only a position, so aParameters must be the list the values were
                  // stored with.
                  Named.emplace_back(V.Key == 0 ? V.Name : aParameters[V.Key - 1].Name, V.Value);
                });
  std::sort(Named.begin(), Named.end(),
            [](const auto& A, const auto& B) { return A.first < B.first; });
  for (const auto& [Name, Value] : Named)
    aDo(Name, Value);
}

std::string TSimSwAttributeDef::GetName()
{
  // The name can still be read when the session is gone; the call is then not reported.
  if (auto S = Session.lock())
    S->Enter("IAttributeDef.GetName");
  return DefName;
}

bool TSimSwAttributeDef::AddParameter(const std::string& aName, int aType, double aDefault,
                                      int aOptions)
{
  auto S = Session.lock();
  // Registering closes the parameter list: from then on nothing can be added.
  if (!S || S->Enter("IAttributeDef.AddParameter", aName) != sfNone || Registered || aName.empty())
    return false;
  for (const TSimSwParameterDef& P : Parameters)
    if (SameText(P.Name, aName))
      return false;
  Parameters.push_back({aName, aType, aDefault, aOptions});
  return true;
}

// Order counts: the same parameters in another order make a different definition.
bool TSimSwAttributeDef::SameAs(const TSimSwAttributeDef& aOther) const
{
  if (!SameText(DefName, aOther.DefName) || Parameters.size() != aOther.Parameters.size())
    return false;
  for (size_t I = 0; I < Parameters.size(); ++I)
  {
    const TSimSwParameterDef &A = Parameters[I], &B = aOther.Parameters[I];
    if (!SameText(A.Name, B.Name) || A.Type != B.Type || A.Default != B.Default ||
        A.Options != B.Options)
      return false;
  }
  return true;
}

bool TSimSwAttributeDef::Register()
{
  auto S = Session.lock();
  if (!S || S->Enter("IAttributeDef.Register", DefName) != sfNone)
    return false;
  if (const std::shared_ptr<TSimSwAttributeDef> Existing = S->Registered(DefName))
  {
    // An equal definition counts as registered, but the session keeps the object it had first. One
    // with the same name and other parameters is refused.
    if (Existing.get() == this || SameAs(*Existing))
    {
      Registered = true;
      return true;
    }
    return false;
  }
  Registered = true;
  S->Definitions[SimSwKey(DefName)] = shared_from_this();
  return true;
}

std::shared_ptr<IAttribute> TSimSwAttributeDef::CreateInstance5(
    const std::shared_ptr<IModelDoc2>& aOwnerDoc, const std::shared_ptr<ISwDispatch>& aOwnerEntity,
    const std::string& aName, int aOptions, int aConfigurationOption)
{
  auto S = Session.lock();
  if (!S ||
      S->Enter("IAttributeDef.CreateInstance5", aName + " " + std::to_string(aOptions) + " " +
                                                    std::to_string(aConfigurationOption)) != sfNone)
    return nullptr;
  auto* Model = dynamic_cast<TSimSwModel*>(aOwnerDoc.get());
  // The document itself as owner: an instance of the document, at the top of its tree.
  const bool OnDocument = aOwnerEntity && dynamic_cast<TSimSwModel*>(aOwnerEntity.get()) == Model;
  // The name must be new among all features of the document, and the owner must be the document or
  // something that it owns.
  if (!Registered || !Model || aName.empty() || Model->FindFeature(aName) ||
      (!OnDocument && !Model->Owns(aOwnerEntity.get())))
    return nullptr;
  auto A = std::make_shared<TSimSwAttribute>();
  A->Definition = shared_from_this();
  A->Owner = aOwnerEntity;
  auto Entry = Model->MakeFeature(sfkAttribute, aName, "Attribute");
  Entry->Hold(A);
  // The entry holds the instance, and the instance only points back, so the two don't keep each
  // other alive.
  A->Feature = Entry.get();
  // A feature's instance goes below the feature and a component's to the top of the tree, each
  // also into its owner's list, which FindAttribute searches on a component. Other owners get only
  // the tree entry.
  if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(aOwnerEntity))
  {
    F->EditAttributes().push_back(A);
    Model->AddFeature(Entry, F.get());
  }
  else if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(aOwnerEntity))
  {
    C->Attributes.Add(A);
    Model->AddFeature(Entry);
  }
  else
    Model->AddFeature(Entry);
  // The definition travels with the document.
  bool Stored = false;
  for (const auto& D : Model->StoredDefinitions)
    Stored = Stored || SameText(D->DefName, DefName);
  // The registered object is stored and not this one, which may be just an equal copy of it.
  if (!Stored)
    Model->StoredDefinitions.push_back(S->Registered(DefName));
  return A;
}

std::string TSimSwAttribute::GetName()
{
  Calls()->Enter("IAttribute.GetName");
  return Feature ? Feature->FeatureName : "";
}

std::shared_ptr<ISwParameter> TSimSwAttribute::GetParameter(const std::string& aName)
{
  if (Calls()->Enter("IAttribute.GetParameter", aName) != sfNone)
    return nullptr;
  // Looked up by name in the session, so an instance whose definition isn't registered there gives
  // no parameters.
  const std::shared_ptr<TSimSwAttributeDef> Def = Calls()->Registered(DefinitionName());
  if (!Def)
    return nullptr;
  // A new handle each time: it holds only the instance and the name, and keeping one per
  // parameter would cost a large assembly's instances more than their values.
  for (const TSimSwParameterDef& P : Def->Parameters)
    if (SameText(P.Name, aName))
    {
      auto Object = std::make_shared<TSimSwParameter>();
      Object->Attribute = shared_from_this();
      // The definition's spelling is kept, not the caller's: the search here goes by SameText, but
      // stored values are found only by exact name.
      Object->ParamName = P.Name;
      return Object;
    }
  return nullptr;
}

std::shared_ptr<ISwDispatch> TSimSwAttribute::GetEntity()
{
  if (Calls()->Enter("IAttribute.GetEntity") != sfNone)
    return nullptr;
  // Null when the owner no longer exists.
  return Owner.lock();
}

std::shared_ptr<IAttributeDef> TSimSwAttribute::GetDefinition()
{
  if (Calls()->Enter("IAttribute.GetDefinition") != sfNone)
    return nullptr;
  return Calls()->Registered(DefinitionName());
}

std::string TSimSwParameter::GetStringValue()
{
  auto A = Attribute.lock();
  if (!A || A->Calls()->Enter("ISwParameter.GetStringValue", ParamName) != sfNone)
    return "";
  // A parameter that was never set gives an empty text; its numeric default isn't used.
  std::string Value;
  A->Values.Find(A->Definition->Parameters, ParamName, Value);
  return Value;
}

bool TSimSwParameter::SetStringValue(const std::string& aValue)
{
  auto A = Attribute.lock();
  if (!A || A->Calls()->Enter("ISwParameter.SetStringValue", ParamName + "=" + aValue) != sfNone)
    return false;
  A->Values.Set(A->Definition->Parameters, ParamName, aValue);
  // A deleted instance has no tree entry: the value is still stored, but no document is marked as
  // modified.
  if (A->Feature)
    A->Feature->Model->Modified();
  return true;
}

std::shared_ptr<IAttribute> NthAttribute(std::span<const std::shared_ptr<TSimSwAttribute>> aOwned,
                                         const std::shared_ptr<IAttributeDef>& aDefinition,
                                         int aIndex)
{
  if (!aDefinition)
    return nullptr;
  // Asking for the name is itself a reported call, so a search adds one more to the log.
  const std::string DefName = aDefinition->GetName();
  int N = 0;
  // The counter moves only on a matching definition. With instances of A, B, A, index 1 for A
  // gives the third; a negative or too high index gives null.
  for (const auto& A : aOwned)
    if (SameText(A->DefinitionName(), DefName) && N++ == aIndex)
      return A;
  return nullptr;
}

// A single item is held directly and a vector is made only for the second. Both then move into it,
// so the items are never split between the two places.
void TSimSwAttributeList::Add(TItem aItem)
{
  if (FMore)
    FMore->push_back(std::move(aItem));
  else if (!FOne)
    FOne = std::move(aItem);
  else
  {
    FMore = std::make_unique<std::vector<TItem>>();
    FMore->push_back(std::move(FOne));
    FMore->push_back(std::move(aItem));
  }
}

void TSimSwAttributeList::Drop(const TSimSwAttribute* aItem)
{
  // The vector stays even when one item or none is left, and Add goes on filling it.
  if (FMore)
    std::erase_if(*FMore, [&](const TItem& aI) { return aI.get() == aItem; });
  else if (FOne.get() == aItem)
    FOne.reset();
}

bool TSimSwAttribute::Delete(bool aRecordUndo)
{
  if (Calls()->Enter("IAttribute.Delete", aRecordUndo ? "true" : "false") != sfNone)
    return false;
  // The tree entry goes with its name; an instance deleted already (or whose owner went) has none.
  TSimSwModel* Model = Feature ? Feature->Model.get() : nullptr;
  // Ownership is asked of the document, so a second Delete of the same instance returns false and
  // changes nothing.
  if (!Model || !Model->Owns(Feature))
    return false;
  Model->Remove(Feature);
  Model->Changed();
  return true;
}
