// JPEG pictures: decoding a file into an OpenVG image, and copying images onto
// the surface unscaled.
#include <limits.h>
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

// The largest value an OpenVG limit query gives, 0 when it gives none.
static unsigned long long imageLimit(VGParamType limit)
{
    VGint value = vgGeti(limit);
    return value > 0 ? (unsigned long long)value : 0;
}

// True when a width x height image of 4 bytes a pixel is within the OpenVG
// implementation's image limits. JPEG sizes are at most 65535 a side, so the
// products cannot overflow.
static bool withinImageLimits(JDIMENSION width, JDIMENSION height)
{
    unsigned long long pixels = (unsigned long long)width * height;
    return width <= imageLimit(VG_MAX_IMAGE_WIDTH) && height <= imageLimit(VG_MAX_IMAGE_HEIGHT) &&
           pixels <= imageLimit(VG_MAX_IMAGE_PIXELS) && pixels * bytesPerPixel <= imageLimit(VG_MAX_IMAGE_BYTES);
}

// Asks libjpeg for four bytes a pixel where it can give them: colour and
// greyscale pictures come out as red, green, blue and an opaque fourth byte,
// exactly the bytes of an image pixel, so their rows are decoded in place.
// CMYK pictures already have four components. Anything else keeps libjpeg's
// default and is packed row by row.
static void askForFourBytesAPixel(j_decompress_ptr dinfo)
{
#ifdef JCS_EXTENSIONS
    if (dinfo->out_color_space == JCS_RGB || dinfo->out_color_space == JCS_GRAYSCALE)
        dinfo->out_color_space = JCS_EXT_RGBX;
#else
    (void)dinfo;
#endif
}

// libjpeg's own working memory for a picture whose image takes `imageBytes`:
// a progressive picture keeps every coefficient of every component (2 bytes
// a sample, at most 4 components), plus fixed tables and row buffers. A file
// needing more is damaged or hostile; libjpeg then stops with its message.
static long decoderMemoryLimit(size_t imageBytes)
{
    const size_t fixed = (size_t)16 << 20;
    const size_t limit = fixed + 4 * imageBytes;
    return limit > (size_t)LONG_MAX ? LONG_MAX : (long)limit;
}

// A progressive picture is sent in scans, and each scan passes over the whole
// picture, so a small file repeating scans costs time without bound. Real
// pictures have a few dozen at most; after this many the rest of the file is
// ignored, as if it ended there, and the picture shows what came before.
static const int maxScans = 500;

// libjpeg messages of our own, after the library's table.
enum { tooManyScansMessage = 1000 };
static const char *const decoderMessages[] = {"Picture has more than %d scans; the rest is ignored", NULL};

// A data source's refill that ends the file: an end-of-image marker, every time.
static boolean endOfFile(j_decompress_ptr dinfo)
{
    static const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};
    dinfo->src->next_input_byte = endOfImage;
    dinfo->src->bytes_in_buffer = sizeof endOfImage;
    return TRUE;
}

// libjpeg's progress hook, called as it reads: past the last scan allowed,
// warns once and cuts the file short.
static void limitScans(j_common_ptr cinfo)
{
    j_decompress_ptr dinfo = (j_decompress_ptr)cinfo;
    if (dinfo->input_scan_number <= maxScans || dinfo->src->fill_input_buffer == endOfFile)
        return;
    cinfo->err->msg_code = tooManyScansMessage;
    cinfo->err->msg_parm.i[0] = maxScans;
    (*cinfo->err->output_message)(cinfo);  // always: not one of the warnings shown only first
    cinfo->err->num_warnings++;
    dinfo->src->bytes_in_buffer = 0;
    dinfo->src->fill_input_buffer = endOfFile;
}

// Rows decoded and uploaded together. The pixel buffer holds one strip of
// them, few enough to stay in the cache between the decoder writing it and
// OpenVG reading it, so no whole-picture buffer is allocated and faulted in.
static const JDIMENSION stripRows = 16;

