// Placement record of one component: designator, part names, position, side, part file and
// outlines.
#pragma once

#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ListMadeOnUse.h"
#include "geometry/ListOfOutlines.h"
#include "geometry/PlacementTypes.h"
#include "geometry/SharedText.h"
#include "platform/rtl/Classes.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

/// The silkscreen list of a record set up by InitObject is named "SilkScreen".
struct TSilkScreenListSetUp
{
  bool Named = false;
  void operator()(TBoardOutlineObjectList& aList) const
  {
    if (Named)
      aList.ListName = "SilkScreen";
  }
};

/// The fields of a placement record that stay zero or empty on most records, held apart so that
/// such a record does not carry them (TIdfPartPlacementObject::Extra).
struct TPlacementExtra
{
  double FXOffset = 0.0; ///< offsets of the 3D part from the footprint origin
  double FYOffset = 0.0;
  double FZOffset = 0.0;
  double FXRot = 0.0; ///< rotations of the 3D part in degrees
  double FYRot = 0.0;
  double FZRot = 0.0;
  double fStepOriginOffsetX = 0.0;
  double fStepOriginOffsetY = 0.0;
  double FIdfOffset = 0.0;        ///< stand-off at which an automatic part's extrusion starts
  int32_t FPlaceSectionIndex = 0; ///< carried only
  TSharedText fBoardRegion;
  TSharedText fBomData;
  TSharedText fUniquePackageName; ///< package name and its number among like records
};

/// The lists a placement record owns, held in one block that the record makes when the first of
/// them is used (most records of a large board use none); each list in it is still made only on
/// its first use.
struct TPlacementLists
{
  TListMadeOnUse<TBoardOutlineObjectList> FOutlineList;
  TListMadeOnUse<TStringList> fDesListByComment;
  TListMadeOnUse<TStringList> fDesListByFootprint;
  TListMadeOnUse<TStringList> fDesListByParameter;
  TListMadeOnUse<TListOfOutlines> fBodies;
  TListMadeOnUse<TStringList> fAssemblyData;
  TListMadeOnUse<TStringList> fStepModel;
  TListMadeOnUse<TBoardOutlineObjectList, TSilkScreenListSetUp> fSilkScreen;
};

/// The common placement record of both sides of the PCB-SolidWorks link.
///
/// Positions are host units relative to the board origin, or metres after
/// scaling; rotations are degrees. The record owns its outline list, body
/// lists, silkscreen, designator lists, assembly data and STEP lines (held as
/// shared references, so a list handed elsewhere stays valid; each is made when first used, as
/// most records of a large board leave most of them empty). Its texts are shared by the copies made
/// of the record until one of them is changed (TSharedText). The PCB and
/// SolidWorks sides derive from this class and add fields only; they inherit
/// the constructors and are made through Create<T>, and the list hands their
/// records out under this type (view them back with std::dynamic_pointer_cast).
class TIdfPartPlacementObject : public TObject
{
public:
  TSharedText FDes;
  TSharedText FPackageName;
  TSharedText FComment; ///< after a comparison: the reasons of a move
  double FX = 0.0;
  double FY = 0.0;
  double FZ = 0.0;
  double FRotation = 0.0; ///< degrees
  double FHeight = 0.0;
  TSharedText FPartFolder; ///< folder, name, extension and configuration of the part file
  TSharedText FPartName;
  TSharedText FPartExt;
  TSharedText FPartConfig;
  TSharedText FPdmKey;
  TSharedText FAttributeName;
  TSharedText FActualPart; ///< full file name of the part file actually used
  bool FAutoPart = false;
  bool FIsElectrical = false;
  bool FTop = false;
  bool FIsOffset = false; ///< the 3D part is offset from the footprint origin
  bool fHasCoordSys = false;

private:
  bool fSilkScreenNamed = false; ///< the silkscreen list, once made, is named (InitObject)
  /// The outline's element objects may be held by another record (ShareOutlineElementsOf); set on
  /// the source too, which is read only there.
  mutable bool fOutlineShared = false;

public:
  Placement::TUpdateAction FUpdateAction = Placement::uaNONE;
  TCompareStatus FCompareStatus = csNONE;
  TSharedText fFootprint;
  int32_t fSubAssyIndex = 0;
  int32_t fPartColour = 0;
  TSharedText fSchParams; ///< name=value items, "|"-delimited text with quoting
  TSharedText fStepFileName;
  TSharedText fUniqueId;

