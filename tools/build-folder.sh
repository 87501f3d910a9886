# Sourced by setup.sh, test.sh and run.sh: the build folder they share.
# TRAVENNA_SANITIZE=1 selects the sanitized build (cmake/Sanitize.cmake),
# kept in a folder of its own so that the ordinary one stays as it is;
# TRAVENNA_BUILD_DIR overrides either.
if [ "${TRAVENNA_SANITIZE:-0}" = 1 ]; then
  BUILD="${TRAVENNA_BUILD_DIR:-$TOP/build-sanitize}"
  SANITIZE=ON
else
  BUILD="${TRAVENNA_BUILD_DIR:-$TOP/build}"
  SANITIZE=OFF
fi
