// JPEG pictures: decoding a file into an OpenVG image, and copying images onto
// the surface unscaled.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <VG/openvg.h>
#include <jpeglib.h>

#include "shapes.h"

// Bytes of one pixel in the pixel buffer and in an uploaded image row.
static const size_t bytesPerPixel = 4;

// The format whose bytes at increasing addresses are red, green, blue, alpha:
// VG_sABGR_8888 on a little-endian machine. On a big-endian machine the same
// bytes read as VG_sRGBX_8888.
static VGImageFormat pixelFormat(void)
{
    unsigned int one = 1;
    unsigned char firstByte = *(unsigned char *)&one;
    return firstByte != 0 ? VG_sABGR_8888 : VG_sRGBX_8888;
}

// Byte count of a width x height pixel buffer, or 0 when it is empty or does
// not fit size_t.
static size_t pixelBufferSize(JDIMENSION width, JDIMENSION height)
{
    if (width == 0 || height == 0)
        return 0;
    if ((size_t)width > SIZE_MAX / bytesPerPixel / (size_t)height)
        return 0;
    return (size_t)height * ((size_t)width * bytesPerPixel);
}

// Packs one decoded row of `components` samples a pixel into RGBA bytes.
// Three samples are red, green, blue with opaque alpha; four are copied as they
// are, the fourth becoming alpha; any other count (one for greyscale) shows the
// first sample as a grey level, opaque.
static void packRow(const JSAMPLE *samples, JDIMENSION width, int components, VGubyte *out)
{
    // Each pixel's samples are read before any byte is written: the buffers
    // may alias (both are bytes), so otherwise every store forces a reload.
    JDIMENSION i;
    if (components == 3) {
        for (i = 0; i < width; i++, samples += 3, out += 4) {
            JSAMPLE red = samples[0], green = samples[1], blue = samples[2];
            out[0] = red;
            out[1] = green;
            out[2] = blue;
            out[3] = 255;
        }
    } else if (components == 4) {
        for (i = 0; i < width; i++, samples += 4, out += 4) {
            JSAMPLE s0 = samples[0], s1 = samples[1], s2 = samples[2], s3 = samples[3];
            out[0] = s0;
            out[1] = s1;
            out[2] = s2;
            out[3] = s3;
        }
    } else {
        for (i = 0; i < width; i++, samples += components, out += 4) {
            JSAMPLE grey = samples[0];
            out[0] = grey;
            out[1] = grey;
            out[2] = grey;
            out[3] = 255;
        }
    }
}

VGImage createImageFromJpeg(const char *filename)
{
    FILE *infile = fopen(filename, "rb");
    VGImageFormat format = pixelFormat();
    if (infile == NULL) {
        printf("Failed opening '%s' for reading!\n", filename);
        return VG_INVALID_HANDLE;
    }

    // Decoder errors are fatal through the standard error manager: it prints
    // libjpeg's message on standard error and ends the process.
    struct jpeg_decompress_struct dinfo;
    struct jpeg_error_mgr jerr;
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_stdio_src(&dinfo, infile);
    jpeg_read_header(&dinfo, TRUE);
    jpeg_start_decompress(&dinfo);

    JDIMENSION width = dinfo.output_width;
    JDIMENSION height = dinfo.output_height;
    int components = dinfo.output_components;

    JSAMPARRAY rowBuffer = (*dinfo.mem->alloc_sarray)((j_common_ptr)&dinfo, JPOOL_IMAGE,
                                                       width * (JDIMENSION)components, 1);

    size_t size = pixelBufferSize(width, height);
    VGubyte *pixels = size > 0 ? (VGubyte *)malloc(size) : NULL;
    if (pixels == NULL) {
        jpeg_destroy_decompress(&dinfo);
        fclose(infile);
        return VG_INVALID_HANDLE;
    }

    // Rows arrive top first; buffer row 0 is the bottom row, as in OpenVG images.
    size_t rowBytes = (size_t)width * bytesPerPixel;
    while (dinfo.output_scanline < height) {
        jpeg_read_scanlines(&dinfo, rowBuffer, 1);
        size_t bufferRow = height - dinfo.output_scanline;
        packRow(rowBuffer[0], width, components, pixels + bufferRow * rowBytes);
    }

    VGImage image = vgCreateImage(format, (VGint)width, (VGint)height, VG_IMAGE_QUALITY_BETTER);
    vgImageSubData(image, pixels, (VGint)rowBytes, format, 0, 0, (VGint)width, (VGint)height);

    // The rest of the file, end-of-image marker included, is never read.
    jpeg_destroy_decompress(&dinfo);
    fclose(infile);
    free(pixels);
    return image;
}

void Image(VGfloat x, VGfloat y, int w, int h, const char *filename)
{
    VGImage img = createImageFromJpeg(filename);
    if (img == VG_INVALID_HANDLE)
        return;
    // OpenVG copies only rectangles of at least 1x1 and flags anything smaller.
    if (w > 0 && h > 0)
        vgSetPixels((VGint)x, (VGint)y, img, 0, 0, w, h);
    vgDestroyImage(img);
}

void makeimage(VGfloat x, VGfloat y, int w, int h, VGubyte *data)
{
    VGImage img = vgCreateImage(VG_sABGR_8888, w, h, VG_IMAGE_QUALITY_BETTER);
    vgImageSubData(img, data, w * 4, VG_sABGR_8888, 0, 0, w, h);
    vgSetPixels((VGint)x, (VGint)y, img, 0, 0, w, h);
    vgDestroyImage(img);
}
