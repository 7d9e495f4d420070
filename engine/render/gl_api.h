// The one place the renderer pulls in the GL function loader. Only the
// renderer's own .cpp files include this header.
#pragma once

#include <epoxy/gl.h>
