#pragma once
// The application's own version: the project version of the build, four numbers.

#include "varnel_version.h"

namespace varnel::app {

inline constexpr int kAppVersion[4] = {VARNEL_VERSION_MAJOR, VARNEL_VERSION_MINOR, VARNEL_VERSION_PATCH,
                                       VARNEL_VERSION_TWEAK};

}  // namespace varnel::app
