// Coordinate systems of a SolidWorks document: the "Ecad" coordinate system by which the assembly
// builder places a part, found by name and inserted through the feature manager.
#pragma once

#include "platform/cad/SldWorks.h"
#include "swlayer/SwInterfaceList.h"

#include <memory>
#include <string>

/// The name of every coordinate system the system inserts.
inline constexpr const char* cEcadCoordinateSystemName = "Ecad";

/// Appends the document's top-level "CoordSys" features, in tree order.
void GetCoordinateSystemFeatures(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList);
/// The first coordinate system named aName (any case); empty when none.
std::shared_ptr<IFeature> FindCoordinateSystem(const std::shared_ptr<IModelDoc2>& aDoc,
                                               const std::string& aName);
/// Inserts a coordinate system from the four values the caller prepares (the origin entity, then
/// the axis entities) and names it "Ecad"; empty without a document or feature manager or when
/// the program makes none. Raises ESwError when the name cannot be given.
std::shared_ptr<IFeature> InsertEcadCoordinateSystem(const std::shared_ptr<IModelDoc2>& aDoc,
                                                     const std::shared_ptr<ISwDispatch>& aEntity,
                                                     const std::shared_ptr<ISwDispatch>& aSecond,
                                                     const std::shared_ptr<ISwDispatch>& aThird,
                                                     const std::shared_ptr<ISwDispatch>& aFourth);
/// The coordinate system's definition; empty when it is not a coordinate system's.
std::shared_ptr<ICoordinateSystemFeatureData>
GetCoordinateSystemData(const std::shared_ptr<IFeature>& aFeature);
