// STEP export of the substitute CAD program, read back with the kernel: parts, assemblies with
// instanced models, colours by application protocol, and failures.
#include "platform/cad/sim/SimSldWorks.h"
#include "platform/cad/sim/SimSwStep.h"
#include "platform/win/Files.h"
#include "tests/platform/cad/SwKernelProbe.h"
#include "tests/support/cad/SwSimFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sched.h>
#include <set>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

// Each test saves a document through Export and judges the result from the file written: STEP is
// read back into kernel solids and text, glTF is parsed as JSON with its raw buffer. Models are
// built in metres while STEP comes back in millimetres, hence the factors of 1000 and 1e9.
// Assembly tests run BoardPart first, since they name its saved file in AddComponent4.
class SwStepExportTest : public TSwSimTest
{
protected:
  /// Saves with SaveAs4; the errors and warnings.
  std::pair<int, int> Export(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFile)
  {
    int Errors = 0, Warnings = 0;
    // The return value is dropped; both out-parameters start at zero, so a result of {0, 0} means
    // the save set neither.
    aDoc->SaveAs4(aFile, swSaveAsCurrentVersion, swSaveAsOptions_Silent, Errors, Warnings);
    return {Errors, Warnings};
  }

  /// The test board saved as Board.sldprt.
  std::shared_ptr<IModelDoc2> BoardPart()
  {
    TSwPartBuilder B(NewPart());
    MakeTestBoard(B);
    SaveAs(B.Doc, "Board.sldprt");
    return B.Doc;
  }
};

TEST_F(SwStepExportTest, BoardPartReadsBackAsOneSolidInMillimetres)
{
  const auto Doc = BoardPart();
  // The two names differ in extension and letter case, so ".step" and ".STP" must both select the
  // STEP writer.
  for (const std::string Name : {"board.step", "BOARD2.STP"})
  {
    ASSERT_EQ(Export(Doc, File(Name)), (std::pair{0, 0}));
    const TStepContent Back = ReadStepBack(File(Name));
    ASSERT_TRUE(Back.Read) << Name;
    ASSERT_EQ(Back.Solids.size(), 1u);
    // Cubic metres to cubic millimetres.
    const double Volume = cTestBoardVolume * 1e9;
    EXPECT_NEAR(KernelVolume(Back.Solids[0]), Volume, Volume * 1e-6);
    const std::vector<double> Box = KernelBox(Back.Solids[0]);
    // Lowest x, y, z and then highest: a 100 x 80 board whose 1.6 thickness lies below Z = 0.
    const std::vector<double> Expected{0, 0, -1.6, 100, 80, 0};
    for (int I = 0; I < 6; ++I)
      EXPECT_NEAR(Box[I], Expected[I], 1e-6) << I;
    EXPECT_EQ(Occurrences(Back.Text, "SI_UNIT(.MILLI.,.METRE.)"), 1) << Name;
  }
  // An export: the document keeps its own file, title and modified flag.
  EXPECT_EQ(Doc->GetPathName(), File("Board.sldprt"));
  EXPECT_EQ(Doc->GetTitle(), "Board.sldprt");
  EXPECT_FALSE(Doc->GetSaveFlag());
}

