#pragma once
// The web build's stand-in for libepoxy: in a browser the functions of WebGL2 (OpenGL ES 3.0) are
// linked directly, so there is nothing to load at run time.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
