/*
 * Renders a song to a stereo 16-bit WAV file without a clock. The header goes first, so the number
 * of frames is fixed beforehand from the song's length plus a tail. Then blocks are rendered and
 * written in turn, and messages are sent to the synthesizer between blocks.
 */
#include "player/song_recording.h"

#include <cmath>
#include <vector>

#include "platform/file_system.h"
#include "player/synthesizer.h"

namespace melvorin {

namespace {

constexpr std::size_t kBlockFrames = 4096;

// Puts the lowest byte first whatever the machine's own order: 0x1234 in two bytes gives 0x34,
// 0x12.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::string waveHeader(std::uint32_t frames) {
  constexpr std::uint32_t kChannels = 2;
  constexpr std::uint32_t kBytesPerSample = 2;
  const std::uint32_t dataBytes = frames * kChannels * kBytesPerSample;
  std::string header = "RIFF";
  // This size leaves out the first 8 of the 44 header bytes, hence 36: 10 frames make 40 data
  // bytes and a value of 76.
  putLittleEndian(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  putLittleEndian(header, 16, 4);
  putLittleEndian(header, 1, 2);  // PCM
  putLittleEndian(header, kChannels, 2);
  putLittleEndian(header, Synthesizer::kSampleRate, 4);
  putLittleEndian(header, Synthesizer::kSampleRate * kChannels * kBytesPerSample, 4);
  putLittleEndian(header, kChannels * kBytesPerSample, 2);
  putLittleEndian(header, kBytesPerSample * 8, 2);
  header += "data";
  putLittleEndian(header, dataBytes, 4);
  return header;
}

std::uint64_t frameOf(double seconds) {
  return static_cast<std::uint64_t>(std::llround(seconds * Synthesizer::kSampleRate));
}

}  // namespace

void recordSong(const SongTimeline& song, Synthesizer& synthesizer, FileSystem& files, const std::string& path) {
  const auto frames = static_cast<std::uint32_t>(frameOf(song.length + kReleaseTail));
  synthesizer.reset();
  files.replaceFile(path, [&](const PieceWriter& write) {
    write(waveHeader(frames));
    // Two samples a frame, left and right; the buffer is reused for every block.
    std::vector<std::int16_t> block(kBlockFrames * 2);
    std::size_t next = 0;
    for (std::uint64_t done = 0; done < frames;) {
      // Each block ends at the next event's frame, so that every event sounds at its own frame.
      while (next < song.sound.size() && frameOf(song.sound[next].time) <= done) synthesizer.send(song.sound[next++]);
      std::uint64_t until = frames;
      if (next < song.sound.size()) until = std::min<std::uint64_t>(until, frameOf(song.sound[next].time));
      // With the next event at frame 5000, blocks of 4096 and 904 frames are rendered before it is
      // sent. The minimum of 1 keeps the loop moving forward.
      const std::size_t count =
          static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(until - done, 1), kBlockFrames));
      const std::span<std::int16_t> samples(block.data(), count * 2);
      synthesizer.render(samples);
      write(std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size_bytes()));
      done += count;
    }
  });
}

}  // namespace melvorin
