// Tests of the coordinate systems of a document.
#include "swlayer/SwCoordinateSystems.h"

#include "tests/swlayer/SwLayerFixture.h"

namespace
{

// Tests inserting, finding and reading coordinate systems in a part. Insert always asks for the
// same fixed name, so the first call succeeds and a second one in the same part runs into the name
// already taken.
class SwCoordinateSystemsTest : public TSwLayerTest
{
protected:
  // The axes are turned a quarter about z: x points along +y and y along -x. Only the origin's x
  // differs between calls.
  std::shared_ptr<IFeature> Insert(const std::shared_ptr<IModelDoc2>& aPart, double aX)
  {
    const auto Math = Sw()->GetMathUtility();
    return InsertEcadCoordinateSystem(aPart, Math->CreatePoint({aX, 0.002, 0}),
                                      Math->CreateVector({0, 1, 0}), Math->CreateVector({-1, 0, 0}),
                                      nullptr);
  }
};

TEST_F(SwCoordinateSystemsTest, EcadIsFoundInAnyCaseAndNamedOnlyOnce)
{
  auto Part = NewPart();
  TSwInterfaceList Systems;
  GetCoordinateSystemFeatures(Part, Systems);
  EXPECT_TRUE(Systems.empty());
  EXPECT_FALSE(FindCoordinateSystem(Part, "Ecad"));

  const auto First = Insert(Part, 0.001);
  ASSERT_TRUE(First);
  EXPECT_EQ(First->Name(), "Ecad");
  EXPECT_EQ(FindCoordinateSystem(Part, "ecad"), First);
  const auto Data = GetCoordinateSystemData(First);
  ASSERT_TRUE(Data);
  const TSwDoubles T = Data->Transform()->ArrayData();
  // The first nine values are the x, y and z axes in turn, the next three the origin, so the
  // turned axes appear as 0 1 0 and -1 0 0.
  EXPECT_EQ(TSwDoubles(T.begin(), T.begin() + 12),
            (TSwDoubles{0, 1, 0, -1, 0, 0, 0, 0, 1, 0.001, 0.002, 0}));

  // A second one cannot take the name: the error reaches the caller, the first stays found.
  EXPECT_THROW(Insert(Part, 0.005), ESwError);
  Systems.clear();
  GetCoordinateSystemFeatures(Part, Systems);
  // The second system stays in the part although naming it threw, so a caller that catches the
  // error still has an extra feature there.
  EXPECT_EQ(Systems.size(), 2u);
  EXPECT_EQ(FindCoordinateSystem(Part, "ECAD"), First);

  // A feature of another type gives null, and so does an insertion without a part.
  EXPECT_FALSE(GetCoordinateSystemData(std::dynamic_pointer_cast<IFeature>(Part->FirstFeature())));
  EXPECT_FALSE(InsertEcadCoordinateSystem(nullptr, nullptr, nullptr, nullptr, nullptr));
}

} // namespace
