#pragma once
// The baseline decoder: the file read whole, then libjpeg with its default
// settings into one buffer of 24-bit pixels, as any program that shows a
// JPEG must do at least.

#include <string>
#include <vector>

namespace zv::bench {

std::vector<unsigned char> DecodeJpegFilePlainly(const std::string& path);
// The same from the file's bytes; width and height come back.
std::vector<unsigned char> DecodeJpegPlainly(const std::vector<unsigned char>& file, int& width, int& height);

}  // namespace zv::bench
