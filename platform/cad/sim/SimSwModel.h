// The substitute CAD program's documents: parts and assemblies with their feature trees,
// sketches, solids, faces and bodies, attributes, components, configurations and properties.
#pragma once

#include "platform/cad/SldWorks.h"
#include "platform/cad/sim/SimSwCalls.h"
#include "platform/cad/sim/SimSwGeometry.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

class TSimSldWorks;
class TSimSwModel;
class TSimSwFeature;
class TSimSwSketch;
class TSimSwComponent;
class TSimSwAttribute;
class TSimSwAttributeDef;
class TSimSwBody;
struct TSimBrepShape;

/// How a document's own objects (features, components, configurations, property managers) reach
/// it. The document clears the link when it is dropped, so a handle a caller keeps past that
/// raises ESwError on use instead of reaching freed memory.
class TSimSwModelRef
{
public:
  TSimSwModelRef() = default;
  /// Implicit, so a document hands out `this` as before.
  TSimSwModelRef(TSimSwModel* aModel);
  TSimSwModelRef(const TSimSwModelRef& aOther);
  TSimSwModelRef(TSimSwModelRef&& aOther) noexcept;
  TSimSwModelRef& operator=(const TSimSwModelRef& aOther);
  TSimSwModelRef& operator=(TSimSwModelRef&& aOther) noexcept;
  ~TSimSwModelRef();
  TSimSwModel* get() const { return FLink ? FLink->Model : nullptr; }
  /// The document; raises ESwError when it was dropped (or none was set).
  TSimSwModel* operator->() const;
  TSimSwModel& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const TSimSwModel* aModel) const { return get() == aModel; }

private:
  friend class TSimSwModel;
  /// The cell the document and every handle to it share (counted here rather than by a
  /// std::shared_ptr: one pointer per handle, and every feature and component holds one).
  struct TLink
  {
    TSimSwModel* Model;
    std::atomic<size_t> Count;
  };
  /// A handle to a new cell of aModel (the document's own).
  static TSimSwModelRef NewLink(TSimSwModel* aModel);
  void Release();
  TLink* FLink = nullptr;
};

enum TSimSwFeatureKind : uint8_t
{
  sfkPlane,
  sfkSketch,
  sfkExtrude, // "Extrusion" for a part's first boss, "Boss" after it
  sfkCut,
  sfkRevolve,
  sfkFolder,
  sfkAttribute,
  sfkCoordSys,
  sfkReference, // a component of an assembly
  sfkPattern,   // a linear pattern of solids
  sfkImported   // "BaseBody": bodies imported from a STEP file
};

/// The bodies of an imported feature: kept as STEP text (in the part file too) and as shapes.
struct TSimSwImported
{
  std::string Step;
  std::vector<std::shared_ptr<TSimBrepShape>> Shapes; // in file order
};

// ---- Sketches -----------------------------------------------------------------------------------

enum TSimSwEntityKind : int16_t
{
  sekLine,
  sekArc,
  sekCircle,
  sekSpline,
  sekText,
  // Entities a sketch can hold that no feature takes and the sketch data arrays leave out; they
  // are kept by their points.
  sekEllipse,
  sekParabola,
  sekPolyline
};

/// An ellipse, parabola or polyline.
inline bool IsUnreadEntity(TSimSwEntityKind aKind)
{
  return aKind == sekEllipse || aKind == sekParabola || aKind == sekPolyline;
}

class TSimSwPoint : public ISketchPoint
{
public:
  TSimSwPoint(double aX, double aY) : FX(aX), FY(aY) {}
  double X() override { return FX; }
  double Y() override { return FY; }
  double Z() override { return 0; }

private:
  double FX, FY;
};

struct TSimSwEntityExtra;
struct TSimSwEntitySide;

/// One entity of a sketch, in sketch axes (metres). A silkscreen sketch holds a million of them,
/// nearly all lines: whatever a line of the profile does not carry is kept apart (the side block:
/// the kind of any other entity, the construction flag, an arc's direction, centre and radius,
/// and the text's or spline's data), so that such a line is its four numbers and an empty side.
struct TSimSwEntity
{
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // line and arc ends; text anchor in X1, Y1

  TSimSwEntityKind Kind() const;
  /// An arc's: +1 counter-clockwise (1 for the other kinds, unless set).
  int16_t Direction() const;
  bool Construction() const;
  void SetKind(TSimSwEntityKind aKind);
  void SetDirection(int16_t aDirection);
  void SetConstruction(bool aConstruction);

  TSimSwEntity() = default;
  TSimSwEntity(const TSimSwEntity& aOther);
  TSimSwEntity(TSimSwEntity&& aOther) noexcept = default;
  TSimSwEntity& operator=(const TSimSwEntity& aOther);
  TSimSwEntity& operator=(TSimSwEntity&& aOther) noexcept = default;
  ~TSimSwEntity();

  /// Arc and circle: the centre and radius (0 for the other kinds).
  double XC() const;
  double YC() const;
  double R() const;
  void SetCentre(double aXC, double aYC);
  void SetRadius(double aR);

  /// The text's or spline's own data; the defaults for an entity that has none.
  const TSimSwEntityExtra& Extra() const;
  /// The same for changing it, made on first use.
  TSimSwEntityExtra& EditExtra();

  /// A spline through the points (at least two).
  static TSimSwEntity Spline(const std::vector<TSimVec3>& aPoints, bool aConstruction = false);

private:
  TSimSwEntitySide& EditSide();
  std::unique_ptr<TSimSwEntitySide> FSide;
};
static_assert(sizeof(TSimSwEntity) == 4 * sizeof(double) + sizeof(void*),
              "a line is its four numbers and an empty side");

/// What a text or a spline (and an ellipse, parabola or polyline) holds beyond its ends.
struct TSimSwEntityExtra
{
  std::string Text;
  TSwTextFormat Format;
  int Alignment = 0, Flip = 0, Mirror = 0, WidthPercent = 100, Spacing = 100;
  /// Spline: its points (X, Y; X1, Y1 the first and X2, Y2 the last), and the lines joining
  /// consecutive points, which stand for it in contours and solids.
  std::vector<TSimVec3> Points;
  std::vector<TSimSwEntity> Chords;
};

/// What an entity holds beyond its ends: made for any entity but a line of the profile.
struct TSimSwEntitySide
{
  double XC = 0, YC = 0, R = 0;
  std::unique_ptr<TSimSwEntityExtra> Extra;
  TSimSwEntityKind Kind = sekLine;
  int16_t Direction = 1;
  bool Construction = false;

  TSimSwEntitySide() = default;
  TSimSwEntitySide(const TSimSwEntitySide& aOther)
      : XC(aOther.XC), YC(aOther.YC), R(aOther.R),
        Extra(aOther.Extra ? std::make_unique<TSimSwEntityExtra>(*aOther.Extra) : nullptr),
        Kind(aOther.Kind), Direction(aOther.Direction), Construction(aOther.Construction)
  {
  }
  TSimSwEntitySide& operator=(const TSimSwEntitySide&) = delete;
};

inline TSimSwEntity::TSimSwEntity(const TSimSwEntity& aOther)
    : X1(aOther.X1), Y1(aOther.Y1), X2(aOther.X2), Y2(aOther.Y2),
      FSide(aOther.FSide ? std::make_unique<TSimSwEntitySide>(*aOther.FSide) : nullptr)
{
}

inline TSimSwEntity& TSimSwEntity::operator=(const TSimSwEntity& aOther)
{
  if (this != &aOther)
  {
    TSimSwEntity Copy(aOther);
    *this = std::move(Copy);
  }
  return *this;
}

inline TSimSwEntity::~TSimSwEntity() = default;

inline TSimSwEntityKind TSimSwEntity::Kind() const
{
  return FSide ? FSide->Kind : sekLine;
}

inline int16_t TSimSwEntity::Direction() const
{
  return FSide ? FSide->Direction : int16_t{1};
}

inline bool TSimSwEntity::Construction() const
{
  return FSide && FSide->Construction;
}

inline void TSimSwEntity::SetKind(TSimSwEntityKind aKind)
{
  if (FSide || aKind != sekLine)
    EditSide().Kind = aKind;
}

inline void TSimSwEntity::SetDirection(int16_t aDirection)
{
  if (FSide || aDirection != 1)
    EditSide().Direction = aDirection;
}

inline void TSimSwEntity::SetConstruction(bool aConstruction)
{
  if (FSide || aConstruction)
    EditSide().Construction = aConstruction;
}

inline double TSimSwEntity::XC() const
{
  return FSide ? FSide->XC : 0.0;
}

inline double TSimSwEntity::YC() const
{
  return FSide ? FSide->YC : 0.0;
}

inline double TSimSwEntity::R() const
{
  return FSide ? FSide->R : 0.0;
}

inline TSimSwEntitySide& TSimSwEntity::EditSide()
{
  if (!FSide)
    FSide = std::make_unique<TSimSwEntitySide>();
  return *FSide;
}

inline void TSimSwEntity::SetCentre(double aXC, double aYC)
{
  EditSide().XC = aXC;
  FSide->YC = aYC;
}

inline void TSimSwEntity::SetRadius(double aR)
{
  EditSide().R = aR;
}

inline const TSimSwEntityExtra& TSimSwEntity::Extra() const
{
  static const TSimSwEntityExtra cNone;
  return FSide && FSide->Extra ? *FSide->Extra : cNone;
}

inline TSimSwEntityExtra& TSimSwEntity::EditExtra()
{
  TSimSwEntitySide& Side = EditSide();
  if (!Side.Extra)
    Side.Extra = std::make_unique<TSimSwEntityExtra>();
  return *Side.Extra;
}

