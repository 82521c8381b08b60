// The host's project workspace: Messages panel, new documents, projects, logical (compiled)
// documents with their parts and parameters, and variants.
#pragma once

#include "platform/host/HostTypes.h"

#include <memory>
#include <string>

class IServerDocument;
class IProject;

/// The host's Messages panel.
class IMessagesManager : public virtual IHostInterface
{
public:
  virtual void ClearMessages() = 0;
  /// Opens a batch of rows; rows added inside appear at EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  /// Adds one row. aCallBackProcess with aCallBackParameters runs on double-click (empty: none).
  virtual void AddMessage(const std::string& MessageClass, const std::string& MessageText,
                          const std::string& MessageSource, const std::string& MessageDocument,
                          const std::string& CallBackProcess, const std::string& CallBackParameters,
                          int ImageIndex, bool ReplaceLastMessageIfSameClass,
                          const std::string& CallBackProcess2,
                          const std::string& CallBackParameters2) = 0;
};

/// A name and value (part, document or project parameter).
class IParameter : public virtual IHostInterface
{
public:
  virtual std::string DM_Name() = 0;
  virtual std::string DM_Value() = 0;
};

/// A part (component) of a compiled schematic document.
class IPart : public virtual IHostInterface
{
public:
  virtual std::string DM_LogicalDesignator() = 0;
  virtual std::string DM_PhysicalDesignator() = 0;
  virtual std::string DM_FullPhysicalDesignator() = 0;
  virtual std::string DM_UniqueIdName() = 0;
  virtual int DM_ParameterCount() = 0;
  /// Empty when the index is out of range.
  virtual std::shared_ptr<IParameter> DM_Parameters(int aIndex) = 0;
  std::shared_ptr<IParameter> GetParameter(int aIndex) { return DM_Parameters(aIndex); }
};

/// A logical (compiled) document of a project.
class IDocument : public virtual IHostInterface
{
public:
  /// Kind, e.g. "SCH", "PCB".
  virtual std::string DM_DocumentKind() = 0;
  virtual std::string DM_FullPath() = 0;
  virtual std::string DM_FileName() = 0;
  /// The project that owns the document; may be empty.
  virtual std::shared_ptr<IProject> DM_Project() = 0;
  /// Parts are there only after the owning project was compiled.
  virtual int DM_PartCount() = 0;
  virtual std::shared_ptr<IPart> DM_Parts(int aIndex) = 0;
  /// The document's own parameters.
  virtual int DM_ParameterCount() = 0;
  virtual std::shared_ptr<IParameter> DM_Parameters(int aIndex) = 0;
};

/// How one component differs in a variant.
enum TVariationKind
{
  eVariation_None = 0,
  eVariation_NotFitted = 1,
  eVariation_Alternate = 2
};

/// One component's variation within a variant.
class IComponentVariation : public virtual IHostInterface
{
public:
  virtual std::string DM_PhysicalDesignator() = 0;
  virtual TVariationKind DM_VariationKind() = 0;
};

/// An assembly variant of a project.
class IProjectVariant : public virtual IHostInterface
{
public:
  virtual std::string DM_Description() = 0;
  virtual int DM_VariationCount() = 0;
  virtual std::shared_ptr<IComponentVariation> DM_Variations(int aIndex) = 0;
  std::shared_ptr<IComponentVariation> GetVariation(int aIndex) { return DM_Variations(aIndex); }
};

/// A project of the workspace (or the free-documents project).
class IProject : public virtual IHostInterface
{
public:
  virtual std::string DM_ProjectFullPath() = 0;
  /// Compiles the project so that its logical documents hold their parts; may raise.
  virtual void DM_Compile() = 0;
  virtual int DM_LogicalDocumentCount() = 0;
  virtual std::shared_ptr<IDocument> DM_LogicalDocuments(int aIndex) = 0;
  virtual int DM_ProjectVariantCount() = 0;
  virtual std::shared_ptr<IProjectVariant> DM_ProjectVariants(int aIndex) = 0;
  /// Adds / removes a source document by its full path.
  virtual void DM_AddSourceDocument(const std::string& aFullPath) = 0;
  virtual void DM_RemoveSourceDocument(const std::string& aFullPath) = 0;
  virtual int DM_SourceDocumentCount() = 0;
  virtual std::string DM_SourceDocumentPath(int aIndex) = 0;
};

/// The host workspace: Messages panel, new documents and the project workspace.
class IWorkspace : public virtual IHostInterface
{
public:
  /// The Messages panel; empty when the host offers none.
  virtual std::shared_ptr<IMessagesManager> DM_MessagesManager() = 0;
  /// Brings the Messages panel to the front.
  virtual void DM_ShowMessageView() = 0;
  /// Creates a new, unsaved document of aKind in the focused project and opens it; its
  /// server document, empty when the host could not make one.
  virtual std::shared_ptr<IServerDocument> DM_CreateNewDocument(const std::string& aKind) = 0;
  virtual std::shared_ptr<IProject> DM_FocusedProject() = 0;
  virtual std::shared_ptr<IDocument> DM_FocusedDocument() = 0;
  virtual std::shared_ptr<IProject> DM_FreeDocumentsProject() = 0;
  virtual int DM_ProjectCount() = 0;
  virtual std::shared_ptr<IProject> DM_Projects(int aIndex) = 0;
};

/// The workspace of the cached client; empty without client or workspace.
std::shared_ptr<IWorkspace> GetWorkspace();
