// Attribute definitions and instances of the substitute CAD program. Instances live in the feature
// tree as "Attribute" entries, in the one name space of the document's features: below their
// feature, or at the top level for a component's.
#include "platform/cad/sim/SimSldWorks.h"

namespace
{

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

size_t LengthSize(size_t aLength)
{
  size_t Bytes = 1;
  for (; aLength >= 0x80; aLength >>= 7)
    ++Bytes;
  return Bytes;
}

/// The text of the length at aAt, moving aAt past it.
std::string_view TakeText(const std::string& aPacked, size_t& aAt)
{
  size_t Length = 0;
  int Shift = 0;
  unsigned char Byte = 0;
  do
  {
    Byte = static_cast<unsigned char>(aPacked[aAt++]);
    Length |= static_cast<size_t>(Byte & 0x7F) << Shift;
    Shift += 7;
  } while ((Byte & 0x80) != 0);
  const std::string_view Text(aPacked.data() + aAt, Length);
  aAt += Length;
  return Text;
}

void PutText(std::string& aOut, std::string_view aText)
{
  PutLength(aOut, aText.size());
  aOut.append(aText);
}

} // namespace

bool TSimSwAttributeValues::Find(std::string_view aName, std::string& aValue) const
{
  for (size_t At = 0; At < FPacked.size();)
  {
    const std::string_view Name = TakeText(FPacked, At);
    const std::string_view Value = TakeText(FPacked, At);
    if (Name == aName)
    {
      aValue = Value;
      return true;
    }
  }
  return false;
}

void TSimSwAttributeValues::Set(std::string_view aName, std::string_view aValue)
{
  // The entries before aName, the new one, and those after it; the old value of aName dropped.
  std::string Packed;
  Packed.reserve(FPacked.size() + LengthSize(aName.size()) + aName.size() +
                 LengthSize(aValue.size()) + aValue.size());
  bool Placed = false;
  for (size_t At = 0; At < FPacked.size();)
  {
    const size_t Start = At;
    const std::string_view Name = TakeText(FPacked, At);
    TakeText(FPacked, At);
    if (!Placed && Name >= aName)
    {
      PutText(Packed, aName);
      PutText(Packed, aValue);
      Placed = true;
      if (Name == aName)
        continue;
    }
    Packed.append(FPacked, Start, At - Start);
  }
  if (!Placed)
  {
    PutText(Packed, aName);
    PutText(Packed, aValue);
  }
  FPacked = std::move(Packed);
  FPacked.shrink_to_fit();
}

void TSimSwAttributeValues::ForEach(
    const std::function<void(std::string_view, std::string_view)>& aDo) const
{
  for (size_t At = 0; At < FPacked.size();)
  {
    const std::string_view Name = TakeText(FPacked, At);
    aDo(Name, TakeText(FPacked, At));
  }
}

std::string TSimSwAttributeDef::GetName()
{
  if (auto S = Session.lock())
    S->Enter("IAttributeDef.GetName");
  return DefName;
}

bool TSimSwAttributeDef::AddParameter(const std::string& aName, int aType, double aDefault,
                                      int aOptions)
{
  auto S = Session.lock();
  if (!S || S->Enter("IAttributeDef.AddParameter", aName) != sfNone || Registered || aName.empty())
    return false;
  for (const TSimSwParameterDef& P : Parameters)
    if (SameText(P.Name, aName))
      return false;
  Parameters.push_back({aName, aType, aDefault, aOptions});
  return true;
}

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
  if (!Registered || !Model || aName.empty() || Model->FindFeature(aName) ||
      (!OnDocument && !Model->Owns(aOwnerEntity.get())))
    return nullptr;
  auto A = std::make_shared<TSimSwAttribute>();
  A->DefinitionName = std::shared_ptr<const std::string>(shared_from_this(), &DefName);
  A->Owner = aOwnerEntity;
  A->Session = S.get();
  auto Entry = Model->MakeFeature(sfkAttribute, aName, "Attribute");
  Entry->Hold(A);
  A->Feature = Entry;
  if (auto F = std::dynamic_pointer_cast<TSimSwFeature>(aOwnerEntity))
  {
    F->Attributes.push_back(A);
    Model->AddFeature(Entry, F.get());
  }
  else if (auto C = std::dynamic_pointer_cast<TSimSwComponent>(aOwnerEntity))
  {
    C->Attributes.push_back(A);
    Model->AddFeature(Entry);
  }
  else
    Model->AddFeature(Entry);
  // The definition travels with the document.
  bool Stored = false;
  for (const auto& D : Model->StoredDefinitions)
    Stored = Stored || SameText(D->DefName, DefName);
  if (!Stored)
    Model->StoredDefinitions.push_back(S->Registered(DefName));
  return A;
}

