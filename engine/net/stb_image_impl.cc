// TEMPORARY: the stb_image implementation until the UI module, which owns it, is in the build.
// Delete this file (and its line in CMakeLists.txt) when engine/ui defines STB_IMAGE_IMPLEMENTATION.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
