// The stb implementations this module owns: image writing and font rasterising (image
// decoding is built by the UI's resources).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

