// Documents (parts and assemblies), their configurations, custom properties and components.
#pragma once

#include "platform/cad/SwSketch.h"

class IComponent2;
class IConfiguration;
class IConfigurationManager;
class ICustomPropertyManager;
class IModelDocExtension;

/// A part or assembly document.
class IModelDoc2 : public virtual ISwDispatch
{
public:
  /// swDocPART or swDocASSEMBLY.
  virtual int GetType() = 0;
  /// Full file name; empty for a document never saved.
  virtual std::string GetPathName() = 0;
  /// The file name without folder once saved, else "Part<n>" / "Assem<n>" or the title set.
  virtual std::string GetTitle() = 0;
  /// Sets the title of a document that has no file yet; false once it has one.
  virtual bool SetTitle2(const std::string& aTitle) = 0;

  virtual std::shared_ptr<IFeature> FirstFeature() = 0;
  /// Number of top-level features.
  virtual int GetFeatureCount() = 0;
  virtual std::shared_ptr<IFeatureManager> FeatureManager() = 0;
  virtual std::shared_ptr<ISketchManager> SketchManager() = 0;
  virtual std::shared_ptr<ISelectionMgr> SelectionManager() = 0;
  virtual std::shared_ptr<IModelDocExtension> Extension() = 0;
  virtual void ClearSelection2(bool aAll) = 0;
  virtual std::shared_ptr<ISketch> GetActiveSketch2() = 0;
  /// Text into the active sketch at (aX, aY) (sketch axes) along the selected construction line;
  /// empty without an active sketch.
  virtual std::shared_ptr<ISketchText> InsertSketchText(double aX, double aY, double aZ,
                                                        const std::string& aText, int aAlignment,
                                                        int aFlipDirection, int aHorizontalMirror,
                                                        int aWidthFactor,
                                                        int aSpaceBetweenChars) = 0;
  /// A reference plane at aDistance from the selected plane or planar face, along its normal (or
  /// against it with aReverse); empty without such a selection.
  virtual std::shared_ptr<IFeature> CreatePlaneAtOffset3(double aDistance, bool aReverse,
                                                         bool aAutoSize) = 0;
  /// Hides the selected reference geometry.
  virtual void BlankRefGeom() = 0;
  /// Views and display (recorded).
  virtual void ShowNamedView2(const std::string& aViewName, int aViewId) = 0;
  virtual void ViewZoomtofit2() = 0;
  virtual bool GetUserPreferenceToggle(int aPreference) = 0;
  virtual bool SetUserPreferenceToggle(int aPreference, bool aValue) = 0;

  /// Rebuilds; clears the needs-rebuild state.
  virtual bool ForceRebuild3(bool aTopOnly) = 0;
  virtual bool EditRebuild3() = 0;
  virtual void Rebuild(int aOptions) = 0;
  /// Saves to the document's file; error and warning bits as the save tables give them.
  virtual bool Save3(int aOptions, int& aErrors, int& aWarnings) = 0;
  /// Saves under a new file name, which the document takes.
  virtual bool SaveAs4(const std::string& aNewName, int aSaveAsVersion, int aOptions, int& aErrors,
                       int& aWarnings) = 0;
  /// Whether the document changed since it was loaded or saved.
  virtual bool GetSaveFlag() = 0;
  /// Whether the document is open in a window (false for one loaded only because an open assembly
  /// places it).
  virtual bool Visible() = 0;

  virtual int GetConfigurationCount() = 0;
  virtual TSwStrings GetConfigurationNames() = 0;
  virtual std::shared_ptr<IConfiguration> GetConfigurationByName(const std::string& aName) = 0;
  virtual std::shared_ptr<IConfiguration> GetActiveConfiguration() = 0;
  virtual std::shared_ptr<IConfigurationManager> ConfigurationManager() = 0;
  /// A new configuration; empty when the name exists (case-insensitive) or is empty.
  virtual std::shared_ptr<IConfiguration>
  AddConfiguration2(const std::string& aName, const std::string& aComment,
                    const std::string& aAlternateName, bool aSuppressByDefault, bool aHideByDefault,
                    bool aMinFeatureManager, bool aInheritProperties, int aOptions) = 0;
  /// Makes the configuration the active one.
  virtual bool ShowConfiguration2(const std::string& aName) = 0;
  /// Deletes a configuration other than the active one.
  virtual bool DeleteConfiguration2(const std::string& aName) = 0;
  /// Suppresses the selected features and components in the shown configuration; false when
  /// nothing selected was suppressed.
  virtual bool EditSuppress2() = 0;

