// What swapcount --help prints, made from about/swapcount and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/swapcount_help.h"
