#include "JpegEncoder.h"

#include "PlatformError.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back
// into compress(), which holds no C++ objects, and the error becomes an exception there.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// A destination that grows one malloc'ed block, which the caller frees whatever happens.
struct MemoryDestination {
    jpeg_destination_mgr base;
    unsigned char* data;
    std::size_t capacity;
};

constexpr std::size_t initialCapacity = 64 * 1024;

void initDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    dest->data = static_cast<unsigned char*>(std::malloc(initialCapacity));
    if (!dest->data)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    dest->capacity = initialCapacity;
    dest->base.next_output_byte = dest->data;
    dest->base.free_in_buffer = dest->capacity;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    auto* grown = static_cast<unsigned char*>(std::realloc(dest->data, dest->capacity * 2));
    if (!grown)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
    dest->data = grown;
    dest->base.next_output_byte = grown + dest->capacity;
    dest->base.free_in_buffer = dest->capacity;
    dest->capacity *= 2;
    return TRUE;
}

void termDestination(j_compress_ptr) {}

// The picture's rows as libjpeg reads them: a 32-bit picture straight from its own rows (the
// converter skips the unused byte), any other one through a copy of three bytes a pixel.
struct Rows {
    QImage picture;
    int components;
    J_COLOR_SPACE space;
};

Rows rowsOf(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32)
        return {picture, 4, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB};
    return {picture.convertToFormat(QImage::Format_RGB888), 3, JCS_RGB};
}

bool compress(const Rows& rows, MemoryDestination& dest, ErrorManager& errors)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.base.init_destination = initDestination;
    dest.base.empty_output_buffer = emptyOutputBuffer;
    dest.base.term_destination = termDestination;
    cinfo.dest = &dest.base;

    cinfo.image_width = JDIMENSION(rows.picture.width());
    cinfo.image_height = JDIMENSION(rows.picture.height());
    cinfo.input_components = rows.components;
    cinfo.in_color_space = rows.space;
    jpeg_set_defaults(&cinfo);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&cinfo, 100, TRUE);

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.picture.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

std::string encodeJpeg(const QImage& picture)
{
    MemoryDestination dest{};
    ErrorManager errors{};
    const bool ok = compress(rowsOf(picture), dest, errors);
    std::string bytes;
    if (ok)
        bytes.assign(reinterpret_cast<const char*>(dest.data), dest.capacity - dest.base.free_in_buffer);
    std::free(dest.data);
    if (!ok)
        throw PlatformError(Utf8Message{std::string("рисунок не сжимается в JPEG (libjpeg: ") + errors.message + ")"});
    return bytes;
}