TEST_F(SwStepExportTest, AssemblyWritesTheModelOnceAndPlacesItTwice)
{
  BoardPart();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  const auto Math = Sw()->GetMathUtility();
  const auto Turned = Assembly->AddComponent4(File("Board.sldprt"), "", 0, 0, 0);
  const auto Bottom = Assembly->AddComponent4(File("Board.sldprt"), "", 0, 0, 0);
  ASSERT_TRUE(Turned && Bottom);
  // A quarter turn about Z, moved; and upside down (half a turn about X) below it.
  ASSERT_TRUE(Turned->SetTransform2(
      Math->CreateTransform({0, 1, 0, -1, 0, 0, 0, 0, 1, 0.2, 0.01, 0, 1, 0, 0, 0})));
  // Nine rotation numbers, three of translation in metres, the scale, then three unused. Here y
  // becomes 0.3 - y and z becomes -0.01 - z, so the board's 0 to 0.08 in Y lands on 0.22 to 0.3,
  // and its -0.0016 to 0 in Z on -0.01 to -0.0084.
  ASSERT_TRUE(Bottom->SetTransform2(
      Math->CreateTransform({1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0.3, -0.01, 1, 0, 0, 0})));
  ASSERT_EQ(Export(Doc, File("pair.step")), (std::pair{0, 0}));
  const TStepContent Back = ReadStepBack(File("pair.step"));
  ASSERT_TRUE(Back.Read);
  ASSERT_EQ(Back.Solids.size(), 2u);
  // Two solids come back although the text holds a single solid entity, which shows that the
  // second is a placed reference and not a copy.
  EXPECT_EQ(Occurrences(Back.Text, "MANIFOLD_SOLID_BREP"), 1);
  const std::shared_ptr<IComponent2> Components[] = {Turned, Bottom};
  for (int K = 0; K < 2; ++K)
  {
    // GetBox answers in the assembly's axes, so this checks the placement as well as the shape.
    // Pairing by K relies on the solids coming back in the order the components were added.
    const TSwDoubles Expected = Components[K]->GetBox(false, false);
    const std::vector<double> Box = KernelBox(Back.Solids[K]);
    for (int I = 0; I < 6; ++I)
      EXPECT_NEAR(Box[I], Expected[I] * 1000, 1e-6) << K << " " << I;
  }
  // Component names are the instance names.
  EXPECT_GT(Occurrences(Back.Text, "'" + Turned->Name2() + "'"), 0);
  // The enclosing quotes make the whole STEP string match, so a longer name containing this one
  // does not count.
  EXPECT_GT(Occurrences(Back.Text, "'" + Bottom->Name2() + "'"), 0);
}

TEST_F(SwStepExportTest, ColourIsWrittenWithTheDefaultProtocolAndNotWithAp203)
{
  TSwPartBuilder B(NewPart());
  const auto Board = MakeTestBoard(B);
  // The first three values are red, green and blue, so the colour looked for below is (0, 0.5, 0).
  ASSERT_TRUE(Board->SetMaterialPropertyValues2({0, 0.5, 0, 1, 1, 0.5, 0.3125, 0, 0}, 1, {}));
  // Zero means that the preference is left untouched, which tests the default. It has to come
  // first, because a value set in one pass is still set in the next.
  for (const int Protocol : {0, 214, 203})
  {
    if (Protocol)
      Sw()->SetUserPreferenceIntegerValue(75, Protocol);
    const std::string Name = "coloured" + std::to_string(Protocol) + ".step";
    if (Protocol == 203 && !SimSwHostNameResolves(SimSwHostName()))
    {
      // a machine whose name does not resolve writes no AP203 (see below)
      EXPECT_EQ(Export(B.Doc, File(Name)).first, swGenericSaveError);
      continue;
    }
    ASSERT_EQ(Export(B.Doc, File(Name)).first, 0);
    const TStepContent Back = ReadStepBack(File(Name));
    ASSERT_TRUE(Back.Read);
    ASSERT_EQ(Back.Solids.size(), 1u);
    if (Protocol == 203)
    {
      // An AP203 file must still be a real one: the solid is there and the schema is named, only
      // the colour is absent.
      EXPECT_TRUE(Back.Colours.empty());
      EXPECT_EQ(Occurrences(Back.Text, "COLOUR_RGB"), 0);
      EXPECT_GT(Occurrences(Back.Text, "CONFIG_CONTROL_DESIGN"), 0);
      continue;
    }
    ASSERT_FALSE(Back.Colours.empty()) << Protocol;
    for (const Quantity_Color& C : Back.Colours)
    {
      // The tolerance is one step of an eight-bit channel, which allows for a colour rounded to
      // 0..255 on its way.
      EXPECT_NEAR(C.Red(), 0, 1.0 / 255);
      EXPECT_NEAR(C.Green(), 0.5, 1.0 / 255);
      EXPECT_NEAR(C.Blue(), 0, 1.0 / 255);
    }
  }
}

