// Cutting a PNG down to its top-left part. The screenshot of a short window
// is shot in a taller one (headless Chromium draws only the title bar of a
// window about 120 px high or less) and cut to the dialog's size after.
#pragma once

#include <string>

// Keeps the top-left `width` x `height` pixels of `png` (a part larger than
// the picture keeps what there is). False, with the reason, when the PNG
// cannot be read or written.
bool KivRenderCropPng(std::string& png, int width, int height, std::string& error);
