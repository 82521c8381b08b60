// Builders of placement records and lists for the placement tests.
#pragma once

#include "geometry/IdfPartPlacementObject.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace placement_test
{
/// A derived record class as the PCB and SolidWorks sides make them.
class TDerivedPlacement : public TIdfPartPlacementObject
{
public:
  using TIdfPartPlacementObject::TIdfPartPlacementObject;
  int ExtraField = 7;
};

/// A derived list as the PCB and SolidWorks sides make them.
class TDerivedPlacementList : public TIdfPartPlacementObjectList
{
};

/// A top-side record at (X, Y), rotation Rot, footprint = package name.
inline TIdfPartPlacementObjectPtr Rec(const std::string& Des, const std::string& Fp = "0603",
                                      double X = 0.0, double Y = 0.0, double Rot = 0.0,
                                      bool Top = true)
{
  return TIdfPartPlacementObject::Create(Des, Fp, "", X, Y, Rot, Top);
}

inline void AddAll(TIdfPartPlacementObjectList& L,
                   std::initializer_list<TIdfPartPlacementObjectPtr> Records)
{
  for (const auto& R : Records)
    L.Add(R);
}

inline std::vector<std::string> Designators(const TIdfPartPlacementObjectList& L)
{
  std::vector<std::string> Result;
  for (const auto& R : L)
    Result.push_back(R->FDes);
  return Result;
}

inline std::vector<std::string> Lines(const TStringList& L)
{
  return std::vector<std::string>(L.begin(), L.end());
}
} // namespace placement_test