/// A sketch's entities, in chunks that are never moved: appending keeps every entity where it is
/// (an entity's address holds until it is removed), and the room unused is at most one chunk's,
/// where a list grown by doubling may leave as much room as it holds. The first chunks are small,
/// so that a sketch of a few entities stays small.
class TSimSwEntityStore
{
public:
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TSimSwEntity& operator[](size_t aIndex)
  {
    size_t At = aIndex;
    return (*FChunks)[ChunkOf(At)][At];
  }
  const TSimSwEntity& operator[](size_t aIndex) const
  {
    size_t At = aIndex;
    return (*FChunks)[ChunkOf(At)][At];
  }
  const TSimSwEntity& back() const { return (*this)[FSize - 1]; }
  void push_back(TSimSwEntity aEntity);

  template <class TStore, class TValue>
  class TIterator
  {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TSimSwEntity;
    using difference_type = std::ptrdiff_t;
    using pointer = TValue*;
    using reference = TValue&;
    TIterator() = default;
    TIterator(TStore* aStore, size_t aIndex) : FStore(aStore), FIndex(aIndex) {}
    TValue& operator*() const { return (*FStore)[FIndex]; }
    TValue* operator->() const { return &(*FStore)[FIndex]; }
    TIterator& operator++()
    {
      ++FIndex;
      return *this;
    }
    TIterator operator++(int)
    {
      TIterator Was = *this;
      ++FIndex;
      return Was;
    }
    bool operator==(const TIterator& aOther) const { return FIndex == aOther.FIndex; }

  private:
    TStore* FStore = nullptr;
    size_t FIndex = 0;
  };
  using iterator = TIterator<TSimSwEntityStore, TSimSwEntity>;
  using const_iterator = TIterator<const TSimSwEntityStore, const TSimSwEntity>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, FSize}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, FSize}; }
  /// Keeps the entities at whose index aKeep answers true, in order, in chunks of their own:
  /// whoever holds the old chunks (Hold) keeps those entities as they were.
  void Keep(const std::function<bool(size_t)>& aKeep);
  /// The chunks as they are: their entities stay where they are while the holder lives, whatever
  /// the store does after.
  std::shared_ptr<const void> Hold() const { return FChunks; }

private:
  /// Chunks of 16, 16, 32, then cLargest entities each. The chunks stay small (2.5 KB) so that a
  /// sketch growing while its caller lets go of the shapes it has sketched takes the room each
  /// shape gives back: chunks larger than what a shape held leave that room unused, and at a
  /// million entities the process's peak grew by more than a quarter.
  static constexpr size_t cFirst = 16, cLargest = 64;
  static_assert(std::has_single_bit(cFirst) && std::has_single_bit(cLargest) && cFirst < cLargest);
  /// Chunks below cLargest entities.
  static constexpr size_t cGrowing = std::bit_width(cLargest / cFirst) - 1;
  /// The chunk of an index, and the index within that chunk (in aIndex).
  static size_t ChunkOf(size_t& aIndex)
  {
    if (aIndex >= cLargest) [[likely]]
    {
      const size_t Chunk = cGrowing + aIndex / cLargest;
      aIndex %= cLargest;
      return Chunk;
    }
    if (aIndex < cFirst)
      return 0;
    // Chunk k (from 1) holds [cFirst << (k - 1), cFirst << k).
    const size_t Chunk = static_cast<size_t>(std::bit_width(aIndex) - std::bit_width(cFirst)) + 1;
    aIndex -= cFirst << (Chunk - 1);
    return Chunk;
  }
  static size_t ChunkSize(size_t aChunk)
  {
    return aChunk == 0 ? cFirst : aChunk <= cGrowing ? cFirst << (aChunk - 1) : cLargest;
  }

  using TChunks = std::vector<std::vector<TSimSwEntity>>;
  std::shared_ptr<TChunks> FChunks = std::make_shared<TChunks>();
  size_t FSize = 0;
};

/// Base of the segment kinds: a caller's handle on one entity of a sketch. A sketch holds its
/// entities as plain records (Entities); a handle is made when one is handed out and lives as
/// long as the caller holds it. While any handle on an entity lives, the sketch hands out that
/// same one. A handle whose entity was removed, or whose sketch is gone, keeps a copy of the
/// entity as it was and is no longer the sketch's (Holds).
class TSimSwSegment : public virtual ISketchSegment,
                      public std::enable_shared_from_this<TSimSwSegment>
{
public:
  ~TSimSwSegment() override;
  TSimSwSegment() = default;
  TSimSwSegment(const TSimSwSegment&) = delete;
  TSimSwSegment& operator=(const TSimSwSegment&) = delete;

  /// The entity: the sketch's own while the handle is on it, else the handle's copy.
  TSimSwEntity& E();
  const TSimSwEntity& E() const;

  std::weak_ptr<TSimSwSketch> Owner;
  /// The entity's index in its sketch while the handle is on it (kept by the sketch).
  size_t Position = 0;

  int GetType() override;
  bool ConstructionGeometry() override { return E().Construction(); }
  void SetConstructionGeometry(bool aConstruction) override;
  bool Select4(bool aAppend, int aMark) override;
  std::shared_ptr<ISketch> GetSketch() override;

protected:
  TSimSldWorks* Calls() const;

private:
  friend class TSimSwSketch;
  /// The sketch while the handle is on one of its entities; it clears this when the entity is
  /// removed or the sketch goes.
  TSimSwSketch* FSketch = nullptr;
  TSimSwEntity FCopy;
};

class TSimSwLine : public TSimSwSegment, public ISketchLine
{
public:
  std::shared_ptr<ISketchPoint> GetStartPoint2() override;
  std::shared_ptr<ISketchPoint> GetEndPoint2() override;
};

class TSimSwArc : public TSimSwSegment, public ISketchArc
{
public:
  std::shared_ptr<ISketchPoint> GetStartPoint2() override;
  std::shared_ptr<ISketchPoint> GetEndPoint2() override;
  std::shared_ptr<ISketchPoint> GetCenterPoint2() override;
  double GetRadius() override { return E().R(); }
  int GetRotationDir() override { return E().Direction(); }
  bool IsCircle() override { return E().Kind() == sekCircle; }
};

class TSimSwSpline : public TSimSwSegment
{
};

class TSimSwText : public TSimSwSegment, public ISketchText
{
public:
  std::string GetText() override { return E().Extra().Text; }
  std::shared_ptr<ISketchPoint> GetCoordinates() override;
  TSwTextFormat GetTextFormat() override { return E().Extra().Format; }
  bool SetTextFormat(bool aUseDocumentFormat, const TSwTextFormat& aFormat) override;
};

/// The handles alive on a sketch's entities, by entity index. Most of the time a handle or two
/// lives (the one CreateLine hands out, let go at once): those stand in a short list, and a table
/// takes over when callers hold many.
class TSimSwHandleTable
{
public:
  TSimSwSegment* Find(size_t aIndex) const;
  void Set(size_t aIndex, TSimSwSegment* aHandle);
  /// Forgets aIndex's handle if it is aHandle.
  void Erase(size_t aIndex, const TSimSwSegment* aHandle);
  void Clear();
  template <class TVisit>
  void ForEach(TVisit aVisit) const
  {
    for (const auto& Entry : FFew)
      aVisit(Entry.first, Entry.second);
    for (const auto& Entry : FMany)
      aVisit(Entry.first, Entry.second);
  }

private:
  static constexpr size_t cFew = 32;
  std::vector<std::pair<size_t, TSimSwSegment*>> FFew; // while FMany is empty
  std::unordered_map<size_t, TSimSwSegment*> FMany;
};

class TSimSwSketch : public ISketch, public std::enable_shared_from_this<TSimSwSketch>
{
public:
  ~TSimSwSketch() override;

  std::weak_ptr<TSimSwFeature> Feature;
  TSimFrame Frame;
  /// The plane feature, or the solid whose face RefFace carries the sketch.
  std::weak_ptr<TSimSwFeature> RefFeature;
  int RefFace = -1;
  /// The entities, in the order they were drawn. Add appends and Remove removes them; an entity
  /// edited in place is followed by Changed.
  TSimSwEntityStore Entities;

  std::vector<std::shared_ptr<ISketchSegment>> GetSketchSegments() override;
  std::shared_ptr<IMathTransform> ModelToSketchTransform() override;
  std::shared_ptr<ISwDispatch> GetReferenceEntity(int& aKind) override;
  int CheckFeatureUse(int aFeatureKind) override;
  std::shared_ptr<IFeature> GetFeature() override;
  int GetLineCount() override;
  TSwDoubles GetLines2() override;
  int GetArcCount() override;
  TSwDoubles GetArcs2() override;
  int GetSplineCount() override;
  TSwDoubles GetSplinePointData() override;
  TSwDoubles GetSplineData() override;
  int GetEllipseCount() override;
  int GetParabolaCount() override;
  int GetPolylineCount() override;

  /// Appends an entity, without a handle.
  void Append(const TSimSwEntity& aEntity);
  /// Appends an entity and hands out its segment.
  std::shared_ptr<TSimSwSegment> Add(const TSimSwEntity& aEntity);
  /// The segment of entity aIndex: the handle a caller holds on it, or a new one.
  std::shared_ptr<TSimSwSegment> Segment(size_t aIndex);
  /// Removes the entities at whose index aGone answers true; their handles keep copies.
  void Remove(const std::function<bool(size_t)>& aGone);
  /// Whether the segment is still on one of this sketch's entities.
  bool Holds(const TSimSwSegment& aSegment) const;
  /// The handles callers hold on entities (their use counts summed).
  size_t HoldsOfSegments() const;
  /// The contour check without logging: 0, 5 or 6. The whole sketch's answer is kept until the
  /// sketch changes, so that the library's check and the extrusion's own check of the same sketch
  /// walk it once.
  int Check(int aSkipSegment = -1) const;
  /// Marks the sketch changed: an entity added, removed, or edited in place (its ends, kind or
  /// construction flag). Everything that edits an entity outside this class calls it.
  void Changed() { ++FChanges; }
  TSimSldWorks* Calls() const;

private:
  friend class TSimSwSegment;
  int CheckNow(int aSkipSegment) const;

