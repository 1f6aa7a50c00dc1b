/*
 * Adds up the playing time of an MPEG audio stream by hopping from frame header to frame header,
 * without decoding sound. mp3DurationMs skips a leading ID3v2 tag, then asks readFrame about the
 * four bytes at its position: a valid header yields the frame's length, which moves the position,
 * and its samples and rate, which add to the time. Bytes that form no header are stepped over
 * singly.
 */
#include "runner/standin/mp3_duration.h"

#include <array>

namespace orvanta::runner {
namespace {

constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kFrameHeaderBytes = 4;

// Kilobits per second by [MPEG-1?][layer 1..3][index].
constexpr std::array<std::array<std::array<int, 16>, 3>, 2> kBitrates = {{
    // MPEG-2 and 2.5
    {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}},
    // MPEG-1
    {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}}},
}};

constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};

struct Frame {
  std::size_t bytes = 0;
  int samples = 0;
  int sampleRate = 0;
};

// The caller guarantees four readable bytes at `h`. Example: MPEG-1 layer 3 with bitrate index 9
// and rate index 0 means 128 kbps at 44100 Hz.
std::optional<Frame> readFrame(const unsigned char* h) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layerBits = (h[1] >> 1) & 3;  // 3: layer 1, 2: layer 2, 1: layer 3
  const int bitrateIndex = h[2] >> 4;
  const int rateIndex = (h[2] >> 2) & 3;
  const int padding = (h[2] >> 1) & 1;
  // Rejects reserved values and keeps the table lookups in range: rate index 3 would read past
  // kMpeg1Rates, and layer bits 0 would give layer 4.
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
  const bool mpeg1 = version == 3;
  const int layer = 4 - layerBits;
  const int kbps = kBitrates[mpeg1 ? 1 : 0][layer - 1][bitrateIndex];
  int rate = kMpeg1Rates[rateIndex];
  if (version == 2) rate /= 2;
  if (version == 0) rate /= 4;
  Frame f;
  f.sampleRate = rate;
  if (layer == 1) {
    f.samples = 384;
    // Layer 1 counts in slots of four bytes, so padding adds four bytes here but one in the other
    // layers.
    f.bytes = std::size_t((12 * kbps * 1000 / rate + padding) * 4);
  } else {
    f.samples = (layer == 3 && !mpeg1) ? 576 : 1152;
    // Integer division drops the fraction: 144 * 128000 / 44100 gives 417 bytes, or 418 with
    // padding.
    f.bytes = std::size_t(f.samples / 8 * kbps * 1000 / rate + padding);
  }
  // A length of zero would stop the walk in mp3DurationMs from advancing.
  if (f.bytes < kFrameHeaderBytes) return std::nullopt;
  return f;
}

}  // namespace

std::optional<std::int64_t> mp3DurationMs(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  if (size >= kId3HeaderBytes && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
    // Each size byte carries seven bits: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the audio starts
    // at 267 without a footer.
    const std::size_t tag = (std::size_t(data[6] & 0x7F) << 21) | (std::size_t(data[7] & 0x7F) << 14) |
                            (std::size_t(data[8] & 0x7F) << 7) | std::size_t(data[9] & 0x7F);
    const bool footer = (data[5] & 0x10) != 0;
    at = kId3HeaderBytes + tag + (footer ? kId3HeaderBytes : 0);
  }
  double seconds = 0;
  bool found = false;
  // Only the header has to fit, so a last frame cut short still counts in full.
  while (at + kFrameHeaderBytes <= size) {
    const auto frame = readFrame(data + at);
    if (!frame) {
      ++at;  // resynchronise on the next byte
      continue;
    }
    found = true;
    seconds += double(frame->samples) / frame->sampleRate;
    at += frame->bytes;
  }
  if (!found) return std::nullopt;
  // Fractions are kept until here and rounded once, to the nearest millisecond.
  return std::int64_t(seconds * 1000.0 + 0.5);
}

}  // namespace orvanta::runner
