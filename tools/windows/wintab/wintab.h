// The Wintab interface for Qt's tablet support on Windows, taken from Wine's
// LGPL headers (Debian's libwine-dev): the macros that Wine's own headers
// supply and MinGW's do not are defined here first.
#pragma once

#include <windows.h>

#ifndef API
#define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif

#include "wine/wintab.h"