  /// The handles alive, by their entity's index: only entities a caller holds are here.
  TSimSwHandleTable FHandles;
  /// Bumped by every change of the segments; the kept check answer holds for one count and size.
  uint64_t FChanges = 0;
  mutable uint64_t FCheckedAt = 0;
  mutable size_t FCheckedSize = 0;
  mutable int FCheckResult = -1;
};

inline TSimSwEntity& TSimSwSegment::E()
{
  return FSketch ? FSketch->Entities[Position] : FCopy;
}

inline const TSimSwEntity& TSimSwSegment::E() const
{
  return FSketch ? FSketch->Entities[Position] : FCopy;
}

// ---- Solids -------------------------------------------------------------------------------------

/// Definition of an extrusion, cut or revolve.
class TSimSwSolid : public IExtrudeFeatureData2
{
public:
  std::weak_ptr<TSimSwFeature> Feature;
  bool Both = false, Reverse = false, Merge = true;
  int End1 = swEndCondBlind, End2 = swEndCondBlind;
  double Depth1 = 0, Depth2 = 0;
  int StartCondition = swStartSketchPlane;
  double StartOffset = 0;
  bool FlipStartOffset = false;
  int AxisSegment = -1; // revolve: the segment turned about
  double Angle = 0;     // revolve: radians
  bool Accessed = false;

  bool AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                        const std::shared_ptr<IComponent2>& aComponent) override;
  void ReleaseSelectionAccess() override;
  double GetDepth(bool aForward) override;
  void SetDepth(bool aForward, double aDepth) override;
  int GetEndCondition(bool aForward) override;
  int GetStartCondition() override;
  double GetStartOffset() override;
  bool GetStartOffsetReverse() override;
  bool GetReverseDirection() override;
  bool GetBothDirections() override;
  bool GetMerge() override;

  TSimSldWorks* Calls() const;
};

class TSimSwFace;
class TSimWallSides;

/// What an edge of a face lies on: a straight profile segment or a straight side edge is a line,
/// an arc or circle of the profile (or a circle swept by a turned profile's end) a circle, a spline
/// neither.
enum TSimSwCurveKind
{
  sckLine,
  sckCircle,
  sckOther
};

/// The curve under an edge, known by its kind only.
class TSimSwCurve : public ICurve
{
public:
  std::weak_ptr<TSimSwFace> Face;
  TSimSwCurveKind Kind = sckLine;
  bool IsLine() override;
  bool IsCircle() override;

private:
  /// The recorded call aCall, then whether the curve is of aKind (false when the call fails).
  bool Is(const char* aCall, TSimSwCurveKind aKind);
};

/// An edge of a face: selectable, and the curve it lies on.
class TSimSwEdge : public IEdge, public std::enable_shared_from_this<TSimSwEdge>
{
public:
  std::weak_ptr<TSimSwFace> Face;
  TSimSwCurveKind Kind = sckLine;
  bool Select4(bool aAppend, int aMark) override;
  std::shared_ptr<ICurve> GetCurve() override;
};

class TSimSwFace : public IFace2, public std::enable_shared_from_this<TSimSwFace>
{
public:
  std::weak_ptr<TSimSwFeature> Feature;
  std::weak_ptr<TSimSwBody> Body;
  TSimVec3 PointOn; // a point of a planar face
  TSimBox Box;
  int IndexInFeature = 0;
  /// The kinds of the face's edges, in order: a cap has one per profile entity, a side four (the
  /// entity's own two ends and two straight ones across; a full circle's side its two circles), a
  /// turned face one circle per end of its profile entity off the axis.
  std::vector<TSimSwCurveKind> EdgeKinds;
  std::vector<std::shared_ptr<TSimSwEdge>> Edges; // made on first use
  /// Its run among its body's faces (TSimSwBody::FaceRuns); the next face is found through it.
  uint32_t Run = 0;

  TSwDoubles Normal() override;
  std::shared_ptr<IBody2> GetBody() override;
  std::shared_ptr<IFeature> GetFeature() override;
  std::shared_ptr<IFace2> GetNextFace() override;
  bool Select2(bool aAppend, int aMark) override;
  TSwDoubles GetBox() override;
  std::vector<std::shared_ptr<IEdge>> GetEdges() override;
  int GetEdgeCount() override;
  /// The unit normal; zero for a curved face. A wall's side is told when first asked.
  const TSimVec3& NormalVector() const;
  void SetNormal(const TSimVec3& aNormal);
  /// A wall whose normal is aSides' wall aWall, told when first asked.
  void SetWallSide(const std::shared_ptr<TSimWallSides>& aSides, uint32_t aWall);
  /// The same normal as aFace (a pattern's instance of a seed's face), told or not.
  void TakeNormalOf(const TSimSwFace& aFace);
  bool Planar() const { return !(NormalVector() == TSimVec3{}); }

private:
  mutable TSimVec3 FNormal;
  /// While set, FNormal is not told yet: it is FSides' wall FWall.
  mutable std::shared_ptr<TSimWallSides> FSides;
  uint32_t FWall = 0;
};

struct TSimSwFeatureGeometry;

/// Faces First .. First + Count - 1 of a feature's faces, in a body's walk of its faces.
struct TSimSwFaceRun
{
  std::shared_ptr<TSimSwFeatureGeometry> Of;
  uint32_t First = 0, Count = 0;
};

class TSimSwBody : public IBody2
{
public:
  std::string BodyName;
  /// Its faces in order, as runs of the faces of the features that made it: a feature's faces
  /// are made when a question first needs them, a body knows their number before.
  std::vector<TSimSwFaceRun> FaceRuns;
  size_t FaceCount = 0;
  TSimBox Box;
  TSimSldWorks* Session = nullptr;
  TSimSwModelRef Owner;
  /// The exact shape (SimSwBrep.h), built on demand; nullptr until built or when the kernel failed.
  std::shared_ptr<TSimBrepShape> Brep;

  /// Centre x, y, z (m), volume (m3), area (m2) and mass (volume x aDensity) of the B-rep; raises
  /// ESwError when the kernel cannot build the body.
  TSwDoubles GetMassProperties(double aDensity);
  /// cSimSolidBody or cSimSheetBody.
  int GetType();
  /// The B-rep, built when needed; raises ESwError when the kernel cannot build it.
  const TSimBrepShape& Shape();

  std::string Name() override;
  int GetFaceCount() override;
  std::shared_ptr<IFace2> GetFirstFace() override;
  std::vector<std::shared_ptr<IFace2>> GetFaces() override;
  TSwDoubles GetBodyBox() override;

  /// Adds aCount faces of aOf from aFirst after its last face; the index of their run.
  uint32_t AddFaces(const std::shared_ptr<TSimSwFeatureGeometry>& aOf, uint32_t aFirst,
                    uint32_t aCount);
  /// The face after aFace in the walk of its faces; nullptr after the last.
  std::shared_ptr<TSimSwFace> FaceAfter(const TSimSwFace& aFace) const;
};

// ---- Linear patterns ----------------------------------------------------------------------------

/// One direction of a linear pattern.
struct TSimSwPatternDirection
{
  int AxisKind = swLinearPatternAxisEdge;
  TSimVec3 Vector{1, 0, 0}; // unit, model axes; reversed by Reverse
  double Spacing = 0;       // metres
  int Count = 1;            // instances, the seed included
  bool Reverse = false;
};

/// Definition of a linear pattern: its seeds are repeated at the instance offsets.
class TSimSwPattern : public ILinearPatternFeatureData
{
public:
  std::weak_ptr<TSimSwFeature> Feature;
  std::vector<std::weak_ptr<TSimSwFeature>> Seeds;
  TSimSwPatternDirection D1, D2;
  bool SeedOnly = false;

  /// Model offsets of the instances other than the seed: row i of the first direction and column
  /// j of the second at i d1 + j d2 (with SeedOnly only the seed's column is repeated).
  std::vector<TSimVec3> Offsets() const;

  double D1Spacing() override;
  double D2Spacing() override;
  int D1TotalInstances() override;
  int D2TotalInstances() override;
  bool D1ReverseDirection() override;
  bool D2ReverseDirection() override;
  int GetD1AxisType() override;
  int GetD2AxisType() override;
  bool PatternSeedOnly() override;
  std::vector<std::shared_ptr<IFeature>> GetPatternFeatureArray() override;

  TSimSldWorks* Calls() const;
};

// ---- Planes -------------------------------------------------------------------------------------

class TSimSwRefPlane : public IRefPlane
{
public:
  std::weak_ptr<TSimSwFeature> Feature;
  TSimFrame Frame;
  /// Offset planes: the base plane (or the solid whose face RefFace it was made from).
  std::weak_ptr<TSimSwFeature> Base;
  int BaseFace = -1;
  double Offset = 0;
  bool Reverse = false;
  bool Hidden = false;

  std::shared_ptr<IMathTransform> Transform() override;
};

// ---- Attributes ---------------------------------------------------------------------------------

struct TSimSwParameterDef
{
  std::string Name;
  int Type = 1;
  double Default = 0;
  int Options = 0;
};

class TSimSwAttributeDef : public IAttributeDef,
                           public std::enable_shared_from_this<TSimSwAttributeDef>
{
public:
  std::string DefName;
  std::vector<TSimSwParameterDef> Parameters;
  bool Registered = false;
  std::weak_ptr<TSimSldWorks> Session;

  std::string GetName() override;
  bool AddParameter(const std::string& aName, int aType, double aDefault, int aOptions) override;
  bool Register() override;
  std::shared_ptr<IAttribute> CreateInstance5(const std::shared_ptr<IModelDoc2>& aOwnerDoc,
                                              const std::shared_ptr<ISwDispatch>& aOwnerEntity,
                                              const std::string& aName, int aOptions,
                                              int aConfigurationOption) override;
  bool SameAs(const TSimSwAttributeDef& aOther) const;
};

