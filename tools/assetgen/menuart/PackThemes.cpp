/*
 * Keeps one fixed colour table for the picture packs and hands it out by reference, so a caller
 * reads a row in place by its position.
 */
#include "tools/assetgen/menuart/PackThemes.h"

namespace assetgen::menuart {

const std::vector<PackTheme>& packThemes() {
    // Built on the first call and kept until the program ends, so references to it stay valid.
    // Each row's position equals its id; keep it so when adding or moving rows, because lookups go
    // by index. The seven colours fill the struct's fields in declaration order.
    static const std::vector<PackTheme> themes = {
        {0, "zoo", rgb(0xffd54a), rgb(0xff9500), rgb(0xc25e00), rgb(0x8fdcff), rgb(0xe6f9ff), rgb(0x9be15d), rgb(0x4caf50)},
        {1, "dolls", rgb(0xffa3d9), rgb(0xf0479f), rgb(0xa8246a), rgb(0xf6c8ff), rgb(0xfff0fa), rgb(0xffc6e4), rgb(0xf58cc4)},
        {2, "school", rgb(0x7cc8ff), rgb(0x2b74e4), rgb(0x164a9e), rgb(0xa5e3ff), rgb(0xfffbe0), rgb(0xa6e36d), rgb(0x5cb84a)},
        {3, "music", rgb(0xd1a6ff), rgb(0x7d43e6), rgb(0x4a1f9c), rgb(0x5b3fb8), rgb(0xb58cf0), rgb(0x8b5a2b), rgb(0x5e3a1a)},
        {4, "cars", rgb(0xff8f80), rgb(0xe53935), rgb(0x9c1c1a), rgb(0x86d8ff), rgb(0xe8f8ff), rgb(0x9ddc6a), rgb(0x58b04a)},
        {5, "food", rgb(0xb4ec6f), rgb(0x3fae3a), rgb(0x1f6e21), rgb(0xffe7a8), rgb(0xfff7e3), rgb(0x9fe07a), rgb(0x5fba4f)},
        {6, "halloween", rgb(0xffb25c), rgb(0xff6a00), rgb(0x5b2a86), rgb(0x5a3d9e), rgb(0xf59e6b), rgb(0x6b4a8f), rgb(0x3f2a60)},
        {7, "christmas", rgb(0xff7d7d), rgb(0xd7263d), rgb(0x1f6e3d), rgb(0x2f5fb3), rgb(0x9cc8f2), rgb(0xffffff), rgb(0xd8ecfa)},
        {8, "dinosaurs", rgb(0x86eab5), rgb(0x1c9e6b), rgb(0x0d5c3c), rgb(0xffd9a0), rgb(0xfff3dc), rgb(0x8fd36a), rgb(0x4f9e3e)},
    };
    return themes;
}

}  // namespace assetgen::menuart
