// What barter --help prints, made from about/barter and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/barter_help.h"