class TSimSwParameter : public ISwParameter
{
public:
  std::weak_ptr<TSimSwAttribute> Attribute;
  std::string ParamName;

  std::string GetName() override { return ParamName; }
  std::string GetStringValue() override;
  bool SetStringValue(const std::string& aValue) override;
};

/// The values of an attribute instance by parameter name (as the definition spells it). A large
/// assembly has an instance per component with a few short values, so they are packed in one
/// block: each value after its parameter's position in the definition (a name the definition
/// lacks after the name itself) and its length. The calls take the definition's parameters.
class TSimSwAttributeValues
{
public:
  using TParameters = std::vector<TSimSwParameterDef>;
  /// The value set under aName; false when none is.
  bool Find(const TParameters& aParameters, std::string_view aName, std::string& aValue) const;
  void Set(const TParameters& aParameters, std::string_view aName, std::string_view aValue);
  /// Each name and value in name order.
  void ForEach(const TParameters& aParameters,
               const std::function<void(std::string_view, std::string_view)>& aDo) const;

private:
  /// The entries' length, then the entries; nullptr while there are none.
  std::unique_ptr<char[]> FPacked;
};

class TSimSwAttribute : public IAttribute, public std::enable_shared_from_this<TSimSwAttribute>
{
public:
  /// The tree entry of type "Attribute" that holds it; the entry clears it as it goes.
  TSimSwFeature* Feature = nullptr;
  /// The definition it was made from: its name and the parameters its values are kept by.
  std::shared_ptr<TSimSwAttributeDef> Definition;
  std::weak_ptr<ISwDispatch> Owner;
  TSimSwAttributeValues Values;
  /// The program it belongs to: its definition's (a large assembly has an instance per
  /// component, so it is not kept a second time here).
  TSimSldWorks* Calls() const { return Definition->Session.lock().get(); }

  std::string GetName() override;
  std::shared_ptr<ISwParameter> GetParameter(const std::string& aName) override;
  std::shared_ptr<ISwDispatch> GetEntity() override;
  std::shared_ptr<IAttributeDef> GetDefinition() override;
  bool Delete(bool aRecordUndo) override;

  const std::string& DefinitionName() const { return Definition->DefName; }
};

// ---- Components ---------------------------------------------------------------------------------

/// The attribute instances of a component, in order. A component of a large assembly has one
/// (its tag): that one is held in place, and a list is made only for a second.
class TSimSwAttributeList
{
public:
  using TItem = std::shared_ptr<TSimSwAttribute>;
  std::span<const TItem> Items() const
  {
    if (FMore)
      return *FMore;
    return FOne ? std::span<const TItem>(&FOne, 1) : std::span<const TItem>();
  }
  void Add(TItem aItem);
  /// Drops aItem; nothing when it is not one of them.
  void Drop(const TSimSwAttribute* aItem);

private:
  TItem FOne;                                // the only one, while there is no list
  std::unique_ptr<std::vector<TItem>> FMore; // all of them, once a second came
};

class TSimSwComponent : public IComponent2, public std::enable_shared_from_this<TSimSwComponent>
{
public:
  /// No file, configuration "Default".
  TSimSwComponent();
  TSimSwModelRef Assembly;
  std::weak_ptr<TSimSwFeature> Feature;
  std::string Base;
  int Instance = 1;
  bool Root = false;
  bool Fixed = false;
  bool Hidden = false;
  bool Suppressed = false;
  TSimSwAttributeList Attributes;

  std::string Name2() override;
  void SetName2(const std::string& aName) override;
  std::string GetPathName() override;
  std::string ReferencedConfiguration() override;
  void SetReferencedConfiguration(const std::string& aConfiguration) override;
  std::shared_ptr<IMathTransform> Transform2() override;
  bool SetTransform2(const std::shared_ptr<IMathTransform>& aTransform) override;
  std::shared_ptr<IModelDoc2> GetModelDoc() override;
  std::vector<std::shared_ptr<IComponent2>> GetChildren() override;
  int IGetChildrenCount() override;
  TSwDoubles GetBox(bool aIncludeRefPlanes, bool aIncludeSketches) override;
  bool Select4(bool aAppend, int aMark) override;
  bool DeSelect() override;
  bool IsFixed() override;
  bool IsHidden(bool aConsiderSuppressed) override;
  bool IsSuppressed() override;
  int SetSuppression2(int aState) override;
  int ReplaceReferencedFile(const std::string& aFileName) override;
  std::shared_ptr<IAttribute> FindAttribute(const std::shared_ptr<IAttributeDef>& aDefinition,
                                            int aIndex) override;

  std::string FullName() const { return Base + "-" + std::to_string(Instance); }
  TSimSldWorks* Calls() const;

  /// The document it places (empty when its file is missing), the file and the configuration
  /// it refers to: held in one block shared between components (a large assembly places a few
  /// files thousands of times, mostly in their "Default"). A part the program let go
  /// (TSimSldWorks::LightPartLimit) is read again from its file here.
  std::shared_ptr<TSimSwModel> Model() const;
  /// The document it places as held now, without reading a part that was let go (nullptr then).
  TSimSwModel* HeldModel() const { return FSource->Model.get(); }
  /// Whether the part it places was let go, to be read again from Path() when asked for.
  bool ModelLetGo() const { return FSource->LetGo; }
  const std::string& Path() const { return FSource->Path; }
  const std::string& Configuration() const { return FSource->Configuration; }
  /// Places aModel (or nothing) from aPath in aConfiguration.
  void SetSource(const std::shared_ptr<TSimSwModel>& aModel, const std::string& aPath,
                 const std::string& aConfiguration);
  /// The same, keeping the configuration.
  void SetModel(const std::shared_ptr<TSimSwModel>& aModel, const std::string& aPath);
  void SetConfiguration(const std::string& aConfiguration);

  /// Where it is placed. The scale and the three values after it are nearly always 1, 0, 0, 0
  /// and are held apart otherwise.
  TSimTransform Placement() const;
  void SetPlacement(const TSimTransform& aPlacement);

private:
  /// What components placed from one file in one configuration share.
  struct TSource
  {
    /// Cleared, with LetGo set, while the program holds the part lightly (let go).
    mutable std::shared_ptr<TSimSwModel> Model;
    std::string Path;
    std::string Configuration;
    mutable bool LetGo = false;
  };
  friend class TSimSldWorks;
  /// A source of aModel from aPath in aConfiguration: the one the placed document last handed
  /// out when it is the same.
  static std::shared_ptr<const TSource> SourceOf(const std::shared_ptr<TSimSwModel>& aModel,
                                                 const std::string& aPath,
                                                 const std::string& aConfiguration);
  std::shared_ptr<const TSource> FSource;
  /// Notes aSource among those placing aModel.
  static void NotePlacing(TSimSwModel& aModel, const std::shared_ptr<const TSource>& aSource);
  /// The rotation (row by row) and the translation.
  std::array<double, 12> FPlace{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  /// The scale and the three values after it, when they are not 1, 0, 0, 0.
  std::unique_ptr<std::array<double, 4>> FRest;
};

/// The definition of a coordinate-system feature.
class TSimSwCoordSysData : public ICoordinateSystemFeatureData
{
public:
  std::weak_ptr<TSimSwFeature> Feature;
  bool Accessed = false;
  /// The origin entity set while accessed; empty when none was set.
  std::shared_ptr<ISwDispatch> Origin;

  std::shared_ptr<IMathTransform> Transform() override;
  bool AccessSelections(const std::shared_ptr<IModelDoc2>& aModel,
                        const std::shared_ptr<IComponent2>& aComponent) override;
  void ReleaseSelectionAccess() override;
  void SetOriginEntity(const std::shared_ptr<ISwDispatch>& aEntity) override;
};

/// A point of a sketch as selecting it by name gives it: sketch coordinates, and where it lies in
/// the model.
class TSimSwSketchPointRef : public ISketchPoint
{
public:
  TSimSwSketchPointRef(const TSimVec3& aSketch, const TSimVec3& aModel)
      : InSketch(aSketch), InModel(aModel)
  {
  }
  double X() override { return InSketch.X; }
  double Y() override { return InSketch.Y; }
  double Z() override { return InSketch.Z; }

  TSimVec3 InSketch, InModel;
};

// ---- Features -----------------------------------------------------------------------------------

/// What a feature (or the component it stands for) keeps for a configuration not shown: its
/// suppression and, for a component, its referenced configuration. The shown configuration's
/// state is the live one (Suppressed, the component's).
struct TSimSwConfigState
{
  bool Suppressed = false;
  std::string Configuration;
};
/// Kept states by upper-cased configuration name.
using TSimSwConfigStates = std::map<std::string, TSimSwConfigState>;

/// A feature's faces. The geometry pass tells how many an extrusion has and leaves them (a cap
/// each end, a wall each profile entity: as many as its sketch has entities) to be made from the
/// sketch when a question first needs them, not when one asks about the faces of a feature before
/// or beside it; reading the list (indexing, iterating) makes them.
class TSimSwFeatureFaces
{
public:
  using TList = std::vector<std::shared_ptr<TSimSwFace>>;
  /// The number of faces, made or not.
  size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  /// Whether the faces are made (reading the list makes them).
  bool Made() const { return FDeferred.expired(); }
  /// The faces, made first when they are not yet.
  const TList& List() const;
  const std::shared_ptr<TSimSwFace>& operator[](size_t aIndex) const { return List()[aIndex]; }
  TList::const_iterator begin() const { return List().begin(); }
  TList::const_iterator end() const { return List().end(); }
  /// Adds a face made now.
  void Add(const std::shared_ptr<TSimSwFace>& aFace);
  /// aCount faces of aFeature, to be made by SimSwMakeDeferredFaces when first read.
  void Defer(const std::shared_ptr<TSimSwFeature>& aFeature, size_t aCount);

private:
  friend struct TSimSwFeatureGeometry;
  TSimSwFeatureGeometry* FOwner = nullptr;
  mutable TList FList;
  mutable size_t FCount = 0;
  /// Set while the faces are still to be made.
  mutable std::weak_ptr<TSimSwFeature> FDeferred;
};

/// What the model's geometry pass derives for a feature: solids, patterns and imported bodies
/// have faces, a box and a body; other features have none, and so no block.
struct TSimSwFeatureGeometry
{
  TSimSwFeatureGeometry() { Faces.FOwner = this; }
  TSimSwFeatureGeometry(const TSimSwFeatureGeometry&) = delete;
  TSimSwFeatureGeometry& operator=(const TSimSwFeatureGeometry&) = delete;

