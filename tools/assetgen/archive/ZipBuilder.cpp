/*
 * Builds a zip archive entirely in memory and returns its bytes. Entries are sorted and checked
 * for repeated names before minizip is opened on a set of callbacks that read and write one
 * `MemoryFile`. That object lives on the stack of `buildZip`, so the archive must be closed before
 * its bytes are moved out.
 */
#include "tools/assetgen/archive/ZipBuilder.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace assetgen {

namespace {

// A growable in-memory file for minizip, which seeks back to patch local headers.
struct MemoryFile {
    std::string data;
    // May lie beyond the end of `data` after a seek; the next write fills the gap.
    size_t pos = 0;
};

// The opaque pointer given to minizip already is the `MemoryFile`, so it serves as the stream;
// file name and mode are ignored.
voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    // Reads stop at the end of the data: with 10 bytes held and `pos` 8, a request for 4 returns
    // 2.
    const size_t n = std::min<size_t>(size, f->pos < f->data.size() ? f->data.size() - f->pos : 0);
    std::memcpy(buf, f->data.data() + f->pos, n);
    f->pos += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    // Grows only when the write passes the end, so patching an earlier header overwrites in place
    // and keeps what follows.
    if (f->pos + size > f->data.size()) f->data.resize(f->pos + size);
    std::memcpy(f->data.data() + f->pos, buf, size);
    f->pos += size;
    return size;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->pos; }

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* f = static_cast<MemoryFile*>(stream);
    size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = f->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = f->data.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    f->pos = base + static_cast<size_t>(offset);
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf) { return 0; }
int ZCALLBACK memError(voidpf, voidpf) { return 0; }

}  // namespace

std::optional<std::string> buildZip(std::vector<ZipEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    // Sorting has made equal names neighbours, so comparing each entry with the one before finds
    // every repeat.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].name == entries[i - 1].name) {
            std::fprintf(stderr, "assetgen: archive: entry %s added twice\n", entries[i].name.c_str());
            return std::nullopt;
        }
    }
    MemoryFile file;
    zlib_filefunc64_def io{memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &file};
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip) {
        std::fprintf(stderr, "assetgen: archive: minizip cannot create an archive\n");
        return std::nullopt;
    }
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_year = 1980;
        // The day is in bits 0 to 4, the month from bit 5 and the years since 1980 from bit 9,
        // with the time in the low 16 bits. Day 1 and month 1 give 33, shifted to 0x210000.
        // minizip uses this value when it is not zero, ahead of `tmz_date`.
        info.dosDate = (1u + (1u << 5)) << 16;  // 1980-01-01 00:00:00 in DOS form
        if (zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            std::fprintf(stderr, "assetgen: archive: minizip cannot add %s\n", e.name.c_str());
            ok = false;
            break;
        }
    }
    // Runs after a failed entry too, since it releases minizip's handle; on success it also writes
    // the central directory.
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (!ok) return std::nullopt;
    return std::move(file.data);
}

}  // namespace assetgen
