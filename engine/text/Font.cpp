/*
 * Loads TrueType faces and answers metric, glyph and bitmap queries through stb_truetype. Load and
 * FromMemory both end in Adopt, which checks the table directory, initialises the rasteriser and
 * gives the font its id. Where files can be mapped, Load also shares live faces through a registry
 * guarded by loadedMutex. The queries turn font units into pixels with ScaleForSize. FontFamily
 * builds a regular and bold pair on top.
 */
#include "engine/text/Font.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define VANTOR_MAP_FONTS 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace Engine {

// The face's bytes: a read-only mapping of the file where the system has one (only the tables and
// glyphs used are ever paged in, and the pages are the file's own, shared and clean), else a copy.
struct Font::Impl {
    std::vector<uint8_t> bytes;
    const uint8_t* data = nullptr;
    size_t size = 0;
    void* mapping = nullptr;
    // Keeps a pointer to the face's bytes, not a copy, so data must stay valid and unmoved as long
    // as info is used.
    stbtt_fontinfo info{};

    ~Impl() {
#ifdef VANTOR_MAP_FONTS
        if (mapping) munmap(mapping, size);
#endif
    }
};

namespace {

std::atomic<uint64_t> nextFontId{1};

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// The bytes of a face, wherever they live.
struct Bytes {
    const uint8_t* data = nullptr;
    size_t count = 0;
    size_t size() const { return count; }
    uint8_t operator[](size_t at) const { return data[at]; }
    const uint8_t* at(size_t offset) const { return data + offset; }
};

// Big-endian, as sfnt files are: 00 01 00 00 reads as 0x00010000. Neither this nor ReadU16 checks
// bounds, so callers must first know that the bytes are there.
uint32_t ReadU32(const Bytes& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}
uint16_t ReadU16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// A plain sfnt (no collections): version tag, table records inside the file, and the tables the
// rasteriser needs present.
bool CheckTableDirectory(const Bytes& b, std::string& why) {
    if (b.size() < 12) {
        why = "file too short for a font header";
        return false;
    }
    const uint32_t version = ReadU32(b, 0);
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */) {
        why = "not a TrueType font (unknown version tag)";
        return false;
    }
    const uint16_t numTables = ReadU16(b, 4);
    // The header takes 12 bytes and each record 16, so 10 tables need at least 172 bytes. Passing
    // this keeps the record reads in the loop below in range.
    if (numTables == 0 || 12 + size_t{numTables} * 16 > b.size()) {
        why = "table directory runs past the end of the file";
        return false;
    }
    const char* required[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
    bool found[std::size(required)] = {};
    for (uint16_t i = 0; i < numTables; ++i) {
        const size_t rec = 12 + size_t{i} * 16;
        // Held in 64 bits so the sum cannot wrap: offset 0xFFFFFFFF with length 2 would come to 1
        // in 32 bits and pass.
        const uint64_t offset = ReadU32(b, rec + 8);
        const uint64_t length = ReadU32(b, rec + 12);
        if (offset + length > b.size()) {
            why = "table '" + std::string(reinterpret_cast<const char*>(b.at(rec)), 4) +
                  "' runs past the end of the file";
            return false;
        }
        for (size_t r = 0; r < std::size(required); ++r)
            if (std::memcmp(b.at(rec), required[r], 4) == 0) found[r] = true;
    }
    for (size_t r = 0; r < std::size(required); ++r) {
        if (!found[r]) {
            why = std::string("missing table '") + required[r] + "'";
            return false;
        }
    }
    return true;
}

#ifdef VANTOR_MAP_FONTS
// Faces loaded from files, by path, while anyone holds them: the interface and the world labels
// ask for the same files and share one copy. A file changed on disk since is read again.
struct LoadedFace {
    std::weak_ptr<Font> font;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0;
};
std::mutex loadedMutex;
std::unordered_map<std::string, LoadedFace>& Loaded() {
    static std::unordered_map<std::string, LoadedFace> loaded;
    return loaded;
}
#endif

}  // namespace

Font::Font() : impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
#ifdef VANTOR_MAP_FONTS
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "font '" + path + "' could not be opened (missing or unreadable)");
        return nullptr;
    }
    struct stat st {};
    // Asked of the open descriptor rather than the path, so the identity below belongs to the very
    // file that gets mapped, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "font '" + path + "' could not be read (not a regular file)");
        return nullptr;
    }
    LoadedFace identity;
    identity.device = static_cast<uint64_t>(st.st_dev);
    identity.inode = static_cast<uint64_t>(st.st_ino);
    identity.size = static_cast<uint64_t>(st.st_size);
    identity.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // Held until return, so two threads asking for the same path do not both load it: the second
    // finds the first one's font.
    std::lock_guard<std::mutex> lock(loadedMutex);
    auto& loaded = Loaded();
    if (auto it = loaded.find(path); it != loaded.end()) {
        const LoadedFace& known = it->second;
        if (known.device == identity.device && known.inode == identity.inode && known.size == identity.size &&
            known.modified == identity.modified) {
            // The registry's weak pointers keep no font alive. Once the last user lets go, lock
            // gives null and the file is loaded again, replacing the entry below.
            if (std::shared_ptr<Font> font = known.font.lock()) {
                ::close(fd);
                return font;
            }
        }
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // An empty file cannot be mapped; it takes the reading branch with zero bytes and is refused
    // in Adopt as too short.
    void* mapping = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    std::shared_ptr<Font> font;
    if (mapping != MAP_FAILED) {
        ::close(fd);
        // impl owns the mapping from here on, so a refusal in Adopt unmaps it too. The mapping
        // stays valid without the descriptor.
        std::unique_ptr<Impl> impl = std::make_unique<Impl>();
        impl->mapping = mapping;
        impl->data = static_cast<const uint8_t*>(mapping);
        impl->size = size;
        font = Adopt(std::move(impl), path, error);
    } else {  // a file that cannot be mapped is read
        std::vector<uint8_t> bytes(size);
        size_t got = 0;
        // read may return fewer bytes than asked for, so it is repeated. An end or error before
        // size bytes leaves got short, and the load fails.
        while (got < size) {
            const ssize_t n = ::read(fd, bytes.data() + got, size - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        if (got != size) {
            SetError(error, "font '" + path + "' could not be read");
            return nullptr;
        }
        font = FromMemory(std::move(bytes), path, error);
    }
    if (font) {
        identity.font = font;
        loaded[path] = identity;
    }
    return font;
#else
    // No registry here: each successful call reads the file and makes a font of its own.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        SetError(error, "font '" + path + "' could not be opened (missing or unreadable)");
        return nullptr;
    }
    const std::streamoff end = in.tellg();
    in.seekg(0);
    std::vector<uint8_t> bytes(end > 0 ? static_cast<size_t>(end) : 0);
    if (!bytes.empty())
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || (!bytes.empty() && !in)) {
        SetError(error, "font '" + path + "' could not be read");
        return nullptr;
    }
    return FromMemory(std::move(bytes), path, error);
#endif
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name, std::string* error) {
    std::unique_ptr<Impl> impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->data = impl->bytes.data();
    impl->size = impl->bytes.size();
    return Adopt(std::move(impl), std::move(name), error);
}

