// The substitute host's workspace: Messages panel, projects, logical documents, parts, parameters,
// variants.
#pragma once

#include "platform/host/Workspace.h"
#include "platform/host/sim/SimContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// One row of the Messages panel.
struct TSimMessageRow
{
  std::string MessageClass, MessageText, MessageSource, MessageDocument;
  std::string CallBackProcess, CallBackParameters;
  int ImageIndex = 0;
  // Kept as passed in, as a record for whoever reads the rows; it has no effect on later messages.
  bool ReplaceLastMessageIfSameClass = false;
  std::string CallBackProcess2, CallBackParameters2;
};

/// The Messages panel. Fault name "IMessagesManager.AddMessage".
class TSimMessagesManager : public IMessagesManager
{
public:
  explicit TSimMessagesManager(TSimContextPtr aCtx) : Ctx(std::move(aCtx)) {}
  void ClearMessages() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void AddMessage(const std::string& MessageClass, const std::string& MessageText,
                  const std::string& MessageSource, const std::string& MessageDocument,
                  const std::string& CallBackProcess, const std::string& CallBackParameters,
                  int ImageIndex, bool ReplaceLastMessageIfSameClass,
                  const std::string& CallBackProcess2,
                  const std::string& CallBackParameters2) override;

  TSimContextPtr Ctx;
  // Rows in the order they were added, oldest first. AddMessage looks only at the last one when it
  // replaces.
  std::vector<TSimMessageRow> Rows;
  // Number of open brackets: two BeginUpdate calls and one EndUpdate leave 1. It holds nothing
  // back, as AddMessage changes Rows at once at any depth.
  int UpdateDepth = 0;
};

// A name and value pair. The accessors return copies, so changing a returned text does not change
// the parameter.
class TSimParameter : public IParameter
{
public:
  TSimParameter(std::string aName, std::string aValue)
      : Name(std::move(aName)), Value(std::move(aValue))
  {
  }
  std::string DM_Name() override { return Name; }
  std::string DM_Value() override { return Value; }
  std::string Name, Value;
};

/// A schematic part. Parameters may hold nullptr entries (empty parameters).
class TSimPart : public IPart
{
public:
  // One text fills all four names: "R1" gives "R1" four times. The move must stay with the member
  // declared last, since members are initialised in declaration order and an earlier move could
  // leave the later ones without the text.
  explicit TSimPart(std::string aDesignator)
      : LogicalDesignator(aDesignator), PhysicalDesignator(aDesignator),
        FullPhysicalDesignator(aDesignator), UniqueIdName(std::move(aDesignator))
  {
  }
  std::string DM_LogicalDesignator() override { return LogicalDesignator; }
  std::string DM_PhysicalDesignator() override { return PhysicalDesignator; }
  std::string DM_FullPhysicalDesignator() override { return FullPhysicalDesignator; }
  std::string DM_UniqueIdName() override { return UniqueIdName; }
  // Counts nullptr entries too, so a loop up to this count must check each parameter it gets.
  int DM_ParameterCount() override { return static_cast<int>(Parameters.size()); }
  std::shared_ptr<IParameter> DM_Parameters(int aIndex) override;
  // Returns the part itself so that calls can be chained. A name already present is not replaced;
  // both parameters stay in the list.
  TSimPart& addParameter(const std::string& aName, const std::string& aValue);

  // The names start equal but are independent afterwards: assign one to get a part whose physical
  // designator differs from its logical one. Keep UniqueIdName last, as the constructor relies on
  // this order.
  std::string LogicalDesignator, PhysicalDesignator, FullPhysicalDesignator, UniqueIdName;
  std::vector<std::shared_ptr<TSimParameter>> Parameters;
};

// Declared ahead because a document points back to its project, while the project's own class
// needs TSimDocument.
class TSimProject;

/// A logical document. Its parts show only once its project has been compiled (or when it has no
/// project).
class TSimDocument : public IDocument
{
public:
  TSimDocument(std::string aKind, std::string aFullPath)
      : Kind(std::move(aKind)), FullPath(std::move(aFullPath))
  {
  }
  std::string DM_DocumentKind() override { return Kind; }
  std::string DM_FullPath() override { return FullPath; }
  std::string DM_FileName() override;
  std::shared_ptr<IProject> DM_Project() override;
  // Depends on the project's state, so a count taken before DM_Compile is out of date after it.
  int DM_PartCount() override;
  std::shared_ptr<IPart> DM_Parts(int aIndex) override;
  // Unlike the part count, this does not depend on compilation: document parameters can be read
  // from the start.
  int DM_ParameterCount() override { return static_cast<int>(Parameters.size()); }
  std::shared_ptr<IParameter> DM_Parameters(int aIndex) override;

  std::shared_ptr<TSimPart> addPart(const std::string& aDesignator);
  TSimDocument& addParameter(const std::string& aName, const std::string& aValue);

  std::string Kind, FullPath;
  // Weak because the project already owns its documents through LogicalDocuments; a shared_ptr
  // back would form a cycle and neither would ever be freed. addDocument sets it; a document made
  // on its own leaves it empty.
  std::weak_ptr<TSimProject> Project;
  // Holds the parts whether or not the project is compiled. Code reading this field directly
  // bypasses the check in DM_PartCount.
  std::vector<std::shared_ptr<TSimPart>> Parts;           // may hold nullptr
  std::vector<std::shared_ptr<TSimParameter>> Parameters; // may hold nullptr
};

