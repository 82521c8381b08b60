// Ordered list of placement records: lookups, designator order, scaling, grouping and comparison.
#pragma once

#include "geometry/IdfPartPlacementRecord.h"
#include "geometry/ObjectListOf.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/TreeView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A placement list. It does not own its records (OwnsObjects false): removing
/// or clearing lets go of them only. The PCB and SolidWorks lists derive from
/// it and hold records of their own derived classes; GetPartRecord hands them
/// out as the base type and GetPartRecordAs<T> views them back (nullptr for a
/// record of another class). Lookups report "not found" by -1, false or empty
/// text (GetConfigForDes, GetFootprintForDes, GetCommentForDes and
/// GetPackageNameForDes give empty text for a designator that is not there).
class TIdfPartPlacementObjectList : public TObjectListOf<TIdfPartPlacementObject>
{
public:
  double fDefaultHeight = 0.0;
  std::shared_ptr<TStringList> fSubAssemblyNameList;
  int32_t fPartsPerSubAssembly = 0;
  std::shared_ptr<TStringList> fSubAssemblyPartIndexList;
  std::shared_ptr<TStringList> fAutoPartLog; ///< sorted, duplicates ignored

  TIdfPartPlacementObjectList();
  ~TIdfPartPlacementObjectList() override;

  // ---- Records

  /// The record at index; EListIndexError outside 0 .. Count - 1.
  const TIdfPartPlacementObjectPtr& GetPartRecord(int index) const;
  /// The record at index viewed as T; nullptr when it is of another class.
  template <class T>
  std::shared_ptr<T> GetPartRecordAs(int index) const
  {
    return std::dynamic_pointer_cast<T>(GetPartRecord(index));
  }
  /// Appends a new base-class record copied from Rec (Create, then
  /// UpdateFromObject); its index.
  int AddFromRecord(const TIdfPartPlacementObject& Rec);
  void AddFromList(const TIdfPartPlacementObjectList& List);
  /// Copies placement, identity, part-file fields and the outline into record index.
  void UpdateFromObject(int index, const TIdfPartPlacementObject& PlacementObject);
  /// Lets go of every record (the list is emptied; records held elsewhere stay valid).
  void FreeObjectsInList();
  /// Lets the records' equal texts share one copy (no text changes): the records of a board
  /// repeat their package, part, configuration and file names.
  void ShareEqualTexts();

  // ---- Lookups (designators exact, other names ignoring case)

  int GetIndexOfDes(const std::string& Designator) const;
  std::string GetConfigForDes(const std::string& Des) const;
  std::string GetFootprintForDes(const std::string& aDes) const;
  std::string GetCommentForDes(const std::string& aDes) const;
  std::string GetPackageNameForDes(const std::string& aDes) const;
  int GetIndexOfFootprint(const std::string& aFootprint) const;
  int GetIndexOfComment(const std::string& aComment) const;
  int GetIndexOfPackageName(const std::string& aPackageName) const;
  int GetIndexOfUniqueId(const std::string& aUniqueId) const;
  int GetIndexOfActualPart(const std::string& aActualPart) const;
  /// Compares the actual part's file name without folder and extension.
  int GetIndexOfActualPartNoExt(const std::string& aPartName) const;
  /// -1 when no record has that part name.
  int GetIndexOfPartName(const std::string& aPartName) const;
  int GetIndexOfPartBySchParameterNameAndValue(const std::string& aParameterName,
                                               const std::string& aParameterValue) const;
  bool AttributeNameExists(const std::string& TestAttributeName) const;
  /// Designator of the LAST record with that part name / footprint; empty when none.
  std::string GetDesForPartName(const std::string& PartName) const;
  std::string GetDesForFootprint(const std::string& aFootprint) const;
  bool DesPrefixInUse(char Prefix) const;
  /// Z of the first bottom-side record; -1 when there is none.
  double GetZValForFirstBottomPart() const;

  // ---- Designator order and other sorts (all give true)

  bool SortByDesignator();
  bool SortByIdfPartNumber();
  bool SortByPackageName();
  bool SortByPartName();
  bool SortByFootprint();
  /// Exchange sort by the key of aSortMethod in designator order.
  bool SortListAlphaNumeric(TSortMethod aSortMethod);
  /// Moves the records into the order of their designators sorted through a string list.
  bool SortBydesignatorComplex();

  // ---- Designator lists

  void PopulateDesListsByComment();
  void PopulateDesListsByFootprint();

  // ---- Scaling, offsets and whole-list settings

  void ApplyFactor(double aFactor);
  void ApplyScaleFactorToOutlines(double aFactor);
  void ApplyScaleFactorToPartBodies(double aFactor);
  void ApplyOffset(double aXOffset, double aYOffset);
  void ApplyOffsetToOutlines(double aXOffset, double aYOffset);
  void AssignAllAsAutoParts();
  void SetBottomPartsToMove();
  void SetTopPartsToMove();
  void SetAsMechPart(const std::string& PackageName);
  void ExchangePackageNameAndPartNumbers();
  void AssignUniquePackageNames();
  void CheckPackagesNamesForCommentCharAndFix(TStringList& Log);
  /// Bottom-side records: bottom transform with -rotation about (xo, yo); then
  /// the outline is turned by -rotation about (xo, yo).
  void XformOutline(int index, double xo, double yo);

  // ---- Sharing data between records

