#include "apgcode.h"

#include <algorithm>

namespace {

constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Writes a run of `zeros` empty columns that a live column follows.
void put_zeros(int64_t zeros, std::string* out) {
    // "yz" is the longest run one token holds (39 columns); longer runs are
    // written as several tokens, each of them read back the same way.
    for (; zeros >= 40; zeros -= 39) *out += "yz";
    if (zeros == 1) {
        *out += '0';
    } else if (zeros == 2) {
        *out += 'w';
    } else if (zeros == 3) {
        *out += 'x';
    } else if (zeros >= 4) {
        *out += 'y';
        *out += DIGITS[zeros - 4];
    }
}

// The shape seen in orientation o (0..7): bit 0 mirrors left-right, bit 1
// mirrors top-bottom, bit 2 swaps the axes first. Returns the picture's width
// and height and, through live(u, v), whether its column u, row v is live.
struct Oriented {
    const CellShape* shape;
    int o;
    int64_t width() const { return (o & 4) ? shape->height : shape->width; }
    int64_t height() const { return (o & 4) ? shape->width : shape->height; }
    bool live(int64_t u, int64_t v) const {
        if (o & 1) u = width() - 1 - u;
        if (o & 2) v = height() - 1 - v;
        const int64_t x = (o & 4) ? v : u;
        const int64_t y = (o & 4) ? u : v;
        return shape_live(*shape, shape->x + x, shape->y + y);
    }
};

std::string oriented_text(const Oriented& pic) {
    std::string out;
    const int64_t width = pic.width(), height = pic.height();
    for (int64_t v0 = 0; v0 < height; v0 += 5) {
        if (v0 > 0) out += 'z';
        int64_t zeros = 0;
        for (int64_t u = 0; u < width; ++u) {
            int digit = 0;
            for (int64_t k = 0; k < 5 && v0 + k < height; ++k) digit |= pic.live(u, v0 + k) << k;
            if (digit == 0) {
                ++zeros;
                continue;
            }
            put_zeros(zeros, &out);
            zeros = 0;
            out += DIGITS[digit];
        }
    }
    return out;
}

// Shorter first, then ASCII order: the order in which names are chosen.
bool text_before(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::string wechsler_text(const CellShape& shape) {
    if (shape.population == 0) return "";
    return oriented_text({&shape, 0});
}

std::string apgcode_of_track(const ObjectTrack& track) {
    const CellShape& first = track.phases[0];
    if (first.population == 0) return "xs0_0";
    std::string best;
    bool have = false;
    for (const CellShape& phase : track.phases) {
        for (int o = 0; o < 8; ++o) {
            std::string text = oriented_text({&phase, o});
            if (!have || text_before(text, best)) best = std::move(text), have = true;
        }
    }
    std::string code = track_moves(track) ? "xq" : track.period == 1 ? "xs" : "xp";
    code += std::to_string(track.period == 1 && !track_moves(track) ? first.population : track.period);
    code += '_';
    code += best;
    return code;
}