// Refers to its part by designator text alone; nothing here checks that such a part exists.
class TSimComponentVariation : public IComponentVariation
{
public:
  TSimComponentVariation(std::string aDesignator, TVariationKind aKind)
      : PhysicalDesignator(std::move(aDesignator)), Kind(aKind)
  {
  }
  std::string DM_PhysicalDesignator() override { return PhysicalDesignator; }
  TVariationKind DM_VariationKind() override { return Kind; }
  std::string PhysicalDesignator;
  TVariationKind Kind;
};

// A described list of variations, kept in the order added. Two variations for the same designator
// are both kept.
class TSimProjectVariant : public IProjectVariant
{
public:
  explicit TSimProjectVariant(std::string aDescription) : Description(std::move(aDescription)) {}
  std::string DM_Description() override { return Description; }
  int DM_VariationCount() override { return static_cast<int>(Variations.size()); }
  std::shared_ptr<IComponentVariation> DM_Variations(int aIndex) override;
  // Without a kind the part is marked as not fitted. The variant itself is returned, so several
  // variations can be chained.
  TSimProjectVariant& addVariation(const std::string& aDesignator,
                                   TVariationKind aKind = eVariation_NotFitted);

  std::string Description;
  std::vector<std::shared_ptr<TSimComponentVariation>> Variations;
};

/// A project. Fault name "IProject.DM_Compile".
class TSimProject : public IProject, public std::enable_shared_from_this<TSimProject>
{
public:
  // Create the project with std::make_shared before adding documents, because addDocument needs a
  // shared_ptr owner to link them back.
  TSimProject(TSimContextPtr aCtx, std::string aFullPath)
      : Ctx(std::move(aCtx)), FullPath(std::move(aFullPath))
  {
  }
  std::string DM_ProjectFullPath() override { return FullPath; }
  void DM_Compile() override;
  int DM_LogicalDocumentCount() override { return static_cast<int>(LogicalDocuments.size()); }
  std::shared_ptr<IDocument> DM_LogicalDocuments(int aIndex) override;
  int DM_ProjectVariantCount() override { return static_cast<int>(Variants.size()); }
  std::shared_ptr<IProjectVariant> DM_ProjectVariants(int aIndex) override;
  void DM_AddSourceDocument(const std::string& aFullPath) override;
  void DM_RemoveSourceDocument(const std::string& aFullPath) override;
  int DM_SourceDocumentCount() override { return static_cast<int>(SourceDocuments.size()); }
  std::string DM_SourceDocumentPath(int aIndex) override;

  /// Adds a logical document (and its path as a source document).
  std::shared_ptr<TSimDocument> addDocument(const std::string& aKind, const std::string& aFullPath);
  // The returned variant is the one held in Variants, so variations added to it later show up in
  // the project.
  std::shared_ptr<TSimProjectVariant> addVariant(const std::string& aDescription);
  // Compares whole paths ignoring case; it does not unify separators or relative parts, so two
  // spellings of one file count as different.
  bool HasSourceDocument(const std::string& aFullPath) const;

  TSimContextPtr Ctx;
  std::string FullPath;
  // Nothing in this class sets it back to false. A document added after compilation therefore
  // shows its parts at once, without another DM_Compile.
  bool Compiled = false;
  // Counts the compilations that got past the fault point, repeated ones included, so it can tell
  // one compilation from several where Compiled cannot.
  int CompileCount = 0;
  std::vector<std::shared_ptr<TSimDocument>> LogicalDocuments; // may hold nullptr
  std::vector<std::shared_ptr<TSimProjectVariant>> Variants;   // may hold nullptr
  // Paths stay unique ignoring case as long as they are added through DM_AddSourceDocument or
  // addDocument; pushing into the vector directly skips that check.
  std::vector<std::string> SourceDocuments;
};

/// The workspace. MessagesManager nullptr stands for a host without Messages panel.
/// NewDocument is set by TSimHost: it makes and opens the server document of a new document.
class TSimWorkspace : public IWorkspace
{
public:
  explicit TSimWorkspace(TSimContextPtr aCtx);
  std::shared_ptr<IMessagesManager> DM_MessagesManager() override { return MessagesManager; }
  void DM_ShowMessageView() override;
  std::shared_ptr<IServerDocument> DM_CreateNewDocument(const std::string& aKind) override;
  std::shared_ptr<IProject> DM_FocusedProject() override;
  std::shared_ptr<IDocument> DM_FocusedDocument() override;
  std::shared_ptr<IProject> DM_FreeDocumentsProject() override { return FreeDocumentsProject; }
  int DM_ProjectCount() override { return static_cast<int>(Projects.size()); }
  std::shared_ptr<IProject> DM_Projects(int aIndex) override;

  // Must stay declared before MessagesManager and FreeDocumentsProject: the constructor moves its
  // argument in here and then builds both from this member, so all three share one context.
  TSimContextPtr Ctx;
  std::shared_ptr<TSimMessagesManager> MessagesManager;
  std::shared_ptr<TSimProject> FreeDocumentsProject;
  std::vector<std::shared_ptr<TSimProject>> Projects;
  // May be nullptr, meaning that no project has the focus. It is not tied to Projects, so the
  // focused project need not be in that list.
  std::shared_ptr<TSimProject> FocusedProject;
  /// The focused document; when empty, the document in front (kind and file name) is focused.
  std::shared_ptr<TSimDocument> FocusedDocument;
  // Empty until set, and DM_CreateNewDocument gives nullptr as long as it is.
  std::function<std::shared_ptr<IServerDocument>(const std::string& aKind)> NewDocument;
};
