// What the program reports about its own build.
#pragma once

#include "ravelin.h"

// "Mmm dd yyyy-hh:mm:ss": the date and time this program was compiled.
RtString APP_BUILD_STAMP();
// Eight lower-case hexadecimal digits fixed when the program was built.
RtString APP_PROJECT_ID();
