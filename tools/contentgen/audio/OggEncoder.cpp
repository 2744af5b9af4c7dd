/*
 * Runs a stereo signal through libvorbis and libogg and collects the finished pages in a byte
 * vector. The order is fixed: set up the encoder, write the three headers, feed samples in chunks
 * while draining packets into pages, signal the end, drain again and release everything.
 */
#include "audio/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace contentgen::audio {
namespace {

// The page points into memory owned by the stream, which later calls may reuse, so its bytes are
// copied at once.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> OggEncoder::encode(const Signal& signal, int serial, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kSampleRate, quality) != 0) {
    // Nothing but info has been initialised here, so it is all there is to release before
    // throwing.
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused its settings");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::vector<std::uint8_t> out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing forces the headers out even though the page is not full, because Vorbis audio has to
  // begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) appendPage(out, page);
      }
    }
  };

  constexpr std::size_t kChunk = 4096;
  for (std::size_t pos = 0; pos < signal.frames(); pos += kChunk) {
    // The last chunk may be shorter: 10000 frames go in as 4096, 4096 and 1808.
    const std::size_t n = std::min(kChunk, signal.frames() - pos);
    float** buffer = vorbis_analysis_buffer(&dsp, int(n));
    std::copy_n(signal.left() + pos, n, buffer[0]);
    std::copy_n(signal.right() + pos, n, buffer[1]);
    vorbis_analysis_wrote(&dsp, int(n));
    drain();
  }
  // Zero samples mark the end of the stream; the drain after it fetches the blocks the encoder was
  // still holding.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Released in reverse order of setup, with info last because the dsp state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace contentgen::audio