  /// Summary information field (0 title, 1 author, 2 keywords, 3 subject, 4 comment ...).
  virtual std::string GetSummaryInfo(int aField) = 0;
  virtual void SetSummaryInfo(int aField, const std::string& aValue) = 0;
  /// The document's default material property values (the colour new features show).
  virtual TSwDoubles GetMaterialPropertyValues() = 0;
  virtual void SetMaterialPropertyValues(const TSwDoubles& aValues) = 0;

  /// Custom information of a configuration ("" for the document's own).
  virtual TSwStrings GetCustomInfoNames2(const std::string& aConfiguration) = 0;
  virtual int GetCustomInfoCount2(const std::string& aConfiguration) = 0;
  virtual bool DeleteCustomInfo2(const std::string& aConfiguration, const std::string& aName) = 0;
  /// Adds a property of the type to a configuration's set; false when the name is in use, empty
  /// or the configuration does not exist.
  virtual bool AddCustomInfo3(const std::string& aConfiguration, const std::string& aName,
                              int aType, const std::string& aValue) = 0;
};

class IPartDoc : public virtual ISwDispatch
{
public:
  /// Solid bodies in creation order.
  virtual std::vector<std::shared_ptr<IBody2>> GetBodies2(int aBodyType, bool aVisibleOnly) = 0;
  virtual std::string GetMaterialPropertyName2(const std::string& aConfiguration,
                                               std::string& aDatabase) = 0;
  virtual void SetMaterialPropertyName2(const std::string& aConfiguration,
                                        const std::string& aDatabase, const std::string& aName) = 0;
};

/// A component of an assembly: a placed part or sub-assembly (or the assembly's root).
class IComponent2 : public virtual IEntity
{
public:
  /// The instance name: a base, "-" and an instance number ("R1-1").
  virtual std::string Name2() = 0;
  /// Renames to aName + "-" + the lowest free instance number; refused (name unchanged) while the
  /// program's preference 18 is on.
  virtual void SetName2(const std::string& aName) = 0;
  virtual std::string GetPathName() = 0;
  virtual std::string ReferencedConfiguration() = 0;
  virtual void SetReferencedConfiguration(const std::string& aConfiguration) = 0;
  virtual std::shared_ptr<IMathTransform> Transform2() = 0;
  virtual bool SetTransform2(const std::shared_ptr<IMathTransform>& aTransform) = 0;
  /// The document placed; empty when its file is missing.
  virtual std::shared_ptr<IModelDoc2> GetModelDoc() = 0;
  virtual std::vector<std::shared_ptr<IComponent2>> GetChildren() = 0;
  virtual int IGetChildrenCount() = 0;
  /// Box of the placed model under the component's transform: x1, y1, z1, x2, y2, z2; empty when
  /// the model is missing.
  virtual TSwDoubles GetBox(bool aIncludeRefPlanes, bool aIncludeSketches) = 0;
  virtual bool Select4(bool aAppend, int aMark) = 0;
  virtual bool DeSelect() = 0;
  virtual bool IsFixed() = 0;
  /// Whether the component is hidden; with aConsiderSuppressed a suppressed one counts as hidden.
  virtual bool IsHidden(bool aConsiderSuppressed) = 0;
  virtual bool IsSuppressed() = 0;
  /// Sets the suppression state (swComponentSuppressed, swComponentResolved ...) in the shown
  /// configuration: 0 a bad component, 1 a bad state, 2 changed, 3 the change failed.
  virtual int SetSuppression2(int aState) = 0;
  /// Places another file in the component; 0 on success, -1 on failure.
  virtual int ReplaceReferencedFile(const std::string& aFileName) = 0;
};

