/* png_pixels FILE.png: decodes the PNG with libpng and prints its width, its
 * height and a checksum (FNV-1a) of its pixels as RGBA, so that two PNGs can
 * be compared by what they show; exit status 1 when the file is no PNG
 * libpng reads whole. */
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: png_pixels FILE.png\n");
        return 2;
    }
    png_image image = {0};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        fprintf(stderr, "png_pixels: %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGBA;
    size_t size = PNG_IMAGE_SIZE(image);
    png_bytep pixels = malloc(size);
    if (pixels == NULL || !png_image_finish_read(&image, NULL, pixels, 0, NULL)) {
        fprintf(stderr, "png_pixels: %s: %s\n", argv[1], pixels == NULL ? "out of memory" : image.message);
        return 1;
    }
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
    printf("%u %u %016llx\n", (unsigned)image.width, (unsigned)image.height, (unsigned long long)hash);
    free(pixels);
    return 0;
}
