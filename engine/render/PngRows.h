#pragma once
// Reads a PNG row by row, so that a large one can go into a texture a band at a time instead of
// as a whole decoded image beside the driver's copy (16 MB more for a 2048² atlas while it loads).
// Only the form the asset tool writes is read this way: 8-bit RGBA, not interlaced, no gamma of
// its own (an sRGB or unmarked file). For it the rows are exactly what Image decodes (straight
// alpha, top row first); any other PNG answers OtherForm and is left to Image.
// The data must outlive the reader. Corrupt data: a "PngRows: " log line, readRows false.
#include <cstddef>
#include <cstdint>

namespace engine {

class PngRows {
public:
    enum class Form { Rows, OtherForm, Broken };

    PngRows(const uint8_t* data, size_t size);   // reads the header
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    Form form() const { return _form; }
    int width() const { return _width; }
    int height() const { return _height; }
    // The next `count` rows into `out` (count · width · 4 bytes). False when the data is corrupt
    // or fewer rows are left; the reader is then Broken.
    bool readRows(uint8_t* out, int count);

    struct Source;

private:
    Form _form = Form::Broken;
    int _width = 0, _height = 0, _rowsRead = 0;
    struct Png;
    Png* _png = nullptr;
};

}  // namespace engine