class IAssemblyDoc : public virtual ISwDispatch
{
public:
  /// Inserts a part or assembly (full path, or a bare file name resolved among the loaded
  /// documents, then in the working folder) at (aX, aY, aZ); empty when it cannot be found.
  virtual std::shared_ptr<IComponent2> AddComponent4(const std::string& aFileName,
                                                     const std::string& aConfiguration, double aX,
                                                     double aY, double aZ) = 0;
  /// Inserts one component per file with 16 transform values each; entry i of the result is the
  /// component of file i, empty where the file could not be found. Raises ESwError when the
  /// transforms are not 16 values per file.
  virtual std::vector<std::shared_ptr<IComponent2>>
  AddComponents3(const TSwStrings& aFileNames, const TSwDoubles& aTransforms,
                 const TSwStrings& aCoordinateSystemNames) = 0;
  /// Fixes the selected components.
  virtual void FixComponent() = 0;
  virtual void UnfixComponent() = 0;
  /// Configuration properties of the selected components: suppression state (SwTypes.h),
  /// solving, visibility, referenced configuration when not empty.
  virtual bool CompConfigProperties4(int aSuppression, int aSolving, bool aVisible,
                                     bool aFeaturesSuppressed, const std::string& aConfiguration,
                                     bool aExcludeFromBom) = 0;
  /// The call with the value true that follows the insertion of the components (recorded; no
  /// effect on the assembly).
  virtual void SetInsertionDone(bool aDone) = 0;
  /// Suspends (true) or resumes updating of the assembly (recorded).
  virtual bool GetSuspendUpdate() = 0;
  virtual void SetSuspendUpdate(bool aSuspend) = 0;
};

class IConfiguration : public virtual ISwDispatch
{
public:
  virtual std::string GetName() = 0;
  virtual std::string Comment() = 0;
  virtual std::string AlternateName() = 0;
  /// The assembly's root component for this configuration; empty for a part.
  virtual std::shared_ptr<IComponent2> GetRootComponent3(bool aResolve) = 0;
  virtual std::shared_ptr<ICustomPropertyManager> CustomPropertyManager() = 0;
  /// Selects the configuration; false when it no longer exists.
  virtual bool Select2(bool aAppend, int aMark) = 0;
};

/// A document's configurations as one object.
class IConfigurationManager : public virtual ISwDispatch
{
public:
  /// The configuration shown.
  virtual std::shared_ptr<IConfiguration> ActiveConfiguration() = 0;
};

/// Custom properties of a document or of one configuration.
class ICustomPropertyManager : public virtual ISwDispatch
{
public:
  /// Adds a property: 1 when added, 0 when the name exists or is empty.
  virtual int Add2(const std::string& aName, int aType, const std::string& aValue) = 0;
  /// 1 when deleted, 0 when there is no such property.
  virtual int Delete(const std::string& aName) = 0;
  virtual TSwStrings GetNames() = 0;
  virtual int Count() = 0;
  /// Every property at once; the count.
  virtual int GetAll(TSwStrings& aNames, std::vector<int>& aTypes, TSwStrings& aValues) = 0;
  /// The value; empty when absent.
  virtual std::string Get(const std::string& aName) = 0;
  /// Gives an existing property a new value: 0 when set, 1 when there is no such property.
  virtual int Set(const std::string& aName, const std::string& aValue) = 0;
};

class IModelDocExtension : public virtual ISwDispatch
{
public:
  /// Deletes the selected features and components.
  virtual bool DeleteSelection2(int aOptions) = 0;
  /// Moves the top-level feature aFeatureName to just after the top-level feature aAfterName
  /// (aMoveLocation swMoveLocationAfter); false when either is missing or they are the same.
  virtual bool ReorderFeature(const std::string& aFeatureName, const std::string& aAfterName,
                              int aMoveLocation) = 0;
  /// Selects the entity named aName of type aType (upper-case type names such as "FTRFOLDER",
  /// "BODYFEATURE", "PLANE", "SKETCH", "COMPONENT", "EXTSKETCHPOINT" for "Point<n>@<sketch>";
  /// empty: any); false when nothing has the name and type. The point (x, y, z) and the callout
  /// are not used by name selection.
  virtual bool SelectByID2(const std::string& aName, const std::string& aType, double aX, double aY,
                           double aZ, bool aAppend, int aMark,
                           const std::shared_ptr<ISwDispatch>& aCallout, int aOptions) = 0;
  /// The manager of a configuration's properties ("" for the document's own).
  virtual std::shared_ptr<ICustomPropertyManager>
  CustomPropertyManager(const std::string& aConfiguration) = 0;
};

/// Walks the documents the program holds.
class IEnumDocuments2 : public virtual ISwDispatch
{
public:
  /// The next document; empty after the last.
  virtual std::shared_ptr<IModelDoc2> Next() = 0;
  virtual void Reset() = 0;
};
