// A PNG of a preview page, taken by headless Chromium (Debian's chromium):
// hinting off, one device pixel per CSS pixel, off the network (no
// background services, every host name unresolvable), a fresh profile in
// a temporary directory. The sandbox is turned off only when running as
// root, where Chromium refuses to start with it.
#pragma once

#include <string>

// The Chromium program: $KIVDB_CHROMIUM when set, else /usr/bin/chromium.
std::string KivRenderChromiumPath();
// True when that program exists and may be run.
bool KivRenderHasChromium();
// Writes `html` to a temporary file and has Chromium take a screenshot of
// `width` x `height` pixels; gives the PNG's bytes. False, with `error`
// set, when it fails.
bool KivRenderPng(const std::string& html, int width, int height, std::string& png, std::string& error);
