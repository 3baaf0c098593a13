/* The one place stb's single-file libraries are compiled: pictures (read, written and halved for
 * their mipmaps), fonts and their atlas packing, and Ogg Vorbis. Every other file includes the headers only. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

/* Some distributions ship the Vorbis decoder as stb_vorbis.c, Debian as stb_vorbis.h with the
 * implementation inside. */
#if __has_include(<stb_vorbis.c>)
#include <stb_vorbis.c>
#else
#include <stb_vorbis.h>
#endif
