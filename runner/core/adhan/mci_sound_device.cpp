/*
 * Turns sound device calls into text commands on one shared alias; a port code of 0 means
 * accepted. The open command creates the alias the others name, so it comes first, and close ends
 * its use. Positions go out as bare numbers, so useMilliseconds belongs before the first play or
 * seek.
 */
#include "runner/core/adhan/mci_sound_device.h"

#include "runner/core/adhan/sound_references.h"
#include "runner/core/text_utf.h"

namespace orvanta::runner {

namespace {

std::u16string number(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string alias() { return kMciAlias; }

}  // namespace

bool MciSoundDevice::open(const std::u16string& path) {
  if (!isQuotableDevicePath(path)) return false;
  return send(u"open \"" + path + u"\" type mpegvideo alias " + alias());
}

bool MciSoundDevice::useMilliseconds() { return send(u"set " + alias() + u" time format milliseconds"); }

void MciSoundDevice::setVolume(int permille) { send(u"setaudio " + alias() + u" volume to " + number(permille)); }

bool MciSoundDevice::playFrom(std::int64_t positionMs) {
  return send(u"play " + alias() + u" from " + number(positionMs));
}

bool MciSoundDevice::seekTo(std::int64_t positionMs) {
  return send(u"seek " + alias() + u" to " + number(positionMs));
}

bool MciSoundDevice::pause() { return send(u"pause " + alias()); }

bool MciSoundDevice::resume() { return send(u"resume " + alias()); }

std::string MciSoundDevice::status(std::string_view item) {
  std::u16string reply;
  // Widens the item byte by byte, which is right for ASCII names such as "position".
  const std::u16string command = u"status " + alias() + u" " + std::u16string(item.begin(), item.end());
  if (port_.send(command, &reply) != 0) return {};
  const auto end = reply.find(u'\0');
  if (end != std::u16string::npos) reply.resize(end);
  // Keeps at most 127 units when no zero unit has ended the text sooner.
  if (reply.size() >= kMciReplyUnits) reply.resize(kMciReplyUnits - 1);
  return utf16ToUtf8(reply);
}

void MciSoundDevice::close() { send(u"close " + alias()); }

}  // namespace orvanta::runner