  TSimSwFeatureFaces Faces;
  TSimBox Box;
  std::weak_ptr<TSimSwBody> BodyOf;
  /// The run of BodyOf's faces that its faces are (all of them, for any feature but a pattern).
  uint32_t RunInBody = 0;
  double ExtentLow = 0, ExtentHigh = 0; // extrusions and cuts: along the sketch normal (m)
};

/// Makes the faces of aGeometry, aFeature's, that the geometry pass left to be made when first
/// needed (SimSwGeometryPass.cpp).
void SimSwMakeDeferredFaces(const std::shared_ptr<TSimSwFeature>& aFeature,
                            TSimSwFeatureGeometry& aGeometry);

class TSimSwFeature : public IFeature, public std::enable_shared_from_this<TSimSwFeature>
{
public:
  TSimSwFeature();
  ~TSimSwFeature() override;
  TSimSwFeature(const TSimSwFeature&) = delete;
  TSimSwFeature& operator=(const TSimSwFeature&) = delete;

  // A large assembly has two entries per component (its "Reference" entry and its tag), so an
  // entry is kept small: its kind, type and definition in a few bytes and one handle, and what
  // most entries lack (sub-features, owned attributes, derived geometry, description ...) in a
  // block of its own.
  TSimSwModelRef Model;
  /// The hash of the name it was indexed under (TSimSwNameIndex).
  uint32_t NameHash = 0;
  uint32_t Index = 0; // position among its siblings
  TSimSwFeatureKind Kind = sfkPlane;
  bool Suppressed = false;

private:
  // Here to share the word of the fields above.
  uint8_t FTypeId = 0;
  uint8_t FDataKind = 0;

public:
  std::string FeatureName;
  /// The feature it is a sub-feature of; nullptr at the top level (kept with the rarely used
  /// members: a large assembly's entries are all at the top level).
  TSimSwFeature* Parent() const { return FExtras ? FExtras->Parent : nullptr; }
  void SetParent(TSimSwFeature* aParent);

  /// One of the program's type names ("RefPlane", "Boss" ...).
  std::string_view TypeName() const;
  /// Sets the type name; raises ESwError for a name the program has no features of.
  void SetTypeName(std::string_view aTypeName);
  /// The sub-features in order (empty for most).
  const std::vector<std::shared_ptr<TSimSwFeature>>& Subs() const;
  std::vector<std::shared_ptr<TSimSwFeature>>& EditSubs();
  /// The attribute instances owned by this feature.
  const std::vector<std::shared_ptr<TSimSwAttribute>>& Attributes() const;
  std::vector<std::shared_ptr<TSimSwAttribute>>& EditAttributes();

  // The definition of the feature's kind, empty for the others: a plane, a sketch, a solid, an
  // attribute instance, a component, a coordinate system's data, a pattern or imported bodies.
  const std::shared_ptr<TSimSwRefPlane>& Plane() const { return Data<TSimSwRefPlane>(); }
  const std::shared_ptr<TSimSwSketch>& Sketch() const { return Data<TSimSwSketch>(); }
  const std::shared_ptr<TSimSwSolid>& Solid() const { return Data<TSimSwSolid>(); }
  const std::shared_ptr<TSimSwAttribute>& Attribute() const { return Data<TSimSwAttribute>(); }
  const std::shared_ptr<TSimSwComponent>& Component() const { return Data<TSimSwComponent>(); }
  const std::shared_ptr<TSimSwCoordSysData>& CoordSysData() const
  {
    return Data<TSimSwCoordSysData>();
  }
  const std::shared_ptr<TSimSwPattern>& Pattern() const { return Data<TSimSwPattern>(); }
  const std::shared_ptr<TSimSwImported>& Imported() const { return Data<TSimSwImported>(); }
  /// Makes aData the feature's definition, in place of the one it had; returns it.
  template <class T>
  const std::shared_ptr<T>& Hold(std::shared_ptr<T> aData)
  {
    DropData();
    new (FData) std::shared_ptr<T>(std::move(aData));
    FDataKind = DataKindOf<T>();
    return Data<T>();
  }

  std::string Name() override;
  bool SetName(const std::string& aName) override;
  std::string GetTypeName() override;
  std::string Description() override;
  void SetDescription(const std::string& aDescription) override;
  std::vector<std::shared_ptr<IFeature>> GetFolderFeatures() override;
  std::shared_ptr<IFeature> GetNextFeature() override;
  std::shared_ptr<IFeature> GetFirstSubFeature() override;
  std::shared_ptr<IFeature> GetNextSubFeature() override;
  std::vector<std::shared_ptr<IFeature>> GetParents() override;
  std::shared_ptr<ISwDispatch> GetSpecificFeature2() override;
  std::shared_ptr<ISwDispatch> GetDefinition() override;
  bool ModifyDefinition(const std::shared_ptr<ISwDispatch>& aDefinition,
                        const std::shared_ptr<IModelDoc2>& aModel,
                        const std::shared_ptr<IComponent2>& aComponent) override;
  std::vector<std::shared_ptr<IFace2>> GetFaces() override;
  int GetFaceCount() override;
  TSwDoubles GetBox() override;
  bool Select2(bool aAppend, int aMark) override;
  bool DeSelect() override;
  bool SetSuppression2(int aState, int aConfigurationOption,
                       const TSwStrings& aConfigurationNames) override;
  bool IsSuppressed() override;
  std::vector<bool> IsSuppressed2(int aConfigurationOption,
                                  const TSwStrings& aConfigurationNames) override;
  TSwDoubles GetMaterialPropertyValues2(int aConfigurationOption,
                                        const TSwStrings& aConfigurationNames) override;
  bool SetMaterialPropertyValues2(const TSwDoubles& aValues, int aConfigurationOption,
                                  const TSwStrings& aConfigurationNames) override;
  std::shared_ptr<IAttribute> FindAttribute(const std::shared_ptr<IAttributeDef>& aDefinition,
                                            int aIndex) override;

  /// ModifyDefinition of a coordinate system: the origin moved to the origin entity set.
  bool ModifyCoordSysDefinition(const std::shared_ptr<ISwDispatch>& aDefinition,
                                const std::shared_ptr<IModelDoc2>& aModel,
                                const std::shared_ptr<IComponent2>& aComponent);
  /// The place of a coordinate system (the identity until one is set). Held apart: only those
  /// features have one, and a large assembly has many features of other kinds.
  const TSimTransform& CoordSys() const;
  TSimTransform& CoordSys();
  /// What the geometry pass derived (empty until it gives the feature faces, a box or a body).
  const TSimSwFeatureGeometry& Geometry() const;
  /// The same, made for the geometry pass to fill.
  TSimSwFeatureGeometry& MakeGeometry();
  /// The block MakeGeometry made, shared with the bodies whose faces are its faces.
  std::shared_ptr<TSimSwFeatureGeometry> SharedGeometry() const;
  /// Forgets what the geometry pass derived.
  void DropGeometry();
  /// The description ("" when none).
  const std::string& FeatureDescription() const;
  void SetFeatureDescription(const std::string& aDescription);
  /// The material values of its own (empty: none).
  const TSwDoubles& Material() const;
  void SetMaterial(const TSwDoubles& aValues);
  /// A folder's members (empty for other features).
  const std::vector<std::weak_ptr<TSimSwFeature>>& Members() const;
  /// The same, made for changing.
  std::vector<std::weak_ptr<TSimSwFeature>>& EditMembers();
  /// The states kept per configuration not shown (empty when none).
  const TSimSwConfigStates& StateIn() const;
  /// The same, made for changing.
  TSimSwConfigStates& KeptStates();
  bool IsSolid() const { return Kind == sfkExtrude || Kind == sfkCut || Kind == sfkRevolve; }
  /// The sketch a solid was made from (its first sub-feature), or nullptr.
  TSimSwSketch* ProfileSketch() const;
  TSimSldWorks* Calls() const;

private:
  /// The kinds of definition, in the order of FDataKind (0: none).
  template <class T>
  static constexpr uint8_t DataKindOf()
  {
    constexpr bool Of[] = {
        std::is_same_v<T, TSimSwRefPlane>,  std::is_same_v<T, TSimSwSketch>,
        std::is_same_v<T, TSimSwSolid>,     std::is_same_v<T, TSimSwAttribute>,
        std::is_same_v<T, TSimSwComponent>, std::is_same_v<T, TSimSwCoordSysData>,
        std::is_same_v<T, TSimSwPattern>,   std::is_same_v<T, TSimSwImported>};
    for (uint8_t I = 0; I < std::size(Of); ++I)
      if (Of[I])
        return static_cast<uint8_t>(I + 1);
    return 0;
  }
  template <class T>
  const std::shared_ptr<T>& Data() const
  {
    static_assert(DataKindOf<T>() != 0);
    static const std::shared_ptr<T> cNone;
    return FDataKind == DataKindOf<T>()
               ? *std::launder(reinterpret_cast<const std::shared_ptr<T>*>(FData))
               : cNone;
  }
  template <class T>
  void DropDataAs()
  {
    if (FDataKind == DataKindOf<T>())
      std::destroy_at(std::launder(reinterpret_cast<std::shared_ptr<T>*>(FData)));
  }
  void DropData();

