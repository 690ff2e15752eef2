// What arrangements --help prints, made from about/arrangements and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/arrangements_help.h"
