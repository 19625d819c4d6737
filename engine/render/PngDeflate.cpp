/*
 * Compresses pixels into a PNG held in memory, sharing the work between threads. EncodePng cuts
 * the image into bands of rows; each band is filtered, checksummed and deflated independently, and
 * the results are joined in order into one zlib stream and wrapped in chunks. DeflateForPng does
 * the same splitting and joining for plain bytes, without filters or chunks. Both empty `out`
 * first and add to it only once every piece has succeeded, so a false return leaves it empty.
 */
#include "engine/render/PngDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {

// Below this a piece costs less than starting the thread for it.
constexpr std::size_t kSmallestPiece = 256 * 1024;

// Raw deflate of one piece; all but the last end on a byte boundary without the final block
// (a sync flush), so the pieces join end to end. Runs of equal bytes only: on filtered frames
// that is a little faster than zlib's fastest matching and comes out smaller.
bool DeflatePiece(const unsigned char* data, std::size_t length, bool last,
                  std::vector<unsigned char>& out) {
    z_stream z{};
    // Negative window bits leave out zlib's own header and trailer, because JoinZlibStream writes
    // one of each around all the pieces.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        return false;
    // deflateBound is for a finished stream; a sync flush may want a few bytes more.
    out.resize(deflateBound(&z, static_cast<uLong>(length)) + 64);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(length);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    bool ok = false;
    for (std::size_t used = 0;;) {
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
        const int rc = deflate(&z, flush);
        used = out.size() - z.avail_out;
        // Only the last piece reports a stream end. The others are done when all input is taken
        // and output room is left; a completely full buffer may mean that flushed bytes are still
        // waiting.
        if (rc == Z_STREAM_END || (!last && rc == Z_OK && z.avail_in == 0 && z.avail_out > 0)) {
            out.resize(used);
            ok = true;
            break;
        }
        // Z_BUF_ERROR only says that no progress was possible, so the loop goes on with a larger
        // buffer. `used` is an offset because the resize may move the data.
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        out.resize(out.size() * 2);
    }
    deflateEnd(&z);
    if (!ok)
        out.clear();
    return ok;
}

// Runs piece(i) for i in [0, count), all but the first on threads of their own.
template <typename Piece>
void SideBySide(std::size_t count, Piece piece) {
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t i = 1; i < count; ++i) threads.emplace_back(piece, i);
    // The calling thread takes piece 0 itself, so a count of 1 starts no thread.
    if (count > 0)
        piece(std::size_t{0});
    for (std::thread& t : threads) t.join();
}

// zlib's header (deflate, 32K window, fastest level), the pieces, the Adler-32 of all the data.
void JoinZlibStream(const std::vector<std::vector<unsigned char>>& pieces, uLong adler,
                    std::vector<unsigned char>& out) {
    // Two header bytes and four of checksum.
    std::size_t total = 6;
    for (const auto& p : pieces) total += p.size();
    out.reserve(out.size() + total);
    out.push_back(0x78);
    out.push_back(0x01);
    for (const auto& p : pieces) out.insert(out.end(), p.begin(), p.end());
    // The zlib format wants the checksum with its highest byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((adler >> shift) & 0xFF));
}

// Whole pieces of the smallest size, held between 1 and `parts`: 1,000,000 bytes give 3, or 2 when
// `parts` is 2, and 100,000 bytes give 1. Zero or negative `parts` counts as 1, so callers can
// divide by the result.
std::size_t PieceCount(std::size_t length, int parts) {
    return std::clamp<std::size_t>(length / kSmallestPiece, 1,
                                   static_cast<std::size_t>(std::max(1, parts)));
}

// Picks whichever of left, above and upper left is nearest to a + b - c: for 50, 60, 50 the
// estimate is 60 and b wins. Ties go to a, then b, as the PNG format lays down, since a decoder
// has to make the same choice. The sums are ints because the estimate can leave the byte range.
unsigned char Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row filtered five ways; the one with the least sum of absolute (signed) bytes goes into
// `out` after its filter byte. One loop per filter, so each is a straight run the compiler can
// vectorise; `above` is a row of zeros for the first row.
void FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
               std::array<std::vector<unsigned char>, 5>& trial, unsigned char* out) {
    constexpr std::size_t kPixel = 4;
    unsigned char* none = trial[0].data();
    unsigned char* sub = trial[1].data();
    unsigned char* up = trial[2].data();
    unsigned char* average = trial[3].data();
    unsigned char* paeth = trial[4].data();
    // The first pixel has no left neighbour, which counts as zero. Average is then half of the
    // byte above, and Paeth comes down to the byte above itself.
    for (std::size_t i = 0; i < kPixel && i < bytes; ++i) {
        sub[i] = row[i];
        up[i] = static_cast<unsigned char>(row[i] - above[i]);
        average[i] = static_cast<unsigned char>(row[i] - (above[i] >> 1));
        paeth[i] = static_cast<unsigned char>(row[i] - above[i]);
    }
    for (std::size_t i = kPixel; i < bytes; ++i) {
        sub[i] = static_cast<unsigned char>(row[i] - row[i - kPixel]);
        up[i] = static_cast<unsigned char>(row[i] - above[i]);
        average[i] = static_cast<unsigned char>(row[i] - ((row[i - kPixel] + above[i]) >> 1));
    }
    for (std::size_t i = kPixel; i < bytes; ++i)
        paeth[i] = static_cast<unsigned char>(row[i] -
                                              Paeth(row[i - kPixel], above[i], above[i - kPixel]));
    std::copy_n(row, bytes, none);
    long best = -1;
    int chosen = 0;
    for (int type = 0; type < 5; ++type) {
        const unsigned char* f = trial[static_cast<std::size_t>(type)].data();
        long cost = 0;
        // Read as signed, a byte of 255 costs 1 and not 255, so small differences in either
        // direction count as cheap.
        for (std::size_t i = 0; i < bytes; ++i)
            cost += std::abs(static_cast<int>(static_cast<signed char>(f[i])));
        // A tie keeps the lower filter number; -1 marks that nothing has been measured yet.
        if (best < 0 || cost < best) {
            best = cost;
            chosen = type;
        }
    }
    out[0] = static_cast<unsigned char>(chosen);
    std::copy_n(trial[static_cast<std::size_t>(chosen)].data(), bytes, out + 1);
}

