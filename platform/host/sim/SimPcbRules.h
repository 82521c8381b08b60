// The substitute PCB editor's design rules: one class per rule view, so that viewing a rule as a
// kind it is not gives an empty handle.
#pragma once

#include "platform/host/PcbRules.h"
#include "platform/host/sim/SimPcbPrimitives.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TSimBoard;

/// A rule of any kind; on its own the rule of a kind without a view of its own. Rules lie on no
/// layer as far as iterators go: they pass every layer filter.
class TSimRule : public TSimPrimitive, public virtual IPCB_Rule
{
public:
  explicit TSimRule(TRuleKind aKind);
  /// (0, 0, 0, 0); a room's is the rectangle around its outline.
  TCoordRect BoundingRectangle() override { return {}; }
  TRuleKind GetState_RuleKind() override { return RuleKind; }
  std::string GetState_Name() override { return Name; }
  void SetState_Name(const std::string& aName) override
  {
    Name = aName;
    Edited();
  }
  std::string GetState_Comment() override { return Comment; }
  void SetState_Comment(const std::string& aComment) override
  {
    Comment = aComment;
    Edited();
  }
  std::string GetState_Scope1Expression() override { return Scope1; }
  void SetState_Scope1Expression(const std::string& aScope) override
  {
    Scope1 = aScope;
    Edited();
  }
  std::string GetState_Scope2Expression() override { return Scope2; }
  void SetState_Scope2Expression(const std::string& aScope) override
  {
    Scope2 = aScope;
    Edited();
  }
  TNetScope GetState_NetScope() override { return NetScope; }
  void SetState_NetScope(TNetScope aScope) override
  {
    NetScope = aScope;
    Edited();
  }
  TRuleLayerKind GetState_LayerKind() override { return LayerKind; }
  void SetState_LayerKind(TRuleLayerKind aKind) override
  {
    LayerKind = aKind;
    Edited();
  }
  void MoveBy(TCoord, TCoord) override {}
  void RotateAbout(TCoord, TCoord, double) override {}

  TRuleKind RuleKind;
  std::string Name;
  std::string Comment;
  std::string Scope1 = "All";
  std::string Scope2 = "All";
  TNetScope NetScope = eNetScope_DifferentNetsOnly;
  TRuleLayerKind LayerKind = eRuleLayerKind_SameLayer;
};

class TSimRoomRule : public TSimRule, public IPCB_ConfinementConstraint
{
public:
  TSimRoomRule();
  /// The rectangle around the outline (vertices and arc extremes).
  TCoordRect BoundingRectangle() override;
  TConfinementStyle GetState_Kind() override { return Style; }
  void SetState_Kind(TConfinementStyle aStyle) override
  {
    Style = aStyle;
    Edited();
  }
  int GetState_PointCount() override { return PointCount; }
  void SetState_PointCount(int aCount) override;
  TPolySegment GetState_Segments(int aIndex) override;
  void SetState_Segments(int aIndex, const TPolySegment& aSegment) override;
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  TConfinementStyle Style = eConfineIn;
  int PointCount = 0;
  /// PointCount + 1 records once a count was set.
  std::vector<TPolySegment> Segments;
};

class TSimHeightRule : public TSimRule, public IPCB_MaxMinHeightConstraint
{
public:
  TSimHeightRule() : TSimRule(eRule_MaxMinHeight) {}
  TCoord GetState_MaxHeight() override { return MaxHeight; }
  void SetState_MaxHeight(TCoord aValue) override
  {
    MaxHeight = aValue;
    Edited();
  }
  TCoord GetState_PreferedHeight() override { return PreferedHeight; }
  void SetState_PreferedHeight(TCoord aValue) override
  {
    PreferedHeight = aValue;
    Edited();
  }
  TCoord GetState_MinHeight() override { return MinHeight; }
  void SetState_MinHeight(TCoord aValue) override
  {
    MinHeight = aValue;
    Edited();
  }
  TCoord MaxHeight = 0, PreferedHeight = 0, MinHeight = 0;
};

class TSimClearanceRule : public TSimRule, public IPCB_ClearanceConstraint
{
public:
  TSimClearanceRule() : TSimRule(eRule_Clearance) {}
  TCoord GetState_Gap() override { return Gap; }
  void SetState_Gap(TCoord aValue) override
  {
    Gap = aValue;
    Edited();
  }
  /// The factory's gap: 10 mil.
  TCoord Gap = 100000;
};

/// The gaps of a differential pair on one layer.
struct TSimDiffPairGaps
{
  TCoord MinGap = 0;
  TCoord MaxGap = 0;
  TCoord PreferedGap = 0;
  bool operator==(const TSimDiffPairGaps&) const = default;
};

class TSimDiffPairRule : public TSimRule, public IPCB_DifferentialPairsRoutingRule
{
public:
  TSimDiffPairRule() : TSimRule(eRule_DifferentialPairsRouting) {}
  TCoord GetState_MaxGap() override { return MaxGap; }
  void SetState_MaxGap(TCoord aValue) override
  {
    MaxGap = aValue;
    Edited();
  }
  TCoord GetState_MinGap(TV7_Layer aLayer) override { return GapsOn(aLayer).MinGap; }
  TCoord GetState_MaxGap(TV7_Layer aLayer) override { return GapsOn(aLayer).MaxGap; }
  /// Gives the layer gaps of its own (the others MaxGap) when it had none.
  void SetState_PreferedGap(TV7_Layer aLayer, TCoord aValue) override;
  /// The layer's own gaps, else MaxGap for all three.
  TSimDiffPairGaps GapsOn(TV7_Layer aLayer) const;

  /// The factory's gap: 10 mil; the gaps of every layer without gaps of its own.
  TCoord MaxGap = 100000;
  /// Layers with gaps of their own (a board file's "layers").
  std::map<TV7_Layer, TSimDiffPairGaps> LayerGaps;
};

/// A new rule of that kind with the factory's defaults, on no board (any kind gives a rule).
std::shared_ptr<TSimRule> NewSimRule(TRuleKind aKind);

// ---- builders (add to the board at once)
/// A room with the vertices as line segments (closed).
std::shared_ptr<TSimRoomRule> addRoom(TSimBoard& aBoard, const std::string& aName,
                                      const std::vector<TLocation>& aVertices,
                                      TV7_Layer aLayer = TopLayerV7(),
                                      TConfinementStyle aStyle = eConfineIn);
/// A height rule with that scope and maximum (= preferred) height.
std::shared_ptr<TSimHeightRule> addHeightRule(TSimBoard& aBoard, const std::string& aName,
                                              const std::string& aScope, TCoord aMaxHeight);
/// A rule of any kind with a name.
std::shared_ptr<TSimRule> addRule(TSimBoard& aBoard, TRuleKind aKind, const std::string& aName);