  /// The definition: a std::shared_ptr of the kind FDataKind names, made in place.
  alignas(std::shared_ptr<void>) unsigned char FData[sizeof(std::shared_ptr<void>)];
  /// What most features of a large assembly (its components' entries and their tags) have none
  /// of: a parent, sub-features, owned attributes, derived geometry, description, material,
  /// configuration states, folder members and a coordinate system's place.
  struct TExtras
  {
    TSimSwFeature* Parent = nullptr;
    std::vector<std::shared_ptr<TSimSwFeature>> Subs;
    std::vector<std::shared_ptr<TSimSwAttribute>> Attributes;
    std::shared_ptr<TSimSwFeatureGeometry> Geometry;
    std::string Description;
    TSwDoubles Material;
    TSimSwConfigStates StateIn;
    std::vector<std::weak_ptr<TSimSwFeature>> Members;
    std::unique_ptr<TSimTransform> CoordSys;
  };
  std::unique_ptr<TExtras> FExtras;
  TExtras& Extras();
};

// ---- Configurations and properties --------------------------------------------------------------

struct TSimSwProperty
{
  std::string Name;
  int Type = swCustomInfoText;
  std::string Value;
};

class TSimSwPropertyManager : public ICustomPropertyManager
{
public:
  TSimSwModelRef Model;
  std::string ConfigurationName; // "" for the document's own

  int Add2(const std::string& aName, int aType, const std::string& aValue) override;
  int Delete(const std::string& aName) override;
  TSwStrings GetNames() override;
  int Count() override;
  int GetAll(TSwStrings& aNames, std::vector<int>& aTypes, TSwStrings& aValues) override;
  std::string Get(const std::string& aName) override;
  int Set(const std::string& aName, const std::string& aValue) override;

  std::vector<TSimSwProperty>* Properties() const;
};

class TSimSwConfiguration : public IConfiguration
{
public:
  TSimSwModelRef Model;
  std::string ConfigName, ConfigComment, ConfigAlternateName;
  bool SuppressByDefault = false, HideByDefault = false, MinFeatureManager = false,
       InheritProperties = false;
  int Options = 0;
  std::vector<TSimSwProperty> Properties;

