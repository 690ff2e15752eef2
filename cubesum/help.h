// What cubesum --help prints, made from about/cubesum and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/cubesum_help.h"