// Decodes up to `rows` rows, top first, into `strip` so that its row 0 is the
// bottom one, as in OpenVG images. Four-component output lands in place; other
// output goes through `rowBuffer`. Gives the number of rows decoded.
static JDIMENSION decodeStrip(j_decompress_ptr dinfo, JSAMPARRAY rowBuffer, JDIMENSION rows, VGubyte *strip)
{
    const size_t rowBytes = (size_t)dinfo->output_width * bytesPerPixel;
    const JDIMENSION first = dinfo->output_scanline;
    if (dinfo->output_components == 4) {
        JSAMPROW rowPointers[stripRows];
        for (JDIMENSION i = 0; i < rows; i++)
            rowPointers[i] = strip + (size_t)(rows - 1 - i) * rowBytes;
        while (dinfo->output_scanline - first < rows)
            jpeg_read_scanlines(dinfo, rowPointers + (dinfo->output_scanline - first), rows - (dinfo->output_scanline - first));
    } else {
        while (dinfo->output_scanline - first < rows) {
            VGubyte *stripRow = strip + (size_t)(rows - 1 - (dinfo->output_scanline - first)) * rowBytes;
            jpeg_read_scanlines(dinfo, rowBuffer, 1);
            packRow(rowBuffer[0], dinfo->output_width, dinfo->output_components, stripRow);
        }
    }
    return rows;
}

// Decodes the picture strip by strip, uploading each strip into its place in
// `image`, the top strip first; the image's row 0 is the picture's bottom row.
static void decodeInto(j_decompress_ptr dinfo, JSAMPARRAY rowBuffer, VGubyte *strip, VGImage image, VGImageFormat format)
{
    const JDIMENSION width = dinfo->output_width, height = dinfo->output_height;
    while (dinfo->output_scanline < height) {
        JDIMENSION left = height - dinfo->output_scanline;
        JDIMENSION rows = decodeStrip(dinfo, rowBuffer, left < stripRows ? left : stripRows, strip);
        vgImageSubData(image, strip, (VGint)(width * bytesPerPixel), format, 0, (VGint)(height - dinfo->output_scanline),
                       (VGint)width, (VGint)rows);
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
    // libjpeg's message on standard error and ends the process. Its warnings
    // are printed and decoding goes on, as when the scans are cut short.
    struct jpeg_decompress_struct dinfo;
    struct jpeg_error_mgr jerr;
    dinfo.err = jpeg_std_error(&jerr);
    jerr.addon_message_table = decoderMessages;
    jerr.first_addon_message = tooManyScansMessage;
    jerr.last_addon_message = tooManyScansMessage;
    jpeg_create_decompress(&dinfo);
    struct jpeg_progress_mgr progress = {limitScans, 0, 0, 0, 0};
    dinfo.progress = &progress;
    jpeg_stdio_src(&dinfo, infile);
    jpeg_read_header(&dinfo, TRUE);
    askForFourBytesAPixel(&dinfo);
    jpeg_calc_output_dimensions(&dinfo);

    JDIMENSION width = dinfo.output_width;
    JDIMENSION height = dinfo.output_height;

    // The header alone tells the size, so a picture that can never become an
    // image is refused here, before anything of its size is allocated however
    // small its file. The image is made before any decoding buffer: beyond the
    // limits (VG_MAX_IMAGE_WIDTH and the others) vgCreateImage records
    // VG_ILLEGAL_ARGUMENT_ERROR, and beyond the image memory left, which OpenVG
    // has no query for, VG_OUT_OF_MEMORY_ERROR; the error stays pending.
    // JPEG sizes are at most 65535 a side, so no byte count below overflows.
    VGImage image = vgCreateImage(format, (VGint)width, (VGint)height, VG_IMAGE_QUALITY_BETTER);
    size_t rowBytes = (size_t)width * bytesPerPixel;
    VGubyte *strip = NULL;
    if (image != VG_INVALID_HANDLE && withinImageLimits(width, height))
        strip = (VGubyte *)malloc(rowBytes * (height < stripRows ? height : stripRows));
    if (strip == NULL) {
        if (image != VG_INVALID_HANDLE)
            vgDestroyImage(image);
        jpeg_destroy_decompress(&dinfo);
        fclose(infile);
        return VG_INVALID_HANDLE;
    }

    dinfo.mem->max_memory_to_use = decoderMemoryLimit(rowBytes * height);
    jpeg_start_decompress(&dinfo);
    JSAMPARRAY rowBuffer = NULL;
    if (dinfo.output_components != 4)
        rowBuffer = (*dinfo.mem->alloc_sarray)((j_common_ptr)&dinfo, JPOOL_IMAGE,
                                               width * (JDIMENSION)dinfo.output_components, 1);
    decodeInto(&dinfo, rowBuffer, strip, image, format);

    // The rest of the file, end-of-image marker included, is never read.
    jpeg_destroy_decompress(&dinfo);
    fclose(infile);
    free(strip);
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
