/*
 * Computes MD5 digests through OpenSSL's EVP interface. Both public functions take a context from
 * newContext(), feed it bytes and let finish() write the hexadecimal text; a failing step becomes
 * an empty string or nullopt.
 */
#include "engine/net/Md5.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Returns null when either allocation or initialisation fails, so callers have one thing to test.
Context newContext() {
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) context.reset();
    return context;
}

// Ends the digest, so the context takes no more bytes after this. The high half of a byte comes
// first: 0x3f becomes "3f".
std::string finish(EVP_MD_CTX* context) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * static_cast<size_t>(length));
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
    Context context = newContext();
    if (!context || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) return "";
    return finish(context.get());
}

std::optional<std::string> md5HexOfFile(const std::string& path) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    Context context = newContext();
    if (!file || !context) return std::nullopt;
    std::array<char, size_t{64} * 1024> buffer{};
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        if (EVP_DigestUpdate(context.get(), buffer.data(), got) != 1) return std::nullopt;
    }
    // fread returns 0 both at the end and on an error; without this check a partly read file would
    // yield a plausible digest.
    if (std::ferror(file.get())) return std::nullopt;
    std::string digest = finish(context.get());
    if (digest.empty()) return std::nullopt;
    return digest;
}

}  // namespace engine
