// What aboveavg --help prints, made from about/aboveavg and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/aboveavg_help.h"
