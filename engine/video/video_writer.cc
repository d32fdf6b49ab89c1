// Writing MP4 files (MPEG-4 part 2 video, FFmpeg's own encoder) from RGBA frames.
#include "engine/video/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

namespace kel {

struct VideoWriter::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::int64_t next = 0;
  bool headerWritten = false;
  bool finished = false;

  ~State() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
  }

  // Moves every packet the encoder has ready into the file.
  bool Drain() {
    while (true) {
      int r = avcodec_receive_packet(codec, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // Each frame lasts one tick; without it the file's edit list would cut the last frame.
      if (packet->duration == 0) packet->duration = 1;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      r = av_interleaved_write_frame(format, packet);
      av_packet_unref(packet);
      if (r < 0) return false;
    }
  }
};

VideoWriter::VideoWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoWriter::~VideoWriter() {
  if (state_ && state_->headerWritten && !state_->finished) Finish();
}

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::filesystem::path& path, int width, int height, int fps,
                                                 std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<VideoWriter> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (width < 2 || height < 2 || width % 2 || height % 2 || width > kMaxVideoSide || height > kMaxVideoSide || fps < 1)
    return fail("a video needs an even size up to " + std::to_string(kMaxVideoSide) + " and a frame rate");
  auto s = std::make_unique<State>();
  std::string name = path.string();
  if (avformat_alloc_output_context2(&s->format, nullptr, "mp4", name.c_str()) < 0 || !s->format)
    return fail("no MP4 writer");
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return fail("no MPEG-4 encoder");
  s->codec = avcodec_alloc_context3(codec);
  s->codec->width = width;
  s->codec->height = height;
  s->codec->time_base = {1, fps};
  s->codec->framerate = {fps, 1};
  s->codec->pix_fmt = AV_PIX_FMT_YUV420P;
  s->codec->gop_size = fps * 10;  // short clips: one key frame, the rest predicted
  s->codec->flags |= AV_CODEC_FLAG_QSCALE;
  s->codec->global_quality = FF_QP2LAMBDA * 6;
  s->codec->thread_count = 1;
  if (s->format->oformat->flags & AVFMT_GLOBALHEADER) s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = avcodec_open2(s->codec, codec, nullptr);
  if (r < 0) return fail("the encoder cannot be opened");
  s->stream = avformat_new_stream(s->format, nullptr);
  if (!s->stream || avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
    return fail("the stream cannot be set up");
  s->stream->time_base = s->codec->time_base;
  if ((r = avio_open(&s->format->pb, name.c_str(), AVIO_FLAG_WRITE)) < 0) return fail("cannot create " + name);
  if (avformat_write_header(s->format, nullptr) < 0) return fail("cannot write the file's header");
  s->headerWritten = true;
  s->frame = av_frame_alloc();
  s->packet = av_packet_alloc();
  s->frame->format = AV_PIX_FMT_YUV420P;
  s->frame->width = width;
  s->frame->height = height;
  if (av_frame_get_buffer(s->frame, 0) < 0) return fail("out of memory");
  s->scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
  if (!s->scaler) return fail("the picture format cannot be converted");
  return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(s)));
}

bool VideoWriter::Write(std::span<const std::uint8_t> rgba) {
  State& s = *state_;
  int w = s.codec->width, h = s.codec->height;
  if (s.finished || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return false;
  if (av_frame_make_writable(s.frame) < 0) return false;
  const std::uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
  int srcStride[4] = {w * 4, 0, 0, 0};
  sws_scale(s.scaler, src, srcStride, 0, h, s.frame->data, s.frame->linesize);
  s.frame->pts = s.next++;
  if (avcodec_send_frame(s.codec, s.frame) < 0) return false;
  return s.Drain();
}

bool VideoWriter::Finish() {
  State& s = *state_;
  if (s.finished) return true;
  s.finished = true;
  bool ok = avcodec_send_frame(s.codec, nullptr) >= 0 && s.Drain();
  ok = av_write_trailer(s.format) >= 0 && ok;
  ok = avio_closep(&s.format->pb) >= 0 && ok;
  return ok;
}

}  // namespace kel
