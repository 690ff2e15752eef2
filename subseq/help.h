// What subseq --help prints, made from about/subseq and about/common into the
// build tree when the build is configured (about/about.cmake).
#pragma once

#include "about/subseq_help.h"