TEST(SwStepHostName, ANameThatDoesNotResolveIsToldApart)
{
  // The top-level domain "invalid" is reserved and never registered, so this holds with or without
  // a network.
  EXPECT_FALSE(SimSwHostNameResolves("vantori-nowhere.invalid"));
  EXPECT_TRUE(SimSwHostNameResolves("localhost"));
}

TEST_F(SwStepExportTest, Ap203IsRefusedWhereTheHostNameDoesNotResolve)
{
  // Built before the fork, so that the child inherits the open document in its own copy of the
  // memory.
  const auto Doc = BoardPart();
  // A machine of its own name: a child process in a namespace of its own (as "unshare --uts").
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  // The child leaves through _Exit on each path; returning would run the fixture's teardown and
  // the remaining tests a second time. Its gtest failures would not reach the parent either, so it
  // reports by exit status: 0 for passed, 1 for a failed check, 77 for no namespace.
  if (Child == 0)
  {
    constexpr char cName[] = "vantori-nowhere.invalid";
    // The new user namespace gives an ordinary user the right to set a host name, and the UTS
    // namespace keeps that name from the rest of the machine. The length leaves out the
    // terminating null.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0 || ::sethostname(cName, sizeof cName - 1) != 0)
      std::_Exit(77);
    int Failed = 0;
    // Notes the failure and carries on, so that one run tells of every check that failed.
    const auto Fail = [&Failed](const std::string& aWhat)
    {
      // stderr is unbuffered, which matters here because _Exit does not flush the standard
      // streams.
      std::fprintf(stderr, "%s\n", aWhat.c_str());
      Failed = 1;
    };
    Sw()->SetUserPreferenceIntegerValue(75, 203);
    const std::string Ap203 = File("ap203.step");
    if (Export(Doc, Ap203).first != swGenericSaveError)
      Fail("the AP203 save did not fail");
    const std::string Said = Sw()->ErrorDescription;
    if (Said !=
        "Cannot write " + Ap203 + " as AP203: the host name \"" + cName + "\" does not resolve")
      Fail("said: " + Said);
    if (FileExists(Ap203))
      Fail("a file was written");
    // The same document under the same host name: a success here shows that the refusal belongs to
    // AP203 and not to STEP export as a whole.
    Sw()->SetUserPreferenceIntegerValue(75, 214);
    const std::string Ap214 = File("ap214.step");
    if (Export(Doc, Ap214).first != 0 || !ReadStepBack(Ap214).Read)
      Fail("the AP214 save failed: " + Sw()->ErrorDescription);
    std::_Exit(Failed);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status)) << "the child ended by signal " << WTERMSIG(Status);
  // Tested before the comparison with 0, or a machine without namespaces would count as a failure.
  if (WEXITSTATUS(Status) == 77)
    GTEST_SKIP() << "this machine refuses namespaces";
  EXPECT_EQ(WEXITSTATUS(Status), 0);
}

