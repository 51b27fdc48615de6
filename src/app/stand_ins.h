// STAND-IN: the least of the desktop, composer and settings modules that
// keeps the window working until the real ones are merged. Replace, don't extend.
#pragma once

#include "graphics/graphic.h"

#include <functional>
#include <string>

// STAND-IN for src/desktop/.
std::string DefaultDestination();
int ReadDesktopStyle();
void WriteDesktopStyle(int style);
void SetDesktopWallpaper(const std::string& path);
bool ReadDesktopWallpaper(std::string& path);

// STAND-IN for src/composition/: composes and writes the wallpaper file.
using TProgressTextEvent = std::function<void(const std::string&)>;
void ComposeWallpaper(const TGraphic* picture, int style, int screenWidth, int screenHeight,
                      const std::string& destination, const TProgressTextEvent& onProgress);
