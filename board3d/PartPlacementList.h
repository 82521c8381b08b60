// The board's component placement list: the placement records of the outline geometry extended by
// the host component they were made from, kept by the board 3D data object for the components it
// sends to the model.
#pragma once

#include "board3d/ListUnits.h"
#include "geometry/IdfPartPlacementList.h"
#include "geometry/ListMadeOnUse.h"
#include "geometry/ListOfOutlines.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// One component of the board as the model will place it. Made through
/// TIdfPartPlacementObject::Create<TPartPlacementObject>.
class TPartPlacementObject : public TIdfPartPlacementObject
{
public:
  /// The component the record was made from; empty for records made elsewhere.
  std::shared_ptr<IPCB_Component> fComp;
  /// The component's 3D bodies as outline lists, one list per body (or group of like bodies).
  /// Both lists are made when first used, like the record's own.
  TListMadeOnUse<TListOfOutlines> fBodyOutlines;
  /// Per assembly variant one item "DesList_" + variant name whose object is a string list of the
  /// designators fitted in that variant.
  TListMadeOnUse<TStringList> fVariantDesLists;

  TPartPlacementObject();
  TPartPlacementObject(const std::string& aDes, const std::string& aPackageName,
                       const std::string& aComment, double aX, double aY, double aRot, bool aTop);

  /// "Sphere" when the body list at index holds exactly one sphere, "Cylinder" when it holds
  /// exactly one cylinder, else "Extrude".
  std::string GetBodyTypeStrFromListIndex(int index) const;
  /// Appends footprint + "(" + designator + ")", then per variant item its name, " : " and its
  /// designators as comma text.
  void ShowDesLists(TStringList& aList) const;
};

using TPartPlacementObjectPtr = std::shared_ptr<TPartPlacementObject>;

/// A host object list that a string list can hold as an item's object (the variations of a
/// variant handed to the model builder).
class TInterfaceListObject : public TObject, public TInterfaceList
{
};

/// The PCB placement list of a request. Like its base it does not own its records.
class TPartPlacementObjectList : public TIdfPartPlacementObjectList
{
public:
  TPartPlacementObjectList() = default;

  /// The record at index as a PCB record; nullptr for a record of another class (such as the
  /// assembly-only records a comparison appends).
  TPartPlacementObjectPtr GetPcbRecord(int index) const
  {
    return GetPartRecordAs<TPartPlacementObject>(index);
  }
  /// Scales the body lists of every automatic-part PCB record that has bodies.
  void ApplyScaleFactorToBodyOutlines(double aFactor);
  /// Gives every record with a part number ("PN", letter case ignored) the designators of all
  /// records of that part number, in list order; the records of one part number share one list.
  void PopulateDesListsByParameter();
  /// ShowDesLists of every record, in order.
  void DesListsForAllPartObjectsToList(TStringList& aList) const;
  /// Shows the lines of DesListsForAllPartObjectsToList in one message box.
  void ShowDesListsForAllPartObjects() const;

  /// Unit of the records' positions, outlines and bodies: host units when filled from the board
  /// (PrepareGlobalPlacementList), metres after ScalePlacementList, host units again when the
  /// synchronisation scales it back before writing the PCB.
  TPlyvaneUnits fUnits = suVedidiPcbUnits;
};
