#pragma once
// Writes a canvas (or any part of it) to a PNG file, for headless runs, tests and screenshots.
#include "platform/engine/canvas.h"

// The whole canvas. True on success.
bool WriteCanvasPng(const WCanvas& canvas, const char* path);
// The width x height area from (x, y); what lies outside the canvas is black.
bool WriteCanvasPng(const WCanvas& canvas, const char* path, int x, int y, int width, int height);
