// The feature type and tag text by which an update of an existing board model finds the features
// of one board-feature update action.
#pragma once

#include "pcbaccess/OutliningTypes.h"

#include <string>

/// Feature type and the text the feature's tag contains; both left unchanged for the outline,
/// thickness, route outline, any-feature and no-action values.
void GetUpdateFeatureTypeAndAttribute(FeatureUpdate::TUpdateAction aAction,
                                      std::string& aFeatureType, std::string& aTagText);
