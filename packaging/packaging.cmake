# make package: a Debian package of the eight programs, their manual pages,
# the copyright file and the changelog; and a source tarball. The copyright
# file and the changelog are installed by make install too.
set(doc_dir share/doc/${PROJECT_NAME})

# The copyright file in Debian's machine-readable format, its licence text
# taken from LICENSE: from "Permission" on, each line indented by one
# space, a blank line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(FIND "${licence}" "Permission" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " LICENCE_TEXT " ${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright DESTINATION ${doc_dir})

# The changelog, in Debian's format. A package whose version has no Debian
# revision (1.2.0, not 1.2.0-1) is its own upstream: its one changelog is
# changelog.gz.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/doc/changelog COPYONLY)
install_compressed(changelog ${doc_dir} ${CMAKE_BINARY_DIR}/doc/changelog)

# The programs installed carry no .comment section (the names of the
# compilers that made their parts), as Debian strips it from the binaries
# it packages.
foreach(program ${PROGRAMS})
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")")
endforeach()

# Built with -D_FORTIFY_SOURCE=2, the programs call no function whose
# buffer size the compiler knows, so no call is fortified: lintian's
# information that none is, is no finding. The overrides are the
# package's alone (the component lintian, which only CPack installs):
# make install leaves them out.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME ${PROJECT_NAME} COMPONENT lintian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the exact-filters developers")
set(CPACK_PACKAGE_CONTACT "exact-filters developers <exact-filters@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The description names the vector kernel sets of the processor built for.
set(SCANNED_WITH)
if(KERNEL_SETS_VECTOR)
  set(SCANNED_WITH "\nInput is scanned with ${KERNEL_SETS_VECTOR} code where the processor has it.")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/description.txt.in ${CMAKE_BINARY_DIR}/doc/description.txt
               @ONLY)
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_BINARY_DIR}/doc/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
# What the package holds: everything make install installs, and the
# lintian overrides.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};lintian;/")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the libraries the programs link, with the versions their symbols
# need, from dpkg-shlibdeps (dpkg-dev). CPack would leave Depends empty
# without it: cpack-checks.cmake stops the build of the package instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-checks.cmake)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
# Version control (a directory, or a file in a second working tree), build
# trees and editor caches stay out of the source tarball.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/\\\\.cache/")

include(CPack)

if(BUILD_TESTING AND CMAKE_BUILD_TYPE STREQUAL "Release")
  # Two builds of the same sources in two directories make the same package.
  # The second is configured as this one was: same compiler (a cross build's
  # toolchain) and the same package architecture.
  set(same_settings -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE})
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND same_settings -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  endif()
  if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    list(APPEND same_settings
         -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
  endif()
  add_test(NAME reproducible_package
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/reproducible_test.sh ${CMAKE_COMMAND}
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${same_settings})
  set_tests_properties(reproducible_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                                                       LABELS package)
endif()
