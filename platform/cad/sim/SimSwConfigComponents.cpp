// The components of an assembly configuration that is not shown: what a caller reads of each in
// that configuration (its suppression and the configuration it refers to) without showing it.
#include "platform/cad/sim/SimSldWorks.h"

namespace
{

/// A component (or the root) as a configuration not shown holds it. It reads the states kept for
/// that configuration and everything else from the live component; changes are refused, as they
/// are made in the configuration shown.
class TSimSwConfigComponent : public IComponent2
{
public:
  TSimSwConfigComponent(std::shared_ptr<TSimSwComponent> aLive, std::string aConfiguration)
      : FLive(std::move(aLive)), FKey(SimSwKey(aConfiguration))
  {
  }

  std::string Name2() override { return FLive->Name2(); }
  void SetName2(const std::string& aName) override { Refuse("IComponent2.SetName2", aName); }
  std::string GetPathName() override { return FLive->GetPathName(); }
  std::string ReferencedConfiguration() override
  {
    FLive->Calls()->Enter("IComponent2.ReferencedConfiguration");
    const TSimSwConfigState* Kept = KeptState();
    return Kept && !Kept->Configuration.empty() ? Kept->Configuration : FLive->Configuration();
  }
  void SetReferencedConfiguration(const std::string& aConfiguration) override
  {
    Refuse("IComponent2.SetReferencedConfiguration", aConfiguration);
  }
  std::shared_ptr<IMathTransform> Transform2() override { return FLive->Transform2(); }
  bool SetTransform2(const std::shared_ptr<IMathTransform>&) override
  {
    return Refuse("IComponent2.SetTransform2");
  }
  std::shared_ptr<IModelDoc2> GetModelDoc() override { return FLive->GetModelDoc(); }
  std::vector<std::shared_ptr<IComponent2>> GetChildren() override
  {
    if (!FLive->Root)
      return FLive->GetChildren();
    if (FLive->Calls()->Enter("IComponent2.GetChildren") != sfNone)
      return {};
    std::vector<std::shared_ptr<IComponent2>> Children;
    for (const auto& C : FLive->Assembly->Components())
      Children.push_back(std::make_shared<TSimSwConfigComponent>(C, FKey));
    return Children;
  }
  int IGetChildrenCount() override { return FLive->IGetChildrenCount(); }
  TSwDoubles GetBox(bool aRefPlanes, bool aSketches) override
  {
    return FLive->GetBox(aRefPlanes, aSketches);
  }
  bool Select4(bool, int) override { return Refuse("IComponent2.Select4"); }
  bool DeSelect() override { return Refuse("IComponent2.DeSelect"); }
  bool IsFixed() override { return FLive->IsFixed(); }
  bool IsHidden(bool aConsiderSuppressed) override
  {
    FLive->Calls()->Enter("IComponent2.IsHidden", aConsiderSuppressed ? "true" : "false");
    return !FLive->Root && (FLive->Hidden || (aConsiderSuppressed && Suppressed()));
  }
  bool IsSuppressed() override
  {
    FLive->Calls()->Enter("IComponent2.IsSuppressed");
    return Suppressed();
  }
  int SetSuppression2(int) override
  {
    Refuse("IComponent2.SetSuppression2");
    return swSuppressionBadComponent;
  }
  int ReplaceReferencedFile(const std::string& aFileName) override
  {
    Refuse("IComponent2.ReplaceReferencedFile", aFileName);
    return -1;
  }
  std::shared_ptr<IAttribute> FindAttribute(const std::shared_ptr<IAttributeDef>& aDefinition,
                                            int aIndex) override
  {
    return FLive->FindAttribute(aDefinition, aIndex);
  }

private:
  /// The states kept for the configuration; nullptr for the root and for a component placed
  /// after the configuration was left (unsuppressed there, in its own configuration).
  const TSimSwConfigState* KeptState() const
  {
    const auto Feature = FLive->Root ? nullptr : FLive->Feature.lock();
    if (!Feature)
      return nullptr;
    const auto It = Feature->StateIn().find(FKey);
    return It == Feature->StateIn().end() ? nullptr : &It->second;
  }

  bool Suppressed() const
  {
    const TSimSwConfigState* Kept = KeptState();
    return Kept && Kept->Suppressed;
  }

  /// Records the call (so that faults armed on it still act) and changes nothing.
  bool Refuse(const std::string& aCall, const std::string& aDetail = "")
  {
    FLive->Calls()->Enter(aCall, aDetail);
    return false;
  }

  std::shared_ptr<TSimSwComponent> FLive;
  /// The configuration's name upper-cased, as the kept states are looked up.
  std::string FKey;
};

} // namespace

std::shared_ptr<IComponent2> SimSwRootInConfiguration(TSimSwModel& aAssembly,
                                                      const std::string& aConfiguration)
{
  if (SameText(aConfiguration, aAssembly.ActiveConfigurationName))
    return aAssembly.RootComponent;
  return std::make_shared<TSimSwConfigComponent>(aAssembly.RootComponent, aConfiguration);
}