std::string TSimSwAttribute::GetName()
{
  Session->Enter("IAttribute.GetName");
  auto Entry = Feature.lock();
  return Entry ? Entry->FeatureName : "";
}

std::shared_ptr<ISwParameter> TSimSwAttribute::GetParameter(const std::string& aName)
{
  if (Session->Enter("IAttribute.GetParameter", aName) != sfNone)
    return nullptr;
  const std::shared_ptr<TSimSwAttributeDef> Def = Session->Registered(*DefinitionName);
  if (!Def)
    return nullptr;
  // A new handle each time: it holds only the instance and the name, and keeping one per
  // parameter would cost a large assembly's instances more than their values.
  for (const TSimSwParameterDef& P : Def->Parameters)
    if (SameText(P.Name, aName))
    {
      auto Object = std::make_shared<TSimSwParameter>();
      Object->Attribute = shared_from_this();
      Object->ParamName = P.Name;
      return Object;
    }
  return nullptr;
}

std::shared_ptr<ISwDispatch> TSimSwAttribute::GetEntity()
{
  if (Session->Enter("IAttribute.GetEntity") != sfNone)
    return nullptr;
  return Owner.lock();
}

std::shared_ptr<IAttributeDef> TSimSwAttribute::GetDefinition()
{
  if (Session->Enter("IAttribute.GetDefinition") != sfNone)
    return nullptr;
  return Session->Registered(*DefinitionName);
}

std::string TSimSwParameter::GetStringValue()
{
  auto A = Attribute.lock();
  if (!A || A->Session->Enter("ISwParameter.GetStringValue", ParamName) != sfNone)
    return "";
  std::string Value;
  A->Values.Find(ParamName, Value);
  return Value;
}

bool TSimSwParameter::SetStringValue(const std::string& aValue)
{
  auto A = Attribute.lock();
  if (!A || A->Session->Enter("ISwParameter.SetStringValue", ParamName + "=" + aValue) != sfNone)
    return false;
  A->Values.Set(ParamName, aValue);
  if (auto Entry = A->Feature.lock())
    Entry->Model->Dirty = true;
  return true;
}

std::shared_ptr<IAttribute>
NthAttribute(const std::vector<std::shared_ptr<TSimSwAttribute>>& aOwned,
             const std::shared_ptr<IAttributeDef>& aDefinition, int aIndex)
{
  if (!aDefinition)
    return nullptr;
  const std::string DefName = aDefinition->GetName();
  int N = 0;
  for (const auto& A : aOwned)
    if (SameText(*A->DefinitionName, DefName) && N++ == aIndex)
      return A;
  return nullptr;
}

bool TSimSwAttribute::Delete(bool aRecordUndo)
{
  if (Session->Enter("IAttribute.Delete", aRecordUndo ? "true" : "false") != sfNone)
    return false;
  // The tree entry goes with its name; an instance deleted already (or whose owner went) has none.
  auto Entry = Feature.lock();
  TSimSwModel* Model = Entry ? Entry->Model.get() : nullptr;
  if (!Model || !Model->Owns(Entry.get()))
    return false;
  Model->Remove(Entry.get());
  Model->Changed();
  return true;
}
