// The one place the renderer pulls in GL: the function loader on the desktop,
// and in the browser GLES 3.0 headers over WebGL2 (emscripten binds the calls
// itself). Only the renderer's own .cpp files include this header.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
