#include "engine/render/PngDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <thread>

namespace engine {

namespace {

// Below this a piece costs less than starting the thread for it.
constexpr std::size_t kSmallestPiece = 256 * 1024;

// Raw deflate of one piece; all but the last end on a byte boundary without the final block
// (a sync flush), so the pieces join end to end.
bool DeflatePiece(const unsigned char* data, std::size_t length, bool last,
                  std::vector<unsigned char>& out) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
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
        if (rc == Z_STREAM_END || (!last && rc == Z_OK && z.avail_in == 0 && z.avail_out > 0)) {
            out.resize(used);
            ok = true;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        out.resize(out.size() * 2);
    }
    deflateEnd(&z);
    if (!ok)
        out.clear();
    return ok;
}

}  // namespace

bool DeflateForPng(const unsigned char* data, std::size_t length, int parts,
                   std::vector<unsigned char>& out) {
    out.clear();
    if (length > UINT32_MAX)
        return false;
    const std::size_t count = std::clamp<std::size_t>(length / kSmallestPiece, 1,
                                                      static_cast<std::size_t>(std::max(1, parts)));
    const std::size_t step = length / count;
    std::vector<std::vector<unsigned char>> pieces(count);
    std::vector<char> ok(count, 0);
    std::vector<std::thread> threads;
    threads.reserve(count - 1);
    auto run = [&](std::size_t i) {
        const std::size_t begin = i * step, end = i + 1 == count ? length : begin + step;
        ok[i] = DeflatePiece(data + begin, end - begin, i + 1 == count, pieces[i]);
    };
    for (std::size_t i = 1; i < count; ++i) threads.emplace_back(run, i);
    run(0);
    for (std::thread& t : threads) t.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end())
        return false;
    // zlib's header (deflate, 32K window, fastest), the pieces, the Adler-32 of all the data.
    std::size_t total = 6;
    for (const auto& p : pieces) total += p.size();
    out.reserve(total);
    out.push_back(0x78);
    out.push_back(0x01);
    for (const auto& p : pieces) out.insert(out.end(), p.begin(), p.end());
    const uLong adler = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(length));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((adler >> shift) & 0xFF));
    return true;
}

}  // namespace engine
