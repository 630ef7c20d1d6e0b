#include "render/png_crop.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel tells where it stands: red = x, green = y.
std::string Picture(int width, int height) {
    std::vector<png_byte> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            png_byte* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<png_byte>(x), p[1] = static_cast<png_byte>(y), p[2] = 7, p[3] = 255;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    std::string png(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
    png.resize(size);
    return png;
}

struct Pixels {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgba;
};

Pixels Read(const std::string& png) {
    Pixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) out = Pixels{};
    return out;
}

TEST(PngCrop, KeepsTheTopLeftPart) {
    struct Case {
        int width, height, keep_width, keep_height;
        png_uint_32 expected_width, expected_height;
    };
    const Case cases[] = {
        {40, 200, 40, 120, 40, 120},  // a short dialog shot in a taller window
        {40, 200, 25, 60, 25, 60},
        {40, 200, 90, 300, 40, 200},  // a part larger than the picture keeps it whole
        {40, 200, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        std::string png = Picture(c.width, c.height), error;
        ASSERT_TRUE(KivRenderCropPng(png, c.keep_width, c.keep_height, error)) << error;
        const Pixels kept = Read(png);
        EXPECT_EQ(kept.width, c.expected_width) << c.keep_width << "x" << c.keep_height;
        EXPECT_EQ(kept.height, c.expected_height) << c.keep_width << "x" << c.keep_height;
        for (png_uint_32 y = 0; y < kept.height; ++y)
            for (png_uint_32 x = 0; x < kept.width; ++x) {
                const png_byte* p = &kept.rgba[(y * kept.width + x) * 4];
                ASSERT_EQ(p[0], x);
                ASSERT_EQ(p[1], y);
            }
    }
}

TEST(PngCrop, RefusesWhatIsNoPng) {
    std::string png = "not a picture", error;
    EXPECT_FALSE(KivRenderCropPng(png, 10, 10, error));
    EXPECT_NE(error.find("cannot read the screenshot"), std::string::npos) << error;
    EXPECT_EQ(png, "not a picture");
}

}  // namespace
