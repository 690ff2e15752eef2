// What prodsum --help prints, made from about/prodsum and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/prodsum_help.h"
