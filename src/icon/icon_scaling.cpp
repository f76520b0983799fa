#include "icon/icon_scaling.h"

#include <algorithm>
#include <cmath>

namespace orvel::icon {
namespace {

// Premultiplied red, green, blue and alpha, as fractions of 255.
struct Sample {
    double r = 0, g = 0, b = 0, a = 0;
};

// One axis of a box filter: which source pixels an output pixel covers, and
// by how much of each.
struct Span {
    std::uint32_t first = 0;
    std::vector<double> weights;  // sums to 1
};

std::vector<Span> box_spans(std::uint32_t from, std::uint32_t to) {
    std::vector<Span> spans(to);
    const double step = static_cast<double>(from) / to;
    for (std::uint32_t i = 0; i < to; ++i) {
        const double start = i * step, end = (i + 1) * step;
        auto first = static_cast<std::uint32_t>(std::floor(start));
        auto last = std::min(from, static_cast<std::uint32_t>(std::ceil(end)));
        spans[i].first = first;
        for (std::uint32_t s = first; s < last; ++s)
            spans[i].weights.push_back((std::min(end, s + 1.0) - std::max(start, double(s))) / step);
    }
    return spans;
}

std::uint8_t to_byte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

}  // namespace

const RgbaImage* source_for(std::span<const RgbaImage> sources, std::uint32_t size) {
    const auto side = [](const RgbaImage& image) { return std::min(image.width, image.height); };
    const RgbaImage* best = nullptr;
    for (const RgbaImage& source : sources) {
        const bool better = !best ? true
                            : side(source) >= size
                                ? side(*best) < size || side(source) < side(*best)
                                : side(*best) < size && side(source) > side(*best);
        if (better) best = &source;
    }
    return best;
}

RgbaImage scaled_icon(const RgbaImage& source, std::uint32_t size) {
    if (size == 0 || !check_icon_image(source)) return {};
    if (source.width == size && source.height == size) return source;

    std::vector<Sample> premultiplied(source.pixels.size() / 4);
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        const std::uint8_t* p = &source.pixels[i * 4];
        const double alpha = p[3] / 255.0;
        premultiplied[i] = {p[0] * alpha, p[1] * alpha, p[2] * alpha, double(p[3])};
    }

    // Rows first, then columns: the box filter is separable.
    const auto across = box_spans(source.width, size), down = box_spans(source.height, size);
    std::vector<Sample> rows(std::size_t{size} * source.height);
    for (std::uint32_t y = 0; y < source.height; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            Sample sum;
            for (std::size_t k = 0; k < across[x].weights.size(); ++k) {
                const Sample& s = premultiplied[std::size_t{y} * source.width + across[x].first + k];
                const double w = across[x].weights[k];
                sum = {sum.r + s.r * w, sum.g + s.g * w, sum.b + s.b * w, sum.a + s.a * w};
            }
            rows[std::size_t{y} * size + x] = sum;
        }

    RgbaImage out{size, size, std::vector<std::uint8_t>(std::size_t{size} * size * 4)};
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            Sample sum;
            for (std::size_t k = 0; k < down[y].weights.size(); ++k) {
                const Sample& s = rows[(down[y].first + k) * std::size_t{size} + x];
                const double w = down[y].weights[k];
                sum = {sum.r + s.r * w, sum.g + s.g * w, sum.b + s.b * w, sum.a + s.a * w};
            }
            std::uint8_t* p = &out.pixels[(std::size_t{y} * size + x) * 4];
            const std::uint8_t alpha = to_byte(sum.a);
            if (alpha != 0) {
                const double unmultiply = 255.0 / sum.a;
                p[0] = to_byte(sum.r * unmultiply), p[1] = to_byte(sum.g * unmultiply), p[2] = to_byte(sum.b * unmultiply);
            }
            p[3] = alpha;
        }
    return out;
}

std::vector<RgbaImage> icon_set(std::span<const RgbaImage> sources, std::span<const std::uint32_t> sizes) {
    std::vector<RgbaImage> icons;
    for (std::uint32_t size : sizes) {
        const RgbaImage* source = source_for(sources, size);
        if (!source) continue;
        RgbaImage icon = scaled_icon(*source, size);
        if (!icon.pixels.empty()) icons.push_back(std::move(icon));
    }
    return icons;
}

}  // namespace orvel::icon
