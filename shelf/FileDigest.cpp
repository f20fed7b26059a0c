/*
 * Computes hexadecimal digests through OpenSSL's EVP interface, for a file or for bytes in memory.
 * Both functions take a fresh DigestContext through start, add and finishHex in that order, and
 * give an empty string when a step fails.
 */
#include "shelf/FileDigest.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

struct DigestContext {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
    bool start() { return ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1; }
    bool add(const void* data, size_t size) { return EVP_DigestUpdate(ctx, data, size) == 1; }
    std::string finishHex() {
        unsigned char bytes[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(ctx, bytes, &length) != 1) return {};
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < length; ++i) {
            // High half first, with leading zeros kept: the byte 10 becomes "0a".
            hex += kHex[bytes[i] >> 4];
            hex += kHex[bytes[i] & 15];
        }
        return hex;
    }
};

}  // namespace

std::string md5HexOfCachedFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    DigestContext digest;
    if (!file || !digest.start()) return {};
    // Reading in blocks keeps memory use fixed however large the file is.
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        if (!digest.add(buffer, n)) return {};
    // fread gives 0 both at the end and on an error; without this test a partly read file would
    // yield a plausible but wrong digest.
    if (std::ferror(file.get())) return {};
    return digest.finishHex();
}

std::string md5HexOf(std::string_view bytes) {
    DigestContext digest;
    if (!digest.start() || !digest.add(bytes.data(), bytes.size())) return {};
    return digest.finishHex();
}