  // ---- Owned lists (in a block made on first use: TPlacementLists)

  /// The part's outline. Its element objects may be held by other records too (the records of
  /// one automatic part, copies of a record): taking the list through a record that may be changed
  /// first gives the record element objects of its own wherever they are shared (copy on write), so
  /// a change made through the list never reaches another record. Code that only reads the list
  /// takes it through a const record and shares.
  TListMadeOnUse<TBoardOutlineObjectList>& FOutlineList()
  {
    OwnOutlineElements();
    return Lists().FOutlineList;
  }
  /// The outline for reading: its elements may be shared with other records and are not to be
  /// changed through it.
  const TListMadeOnUse<TBoardOutlineObjectList>& FOutlineList() const
  {
    return Lists().FOutlineList;
  }
  /// Appends aSource's outline elements to this record's outline as the same element objects,
  /// which both records then treat as shared; the list properties of this record's outline stay.
  void ShareOutlineElementsOf(const TIdfPartPlacementObject& aSource);
  /// Replaces this record's outline elements by aSource's, shared (ShareOutlineElementsOf).
  void TakeOutlineElementsOf(const TIdfPartPlacementObject& aSource);
  /// Designators of the records that share this record's comment, footprint or parameter value.
  /// The records of one group may hold one list between them (it is read, not changed, by its
  /// users); code that changes a record's list takes it through OwnDesignatorList first.
  TListMadeOnUse<TStringList>& fDesListByComment() { return Lists().fDesListByComment; }
  const TListMadeOnUse<TStringList>& fDesListByComment() const { return Lists().fDesListByComment; }
  TListMadeOnUse<TStringList>& fDesListByFootprint() { return Lists().fDesListByFootprint; }
  const TListMadeOnUse<TStringList>& fDesListByFootprint() const
  {
    return Lists().fDesListByFootprint;
  }
  TListMadeOnUse<TStringList>& fDesListByParameter() { return Lists().fDesListByParameter; }
  const TListMadeOnUse<TStringList>& fDesListByParameter() const
  {
    return Lists().fDesListByParameter;
  }
  TListMadeOnUse<TListOfOutlines>& fBodies() { return Lists().fBodies; }
  const TListMadeOnUse<TListOfOutlines>& fBodies() const { return Lists().fBodies; }
  TListMadeOnUse<TBoardOutlineObjectList, TSilkScreenListSetUp>& fSilkScreen()
  {
    return Lists().fSilkScreen;
  }
  const TListMadeOnUse<TBoardOutlineObjectList, TSilkScreenListSetUp>& fSilkScreen() const
  {
    return Lists().fSilkScreen;
  }
  /// Lines each carrying an outline list as object.
  TListMadeOnUse<TStringList>& fAssemblyData() { return Lists().fAssemblyData; }
  const TListMadeOnUse<TStringList>& fAssemblyData() const { return Lists().fAssemblyData; }
  TListMadeOnUse<TStringList>& fStepModel() { return Lists().fStepModel; }
  const TListMadeOnUse<TStringList>& fStepModel() const { return Lists().fStepModel; }
  /// Whether the list was made (or a pointer assigned to it), without making it or the block.
  template <class TList>
  bool ListMade(TList TPlacementLists::*aList) const
  {
    return fLists && (*fLists.*aList).Made();
  }
  /// Whether the record holds its block of lists (one of them was used).
  bool ListsMade() const { return fLists != nullptr; }

  // ---- Rarely set fields

  /// The record's rarely set fields: all zero or empty until one of them is first written.
  const TPlacementExtra& Extra() const;
  /// The same fields for writing; the first call makes the record's own block of them.
  TPlacementExtra& EditExtra();
  /// Writes aValue to the field, leaving the block unmade when it is not made and aValue is the
  /// field's default (a copy of a record without such values makes none).
  template <class T, class V>
  void SetExtra(T TPlacementExtra::*aField, const V& aValue)
  {
    if (fExtra || !IsExtraDefault(aValue))
      EditExtra().*aField = aValue;
  }
  /// Whether the record holds a block of the rarely set fields of its own.
  bool ExtraMade() const { return fExtra != nullptr; }

  // ---- Construction

