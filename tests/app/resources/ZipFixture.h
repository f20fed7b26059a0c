#pragma once
// Small zip files for the unpacking tests, written with minizip: ordinary entries (deflated or
// stored) and raw entries whose header says whatever the test wants (size, CRC), to build the
// damaged and hostile archives a test needs.
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ZipEntry {
    std::string name;
    std::string data;
    bool stored = false;   // method 0 instead of deflate
    // Raw entries: `data` is deflated as it is, and the header claims these instead.
    bool raw = false;
    uint64_t declaredSize = 0;
    uint32_t declaredCrc = 0;
};

// Raw deflate (no zlib header), as a zip entry holds it.
inline std::string deflateRaw(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline uint32_t crcOf(const std::string& data) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// False when minizip refuses anything.
inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        if (e.raw) {
            const std::string packed = deflateRaw(e.data);
            ok = ok && zipOpenNewFileInZip2_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                               Z_BEST_COMPRESSION, 1, e.declaredSize >= 0xffffffffu) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(packed.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZipRaw64(zip, e.declaredSize, e.declaredCrc) == ZIP_OK;
        } else {
            ok = ok && zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                             e.stored ? 0 : Z_DEFLATED, e.stored ? 0 : Z_DEFAULT_COMPRESSION,
                                             0) == ZIP_OK;
            ok = ok && zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace testing_support