TEST_F(SwStepExportTest, MissingFolderAndMissingComponentFile)
{
  const auto Doc = BoardPart();
  const std::string Missing = File("no-such-folder/board.step");
  EXPECT_EQ(Export(Doc, Missing).first, swGenericSaveError);
  EXPECT_FALSE(FileExists(Missing));

  // An assembly whose second part file went missing: that component is left out with a warning.
  TSwPartBuilder Gone(NewPart());
  Gone.SketchOn("Front Plane").Rectangle(0, 0, 0.01, 0.01);
  Gone.Extrude(0.001);
  SaveAs(Gone.Doc, "Gone.sldprt");
  const auto Asm = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Asm);
  ASSERT_TRUE(Assembly->AddComponent4(File("Board.sldprt"), "", 0, 0, 0));
  ASSERT_TRUE(Assembly->AddComponent4(File("Gone.sldprt"), "", 0.2, 0, 0));
  SaveAs(Asm, "two.sldasm");
  // All three documents are closed before the part file is deleted, so that opening the assembly
  // has to look for its parts on disk.
  Sw()->CloseDoc("two.sldasm");
  Sw()->CloseDoc("Gone.sldprt");
  Sw()->CloseDoc("Board.sldprt");
  ASSERT_TRUE(DeleteFile(File("Gone.sldprt")));
  int Errors = 0, Warnings = 0;
  const auto Again = Sw()->OpenDoc6(File("two.sldasm"), swDocASSEMBLY, 1, "", Errors, Warnings);
  // A missing part file must not stop the assembly from opening, or there would be nothing to
  // export.
  ASSERT_TRUE(Again) << Sw()->LastLoadError;
  // A suppressed component is left out too.
  const auto Reopened = std::dynamic_pointer_cast<IAssemblyDoc>(Again);
  const auto Third = Reopened->AddComponent4(File("Board.sldprt"), "", 0.4, 0, 0);
  // The suppression below acts on the selection, so the component is selected first; false
  // replaces any earlier selection.
  ASSERT_TRUE(Third && Third->Select4(false, 0));
  ASSERT_TRUE(Reopened->CompConfigProperties4(swComponentSuppressed, 0, true, false, "", false));
  const auto [SaveErrors, SaveWarnings] = Export(Again, File("two.step"));
  EXPECT_EQ(SaveErrors, 0);
  EXPECT_EQ(SaveWarnings, cSimSwSaveWarningComponentLeftOut);
  const TStepContent Back = ReadStepBack(File("two.step"));
  ASSERT_TRUE(Back.Read);
  // Of three components, the one without a file and the suppressed one are left out, which leaves
  // the first board.
  EXPECT_EQ(Back.Solids.size(), 1u);
}

TEST_F(SwStepExportTest, GltfOfAnAssemblyWritesTheMeshOncePerModel)
{
  BoardPart();
  const auto Doc = NewAssembly();
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(Doc);
  ASSERT_TRUE(Assembly->AddComponent4(File("Board.sldprt"), "", 0, 0, 0));
  ASSERT_TRUE(Assembly->AddComponent4(File("Board.sldprt"), "", 0, 0, 0.01));
  SaveAs(Doc, "pair.sldasm");
  ASSERT_EQ(Export(Doc, File("pair.gltf")), (std::pair{0, 0}));
  ASSERT_TRUE(FileExists(File("pair.bin")));
  const nlohmann::json J = nlohmann::json::parse(FileText(File("pair.gltf")));
  ASSERT_EQ(J.at("nodes").size(), 3u);
  // Each component has a mesh of its own, but both must point at the same POSITION accessor: the
  // set then holds one entry, meaning the points were written once.
  ASSERT_EQ(J.at("meshes").size(), 2u);
  std::set<int> Positions;
  for (const auto& Mesh : J.at("meshes"))
    for (const auto& Primitive : Mesh.at("primitives"))
      Positions.insert(Primitive.at("attributes").at("POSITION").get<int>());
  ASSERT_EQ(Positions.size(), 1u);
  // The bounds are those of the part alone: the second component's 0.01 lift belongs to its node
  // and must not show in the points. Part Z (-0.0016 to 0) is written as Y, and part Y (0 to 0.08)
  // as Z from -0.08 to 0.
  const auto& Accessor = J.at("accessors").at(*Positions.begin());
  // The part box in metres with Y up.
  const std::vector<double> Min{0, -0.0016, -0.08}, Max{0.1, 0, 0};
  for (int I = 0; I < 3; ++I)
  {
    EXPECT_NEAR(Accessor.at("min").at(I).get<double>(), Min[I], 1e-5) << I;
    EXPECT_NEAR(Accessor.at("max").at(I).get<double>(), Max[I], 1e-5) << I;
  }
  ASSERT_EQ(Export(Doc, File("pair.glb")).first, 0);
  // A binary glTF file begins with these four bytes.
  EXPECT_EQ(FileText(File("pair.glb")).substr(0, 4), "glTF");
  // No scratch folder is left behind.
  EXPECT_FALSE(DirectoryExists(File(".export-pair.gltf")));
}

