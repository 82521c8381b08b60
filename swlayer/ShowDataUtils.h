// The records the PCB Tools collect for their data view: one tagged feature (its role, tag, height
// or hole count, side) and lists of them with the caption of their group node; one tagged component
// (its part name, part number, designator and tag) and a list of them. The same records feed the
// docked panel's SolidWorks lists.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// One tagged feature as the data view shows it.
class TFeatureData : public TObject
{
public:
  /// The feature's name in the feature tree.
  std::string fFeatureName;
  /// The role shown ("Board Outline", "Keepout | Top" ...).
  std::string fFeatureType;
  /// The name of the attribute instance that tags the feature.
  std::string fAttributeName;
  /// Depth or height in the view's unit word; 0 when none.
  double fHeight = 0;
  /// Number of holes of a hole feature.
  int32_t fNumberOfHoles = 0;
  /// The feature lies on the top side.
  bool fTop = true;

  /// Feature name "," type "," attribute name "," the height in the user's number format.
  std::string GetCsvData() const;
  /// "Top" or "Bottom" by fTop.
  std::string GetTopOrBottomStr() const;
};

/// An owning list of feature records, captioned fNodeName in the data view's tree.
class TFeatureDataList : public TObject
{
public:
  /// The caption of the list's group node.
  std::string fNodeName;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  /// Appends a record (a new one when none is given); the record appended.
  std::shared_ptr<TFeatureData> Add(std::shared_ptr<TFeatureData> aData = nullptr);
  void Clear() { FItems.clear(); }
  /// The record at the index.
  TFeatureData& GetFeatureData(int aIndex) const;
  /// The attribute name of the first record whose feature name is aName exactly; empty when none.
  std::string GetAttributeByFeatureName(const std::string& aName) const;
  /// The index of the first record whose feature name is aName (upper-cased compare); -1 when none.
  int GetIndexOfFeatureName(const std::string& aName) const;
  /// Appends each record's feature name, with aIncludeTopOrBottom followed by "=" and its side.
  void PopulateListForTreeView(bool aIncludeTopOrBottom, TStringList& aList) const;
  /// Appends "Hole" + index + ":" + plating (0 plated, 1 non-plated) + "=" + kind (0 pin hole,
  /// 1 via, 2 mounting hole) for each record whose attribute name names a hole kind.
  void PopulateListWithHoleDataForTreeView(TStringList& aList) const;
  /// The records' CSV lines in a box that offers to copy them.
  void ShowFeatureData() const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<std::shared_ptr<TFeatureData>> FItems;
};

// The data view's part records; the part cross-reference has classes of the same names.
namespace ShowDataUtils
{

/// One tagged component (or the board part) as the data view shows it.
class TPartData : public TObject
{
public:
  std::string fPartName;
  std::string fPartNumber;
  std::string fDes;
  /// The name of the attribute instance on the component.
  std::string fAttributeName;
  double fHeight = 0;
  bool fTop = true;

  /// A record with the designator, the package name as part name and the part number set.
  static std::shared_ptr<TPartData> CreateWithData(const std::string& aDes,
                                                   const std::string& aPackageName,
                                                   const std::string& aPartNumber);
  /// Height 0, top side.
  void InitValues();
  /// Part name "," part number "," designator "," attribute name "," height.
  std::string GetCsvData() const;
};

/// An owning list of part records.
class TPartDataList : public TObject
{
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  std::shared_ptr<TPartData> Add(std::shared_ptr<TPartData> aData = nullptr);
  void Clear() { FItems.clear(); }
  TPartData& GetPartData(int aIndex) const;
  /// The records' CSV lines in a box that offers to copy them.
  void ShowPartData() const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<std::shared_ptr<TPartData>> FItems;
};

} // namespace ShowDataUtils
