// The PCB editor's layers and layer stacks: layer objects of both layer models, dielectrics,
// solder masks, the classic and the newer stack interface, and the master stack of a board with
// sub-stacks.
#pragma once

#include "platform/host/HostTypes.h"
#include "platform/host/PcbLayers.h"

#include <memory>
#include <string>

/// One layer of a board.
class IPCB_LayerObject : public virtual IHostInterface
{
public:
  /// The board's own name of the layer (names may repeat).
  virtual std::string GetState_LayerName() = 0;
  virtual TV7_Layer V7_LayerID() = 0;
  /// Classic number of the identifier (V7LayerToV6Layer).
  virtual TV6_Layer V6_LayerID() = 0;
  /// True for the copper layers and planes that the board's stack-up uses.
  virtual bool IsInLayerStack() = 0;
};

/// A mechanical layer.
class IPCB_MechanicalLayer : public virtual IPCB_LayerObject
{
public:
  virtual bool GetState_MechLayerEnabled() = 0;
};

/// Kind of a dielectric.
enum TDielectricType
{
  eNoDielectric = 0,
  eCore = 1,
  ePrePreg = 2,
  eSurfaceMaterial = 3
};

/// A dielectric layer of the stack (between copper layers, or a solder mask's).
class IPCB_DielectricObject : public virtual IPCB_LayerObject
{
public:
  /// Thickness, host units.
  virtual TCoord GetState_DielectricHeight() = 0;
  virtual double GetState_DielectricConstant() = 0;
  virtual std::string GetState_DielectricMaterial() = 0;
  virtual TDielectricType GetState_DielectricType() = 0;
  virtual void SetState_DielectricHeight(TCoord aValue) = 0;
  virtual void SetState_DielectricConstant(double aValue) = 0;
  virtual void SetState_DielectricMaterial(const std::string& aValue) = 0;
  virtual void SetState_DielectricType(TDielectricType aValue) = 0;
};

/// A copper layer (signal layer or plane) under the newer interface.
class IPCB_LayerObject_V7 : public virtual IPCB_LayerObject
{
public:
  /// Copper thickness, host units.
  virtual TCoord GetState_CopperThickness() = 0;
  /// The dielectric directly below the layer; empty when there is none.
  virtual std::shared_ptr<IPCB_DielectricObject> Dielectric() = 0;
  virtual void SetState_LayerName(const std::string& aName) = 0;
  virtual void SetState_CopperThickness(TCoord aValue) = 0;
};

/// A solder-mask layer (top or bottom solder) with the dielectric it stands for.
class IPCB_SolderMaskLayer : public virtual IPCB_DielectricObject
{
public:
  /// True when the stack shows the mask's dielectric.
  virtual bool GetState_ShowDielectric() = 0;
};

/// Layer classes of the classic stack walk.
enum TLayerClassID
{
  eLayerClass_All = 0,
  eLayerClass_Electrical = 1,
  eLayerClass_Signal = 2,
  eLayerClass_InternalPlane = 3
};

/// The board's layers under the classic interface; also one sub-stack of a master stack.
class IPCB_LayerStack : public virtual IHostInterface
{
public:
  /// The layer object of exactly that identifier; empty when the board has no such layer.
  virtual std::shared_ptr<IPCB_LayerObject> LayerObject_1(TV7_Layer aLayer) = 0;
  /// The layer object of a classic number (its identifier V6LayerToV7Layer); empty when none.
  virtual std::shared_ptr<IPCB_LayerObject> LayerObject(TV6_Layer aLayer) = 0;
  virtual std::string GetState_Name() = 0;
  /// The stack's identifier text.
  virtual std::string ID() = 0;
  /// True for a flex stack.
  virtual bool GetState_IsFlex() = 0;
  /// The first layer of the class from the top (eLayerClass_Electrical: copper layers and planes in
  /// physical order); empty when none.
  virtual std::shared_ptr<IPCB_LayerObject> First(TLayerClassID aClass) = 0;
  /// The layer of the class below aLayer; empty after the last.
  virtual std::shared_ptr<IPCB_LayerObject>
  Next(TLayerClassID aClass, const std::shared_ptr<IPCB_LayerObject>& aLayer) = 0;
};

/// Style of a layer stack.
enum TLayerStackStyle
{
  eLayerStack_Pairs = 0,
  eLayerStacks_InsidePairs = 1,
  eLayerStackBuildup = 2,
  eLayerStackCustom = 3
};

/// The board's layer stack under the newer interface.
class IPCB_LayerStack_V7 : public virtual IHostInterface
{
public:
  /// The top copper layer.
  virtual std::shared_ptr<IPCB_LayerObject_V7> FirstLayer() = 0;
  /// The layer after aLayer: the copper layers in physical order, then the top overlay, after which
  /// the walk gives empty.
  virtual std::shared_ptr<IPCB_LayerObject_V7>
  NextLayer(const std::shared_ptr<IPCB_LayerObject_V7>& aLayer) = 0;
  virtual bool GetState_ShowTopDielectric() = 0;
  virtual bool GetState_ShowBotDielectric() = 0;
  /// The dielectrics of the top and bottom solder masks.
  virtual std::shared_ptr<IPCB_DielectricObject> DielectricTop() = 0;
  virtual std::shared_ptr<IPCB_DielectricObject> DielectricBottom() = 0;

  // ---- editing (on the stack IPCB_Board.FetchLayerStackV7 gives)
  virtual void SetState_LayerStackStyle(TLayerStackStyle aStyle) = 0;
  virtual void SetState_ShowTopDielectric(bool aShow) = 0;
  virtual void SetState_ShowBotDielectric(bool aShow) = 0;
  /// Takes a copper layer out of the stack (it stays a layer of the board).
  virtual void RemoveFromStack(const std::shared_ptr<IPCB_LayerObject>& aLayer) = 0;
  /// Puts aLayer into the stack directly below aReference (a layer of the stack).
  virtual void InsertInStackBelow(const std::shared_ptr<IPCB_LayerObject>& aReference,
                                  const std::shared_ptr<IPCB_LayerObject_V7>& aLayer) = 0;
  /// The first signal layer that is not in the stack; empty when every one is.
  virtual std::shared_ptr<IPCB_LayerObject_V7> FirstAvailableSignalLayer() = 0;
  /// The last copper layer of the stack (the bottom layer).
  virtual std::shared_ptr<IPCB_LayerObject_V7> LastLayer() = 0;
};

/// The master stack of a board with sub-stacks (a rigid-flex board).
class IPCB_MasterLayerStack : public virtual IHostInterface
{
public:
  virtual int SubstackCount() = 0;
  /// Sub-stack aIndex (0-based); empty outside the range.
  virtual std::shared_ptr<IPCB_LayerStack> Substacks(int aIndex) = 0;
  virtual TLayerStackStyle GetState_LayerStackStyle() = 0;
  /// The count the host reports for the master stack.
  virtual int Count() = 0;
  virtual std::string ID() = 0;
};
