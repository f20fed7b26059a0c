/*
 * Drives libpng over a PNG held in memory so its pixels can be pulled in batches of rows. The
 * constructor checks the signature, reads the header and settles the form; readRows then continues
 * from where the last call stopped. libpng takes its input through a cursor into the caller's
 * bytes and reports errors by long jump, which two small wrappers turn into false. The form gates
 * everything: only Rows lets readRows reach libpng.
 */
#include "engine/render/PngRows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

struct PngRows::Source {
    const uint8_t* data;
    size_t size, offset;
};

// libpng keeps pointers to source and message, so this block lives on the heap at a fixed address
// until the destructor.
struct PngRows::Png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source{};
    char message[200] = {};
};

namespace {

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngRows::Source*>(png_get_io_ptr(png));
    // The offset never passes size, so the subtraction cannot wrap: with 100 bytes and offset 90,
    // a request for 11 fails and one for 10 succeeds.
    if (length > source->size - source->offset) png_error(png, "the data ends early");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng must not get control back from an error handler, hence the jump. The limit of 200 has to
// match the size of Png::message, since only a bare pointer arrives here.
void onError(png_structp png, png_const_charp message) {
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(text, 200, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}   // ancillary trouble: the pixels are still right

// C-style steps: between setjmp and a longjmp out of libpng no C++ object lives in these frames.
bool readHeader(png_structp png, png_infop info) {
    // Each wrapper sets its own jump point, because one set in a function that has returned must
    // not be jumped to.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

bool readRowsInto(png_structp png, uint8_t* out, size_t rowBytes, int count) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int i = 0; i < count; ++i) png_read_row(png, out + rowBytes * size_t(i), nullptr);
    return true;
}

}  // namespace

PngRows::PngRows(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        _form = Form::OtherForm;   // not a PNG: Image says why
        return;
    }
    // From here each early return leaves the form at its initial Broken, and the destructor frees
    // whatever was made.
    _png = new Png();
    _png->source = {data, size, 0};
    _png->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, _png->message, onError, onWarning);
    if (_png->png) _png->info = png_create_info_struct(_png->png);
    if (!_png->png || !_png->info) {
        logAt(LogLevel::Error, "PngRows: out of memory");
        return;
    }
    png_set_read_fn(_png->png, &_png->source, readFromMemory);
    if (!readHeader(_png->png, _png->info)) {
        logAt(LogLevel::Warning, "PngRows: corrupt header: %s", _png->message);
        return;
    }
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(_png->png, _png->info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
    _width = static_cast<int>(w);
    _height = static_cast<int>(h);
    // A file gamma other than sRGB's makes Image convert the colours: leave such files to it.
    double gamma = 0;
    const bool ownGamma = png_get_gAMA(_png->png, _png->info, &gamma) != 0 &&
                          !png_get_valid(_png->png, _png->info, PNG_INFO_sRGB) && (gamma < 0.45454 || gamma > 0.45456);
    // Eight-bit RGBA without interlacing means one pass and exactly four bytes a pixel, which
    // readRows relies on for its row size.
    const bool rows = depth == 8 && colourType == PNG_COLOR_TYPE_RGB_ALPHA && interlace == PNG_INTERLACE_NONE &&
                      !ownGamma && !png_get_valid(_png->png, _png->info, PNG_INFO_iCCP) && _width > 0 && _height > 0;
    _form = rows ? Form::Rows : Form::OtherForm;
}

PngRows::~PngRows() {
    if (!_png) return;
    if (_png->png) png_destroy_read_struct(&_png->png, _png->info ? &_png->info : nullptr, nullptr);
    delete _png;
}

bool PngRows::readRows(uint8_t* out, int count) {
    if (_form != Form::Rows || out == nullptr || count <= 0 || count > _height - _rowsRead) {
        logAt(LogLevel::Error, "PngRows: cannot read %d more rows (%d of %d read)", count, _rowsRead, _height);
        return false;
    }
    if (!readRowsInto(_png->png, out, size_t(_width) * 4, count)) {
        logAt(LogLevel::Warning, "PngRows: corrupt data at row %d: %s", _rowsRead, _png->message);
        // libpng cannot resume after an error, so the form now turns away later calls.
        _form = Form::Broken;
        return false;
    }
    _rowsRead += count;
    return true;
}

}  // namespace engine
