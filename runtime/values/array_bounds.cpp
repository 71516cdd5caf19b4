// ARRAY_BOUNDS: the program's query for an array's extents.
#include "ravelin.h"

namespace {

// which counts dimensions from 0. Any other value, including a fraction such as 0.5 or NaN,
// matches none of the tests and gives 0.
RtNumber ExtentOf(const ravelin::ArrayShape& shape, RtNumber which) {
  if (which == 0) return shape.Dim1();
  if (which == 1) return shape.Dim2();
  if (which == 2) return shape.Dim3();
  if (which == 3) return shape.Dim4();
  return 0;
}

}  // namespace

// All three array kinds share the one lookup through the ArrayShape they convert to.
RtNumber ARRAY_BOUNDS(const RtArray& array, RtNumber which) { return ExtentOf(array, which); }
RtNumber ARRAY_BOUNDS(const RtIntArray& array, RtNumber which) { return ExtentOf(array, which); }
RtNumber ARRAY_BOUNDS(const RtStringArray& array, RtNumber which) { return ExtentOf(array, which); }
