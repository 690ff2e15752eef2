# make package: a source tarball and a Debian package of the eight programs
# and their manual pages.
set(CPACK_PACKAGE_NAME filters)
set(CPACK_PACKAGE_VENDOR "the filters developers")
set(CPACK_PACKAGE_CONTACT "filters developers <filters@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY filters)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME filters-${PROJECT_VERSION})
# Version control (a directory, or a file in a second working tree), build
# trees and editor caches stay out of the source tarball.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
