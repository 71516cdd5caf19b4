#include "build_info.h"

#ifndef CRATEFALLER_PROJECT_ID
#error "the build defines CRATEFALLER_PROJECT_ID"
#endif

// __DATE__ is "Mmm dd yyyy" with the day padded by a space, __TIME__ "hh:mm:ss".
RtString APP_BUILD_STAMP() { return RtString(__DATE__ "-" __TIME__); }

RtString APP_PROJECT_ID() { return RtString(CRATEFALLER_PROJECT_ID); }
