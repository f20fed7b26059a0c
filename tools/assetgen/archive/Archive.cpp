/*
 * Builds a zip of the catalogue's archived sounds and a text listing that carries a content
 * version and the entry names. Sounds are rendered in parallel, then sorted by name, so catalogue
 * order and thread timing do not affect the entry order. The version and the listing come from
 * that sorted list before the zip builder takes it over. Whether the files were rebuilt or already
 * current, the result depends on reading both back and finding the same names in the same order.
 */
#include "tools/assetgen/archive/Archive.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/archive/ZipBuilder.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"
#include "tools/assetgen/sounds/SoundCatalogue.h"

namespace assetgen {

namespace {

// Runs one CRC-32 over names and contents in the given order, so the caller must sort first for a
// stable version.
std::string contentVersion(const std::vector<ZipEntry>& sorted) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const ZipEntry& e : sorted) {
        // The extra byte is the name's terminating zero. It marks where the name ends: name "ab"
        // with content "c" feeds different bytes from name "a" with content "bc".
        crc = crc32(crc, reinterpret_cast<const Bytef*>(e.name.c_str()), static_cast<uInt>(e.name.size() + 1));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size()));
    }
    // Eight hex digits and the terminating zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFul));
    return hex;
}

bool checkListingMatchesArchive(const fs::path& txtPath, const fs::path& zipPath) {
    const auto text = readWholeFile(txtPath);
    const auto listing = text ? parseArchiveListing(*text) : std::nullopt;
    const auto entries = listZipEntries(zipPath);
    if (!listing || !entries) {
        std::fprintf(stderr, "assetgen: archive: cannot read back %s or %s\n", txtPath.c_str(), zipPath.c_str());
        return false;
    }
    // Compares order as well as names, so the same entries listed in another order fail.
    if (listing->entries != *entries) {
        std::fprintf(stderr, "assetgen: archive: %s does not list exactly the entries of %s\n", txtPath.c_str(),
                     zipPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Puts the line break before each entry, so the text ends without one; version "1a" with entries
// "a" and "b" gives "Version: 1a\na\nb".
std::string formatArchiveListing(const ArchiveListing& listing) {
    std::string out = "Version: " + listing.version;
    for (const std::string& e : listing.entries) out += "\n" + e;
    return out;
}

// Skips lines until one holds a non-empty version, then takes each later line as an entry, blank
// ones included. A final line break adds no entry, because the loop stops at the end of the text.
// Without a version there is no result.
std::optional<ArchiveListing> parseArchiveListing(const std::string& text) {
    static const std::regex versionLine("Version: (.*)", std::regex::ECMAScript);
    ArchiveListing listing;
    bool haveVersion = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!haveVersion) {
            std::smatch m;
            if (std::regex_search(line, m, versionLine) && !m[1].str().empty()) {
                listing.version = m[1].str();
                haveVersion = true;
            }
            continue;
        }
        listing.entries.push_back(line);
    }
    if (!haveVersion) return std::nullopt;
    return listing;
}

std::optional<std::vector<std::string>> listZipEntries(const fs::path& zipPath) {
    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip) return std::nullopt;
    std::vector<std::string> names;
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            unzClose(zip);
            return std::nullopt;
        }
        names.emplace_back(name);
        status = unzGoToNextFile(zip);
    }
    unzClose(zip);
    // The loop also stops on a read error; only the end-of-list status shows that the names are
    // complete.
    if (status != UNZ_END_OF_LIST_OF_FILE) return std::nullopt;
    return names;
}

bool generateArchive(const BuildContext& ctx) {
    const fs::path zipPath = ctx.outDir / "compressable" / "compressed.zip";
    const fs::path txtPath = ctx.outDir / "compressable" / "compressed.txt";
    const auto tool = toolExecutable();
    // Both files must be at least as recent as the tool; if either is older or missing, both are
    // made again.
    if (isUpToDate(zipPath, {tool}) && isUpToDate(txtPath, {tool})) return checkListingMatchesArchive(txtPath, zipPath);

    std::vector<const SoundEntry*> archived;
    for (const SoundEntry& e : soundCatalogue()) {
        if (e.placement == SoundEntry::Placement::Archive) archived.push_back(&e);
    }
    std::vector<ZipEntry> entries(archived.size());
    const bool rendered = parallelFor(archived.size(), ctx.jobs, [&](size_t i) {
        // Each call writes its own preallocated slot, so the threads need no lock.
        entries[i] = {archived[i]->storedPath(), renderSoundFile(*archived[i], ctx.fixture)};
        // Empty bytes count as a failed rendering. The other sounds still run, so one pass names
        // every one that failed.
        if (entries[i].bytes.empty()) {
            std::fprintf(stderr, "assetgen: archive: cannot make %s\n", entries[i].name.c_str());
            return false;
        }
        return true;
    });
    if (!rendered) return false;
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    ArchiveListing listing{contentVersion(entries), {}};
    // Names are copied here because the entries are moved into buildZip next.
    for (const ZipEntry& e : entries) listing.entries.push_back(e.name);
    const auto zip = buildZip(std::move(entries));
    if (!zip) return false;
    // The listing is written only once the zip has been written successfully.
    if (!writeFileIfChanged(zipPath, *zip) || !writeFileIfChanged(txtPath, formatArchiveListing(listing))) return false;
    return checkListingMatchesArchive(txtPath, zipPath);
}

}  // namespace assetgen