  /// CreateEmpty: every field zero or empty; the owned lists exist but are empty
  /// (a record without them could not be used by any operation); they are made on first use.
  TIdfPartPlacementObject();
  /// Create: designator, package name, comment, X, Y and side as given; rotation
  /// aRot when >= 0, else 360 - |aRot| (no further reduction); then InitObject.
  /// A library exception on the way is shown as "Exception creating placement
  /// object" and the record stays as far as it was set up.
  TIdfPartPlacementObject(const std::string& aDes, const std::string& aPackageName,
                          const std::string& aComment, double aX, double aY, double aRot,
                          bool aTop);
  TIdfPartPlacementObject(const TIdfPartPlacementObject&) = delete;
  TIdfPartPlacementObject& operator=(const TIdfPartPlacementObject&) = delete;
  ~TIdfPartPlacementObject() override;

  /// A shared record of class T (this class or a derived one) made by Create.
  template <class T = TIdfPartPlacementObject>
  static std::shared_ptr<T> Create(const std::string& aDes, const std::string& aPackageName,
                                   const std::string& aComment, double aX, double aY, double aRot,
                                   bool aTop)
  {
    static_assert(std::is_base_of_v<TIdfPartPlacementObject, T>);
    return std::make_shared<T>(aDes, aPackageName, aComment, aX, aY, aRot, aTop);
  }
  template <class T = TIdfPartPlacementObject>
  static std::shared_ptr<T> CreateEmpty()
  {
    static_assert(std::is_base_of_v<TIdfPartPlacementObject, T>);
    return std::make_shared<T>();
  }
  /// A field-by-field copy of aPartObject (see the .cpp for the fields taken).
  static std::shared_ptr<TIdfPartPlacementObject>
  CreateFromObject(const TIdfPartPlacementObject& aPartObject);

  /// Calls aVisit with each text of the record (for a pass over all of them).
  template <class TVisit>
  void ForEachText(TVisit&& aVisit)
  {
    for (TSharedText* Text : {&FDes, &FPackageName, &FComment, &FPartFolder, &FPartName, &FPartExt,
                              &FPartConfig, &FPdmKey, &FAttributeName, &FActualPart, &fFootprint,
                              &fSchParams, &fStepFileName, &fUniqueId})
      aVisit(*Text);
    if (fExtra)
    {
      aVisit(fExtra->fBoardRegion);
      aVisit(fExtra->fBomData);
      aVisit(fExtra->fUniquePackageName);
    }
  }

  /// Defaults of a new record and new empty owned lists (replacing any held).
  void InitObject();
  /// Copies the placement, part and identity fields and appends copies of the
  /// outline (emptied first), silkscreen, designator lists, STEP lines and bodies.
  void UpdateFromObject(const TIdfPartPlacementObject& PlaceObject);
  /// UpdateFromObject that takes the STEP lines and bodies as shared references instead of
  /// copies: for records that read neither (the placed components of an assembly).
  void UpdateFromObjectSharingModels(const TIdfPartPlacementObject& PlaceObject);

  // ---- Properties with their own rules

  /// "Top" or "Bottom"; setting: Top when the text equals "Top" ignoring case.
  std::string TopAsString() const;
  void SetTopAsString(const std::string& aValue);
  /// "Electrical" or "Mechanical"; setting: electrical only for "Electrical" ignoring case.
  std::string IsElectricalAsString() const;
  void SetIsElectricalAsString(const std::string& aValue);
  const std::string& UniquePackageName() const { return Extra().fUniquePackageName; }

  // ---- Position, scale and offsets

  void OffsetToObject(double aXOffset, double aYOffset);
  /// Scales X, Y, Z, height, stand-off and the three 3D offsets; rotations and
  /// the STEP origin offsets stay.
  void ApplyScaleFactor(double aScaleFactor);
  /// Scales the outline list and the silkscreen list.
  void ApplyScaleFactorToOutline(double aScaleFactor);
  /// Outline element objects already scaled, each with its scaled copy.
  using TScaledElements =
      std::unordered_map<std::shared_ptr<TOutlineObject>, std::shared_ptr<TOutlineObject>>;
  /// The same for a record whose outline elements other records may hold too: each such element is
  /// replaced by a scaled copy, made once for every record scaled with the same aDone, so records
  /// that shared an element share its scaled copy and records not scaled keep it as it was. An
  /// element no one else holds is scaled where it is.
  void ApplyScaleFactorToOutline(double aScaleFactor, TScaledElements& aDone);
  void OffsetToObjectOutlines(double aXOffset, double aYOffset);
  void ApplyScaleFactorToBodies(double aScaleFactor);
  void AddOffsetData(double aXo, double aYo, double aZo, double aXr, double aYr, double aZr);
  /// The 3D part's offsets and rotations (degrees), without marking the record offset; zeros on a
  /// record without rarely set fields make no block for them.
  void SetOffsets(double aXo, double aYo, double aZo, double aXr, double aYr, double aZr);
  /// True when the 3D part must be moved (an offset beyond aTol; NoOffsets false)
  /// or, without offsets (NoOffsets true), turned (a rotation beyond 0.1 degree).
  bool Adjust3dPartToMatchEcadOriginAndOrientation(double aTol, bool& NoOffsets) const;