  void AddSilkScreenByPackageName(const std::string& aPackageName,
                                  const TBoardOutlineObjectList& aList);
  void PopulateOutlinesFromBodies();
  void UpdateOtherPackageNamesWithHeight(int index);
  void UpdateOtherCommentsWithHeight(int index);
  void UpdateOtherEntriesWithOutlinesByPartName();
  void UpdateOtherPartsWithOriginAdjustment(int aIndex);

  // ---- Sub-assemblies

  /// Splits the records into sub-assemblies of at most PartsPerSubAssembly
  /// records (no limit when it is 0 or less), starting a new one where the
  /// designator's first letter changes; names "<LETTER>_SubAssy_<n>" from 1.
  void AssignObjectsToSubAssemblies();
  /// Fills SubAssemblyPartIndexList with the indices of the records of that sub-assembly; returns
  /// their number.
  int GetPartsForSubAssy(int aSubAssyindex);
  void TestPlaceBySubAssy();

  // ---- Part files

  /// Removes (without freeing) the records whose actual part file does not
  /// exist, logging the file names; true when no record left refers to a missing file.
  bool RemoveObjectsWithNoActualPart(TStringList& RemovedLog);
  /// Record index's part (PartFolder + PartName when aUseXrefPath, else
  /// PartName) as a part, else as an assembly, along aFolders; aFolder and aExt
  /// receive where and as what it was found.
  bool PartExistsCheck(int index, const TStringList& aFolders, const std::string& aPartExt,
                       const std::string& aAssemblyExt, bool aUseXrefPath, std::string& aFolder,
                       std::string& aExt) const;
  /// The part alone (aPartExt), optionally searching sub-folders; steps logged to aLog.
  bool PartExistsCheckAlt(int index, const TStringList& aFolders, const std::string& aPartExt,
                          bool aUseXrefPath, bool aRecurse, std::string& aFolder, std::string& aExt,
                          TStringList& aLog) const;

  // ---- Listings

  /// The heading and one line per record; with Detail also outlines, bodies and assembly data.
  void ShowList(bool Detail, TStringList& List) const;
  void DisplayList() const;
  /// Adds the heading and the record lines of ShowList to the memo's lines.
  void ListToMemo(TMemo& aMemo) const;
  void ShowAllOutlinesToList(TStringList& List) const;
  void ShowAllOutlines() const;
  void ShowStepFiles() const;
  /// Each package name once (ignoring case), its first record as the object.
  void GetPlaceListOfParts(TStringList& List) const;
  /// Under aNode (top level when nullptr): a node "Placement" with a node per
  /// designator and its "Part Outline" and "Bodies" nodes, then a node "Parts"
  /// with a node per footprint and its designators. Designator and footprint
  /// nodes stand for their record. Sorts the list by footprint on the way.
  void PopulateTreeView(TTreeView& aTreeView1, TTreeNode* aNode);

  // ---- Comparison of two placement lists

  /// Marks every record of this (PCB) list against aAssemblyList (paired by the tag name the
  /// build recorded, else by exact designator where it is unique: PairPlacementRecords) and appends
  /// base-class copies of assembly records it lacks. With aHaveSelectedComponents (this list holds
  /// only the selection) no copies are appended. True when any action other than uaNONE was set or
  /// a record appended. Positions and aTolerance share one unit; rotations degrees.
  bool ComparePlacementListsForVedidi(const TIdfPartPlacementObjectList& aAssemblyList,
                                      double aTolerance, bool aUpdatePcbFromAssembly,
                                      bool aHaveSelectedComponents);
  /// After ComparePlacementListsForVedidi: the index in the assembly list of the record that
  /// stands for record index of this list (for an appended copy, the record it copies), or
  /// Placement::cNoPair, or Placement::cUntold for a component of a repeated designator that could
  /// not be told apart (left as it is: no action).
  int PairedIndex(int index) const;
  /// True when record index and PlacementObject agree in position, stand-off,
  /// rotation and side; otherwise the reasons go into the record's Comment.
  bool CompareObjects(int index, const TIdfPartPlacementObject& PlacementObject, double Tolerance);
  bool CompareDesAndFootprint(int index, const TIdfPartPlacementObject& PlacementObject) const;
  bool CompareDesAndPackageName(int index, const TIdfPartPlacementObject& PlacementObject) const;
  /// The older comparison: actions and compare statuses.
  void ComparePlacementLists(const TIdfPartPlacementObjectList& OtherList, double Tolerance);
  void ReportDifferences(TStringList& ReportList) const;
  void GetDifferenceReport(const TIdfPartPlacementObjectList& OtherList, double Tolerance,
                           TStringList& ReportList);
  void ReportAssemblyIdfCompareResult(TStringList& List) const;
  void ReportIdfAssemblyCompareResult(TStringList& List) const;

  // ---- Property-style access

  double DefaultHeight() const { return fDefaultHeight; }
  void SetDefaultHeight(double aValue) { fDefaultHeight = aValue; }
  int32_t PartsPerSubAssembly() const { return fPartsPerSubAssembly; }
  void SetPartsPerSubAssembly(int32_t aValue) { fPartsPerSubAssembly = aValue; }
  TStringList& SubAssemblyNameList() const { return *fSubAssemblyNameList; }
  TStringList& SubAssemblyPartIndexList() const { return *fSubAssemblyPartIndexList; }
  TStringList& AutoPartLog() const { return *fAutoPartLog; }

private:
  std::vector<int> fPairedWith; ///< PairedIndex, per record, set by the comparison
  /// The first record of that designator; nullptr when none.
  const TIdfPartPlacementObject* RecordForDes(const std::string& aDes) const;
  void PopulateDesLists(bool aByFootprint);
};
