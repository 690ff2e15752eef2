# Read by cpack once for each kind of package it makes. The Debian package
# takes its dependencies from dpkg-shlibdeps, and CPack without it makes a
# package that depends on nothing: stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT dpkg_shlibdeps)
    message(FATAL_ERROR "dpkg-shlibdeps is not installed (apt-get install dpkg-dev): "
                        "without it the package would not name the libraries it needs.")
  endif()
endif()