  // ---- Schematic parameters

  /// Value of the first item named aParameterName (ignoring case); empty when none.
  std::string GetParamValue(const std::string& aParameterName) const;
  /// False without an item of that name; else whether its value equals aParameterValue ignoring
  /// case.
  bool CheckForParameter(const std::string& aParameterName,
                         const std::string& aParameterValue) const;
  /// Writes the items of aParams as the "|"-delimited text (quoting items with blanks, quotes or
  /// "|").
  void SetSchParamsFromList(const TStringList& aParams);
  /// Reads the "|"-delimited text into aParams (replacing its items).
  void SchParamsToList(TStringList& aParams) const;

  // ---- Bodies

  /// Merges body lists of one kind with like height, offset, colour and opacity.
  void GroupBodies();
  /// The outline becomes the rectangle round the bodies, named PackageName +
  /// "_Default_Brect", with the bodies' height; the bodies are cleared.
  void PopulateOutlineFromBodies();
  void ExchangePackageNameAndPartNumber();

  // ---- Listings (text lines; Show... puts them in a box that offers a copy)

  static std::string ShowFields();
  std::string DisplayObject() const;
  void DisplayObjectInList(TStringList& List) const;
  void DisplayPartOutline(TStringList& List) const;
  void DisplayBodies(TStringList& List) const;
  void DisplayAssemblyData(TStringList& List) const;
  /// The record's line, then the outline, body and assembly-data listings.
  void DisplayObjectShapesToList(TStringList& List) const;
  void ShowObjectShapes() const;

private:
  friend class TIdfPartPlacementObjectList;
  /// The fields and lists UpdateFromObject copies, except the STEP lines and bodies.
  void CopyPlacementFields(const TIdfPartPlacementObject& PlaceObject);
  /// Appends aSource's designator lists to this record's (AppendDesignatorList).
  void AppendDesignatorListsOf(const TIdfPartPlacementObject& aSource);
  void SetDefaults(const std::string& aDes, const std::string& aPackageName,
                   const std::string& aComment, double aX, double aY, double aRot, bool aTop);
  void MakeEmptyOwnedLists();
  /// Replaces each outline element that another holder shares by a copy of its own, when the
  /// outline's elements may be shared.
  void OwnOutlineElements();
  static bool IsExtraDefault(double aValue) { return aValue == 0.0 && !std::signbit(aValue); }
  static bool IsExtraDefault(int32_t aValue) { return aValue == 0; }
  static bool IsExtraDefault(const std::string& aValue) { return aValue.empty(); }
  /// The block of owned lists, made now when it was not yet.
  TPlacementLists& Lists() const;
  std::unique_ptr<TPlacementExtra> fExtra;         ///< null while every rarely set field is default
  mutable std::unique_ptr<TPlacementLists> fLists; ///< null while no list was used
};

using TIdfPartPlacementObjectPtr = std::shared_ptr<TIdfPartPlacementObject>;

/// A record's designator list ready to be changed by that record alone: a list it shares with
/// another holder is replaced by a copy first, a missing one by a new empty list.
TStringList& OwnDesignatorList(TListMadeOnUse<TStringList>& aList);
/// Appends aSource's designators to aTarget's; an empty or missing aTarget shares aSource's list
/// instead of copying it.
void AppendDesignatorList(TListMadeOnUse<TStringList>& aTarget,
                          const TListMadeOnUse<TStringList>& aSource);

/// Rotation as Create stores it: aRot when >= 0, else 360 - |aRot|.
double NormaliseCreateRotation(double aRot);
