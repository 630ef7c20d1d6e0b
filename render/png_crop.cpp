#include "render/png_crop.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

bool KivRenderCropPng(std::string& png, int width, int height, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        error = std::string("cannot read the screenshot: ") + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    const std::uint32_t full_width = image.width;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("cannot read the screenshot: ") + image.message;
        png_image_free(&image);
        return false;
    }
    const std::uint32_t kept_width = std::min<std::uint32_t>(full_width, static_cast<std::uint32_t>(std::max(width, 1)));
    const std::uint32_t kept_height = std::min<std::uint32_t>(image.height, static_cast<std::uint32_t>(std::max(height, 1)));
    if (kept_width == full_width && kept_height == image.height) return true;

    png_image part{};
    part.version = PNG_IMAGE_VERSION;
    part.width = kept_width;
    part.height = kept_height;
    part.format = PNG_FORMAT_RGBA;
    // The rows keep the full picture's stride: the part is read out of it.
    const png_int_32 stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(part, size, 0, pixels.data(), stride, nullptr)) {
        error = std::string("cannot write the screenshot: ") + part.message;
        return false;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&part, out.data(), &size, 0, pixels.data(), stride, nullptr)) {
        error = std::string("cannot write the screenshot: ") + part.message;
        return false;
    }
    out.resize(size);
    png.swap(out);
    return true;
}
