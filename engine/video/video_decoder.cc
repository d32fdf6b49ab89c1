// Reading video files with libavformat and libavcodec, converted to RGBA with libswscale.
#include <algorithm>
#include <cstring>

#include "engine/video/ffmpeg_library.h"
#include "engine/video/video.h"

namespace kel {
namespace {

// Demuxers a promotion video may use. A playlist or concatenation format could name other
// files or addresses, so none of those is among them, and only plain files may be opened.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* kProtocols = "file";

std::string AvError(const FFmpeg& ff, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff.av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

struct VideoDecoder::State {
  std::unique_ptr<FFmpeg> ff;  // first made, last gone
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double timeBase = 0;
  double frameRate = 0;
  bool draining = false;  // the file has ended; the codec gives what it still holds
  std::string error;

  ~State() {
    if (!ff) return;
    ff->sws_freeContext(scaler);
    ff->av_frame_free(&frame);
    ff->av_packet_free(&packet);
    ff->avcodec_free_context(&codec);
    ff->avformat_close_input(&format);
  }

  // One decoded frame into `frame`; false at the end or on an error.
  bool Receive() {
    while (true) {
      int r = ff->avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) return error = "damaged video data: " + AvError(*ff, r), false;
      if (draining) return false;
      r = ff->av_read_frame(format, packet);
      if (r < 0) {
        if (r != AVERROR_EOF) error = "cannot read the file: " + AvError(*ff, r);
        draining = true;
        ff->avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) {
        r = ff->avcodec_send_packet(codec, packet);
        if (r < 0 && r != AVERROR(EAGAIN)) {
          ff->av_packet_unref(packet);
          return error = "damaged video data: " + AvError(*ff, r), false;
        }
      }
      ff->av_packet_unref(packet);
    }
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& path, std::string* error, int threads) {
  auto fail = [error](std::string why) -> std::unique_ptr<VideoDecoder> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
  auto s = std::make_unique<State>();
  std::string loadError;
  s->ff = FFmpeg::Load(&loadError);
  if (!s->ff) return fail(loadError);
  const FFmpeg* ff = s->ff.get();
  ff->av_log_set_level(AV_LOG_QUIET);  // the reasons are in our own log lines
  AVDictionary* options = nullptr;
  ff->av_dict_set(&options, "format_whitelist", kFormats, 0);
  ff->av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
  // "file:" keeps a name with a colon in it from being read as a protocol.
  std::string address = "file:" + path.string();
  int r = ff->avformat_open_input(&s->format, address.c_str(), nullptr, &options);
  ff->av_dict_free(&options);
  if (r < 0) return fail("not a video file of an accepted kind: " + AvError(*ff, r));
  if ((r = ff->avformat_find_stream_info(s->format, nullptr)) < 0) return fail("no stream information: " + AvError(*ff, r));
  const AVCodec* codec = nullptr;
  s->stream = ff->av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s->stream < 0 || !codec) return fail("no video stream that can be decoded");
  AVStream* stream = s->format->streams[s->stream];
  const AVCodecParameters* par = stream->codecpar;
  if (par->width < 1 || par->height < 1 || par->width > kMaxVideoSide || par->height > kMaxVideoSide)
    return fail("the video is " + std::to_string(par->width) + "x" + std::to_string(par->height) + ", more than " +
                std::to_string(kMaxVideoSide) + " on a side");
  s->codec = ff->avcodec_alloc_context3(codec);
  if (!s->codec || ff->avcodec_parameters_to_context(s->codec, par) < 0) return fail("the codec cannot be set up");
  s->codec->thread_count = std::max(1, threads);
  if ((r = ff->avcodec_open2(s->codec, codec, nullptr)) < 0) return fail("the codec cannot be opened: " + AvError(*ff, r));
  s->timeBase = av_q2d(stream->time_base);
  AVRational rate = ff->av_guess_frame_rate(s->format, stream, nullptr);
  s->frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  s->packet = ff->av_packet_alloc();
  s->frame = ff->av_frame_alloc();
  if (!s->packet || !s->frame) return fail("out of memory");
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(s)));
}

int VideoDecoder::Width() const { return state_->codec->width; }
int VideoDecoder::Height() const { return state_->codec->height; }
double VideoDecoder::FrameRate() const { return state_->frameRate; }
const std::string& VideoDecoder::Error() const { return state_->error; }

bool VideoDecoder::Next(VideoFrame& out) {
  State& s = *state_;
  const FFmpeg* ff = s.ff.get();
  s.error.clear();
  if (!s.Receive()) return false;
  AVFrame* f = s.frame;
  // Frames keep the stream's size; a stream that changes size mid-way is damaged for us.
  if (f->width != s.codec->width || f->height != s.codec->height || f->width < 1 || f->height < 1) {
    ff->av_frame_unref(f);
    s.error = "the video changes size";
    return false;
  }
  s.scaler = ff->sws_getCachedContext(s.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                  f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) {
    ff->av_frame_unref(f);
    s.error = "the picture format cannot be converted";
    return false;
  }
  out.width = f->width;
  out.height = f->height;
  std::int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
  out.time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * s.timeBase : out.time;
  out.rgba.resize(static_cast<std::size_t>(f->width) * static_cast<std::size_t>(f->height) * 4);
  // Written from the last row up, so the rows come out bottom-up as a texture takes them.
  int stride = f->width * 4;
  std::uint8_t* dst[4] = {out.rgba.data() + static_cast<std::size_t>(f->height - 1) * stride, nullptr, nullptr, nullptr};
  int dstStride[4] = {-stride, 0, 0, 0};
  ff->sws_scale(s.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
  ff->av_frame_unref(f);
  return true;
}

bool VideoDecoder::Rewind() {
  State& s = *state_;
  const FFmpeg* ff = s.ff.get();
  s.error.clear();
  int r = ff->av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD);
  if (r < 0) return s.error = "cannot go back to the start: " + AvError(*ff, r), false;
  ff->avcodec_flush_buffers(s.codec);
  s.draining = false;
  return true;
}

}  // namespace kel