  std::string GetName() override { return ConfigName; }
  std::string Comment() override { return ConfigComment; }
  std::string AlternateName() override { return ConfigAlternateName; }
  std::shared_ptr<IComponent2> GetRootComponent3(bool aResolve) override;
  std::shared_ptr<ICustomPropertyManager> CustomPropertyManager() override;
  bool Select2(bool aAppend, int aMark) override;
};

class TSimSwConfigurationManager : public IConfigurationManager
{
public:
  TSimSwModelRef Model;
  std::shared_ptr<IConfiguration> ActiveConfiguration() override;
};

// ---- Documents ----------------------------------------------------------------------------------

/// A document's features by name, ignoring case. The table holds the features themselves, each
/// placed by the hash of its name kept in the feature, so a name is not held a second time: a
/// large assembly has a named tag per component.
class TSimSwNameIndex
{
public:
  TSimSwFeature* Find(std::string_view aName) const;
  /// Indexes aFeature under its name, in place of another feature of that name (and of its own
  /// entry under a name it had).
  void Insert(TSimSwFeature* aFeature);
  /// Drops aFeature's entry; nothing when it has none.
  void Erase(const TSimSwFeature* aFeature);
  /// The hash a name is placed by (ASCII letters of either case alike).
  static uint32_t Hash(std::string_view aName);
  /// The first slot a hash is looked for in, in a table of 2^aBits slots.
  static size_t HomeSlot(uint32_t aHash, int aBits);

private:
  size_t Slot(uint32_t aHash) const { return HomeSlot(aHash, FBits); }
  void Grow();
  /// Open addressing, a power of two long (or empty), at most three quarters full.
  std::vector<TSimSwFeature*> FSlots;
  size_t FCount = 0;
  int FBits = 0;
};

/// A document. For a compact substitute the document answers its own feature manager, sketch
/// manager, selection manager and extension.
class TSimSwModel : public virtual IModelDoc2,
                    public IFeatureManager,
                    public ISketchManager,
                    public ISelectionMgr,
                    public IModelDocExtension,
                    public std::enable_shared_from_this<TSimSwModel>
{
public:
  TSimSwModel(TSimSldWorks* aSession, int aType);
  /// Clears the link its objects hold (TSimSwModelRef).
  ~TSimSwModel() override;

  // Document state.
  TSimSldWorks* Session;
  int DocType;
  std::string Path;  // system path text, empty until saved
  std::string Title; // for documents without a file
  bool Open = false;
  bool Dirty = false;
  bool NeedsRebuild = false;
  /// For a part read whole from its file: set, with its count of changes then (Changes) and what
  /// held the document's objects once it was read (HoldsOfObjects). A part whose changes and
  /// holds are those again is the part its file gives, held by no one else (TSimSldWorks::LetGo).
  bool ReadWhole = false;
  uint64_t ChangesAsRead = 0;
  size_t HoldsAsRead = 0;
  /// Whether the document was handed to a caller (GetModelDoc, OpenDoc6, a search by file or name,
  /// EnumDocuments2) since it was read: one never handed out is as read.
  bool HandedOut = false;
  /// Marks a change of what the document's file holds: the modified flag set, the count bumped.
  void Modified()
  {
    Dirty = true;
    ++FChanges;
  }
  /// The same for a change the modified flag does not tell of (a view shown, a rebuild).
  void Touched() { ++FChanges; }
  /// How many changes of what the document's file holds (its features and their definitions,
  /// sketches, configurations, properties, views, toggles: everything SwDocumentText writes)
  /// were made since the document was made. Every change goes through Modified or Touched, so an
  /// equal count means an equal text without the text being made.
  uint64_t Changes() const { return FChanges; }
  std::vector<std::shared_ptr<TSimSwFeature>> Top;
  TSimSwNameIndex NameIndex;
  std::map<std::string, int> NameCounters;
  std::shared_ptr<TSimSwSketch> Active; // the open sketch
  struct TSelected
  {
    std::shared_ptr<ISwDispatch> Object;
    int Mark = 0;
  };
  /// The selection in order: a deque, so that deselecting a long selection from its first object
  /// on (as a command does after filing its features into a folder) stays linear. The deque is made
  /// by the first selection and let go when cleared: an empty one takes half a kilobyte, and most
  /// documents (the parts an assembly loads) are never selected in.
  class TSelectionList
  {
  public:
    using TItems = std::deque<TSelected>;
    TItems::iterator begin() { return Items().begin(); }
    TItems::iterator end() { return Items().end(); }
    TItems::const_iterator begin() const { return Items().begin(); }
    TItems::const_iterator end() const { return Items().end(); }
    size_t size() const { return FItems ? FItems->size() : 0; }
    bool empty() const { return !FItems || FItems->empty(); }
    const TSelected& operator[](size_t aIndex) const { return (*FItems)[aIndex]; }
    void push_back(TSelected aItem)
    {
      if (!FItems)
        FItems = std::make_unique<TItems>();
      FItems->push_back(std::move(aItem));
    }
    /// aAt is an item of the list (so the list is made).
    TItems::iterator erase(TItems::iterator aAt) { return FItems->erase(aAt); }
    void clear() { FItems.reset(); }

  private:
    std::unique_ptr<TItems> FItems;
    /// The items; an empty deque shared by every list not yet made, which nothing changes (its
    /// begin is its end, so no item of it is ever erased).
    TItems& Items() const
    {
      static TItems None;
      return FItems ? *FItems : None;
    }
  };
  TSelectionList Selection;
  /// The objects of Selection, so that appending to a long selection stays linear.
  std::unordered_set<const ISwDispatch*> SelectedObjects;
  /// Empties the selection.
  void ClearSelectionList()
  {
    Selection.clear();
    SelectedObjects.clear();
  }
  std::vector<std::shared_ptr<TSimSwConfiguration>> Configurations;
  std::string ActiveConfigurationName = "Default";
  std::vector<TSimSwProperty> Properties;
  std::map<int, std::string> Summary;
  TSwDoubles MaterialValues;
  std::string MaterialName, MaterialDatabase;
  std::vector<std::string> NamedViews; // shown, in order
  int ZoomToFitCount = 0;
  std::map<int, bool> Toggles;
  bool AddToDB = false, DisplayWhenAdded = true;
  bool FeatureTreeOn = true, FeatureTreeWindowOn = true, UpdateSuspended = false;
  int TreeRefreshCount = 0;
  /// Attribute definitions stored with the document (by name as spelt).
  std::vector<std::shared_ptr<TSimSwAttributeDef>> StoredDefinitions;
  std::shared_ptr<TSimSwComponent> RootComponent;

  // IModelDoc2
  int GetType() override;
  std::string GetPathName() override;
  std::string GetTitle() override;
  bool SetTitle2(const std::string& aTitle) override;
  std::shared_ptr<IFeature> FirstFeature() override;
  int GetFeatureCount() override;
  std::shared_ptr<IFeatureManager> FeatureManager() override;
  std::shared_ptr<ISketchManager> SketchManager() override;
  std::shared_ptr<ISelectionMgr> SelectionManager() override;
  std::shared_ptr<IModelDocExtension> Extension() override;
  void ClearSelection2(bool aAll) override;
  std::shared_ptr<ISketch> GetActiveSketch2() override;
  std::shared_ptr<ISketchText> InsertSketchText(double aX, double aY, double aZ,
                                                const std::string& aText, int aAlignment,
                                                int aFlipDirection, int aHorizontalMirror,
                                                int aWidthFactor, int aSpaceBetweenChars) override;
  std::shared_ptr<IFeature> CreatePlaneAtOffset3(double aDistance, bool aReverse,
                                                 bool aAutoSize) override;
  void BlankRefGeom() override;
  void ShowNamedView2(const std::string& aViewName, int aViewId) override;
  void ViewZoomtofit2() override;
  bool GetUserPreferenceToggle(int aPreference) override;
  bool SetUserPreferenceToggle(int aPreference, bool aValue) override;
  bool ForceRebuild3(bool aTopOnly) override;
  bool EditRebuild3() override;
  void Rebuild(int aOptions) override;
  bool Save3(int aOptions, int& aErrors, int& aWarnings) override;
  bool SaveAs4(const std::string& aNewName, int aSaveAsVersion, int aOptions, int& aErrors,
               int& aWarnings) override;
  bool GetSaveFlag() override;
  bool Visible() override;
  int GetConfigurationCount() override;
  TSwStrings GetConfigurationNames() override;
  std::shared_ptr<IConfiguration> GetConfigurationByName(const std::string& aName) override;
  std::shared_ptr<IConfiguration> GetActiveConfiguration() override;
  std::shared_ptr<IConfigurationManager> ConfigurationManager() override;
  std::shared_ptr<IConfiguration>
  AddConfiguration2(const std::string& aName, const std::string& aComment,
                    const std::string& aAlternateName, bool aSuppressByDefault, bool aHideByDefault,
                    bool aMinFeatureManager, bool aInheritProperties, int aOptions) override;
  bool ShowConfiguration2(const std::string& aName) override;
  bool DeleteConfiguration2(const std::string& aName) override;
  bool EditSuppress2() override;
  std::string GetSummaryInfo(int aField) override;
  void SetSummaryInfo(int aField, const std::string& aValue) override;
  TSwDoubles GetMaterialPropertyValues() override;
  void SetMaterialPropertyValues(const TSwDoubles& aValues) override;
  TSwStrings GetCustomInfoNames2(const std::string& aConfiguration) override;
  int GetCustomInfoCount2(const std::string& aConfiguration) override;
  bool DeleteCustomInfo2(const std::string& aConfiguration, const std::string& aName) override;
  bool AddCustomInfo3(const std::string& aConfiguration, const std::string& aName, int aType,
                      const std::string& aValue) override;

  // IFeatureManager
  std::shared_ptr<IFeature>
  FeatureExtrusion2(bool aSingleDirection, bool aFlipSideToCut, bool aReverseDirection,
                    int aEndCondition1, int aEndCondition2, double aDepth1, double aDepth2,
                    bool aDraft1, bool aDraft2, bool aDraftOutward1, bool aDraftOutward2,
                    double aDraftAngle1, double aDraftAngle2, bool aOffsetReverse1,
                    bool aOffsetReverse2, bool aTranslateSurface1, bool aTranslateSurface2,
                    bool aMerge, bool aUseFeatureScope, bool aUseAutoSelect, int aStartCondition,
                    double aStartOffset, bool aFlipStartOffset) override;
  std::shared_ptr<IFeature>
  FeatureCut3(bool aSingleDirection, bool aFlipSideToCut, bool aReverseDirection,
              int aEndCondition1, int aEndCondition2, double aDepth1, double aDepth2, bool aDraft1,
              bool aDraft2, bool aDraftOutward1, bool aDraftOutward2, double aDraftAngle1,
              double aDraftAngle2, bool aOffsetReverse1, bool aOffsetReverse2,
              bool aTranslateSurface1, bool aTranslateSurface2, bool aNormalCut,
              bool aUseFeatureScope, bool aUseAutoSelect, bool aAssemblyFeatureScope,
              bool aAutoSelectComponents, bool aPropagateFeatureToParts, int aStartCondition,
              double aStartOffset, bool aFlipStartOffset) override;
  std::shared_ptr<IFeature>
  FeatureRevolve2(bool aSingleDirection, bool aIsSolid, bool aIsThin, bool aIsCut,
                  bool aReverseDirection, bool aBothDirectionUpToSameEntity, int aDir1Type,
                  int aDir2Type, double aDir1Angle, double aDir2Angle, bool aOffsetReverse1,
                  bool aOffsetReverse2, double aOffsetDistance1, double aOffsetDistance2,
                  int aThinType, double aThinThickness1, double aThinThickness2, bool aMerge,
                  bool aUseFeatureScope, bool aUseAutoSelect) override;
  bool IsNameUsed(int aKind, const std::string& aName) override;
  std::shared_ptr<IFeature> InsertFeatureTreeFolder2(int aKind) override;
  bool MoveToFolder(const std::string& aFolderName, const std::string& aFeatureName,
                    bool aMoveAfter) override;
  int GetFeatureCount(bool aTopLevelOnly) override;
  std::vector<std::shared_ptr<IFeature>> GetFeatures(bool aTopLevelOnly) override;
  bool GetEnableFeatureTree() override;
  void SetEnableFeatureTree(bool aEnable) override;
  bool GetEnableFeatureTreeWindow() override;
  void SetEnableFeatureTreeWindow(bool aEnable) override;
  bool UpdateFeatureTree() override;
  std::shared_ptr<IFeature>
  InsertCoordinateSystem(const std::shared_ptr<ISwDispatch>& aOrigin,
                         const std::shared_ptr<ISwDispatch>& aXAxis,
                         const std::shared_ptr<ISwDispatch>& aYAxis,
                         const std::shared_ptr<ISwDispatch>& aZAxis) override;

  // ISketchManager
  void InsertSketch(bool aUpdateEditRebuild) override;
  std::shared_ptr<ISketch> ActiveSketch() override;
  std::shared_ptr<ISketchSegment> CreateLine(double aX1, double aY1, double aZ1, double aX2,
                                             double aY2, double aZ2) override;
  std::shared_ptr<ISketchSegment> CreateArc(double aXC, double aYC, double aZC, double aX1,
                                            double aY1, double aZ1, double aX2, double aY2,
                                            double aZ2, short aDirection) override;
  std::shared_ptr<ISketchSegment> CreateCircle(double aXC, double aYC, double aZC, double aXP,
                                               double aYP, double aZP) override;
  std::shared_ptr<ISketchSegment> CreateSpline(const TSwDoubles& aPoints) override;
  std::vector<std::shared_ptr<ISketchSegment>> CreateCornerRectangle(double aX1, double aY1,
                                                                     double aZ1, double aX2,
                                                                     double aY2,
                                                                     double aZ2) override;
  std::vector<std::shared_ptr<ISketchSegment>>
  CreateParallelogram(double aX1, double aY1, double aZ1, double aX2, double aY2, double aZ2,
                      double aX3, double aY3, double aZ3) override;
  bool GetAddToDB() override;
  void SetAddToDB(bool aOn) override;
  bool GetDisplayWhenAdded() override;
  void SetDisplayWhenAdded(bool aOn) override;

  // ISelectionMgr
  int GetSelectedObjectCount2(int aMark) override;
  std::shared_ptr<ISwDispatch> GetSelectedObject6(int aIndex, int aMark) override;
  int GetSelectedObjectMark(int aIndex) override;
  int GetSelectedObjectType3(int aIndex, int aMark) override;
  bool DeSelect2(int aIndex, int aMark) override;

  // IModelDocExtension
  bool DeleteSelection2(int aOptions) override;
  bool SelectByID2(const std::string& aName, const std::string& aType, double aX, double aY,
                   double aZ, bool aAppend, int aMark, const std::shared_ptr<ISwDispatch>& aCallout,
                   int aOptions) override;
  /// The point "Point<n>@<sketch>" (points numbered in creation order); empty when none.
  std::shared_ptr<TSimSwSketchPointRef> SketchPointByName(const std::string& aName) const;
  bool ReorderFeature(const std::string& aFeatureName, const std::string& aAfterName,
                      int aMoveLocation) override;
  std::shared_ptr<ICustomPropertyManager>
  CustomPropertyManager(const std::string& aConfiguration) override;

  // Used by the substitute's own objects and its file format.
  TSimSldWorks* Calls() const { return Session; }
  std::string FileTitle() const;
  /// Adds a feature at the end of the top level (or below aParent), indexing its name.
  void AddFeature(const std::shared_ptr<TSimSwFeature>& aFeature, TSimSwFeature* aParent = nullptr,
                  size_t aAt = SIZE_MAX);
  /// Takes a feature out of its place (keeping it alive in the caller's handle).
  void Detach(TSimSwFeature* aFeature);
  /// Removes a feature with its sub-features from the tree and the name index.
  void Remove(TSimSwFeature* aFeature);
  /// Default name prefix + the next free number ("Sketch3").
  std::string NextName(const std::string& aPrefix);
  TSimSwFeature* FindFeature(const std::string& aName) const;
  std::shared_ptr<TSimSwFeature> MakeFeature(TSimSwFeatureKind aKind, const std::string& aName,
                                             std::string_view aTypeName);
  void Select(const std::shared_ptr<ISwDispatch>& aObject, bool aAppend, int aMark);
  bool IsSelected(const ISwDispatch* aObject) const;
  void Unselect(const ISwDispatch* aObject);
  void Changed();
  /// A change of the top-level feature at aTopIndex or after it (a feature added, a sketch drawn,
  /// a definition modified): the geometry of the features before it is kept when it is current.
  void ChangedFrom(size_t aTopIndex);
  /// The index in Top of the top-level feature that holds aFeature (itself when top-level); 0
  /// when aFeature is not in the tree.
  size_t TopIndexOf(const TSimSwFeature& aFeature) const;
  /// A change of aFeature (or of what it holds).
  void ChangedAt(const TSimSwFeature& aFeature) { ChangedFrom(TopIndexOf(aFeature)); }
  /// Faces, boxes and bodies, derived on demand from the tree.
  const std::vector<std::shared_ptr<TSimSwBody>>& Bodies();
  void EnsureGeometry();
  /// The bodies' B-rep (SimSwBrep.h), built once per state of the document.
  void EnsureBreps();
  /// The kernel's message when a body could not be built.
  std::string BrepError;
  /// The box of the part's bodies, or of the assembly's components. A part no question has made
  /// geometry for since it was read and that is unchanged (a part an assembly loads, measured
  /// for its place and height) has its faces made for the box and let go at once: the box is kept
  /// until the next change or rebuild, and a question for faces or bodies makes them again, kept
  /// from then on.
  TSimBox ModelBox();
  /// The three default planes, as a new part or assembly starts.
  void AddDefaultPlanes();
  TSimSwConfiguration* FindConfiguration(const std::string& aName) const;
  /// Every feature of the tree, sub-features after their owner.
  void ForEachFeature(const std::function<void(TSimSwFeature&)>& aDo) const;
  /// Suppresses or unsuppresses a feature in the shown configuration: a component entry its
  /// component, a folder its members as well.
  void SetSuppressed(TSimSwFeature& aFeature, bool aSuppressed);
  /// The live suppression states (and components' configurations) into the configuration's keep.
  void KeepConfigState(const std::string& aConfiguration);
  /// The configuration's kept states made live; a feature without a kept state is unsuppressed.
  void TakeConfigState(const std::string& aConfiguration);
  std::vector<TSimSwProperty>* PropertiesOf(const std::string& aConfiguration);
  /// Components in tree order (assemblies).
  std::vector<std::shared_ptr<TSimSwComponent>> Components() const;
  /// aVisit(component) for each component in tree order, with no list made: a large assembly's
  /// list of components would be the largest thing its save makes.
  template <class F>
  void ForEachComponent(F&& aVisit) const
  {
    for (const auto& Entry : Top)
      if (const auto& C = Entry->Component())
        aVisit(C);
  }
  /// The number of components.
  size_t ComponentCount() const;
  /// Whether aEntity (feature or component) belongs to this document.
  bool Owns(const ISwDispatch* aEntity) const;
  class TInstanceTable;
  /// The instance numbers taken of one base name: 1 to Dense() all, and runs of numbers above
  /// Dense() + 1 (first and last, in order, none next to another). Components placed one after
  /// the other, or renamed in the order they were placed, keep few runs, and a large assembly
  /// has a base name for nearly every component. A view of the base's entry in its table, good
  /// until the table next takes a new base.
  class TInstanceNumbers
  {
  public:
    int Dense() const { return *FDense; }
    bool Taken(int aInstance) const;
    /// Marks a number that is not taken.
    void Take(int aInstance);
    void Release(int aInstance);

  private:
    friend class TInstanceTable;
    using TRuns = std::vector<std::pair<int, int>>;
    TInstanceNumbers(int32_t& aDense, uint32_t aKeyAt, TInstanceTable& aTable)
        : FDense(&aDense), FKeyAt(aKeyAt), FTable(&aTable)
    {
    }
    /// The runs; nullptr while there are none (the usual case).
    TRuns* Runs() const;
    TRuns& MakeRuns();
    void DropRuns();
    int32_t* FDense;
    uint32_t FKeyAt;
    TInstanceTable* FTable;
  };
  /// The instance numbers of each base name, ignoring case. The names are kept upper-cased back
  /// to back in one text, each after its length, and a slot holds the place of its name and the
  /// base's Dense() (8 bytes): a large assembly has a base name for nearly every component, which
  /// a map would spend a node and a text on. The runs of the few bases that have any are kept
  /// apart, by the place of the name.
  class TInstanceTable
  {
  public:
    /// The numbers of aBase; none when none were ever taken.
    std::optional<TInstanceNumbers> Find(std::string_view aBase);
    /// The same, made (none taken) when missing.
    TInstanceNumbers Of(std::string_view aBase);
    /// The bases known.
    size_t Count() const { return FCount; }

  private:
    friend class TInstanceNumbers;
    static constexpr uint32_t cEmpty = UINT32_MAX;
    struct TEntry
    {
      uint32_t KeyAt = cEmpty; // the place of the name's length in FKeys
      int32_t Dense = 0;
    };
    /// The name kept at aKeyAt.
    std::string_view Key(uint32_t aKeyAt) const;
    /// The entry of aBase, or the empty one where it would go.
    TEntry& Probe(std::string_view aBase);
    void Grow();
    std::string FKeys;
    /// Open addressing, a power of two long (or empty), at most three quarters full.
    std::vector<TEntry> FSlots;
    std::unordered_map<uint32_t, TInstanceNumbers::TRuns> FRuns;
    size_t FCount = 0;
    int FBits = 0;
  };
  TInstanceTable ComponentInstances;
  /// Takes the base name's lowest free instance number.
  int TakeInstance(const std::string& aBase);
  void ReleaseInstance(const std::string& aBase, int aInstance);
  /// Marks a number taken (documents read from a file); false when it was taken already.
  bool ClaimInstance(const std::string& aBase, int aInstance);
  std::shared_ptr<TSimSwComponent> InsertComponent(const std::string& aFileName,
                                                   const std::string& aConfiguration,
                                                   const TSimTransform& aTransform);
  /// Places a loaded model as a component of file aFileName (its name's base).
  std::shared_ptr<TSimSwComponent> PlaceModel(const std::shared_ptr<TSimSwModel>& aModel,
                                              const std::string& aFileName,
                                              const std::string& aConfiguration,
                                              const TSimTransform& aTransform);

private:
  uint64_t FChanges = 0;
  friend class TSimSwModelRef;
  /// The link handed to the document's objects; cleared when the document goes.
  TSimSwModelRef FLink = TSimSwModelRef::NewLink(this);
  std::shared_ptr<TSimSwFeature> MakeSolid(TSimSwFeatureKind aKind, bool aSingle, bool aReverse,
                                           int aEnd1, int aEnd2, double aDepth1, double aDepth2,
                                           bool aMerge, int aStartCondition, double aStartOffset,
                                           bool aFlipStartOffset);
  std::shared_ptr<TSimSwSketch> ProfileForSolid();
  bool FGeometryValid = false;
  /// How many top-level features lead Top with the geometry the last pass made, untouched since:
  /// the next pass makes only the features after them (added since, as a command adds features
  /// one after another and asks about the part between).
  size_t FGeometryKept = 0;
  /// How many top-level features the last pass made.
  size_t FGeometryMade = 0;
  bool FBrepsBuilt = false;
  /// The box ModelBox found before letting the geometry go; empty after any change or rebuild.
  std::optional<TSimBox> FKeptBox;
  /// Forgets every feature's geometry and the bodies: the next pass makes them all.
  void LetGeometryGo();
  friend class TSimSwComponent;
  /// The sources (file and configuration) handed to components placing this document, the last
  /// one handed out last; not held, as a source holds the document.
  std::vector<std::weak_ptr<const void>> FPlacedSources;
  friend class TSimSldWorks;
  /// What holds the document's objects: the handles to the document its objects share, and the
  /// holders of each feature, its definition, a sketch's segments and each configuration. It
  /// grows while a caller holds any of them.
  size_t HoldsOfObjects() const;
  std::vector<std::shared_ptr<TSimSwBody>> FBodies;
};

class TSimSwPart : public TSimSwModel, public IPartDoc
{
public:
  explicit TSimSwPart(TSimSldWorks* aSession) : TSimSwModel(aSession, swDocPART) {}
  /// The box of the bodies' B-rep (x1, y1, z1, x2, y2, z2 in metres), without the shape
  /// tolerance; empty for a part without bodies.
  TSwDoubles GetPartBox(bool aExact);
  std::vector<std::shared_ptr<IBody2>> GetBodies2(int aBodyType, bool aVisibleOnly) override;
  std::string GetMaterialPropertyName2(const std::string& aConfiguration,
                                       std::string& aDatabase) override;
  void SetMaterialPropertyName2(const std::string& aConfiguration, const std::string& aDatabase,
                                const std::string& aName) override;
};

class TSimSwAssembly : public TSimSwModel, public IAssemblyDoc
{
public:
  explicit TSimSwAssembly(TSimSldWorks* aSession);
  std::shared_ptr<IComponent2> AddComponent4(const std::string& aFileName,
                                             const std::string& aConfiguration, double aX,
                                             double aY, double aZ) override;
  std::vector<std::shared_ptr<IComponent2>>
  AddComponents3(const TSwStrings& aFileNames, const TSwDoubles& aTransforms,
                 const TSwStrings& aCoordinateSystemNames) override;
  void FixComponent() override;
  void UnfixComponent() override;
  bool CompConfigProperties4(int aSuppression, int aSolving, bool aVisible,
                             bool aFeaturesSuppressed, const std::string& aConfiguration,
                             bool aExcludeFromBom) override;
  void SetInsertionDone(bool aDone) override;
  bool GetSuspendUpdate() override;
  void SetSuspendUpdate(bool aSuspend) override;
};

/// The frame, reference and face index of the first selected plane or planar face of a document;
/// false when none is selected.
bool SimSwSelectionFrame(TSimSwModel& aModel, TSimFrame& aFrame,
                         std::shared_ptr<TSimSwFeature>& aRef, int& aRefFace);

/// The aIndex-th (from 0) instance of the definition among an entity's instances; nullptr when
/// none.
std::shared_ptr<IAttribute> NthAttribute(std::span<const std::shared_ptr<TSimSwAttribute>> aOwned,
                                         const std::shared_ptr<IAttributeDef>& aDefinition,
                                         int aIndex);

/// Upper-cased name key.
std::string SimSwKey(const std::string& aName);

/// An assembly's root component in a configuration: the live root for the one shown; for another,
/// a root whose children read each component's suppression and referenced configuration as kept
/// for that configuration (changes through them are refused).
std::shared_ptr<IComponent2> SimSwRootInConfiguration(TSimSwModel& aAssembly,
                                                      const std::string& aConfiguration);
