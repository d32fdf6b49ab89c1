// Writing MP4 files (MPEG-4 part 2 video, FFmpeg's own encoder) from RGBA frames.
#include "engine/video/ffmpeg_library.h"
#include "engine/video/video.h"

namespace kel {

// Encodes RGBA pictures as MPEG-4 video in an MP4 file. Create sets up encoder, stream, file and
// converter and writes the header; Write converts a picture to YUV, numbers it and sends it to the
// encoder; Finish flushes the encoder and writes the trailer. Write and Finish both use Drain to
// move finished packets into the file. The state owns the FFmpeg objects, so a Create that fails
// half-way frees what it had made by dropping it.
struct VideoWriter::State {
  std::unique_ptr<FFmpeg> ff;  // first made, last gone
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Number of the next frame, used as its timestamp in ticks of 1/fps: at 25 fps, frame 50 is
  // shown at 2 seconds.
  std::int64_t next = 0;
  bool headerWritten = false;
  bool finished = false;

  ~State() {
    if (!ff) return;
    ff->sws_freeContext(scaler);
    ff->av_frame_free(&frame);
    ff->av_packet_free(&packet);
    ff->avcodec_free_context(&codec);
    // Closed before the format context that holds it is freed. After Finish the pointer is null,
    // so nothing is closed twice.
    if (format && format->pb) ff->avio_closep(&format->pb);
    ff->avformat_free_context(format);
  }

  // Moves every packet the encoder has ready into the file.
  bool Drain() {
    while (true) {
      int r = ff->avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another frame first, EOF that it is fully flushed; either
      // way no packet is left for now.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // Each frame lasts one tick; without it the file's edit list would cut the last frame.
      if (packet->duration == 0) packet->duration = 1;
      // Writing the header may change the stream's time base, so ticks are converted here. If it
      // became 1/12800 at 25 fps, tick 1 turns into 512.
      ff->av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = ff->av_interleaved_write_frame(format, packet);
      ff->av_packet_unref(packet);
      if (r < 0) return false;
    }
  }
};

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoWriter::~VideoWriter() {
  // The result is lost here; a caller that must know whether the file is complete calls Finish
  // itself.
  if (state_ && state_->headerWritten && !state_->finished) Finish();
}

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::filesystem::path& path, int width, int height, int fps,
                                                 std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<VideoWriter> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The sides must be even because YUV420P stores one colour sample for each 2 × 2 block of
  // pixels.
  if (width < 2 || height < 2 || width % 2 || height % 2 || width > kMaxVideoSide || height > kMaxVideoSide || fps < 1)
    return fail("a video needs an even size up to " + std::to_string(kMaxVideoSide) + " and a frame rate");
  auto s = std::make_unique<State>();
  std::string loadError;
  s->ff = FFmpeg::Load(&loadError);
  if (!s->ff) return fail(loadError);
  const FFmpeg* ff = s->ff.get();
  std::string name = path.string();
  if (ff->avformat_alloc_output_context2(&s->format, nullptr, "mp4", name.c_str()) < 0 || !s->format)
    return fail("no MP4 writer");
  const AVCodec* codec = ff->avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return fail("no MPEG-4 encoder");
  s->codec = ff->avcodec_alloc_context3(codec);
  s->codec->width = width;
  s->codec->height = height;
  s->codec->time_base = {1, fps};
  s->codec->framerate = {fps, 1};
  s->codec->pix_fmt = AV_PIX_FMT_YUV420P;
  s->codec->gop_size = fps * 10;  // short clips: one key frame, the rest predicted
  s->codec->flags |= AV_CODEC_FLAG_QSCALE;
  // With the QSCALE flag the encoder holds a fixed quality instead of a bit rate. The scale is 6,
  // given in FFmpeg's lambda units; a lower number means better quality and larger files.
  s->codec->global_quality = FF_QP2LAMBDA * 6;
  s->codec->thread_count = 1;
  // Must be set before the encoder opens: it then puts its headers into the codec context, from
  // where they are copied to the stream's parameters below.
  if (s->format->oformat->flags & AVFMT_GLOBALHEADER) s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = ff->avcodec_open2(s->codec, codec, nullptr);
  if (r < 0) return fail("the encoder cannot be opened");
  s->stream = ff->avformat_new_stream(s->format, nullptr);
  if (!s->stream || ff->avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
    return fail("the stream cannot be set up");
  s->stream->time_base = s->codec->time_base;
  if ((r = ff->avio_open(&s->format->pb, name.c_str(), AVIO_FLAG_WRITE)) < 0) return fail("cannot create " + name);
  if (ff->avformat_write_header(s->format, nullptr) < 0) return fail("cannot write the file's header");
  s->headerWritten = true;
  s->frame = ff->av_frame_alloc();
  s->packet = ff->av_packet_alloc();
  s->frame->format = AV_PIX_FMT_YUV420P;
  s->frame->width = width;
  s->frame->height = height;
  if (ff->av_frame_get_buffer(s->frame, 0) < 0) return fail("out of memory");
  s->scaler = ff->sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
  if (!s->scaler) return fail("the picture format cannot be converted");
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

bool VideoWriter::Write(std::span<const std::uint8_t> rgba) {
  State& s = *state_;
  const FFmpeg* ff = s.ff.get();
  int w = s.codec->width, h = s.codec->height;
  // The size must match exactly, as the converter reads whole rows without knowing the span's end:
  // 64 × 48 needs 12288 bytes.
  if (s.finished || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return false;
  // The encoder may still hold the previous picture's buffer; this gives the frame its own before
  // it is overwritten.
  if (ff->av_frame_make_writable(s.frame) < 0) return false;
  const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
  int srcStride[4] = {w * 4, 0, 0, 0};
  ff->sws_scale(s.scaler, src, srcStride, 0, h, s.frame->data, s.frame->linesize);
  s.frame->pts = s.next++;
  if (ff->avcodec_send_frame(s.codec, s.frame) < 0) return false;
  // The encoder may keep a frame back, so true does not mean that this one is in the file yet.
  return s.Drain();
}

bool VideoWriter::Finish() {
  State& s = *state_;
  const FFmpeg* ff = s.ff.get();
  if (s.finished) return true;
  // Set before the work, so neither a second call nor the destructor writes the trailer again.
  s.finished = true;
  // A null frame tells the encoder that no more will come, and Drain then collects what it held
  // back.
  bool ok = ff->avcodec_send_frame(s.codec, nullptr) >= 0 && s.Drain();
  // `ok` stands last so that the trailer is written and the file closed even when an earlier step
  // failed.
  ok = ff->av_write_trailer(s.format) >= 0 && ok;
  ok = ff->avio_closep(&s.format->pb) >= 0 && ok;
  return ok;
}

}  // namespace kel
