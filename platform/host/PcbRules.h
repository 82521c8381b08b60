// Design rules of the PCB editor: the rule base and the room, height, clearance and
// differential-pair views. A rule is a board object of kind eRuleObject.
#pragma once

#include "platform/host/PcbBoard.h"
#include "platform/host/PcbPrimitives.h"

#include <memory>
#include <string>

/// Rule kinds (the values the host stores); the views below exist for the four named ones.
enum TRuleKind : int
{
  eRule_Clearance = 0,
  eRule_ConfinementConstraint = 22,
  eRule_MaxMinHeight = 50,
  eRule_DifferentialPairsRouting = 51
};

/// Whether components must lie inside or outside a room.
enum TConfinementStyle
{
  eConfineIn = 0,
  eConfineOut = 1
};
/// Which pairs of nets a clearance rule applies to.
enum TNetScope
{
  eNetScope_DifferentNetsOnly = 0,
  eNetScope_SameNetOnly = 1,
  eNetScope_AnyNet = 2
};
/// Which pairs of layers a clearance rule applies to.
enum TRuleLayerKind
{
  eRuleLayerKind_SameLayer = 0,
  eRuleLayerKind_AdjacentLayer = 1
};

/// A design rule. GetState_V7Layer / SetState_V7Layer (the base's) hold a room's layer.
class IPCB_Rule : public virtual IPCB_Primitive
{
public:
  virtual TRuleKind GetState_RuleKind() = 0;
  virtual std::string GetState_Name() = 0;
  virtual void SetState_Name(const std::string& aName) = 0;
  virtual std::string GetState_Comment() = 0;
  virtual void SetState_Comment(const std::string& aComment) = 0;
  /// Query texts of the objects the rule applies to ("All", "TouchesRoom(R1)" ...).
  virtual std::string GetState_Scope1Expression() = 0;
  virtual void SetState_Scope1Expression(const std::string& aScope) = 0;
  virtual std::string GetState_Scope2Expression() = 0;
  virtual void SetState_Scope2Expression(const std::string& aScope) = 0;
  virtual TNetScope GetState_NetScope() = 0;
  virtual void SetState_NetScope(TNetScope aScope) = 0;
  virtual TRuleLayerKind GetState_LayerKind() = 0;
  virtual void SetState_LayerKind(TRuleLayerKind aKind) = 0;
};

/// A room: an area of n vertices (segments 0 to n, segment n closing) that components are kept in
/// or out of.
class IPCB_ConfinementConstraint : public virtual IPCB_Rule
{
public:
  virtual TConfinementStyle GetState_Kind() = 0;
  virtual void SetState_Kind(TConfinementStyle aStyle) = 0;
  virtual int GetState_PointCount() = 0;
  /// Sets n; segments 0 to n stay where they exist, new ones are zero lines.
  virtual void SetState_PointCount(int aCount) = 0;
  /// Segment i for 0 <= i <= n; a zero line segment outside.
  virtual TPolySegment GetState_Segments(int aIndex) = 0;
  /// Writes segment i for 0 <= i <= n; ignored outside.
  virtual void SetState_Segments(int aIndex, const TPolySegment& aSegment) = 0;
};

/// A component height rule (host units).
class IPCB_MaxMinHeightConstraint : public virtual IPCB_Rule
{
public:
  virtual TCoord GetState_MaxHeight() = 0;
  virtual void SetState_MaxHeight(TCoord aValue) = 0;
  virtual TCoord GetState_PreferedHeight() = 0;
  virtual void SetState_PreferedHeight(TCoord aValue) = 0;
  virtual TCoord GetState_MinHeight() = 0;
  virtual void SetState_MinHeight(TCoord aValue) = 0;
};

/// A clearance rule: the least gap between copper of its scopes (host units).
class IPCB_ClearanceConstraint : public virtual IPCB_Rule
{
public:
  virtual TCoord GetState_Gap() = 0;
  virtual void SetState_Gap(TCoord aValue) = 0;
};

/// A differential-pair routing rule (host units). The gap without a layer is the one of every layer
/// the rule gives no gaps of its own.
class IPCB_DifferentialPairsRoutingRule : public virtual IPCB_Rule
{
public:
  virtual TCoord GetState_MaxGap() = 0;
  virtual void SetState_MaxGap(TCoord aValue) = 0;
  /// The least and largest gap of the pair on a copper layer.
  virtual TCoord GetState_MinGap(TV7_Layer aLayer) = 0;
  virtual TCoord GetState_MaxGap(TV7_Layer aLayer) = 0;
  virtual void SetState_PreferedGap(TV7_Layer aLayer, TCoord aValue) = 0;
};