std::shared_ptr<Font> Font::Adopt(std::unique_ptr<Impl> impl, std::string name, std::string* error) {
    std::string why;
    if (!CheckTableDirectory(Bytes{impl->data, impl->size}, why)) {
        SetError(error, "font '" + name + "' is not usable: " + why);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // Must come before stbtt_InitFont, since info keeps the data pointer and has to be filled in
    // the Impl the font will own. Moving the unique_ptr does not move the Impl itself.
    font->impl = std::move(impl);
    if (!stbtt_InitFont(&font->impl->info, font->impl->data, 0)) {
        SetError(error, "font '" + name + "' is not usable: the rasteriser rejected its tables");
        return nullptr;
    }
    font->name = std::move(name);
    // Taken after both checks, so refused files use up no id. A file loaded again after a change
    // gets a new id, which tells the two faces apart.
    font->id = nextFontId.fetch_add(1);
    return font;
}

float Font::ScaleForSize(float pixelSize) const {
    // pixelSize is the size of the em square, not the span from ascent to descent. With 2048 units
    // per em, size 16 gives 16 / 2048 = 0.0078125, so an advance of 1024 units is 8 pixels.
    return stbtt_ScaleForMappingEmToPixels(&impl->info, pixelSize);
}

FontMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    const float s = ScaleForSize(pixelSize);
    return FontMetrics{static_cast<float>(ascent) * s, static_cast<float>(descent) * s,
                       static_cast<float>(gap) * s};
}

int Font::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codePoint));
}

float Font::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * ScaleForSize(pixelSize);
}

float Font::Kerning(int leftGlyph, int rightGlyph, float pixelSize) const {
    // Glyph 0 is what GlyphIndex gives for a character the font lacks, so no pair with it is
    // kerned.
    if (leftGlyph <= 0 || rightGlyph <= 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl->info, leftGlyph, rightGlyph)) *
           ScaleForSize(pixelSize);
}

// Offsets run from the pen position on the baseline to the bitmap's top-left corner, with y
// downward. A box of x 1 to 9 and y -12 to 0 gives a size of 8 by 12 and an offset of (1, -12).
Font::Bitmap Font::Box(int glyph, float pixelSize) const {
    Bitmap bm;
    const float s = ScaleForSize(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
    bm.width = x1 - x0;
    bm.height = y1 - y0;
    bm.offsetX = x0;
    bm.offsetY = y0;
    // A glyph without an outline, such as a space, becomes 0 by 0, and Rasterize then returns it
    // with no pixels.
    if (bm.width <= 0 || bm.height <= 0) bm.width = bm.height = 0;
    return bm;
}

void Font::RasterizeInto(int glyph, float pixelSize, uint8_t* out, int width, int height, int stride) const {
    if (!out || width <= 0 || height <= 0) return;
    const float s = ScaleForSize(pixelSize);
    // stride is the distance in bytes from row to row; one larger than width lets a glyph be drawn
    // into part of a bigger image.
    stbtt_MakeGlyphBitmap(&impl->info, out, width, height, stride, s, s, glyph);
}

Font::Bitmap Font::Rasterize(int glyph, float pixelSize) const {
    Bitmap bm = Box(glyph, pixelSize);
    if (bm.width <= 0 || bm.height <= 0) return bm;
    bm.alpha.assign(static_cast<size_t>(bm.width) * static_cast<size_t>(bm.height), 0);
    RasterizeInto(glyph, pixelSize, bm.alpha.data(), bm.width, bm.height, bm.width);
    return bm;
}

FontFamily FontFamily::LoadDefault(const std::string& fontsDir, std::string* error) {
    FontFamily family;
    std::string why;
    family.regular = Font::Load(fontsDir + "/DejaVuSans.ttf", &why);
    if (!family.regular) {
        SetError(error, why);
        return family;
    }
    family.bold = Font::Load(fontsDir + "/DejaVuSans-Bold.ttf", &why);
    // A missing bold face sets error although the family is usable, so callers should test regular
    // rather than error.
    if (!family.bold) SetError(error, why);  // usable without bold: <b> falls back to regular
    return family;
}

}  // namespace Engine
