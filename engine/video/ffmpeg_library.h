// The FFmpeg functions the video module calls, looked up in the libraries at run time: FFmpeg
// pulls in a long tail of its own (image, font and vector libraries for its codecs), which a run
// that shows no video should not map. Each decoder and writer holds a table; the libraries are
// opened once per process by the loader and stay. Private to engine/video.
#pragma once

#include <memory>
#include <string>

#include "engine/core/shared_library.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace kel {

// X(library, function) for each function called, by the library that defines it.
#define KEL_FFMPEG_FUNCTIONS(X)                                                                         \
  X(avutil, av_strerror) X(avutil, av_log_set_level) X(avutil, av_dict_set) X(avutil, av_dict_free)     \
  X(avutil, av_frame_alloc) X(avutil, av_frame_free) X(avutil, av_frame_unref)                          \
  X(avutil, av_frame_make_writable) X(avutil, av_frame_get_buffer)                                      \
  X(swscale, sws_getCachedContext) X(swscale, sws_getContext) X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)                                                                           \
  X(avcodec, avcodec_alloc_context3) X(avcodec, avcodec_parameters_to_context) X(avcodec, avcodec_open2) \
  X(avcodec, avcodec_free_context) X(avcodec, avcodec_receive_frame) X(avcodec, avcodec_send_packet)    \
  X(avcodec, av_packet_alloc) X(avcodec, av_packet_free) X(avcodec, av_packet_unref)                    \
  X(avcodec, avcodec_flush_buffers) X(avcodec, avcodec_find_encoder)                                    \
  X(avcodec, avcodec_parameters_from_context) X(avcodec, avcodec_send_frame)                            \
  X(avcodec, avcodec_receive_packet) X(avcodec, av_packet_rescale_ts)                                   \
  X(avformat, avformat_open_input) X(avformat, avformat_find_stream_info) X(avformat, av_find_best_stream) \
  X(avformat, avformat_close_input) X(avformat, av_read_frame) X(avformat, av_seek_frame)               \
  X(avformat, av_guess_frame_rate) X(avformat, avformat_alloc_output_context2)                          \
  X(avformat, avformat_new_stream) X(avformat, avio_open) X(avformat, avio_closep)                      \
  X(avformat, avformat_write_header) X(avformat, av_interleaved_write_frame)                            \
  X(avformat, av_write_trailer) X(avformat, avformat_free_context)

/// The FFmpeg libraries and the functions of KEL_FFMPEG_FUNCTIONS, each a member of its name.
struct FFmpeg {
#define KEL_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  KEL_FFMPEG_FUNCTIONS(KEL_FFMPEG_POINTER)
#undef KEL_FFMPEG_POINTER

  /// Opens the libraries of the version the game was built with and looks every function up;
  /// null, with `error` set, when one of them is missing.
  static std::unique_ptr<FFmpeg> Load(std::string* error);

 private:
  // In the order they depend on one another; the table keeps them open.
  std::unique_ptr<SharedLibrary> avutil, swscale, avcodec, avformat;
};

}  // namespace kel
