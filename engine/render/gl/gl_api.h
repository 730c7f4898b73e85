#pragma once
// The OpenGL entry points, declared by the system's core-profile header and resolved by
// linking the vendor-neutral OpenGL library, which dispatches to the current context.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
