# The calculation and the benches keep values in single precision by storing
# them through float (calc::sng, vb::toSingle), and some code rounds a double
# to single in place (x = float(x)). GCC 12's straight-line vectoriser drops
# that rounding where two neighbouring doubles are rounded so
# (p[0] = float(p[0]); p[1] = float(p[1]) compiles to nothing at -O2): the
# values would then carry digits that the stored data set does not hold.
# Where the compiler does so, that vectoriser is switched off for the whole
# program; it changes no other result, since vectorised code without
# -ffast-math computes bit for bit what the scalar code computes.
include(CheckCXXSourceRuns)
set(_rounding_check [=[
#include <cstring>
__attribute__((noinline)) void roundPair(double* p) { p[0] = float(p[0]); p[1] = float(p[1]); }
int main() {
    volatile double a = 0.1, b = 0.2;
    double p[2] = {a, b};
    roundPair(p);
    const double single[2] = {0x1.99999ap-4, 0x1.99999ap-3};  // 0.1f, 0.2f
    return std::memcmp(p, single, sizeof p) == 0 ? 0 : 1;
}
]=])
set(CMAKE_REQUIRED_FLAGS "-O2")
check_cxx_source_runs("${_rounding_check}" TRAVENNA_COMPILER_KEEPS_SINGLE_ROUNDING)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT TRAVENNA_COMPILER_KEEPS_SINGLE_ROUNDING)
  set(CMAKE_REQUIRED_FLAGS "-O2 -fno-tree-slp-vectorize")
  check_cxx_source_runs("${_rounding_check}" TRAVENNA_ROUNDING_KEPT_WITHOUT_SLP)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT TRAVENNA_ROUNDING_KEPT_WITHOUT_SLP)
    message(FATAL_ERROR "The compiler drops a double's rounding to single precision even without its "
                        "straight-line vectoriser; the calculation's numbers cannot be trusted with it.")
  endif()
  message(STATUS "The compiler drops neighbouring roundings to single precision when it vectorises "
                 "them: building with -fno-tree-slp-vectorize")
  add_compile_options(-fno-tree-slp-vectorize)
endif()