namespace
{

/// The triangles of a text glTF file and its buffer beside it: every primitive's positions
/// (metres, Y up, as written) by triangle corner.
std::vector<std::array<float, 3>> GltfCorners(const std::string& aFile, const std::string& aBuffer)
{
  const nlohmann::json J = nlohmann::json::parse(FileText(aFile));
  const std::string Bin = FileText(aBuffer);
  // Finds where an accessor's data starts in the buffer. Both offsets are optional in glTF and
  // count as 0 when absent. The pointer leads into Bin, so it must not outlive this function.
  const auto View = [&](const nlohmann::json& aAccessor, size_t aSize)
  {
    const auto& V = J.at("bufferViews").at(aAccessor.at("bufferView").get<size_t>());
    const size_t Start =
        V.value("byteOffset", size_t{0}) + aAccessor.value("byteOffset", size_t{0});
    EXPECT_LE(Start + aSize * aAccessor.at("count").get<size_t>(), Bin.size());
    return Bin.data() + Start;
  };
  std::vector<std::array<float, 3>> Corners;
  for (const auto& Mesh : J.at("meshes"))
    for (const auto& Primitive : Mesh.at("primitives"))
    {
      const auto& P = J.at("accessors").at(Primitive.at("attributes").at("POSITION").get<size_t>());
      const auto& I = J.at("accessors").at(Primitive.at("indices").get<size_t>());
      // Twelve bytes are three floats, read as tightly packed.
      const char* Points = View(P, 12);
      const int Type = I.at("componentType");
      // The glTF component types for unsigned 32-bit and 16-bit indices; anything else is read as
      // single bytes.
      const size_t Size = Type == 5125 ? 4 : Type == 5123 ? 2 : 1;
      const char* Indices = View(I, Size);
      for (size_t K = 0; K < I.at("count").get<size_t>(); ++K)
      {
        // Zeroed first because a narrow index fills only the low bytes: 0x34 0x12 gives 0x1234
        // with the upper half still 0.
        uint32_t Index = 0;
        std::memcpy(&Index, Indices + K * Size, Size); // little-endian
        std::array<float, 3> Corner{};
        // Index 5, for example, copies bytes 60 to 71. A point shared by several triangles is
        // repeated, so the result holds three entries per triangle.
        std::memcpy(Corner.data(), Points + 12 * size_t{Index}, 12);
        Corners.push_back(Corner);
      }
    }
  return Corners;
}

} // namespace

