// Whole host coordinates from outline values: halves to even, and a value the host's 32-bit
// coordinates cannot hold refused by name instead of wrapped.
#include "pcbaccess/HostCoords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(HostCoords, ValuesBeyondTheCoordinatesAreRefusedNotWrapped)
{
  EXPECT_EQ(ToHostCoord(2.5), 2);
  EXPECT_EQ(ToHostCoord(-3.5), -4);
  EXPECT_EQ(ToHostCoord(2147483647.4), 2147483647);
  EXPECT_EQ(ToHostCoord(-2147483648.5), -2147483647 - 1);
  // 20503.2704 mil once came out of a height scaled by 1000 through a plain narrowing.
  for (const double value :
       {2147483647.5, 4.5e9, -2147483649.0, -1e300, 1e300, HUGE_VAL, std::nan("")})
  {
    SCOPED_TRACE(value);
    try
    {
      ToHostCoord(value);
      ADD_FAILURE() << "accepted";
    }
    catch (const EConvertError& e)
    {
      EXPECT_EQ(e.Message(),
                "'" + FloatToStr(value) + "' is outside the range of board coordinates");
    }
  }
  EXPECT_THROW(MilsToHostUnits(450.0 * 1000 * 1000), EConvertError);
}

} // namespace