// Writes length, type, data and CRC. The length counts the data alone while the CRC covers type
// and data, so `start` is taken after the length bytes. `type` must have at least four characters.
void PutChunk(const char* type, const unsigned char* data, std::size_t length,
              std::vector<unsigned char>& out) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((length >> shift) & 0xFF));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (length > 0)
        out.insert(out.end(), data, data + length);
    const uLong crc =
        crc32(crc32(0, nullptr, 0), out.data() + start, static_cast<uInt>(out.size() - start));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((crc >> shift) & 0xFF));
}

}  // namespace

bool DeflateForPng(const unsigned char* data, std::size_t length, int parts,
                   std::vector<unsigned char>& out) {
    out.clear();
    // Beyond this the casts to zlib's 32-bit counts would lose the high bits.
    if (length > UINT32_MAX)
        return false;
    const std::size_t count = PieceCount(length, parts);
    const std::size_t step = length / count;
    std::vector<std::vector<unsigned char>> pieces(count);
    // char and not bool, because vector<bool> packs its flags into shared words and threads
    // writing neighbouring ones would race.
    std::vector<char> ok(count, 0);
    SideBySide(count, [&](std::size_t i) {
        // The last piece also takes the remainder: 1,000,001 bytes in 3 pieces give 333,333 twice
        // and then 333,335.
        const std::size_t begin = i * step, end = i + 1 == count ? length : begin + step;
        ok[i] = DeflatePiece(data + begin, end - begin, i + 1 == count, pieces[i]);
    });
    if (std::find(ok.begin(), ok.end(), 0) != ok.end())
        return false;
    JoinZlibStream(pieces, adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(length)), out);
    return true;
}

bool EncodePng(int width, int height, const std::uint8_t* rgba, int parts,
               std::vector<unsigned char>& out) {
    out.clear();
    if (width <= 0 || height <= 0 || rgba == nullptr)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t rows = static_cast<std::size_t>(height);
    // Each row carries one extra byte for its filter number.
    if ((rowBytes + 1) * rows > UINT32_MAX)
        return false;
    // No more bands than rows, so none is empty even when a few very wide rows would allow more
    // pieces.
    const std::size_t count = std::min(PieceCount((rowBytes + 1) * rows, parts), rows);
    const std::size_t band = rows / count;
    std::vector<std::vector<unsigned char>> pieces(count);
    std::vector<uLong> adlers(count, 0);
    std::vector<std::size_t> lengths(count, 0);
    std::vector<char> ok(count, 0);
    SideBySide(count, [&](std::size_t i) {
        const std::size_t first = i * band, end = i + 1 == count ? rows : first + band;
        std::vector<unsigned char> filtered((end - first) * (rowBytes + 1));
        std::array<std::vector<unsigned char>, 5> trial;
        for (auto& t : trial) t.resize(rowBytes);
        const std::vector<std::uint8_t> zeros(rowBytes, 0);
        // The row above comes from the source image even at the top of a band, because PNG filters
        // work on unfiltered bytes. The bands therefore need nothing from each other.
        for (std::size_t y = first; y < end; ++y)
            FilterRow(rgba + y * rowBytes, y > 0 ? rgba + (y - 1) * rowBytes : zeros.data(),
                      rowBytes, trial, &filtered[(y - first) * (rowBytes + 1)]);
        lengths[i] = filtered.size();
        adlers[i] =
            adler32(adler32(0, nullptr, 0), filtered.data(), static_cast<uInt>(filtered.size()));
        ok[i] = DeflatePiece(filtered.data(), filtered.size(), i + 1 == count, pieces[i]);
    });
    if (std::find(ok.begin(), ok.end(), 0) != ok.end())
        return false;
    uLong adler = adlers[0];
    // Joins the band checksums in order as if one pass had read all the filtered bytes; each step
    // needs the length of the band being added.
    for (std::size_t i = 1; i < count; ++i)
        adler = adler32_combine(adler, adlers[i], static_cast<z_off_t>(lengths[i]));
    std::vector<unsigned char> idat;
    JoinZlibStream(pieces, adler, idat);

    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    // The last three bytes stay 0, which in PNG means deflate, the standard filters and no
    // interlacing.
    unsigned char header[13] = {};
    // Both sizes go in with the highest byte first: a width of 1920 becomes 00 00 07 80.
    for (int k = 0; k < 4; ++k) {
        header[k] =
            static_cast<unsigned char>((static_cast<unsigned>(width) >> (24 - 8 * k)) & 0xFF);
        header[4 + k] =
            static_cast<unsigned char>((static_cast<unsigned>(height) >> (24 - 8 * k)) & 0xFF);
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    PutChunk("IHDR", header, sizeof header, out);
    PutChunk("IDAT", idat.data(), idat.size(), out);
    PutChunk("IEND", nullptr, 0, out);
    return true;
}

}  // namespace engine
