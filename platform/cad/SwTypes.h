// Common ground of the CAD automation interfaces: the base of every automation object, the error
// the automation raises, the array types and the numeric codes the system passes.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <memory>
#include <string>
#include <vector>

/// Base of every CAD automation object. A view of one interface as another is
/// std::dynamic_pointer_cast; "the same object" is pointer equality.
class ISwDispatch
{
public:
  virtual ~ISwDispatch() = default;
};

/// What a failing automation call raises (a lost connection, a call after the program exited, an
/// injected fault).
class ESwError : public Exception
{
public:
  using Exception::Exception;
};

/// An automation array of doubles (transform arrays, points, boxes, material values).
using TSwDoubles = std::vector<double>;
/// An automation array of texts.
using TSwStrings = std::vector<std::string>;

// Document types.
constexpr int swDocNONE = 0;
constexpr int swDocPART = 1;
constexpr int swDocASSEMBLY = 2;
constexpr int swDocDRAWING = 3;

// Kinds of selected objects (GetSelectedObjectType3).
constexpr int swSelEDGES = 1;
constexpr int swSelFACES = 2;
constexpr int swSelSKETCHES = 9;
constexpr int swSelSKETCHSEGS = 10;
constexpr int swSelCOMPONENTS = 20;
constexpr int swSelEXTSKETCHPOINTS = 25;
constexpr int swSelBODYFEATURES = 22;

// Open options and the bits of the open error and warning codes.
constexpr int swOpenDocOptions_Silent = 1;
constexpr int swOpenDocOptions_AutoMissingConfig = 32;
constexpr int swFileLoadError_GenericError = 1;
constexpr int swFileNotFoundError = 2;
constexpr int swInvalidFileTypeError = 1024;
constexpr int swFileWithSameTitleAlreadyOpen = 65536;
constexpr int swFileLoadWarning_NeedsRegen = 128;
constexpr int swFileLoadWarning_AlreadyOpen = 512;

// Save options and the bits of the save error codes.
// IModelDocExtension::DeleteSelection2 options: absorbed features (a solid's sketch) go too.
constexpr int swDelete_Absorbed = 1;
constexpr int swSaveAsOptions_Silent = 1;
constexpr int swSaveAsCurrentVersion = 0;
constexpr int swGenericSaveError = 1;
constexpr int swFileNameEmpty = 4;
constexpr int swFileLockError = 16;
constexpr int swFileSaveAsInvalidFileExtension = 256;

// User preferences of the application.
constexpr int swDefaultTemplatePart = 8;
constexpr int swDefaultTemplateAssembly = 9;
constexpr int swExtRefUpdateCompNames = 18;
constexpr int swSketchCreateSketchOnNewPart = 97;

// Document preferences.
constexpr int swDisplayPlanes = 5;
constexpr int swDisplayOrigins = 6;

// Feature-manager name kinds (the name-in-use test).
constexpr int swFeatureName = 1;

// Where ReorderFeature puts a feature.
constexpr int swMoveLocationAfter = 1;

// Feature-tree folder kinds.
constexpr int swFeatureTreeFolder_EmptyBefore = 1;
constexpr int swFeatureTreeFolder_Containing = 2;

// Extrusion end and start conditions.
constexpr int swEndCondBlind = 0;
constexpr int swEndCondThroughAll = 1;
constexpr int swStartSketchPlane = 0;
constexpr int swStartOffset = 3;

// Sketch check kinds and results.
constexpr int swSketchCheckFeature_BASEEXTRUDE = 1;
constexpr int swSketchCheckFeature_BOSSEXTRUDE = 3;
constexpr int swSketchCheckFeature_CUTEXTRUDE = 11;
constexpr int swSketchCheckFeatureStatus_Ok = 0;
constexpr int swSketchCheckFeatureStatus_NoContour = 5;
constexpr int swSketchCheckFeatureStatus_OpenContour = 6;
constexpr int swSketchCheckFeatureStatus_ZeroLength = 8;

// Sketch segment types.
constexpr int swSketchLINE = 0;
constexpr int swSketchARC = 1;
constexpr int swSketchSPLINE = 2;
constexpr int swSketchTEXT = 4;
constexpr int swSketchELLIPSE = 5;
constexpr int swSketchPARABOLA = 6;
/// The substitute's own type of a polyline segment.
constexpr int swSketchPOLYLINE = 7;

// Kind values of the sketch data arrays.
constexpr int swSketchRecordConstruction = 1;
constexpr int swSketchRecordProfile = 2;

// Axis kind of a linear pattern's direction along a straight edge.
constexpr int swLinearPatternAxisEdge = 1;

// Sketch reference kinds.
constexpr int swSketchReferencePlane = 1;
constexpr int swSketchReferenceFace = 2;

// Which configurations a per-configuration call acts in or reads.
constexpr int swThisConfiguration = 1;
constexpr int swAllConfiguration = 2;
constexpr int swSpecifyConfiguration = 3;

// Suppression states.
constexpr int swSuppressFeature = 0;
constexpr int swUnSuppressFeature = 1;

// Suppression states of a component.
constexpr int swComponentSuppressed = 0;
constexpr int swComponentLightweight = 1;
constexpr int swComponentFullyResolved = 2;
constexpr int swComponentResolved = 3;

// Results of setting a component's suppression state.
constexpr int swSuppressionBadComponent = 0;
constexpr int swSuppressionBadState = 1;
constexpr int swSuppressionChanged = 2;
constexpr int swSuppressionChangeFailed = 3;

// Custom property types.
constexpr int swCustomInfoText = 30;

/// Number of values of a transform array: rotation 0-8 row by row, translation 9-11 (metres),
/// scale 12, 13-15 unused.
constexpr int swTransformArraySize = 16;

/// The user preference (an integer) that chooses the application protocol of STEP exports and
/// imports, and its two protocols.
constexpr int swStepProtocolPreference = 75;
constexpr int swStepAP203 = 203;
constexpr int swStepAP214 = 214;
