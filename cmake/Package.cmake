# `cpack` (from the build folder) makes a Debian package of what cmake/Install.cmake installs:
# build/release/twang_<version>-1_<arch>.deb, to be installed with `apt install ./twang_*.deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twang)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Twang developers")
set(CPACK_PACKAGE_CONTACT "The Twang developers <twang@example.org>" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game: cut the rubber bands around an object")
set(CPACK_PACKAGE_DESCRIPTION "Drag a knife across the rubber bands wrapped around an object and cut them one
by one before they snap back. Between levels come small puzzles and toys, a
coin wallet, a knife shop and missions.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build; the package carries the stripped program.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries are read off the program by dpkg-shlibdeps (dpkg-dev), so the package
# depends on exactly the Debian libraries it was linked with, at the versions it needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GL driver at run time, which no link records: a window needs Mesa's (or another
# vendor's) driver; a headless run needs none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
