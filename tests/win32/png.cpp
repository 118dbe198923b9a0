/*
 * Writes an RGB image as a PNG with no compression. Rows get a filter byte and go into a zlib
 * stream of stored deflate blocks with an Adler-32 sum. The IHDR, IDAT and IEND chunks each carry
 * their length and a CRC-32 over their type and data.
 */
#include "tests/win32/png.h"

#include <array>
#include <fstream>

namespace vantorel::testing {

namespace {

// The CRC table is built once, on the first call, from the reflected polynomial. The caller starts
// from the default 0xFFFFFFFF and XORs the result itself.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Each byte picks a table entry by the low byte of the running CRC XOR the data, and the CRC
    // shifts right by eight.
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Writes big-endian, as PNG needs: 0x01020304 becomes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts only the data, not the type or the CRC.
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    // The CRC covers the four type bytes followed by the data, which is why both are gathered into
    // body first.
    Put32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored blocks.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
    // A zlib header for deflate whose two bytes, read as a big-endian number, are a multiple of
    // 31.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // Adler-32: a sums the bytes from 1 and b sums the running a's, both modulo 65521.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, e.g. 70000 bytes become 65535 and then 4465. The
    // "at == 0" term makes empty input still emit one empty final block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        // 1 marks the last block (stored type, final bit set); earlier blocks get 0.
        z.push_back(at + size >= raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(size));
        z.push_back(static_cast<std::uint8_t>(size >> 8));
        // LEN and its ones' complement NLEN are both little-endian, as deflate requires.
        z.push_back(static_cast<std::uint8_t>(~size));
        z.push_back(static_cast<std::uint8_t>(~size >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (raw.empty()) break;
    }
    // The Adler-32 sum closes the stream big-endian, with b in the high half.
    Put32(z, (b << 16) | a);
    return z;
}

}  // namespace

// Reads width * 3 bytes per row from rgb, so rgb needs height * width * 3 bytes. Returns whether
// the file opened and the write left the stream good.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        // Each scanline starts with its filter type; 0 stores the row's bytes as they are.
        raw.push_back(0);  // no filter
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8 and color type 2 (truecolor), then compression, filter and interlace methods all
    // 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace vantorel::testing
