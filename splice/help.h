// What splice --help prints, made from about/splice and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/splice_help.h"