// The mesh of a board part with holes: closed, the box of the exact solid, its volume within
// 0.1 %, and every point of a hole's wall on its circle; a board face of a few holes and one of
// more than the mesher checks for crossing wires (100).
TEST_F(SwStepExportTest, GltfOfABoardWithHolesIsAClosedMeshOnTheExactShape)
{
  // 4 columns make 16 holes and 12 make 144, one on either side of the mesher's 100.
  for (const int Columns : {4, 12})
  {
    SCOPED_TRACE(Columns);
    const std::string Name = "holes" + std::to_string(Columns);
    TSwPartBuilder B(NewPart());
    B.SketchOn("Front Plane").Rectangle(0, 0, 0.02, 0.02);
    ASSERT_TRUE(B.Extrude(0.0016, true, false));
    B.SketchOn("Front Plane");
    std::vector<std::pair<double, double>> Holes;
    // 5 mm apart for 4 columns and about 1.67 mm for 12, with centres half a pitch in from the
    // edge. At 0.3 mm across, the holes touch neither each other nor the outline.
    const double Pitch = 0.02 / Columns;
    for (int X = 0; X < Columns; ++X)
      for (int Y = 0; Y < Columns; ++Y)
        Holes.emplace_back(Pitch * (X + 0.5), Pitch * (Y + 0.5));
    constexpr double cRadius = 0.00015;
    for (const auto& [X, Y] : Holes)
      B.Circle(X, Y, cRadius);
    ASSERT_TRUE(B.CutThroughAll());
    SaveAs(B.Doc, "Holes" + std::to_string(Columns) + ".sldprt");
    ASSERT_EQ(Export(B.Doc, File(Name + ".gltf")).first, 0);
    const TSimSwExportSummary Exact =
        SimSwExportSummary(*std::dynamic_pointer_cast<TSimSwModel>(B.Doc));
    ASSERT_EQ(Exact.Solids, 1);
    // For 16 holes: (0.0004 - 16 * pi * 0.00015^2) * 0.0016, about 6.382e-7 cubic metres. Checking
    // the summary by hand first lets the mesh be measured against it below.
    EXPECT_NEAR(Exact.Volume,
                (0.02 * 0.02 - static_cast<double>(Holes.size()) * M_PI * cRadius * cRadius) *
                    0.0016,
                1e-15);

    const auto Corners = GltfCorners(File(Name + ".gltf"), File(Name + ".bin"));
    ASSERT_EQ(Corners.size() % 3, 0u);
    ASSERT_GT(Corners.size(), 0u);
    // Back to the part's axes (Z up): the writer's (x, z, -y).
    std::vector<std::array<double, 3>> P;
    for (const auto& C : Corners)
      P.push_back({C[0], -static_cast<double>(C[2]), C[1]});
    // Closed: every edge, its corners welded by their written position, bounds two triangles.
    std::map<std::array<float, 3>, size_t> Ids;
    // A new position gets the number of positions known so far; a known one keeps its id, since
    // emplace does not overwrite. The floats must be equal exactly, so even a tiny gap between two
    // faces shows as open edges.
    const auto Id = [&](size_t aCorner)
    { return Ids.emplace(Corners[aCorner], Ids.size()).first->second; };
    std::map<std::pair<size_t, size_t>, int> Edges;
    double Volume = 0;
    for (size_t T = 0; T < P.size(); T += 3)
    {
      for (size_t K = 0; K < 3; ++K)
      {
        // The triangle at 6 gives the edges 6-7, 7-8 and 8-6. Ordering the two ids makes an edge
        // the same key from both neighbours, which run along it in opposite directions.
        const size_t A = Id(T + K), B2 = Id(T + (K + 1) % 3);
        ++Edges[{std::min(A, B2), std::max(A, B2)}];
      }
      const auto& [A, B1, C] = std::tie(P[T], P[T + 1], P[T + 2]);
      // Six times the signed volume of the tetrahedron from the origin to this triangle. Over a
      // closed mesh the parts outside the solid cancel, and the sum is positive only when the
      // triangles wind outwards, so the comparison below checks the winding too.
      Volume += (A[0] * (B1[1] * C[2] - B1[2] * C[1]) - A[1] * (B1[0] * C[2] - B1[2] * C[0]) +
                 A[2] * (B1[0] * C[1] - B1[1] * C[0])) /
                6;
    }
    int Open = 0;
    // One use is a gap in the mesh, three or more a surplus face; both count.
    for (const auto& [Edge, Uses] : Edges)
      Open += Uses != 2;
    EXPECT_EQ(Open, 0) << "edges not bounding two triangles";
    EXPECT_NEAR(Volume, Exact.Volume, Exact.Volume * 1e-3);
    for (int I = 0; I < 3; ++I)
    {
      // Starting values beyond any coordinate of this part, which measures centimetres, so the
      // first point replaces both.
      double Low = 1, High = -1;
      for (const auto& Q : P)
      {
        Low = std::min(Low, Q[I]);
        High = std::max(High, Q[I]);
      }
      EXPECT_NEAR(Low, Exact.Box[I], 1e-8) << I;
      EXPECT_NEAR(High, Exact.Box[I + 3], 1e-8) << I;
    }
    // Every point near a hole lies on its circle (the mesh's points are on the exact surface).
    int OnHoles = 0;
    // Distance is taken in X and Y only, so the rims on both board faces count. Twice the radius
    // is 0.3 mm, while the outline and the neighbouring holes stay more than 0.6 mm from a centre,
    // so no other point is caught.
    for (const auto& Q : P)
      for (const auto& [X, Y] : Holes)
        if (const double D = std::hypot(Q[0] - X, Q[1] - Y); D < 2 * cRadius)
        {
          EXPECT_NEAR(D, cRadius, 1e-8) << Q[0] << " " << Q[1] << " " << Q[2];
          ++OnHoles;
        }
    // Guards against the loop passing because it met no points: 16 holes need more than 256 hits
    // and 144 more than 2304. Corners are counted per triangle, so one rim point can count several
    // times.
    EXPECT_GT(OnHoles, static_cast<int>(Holes.size()) * 2 * 8);
  }
}
