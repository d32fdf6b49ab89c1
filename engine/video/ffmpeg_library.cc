// Opening the FFmpeg libraries by the sonames of the headers the game was built with, so the
// functions found have the signatures the table declares.
#include "engine/video/ffmpeg_library.h"

namespace kel {

std::unique_ptr<FFmpeg> FFmpeg::Load(std::string* error) {
  auto ff = std::make_unique<FFmpeg>();
  const struct {
    std::unique_ptr<SharedLibrary>* library;
    const char* soname;
  } libraries[] = {
      {&ff->avutil, "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)},
      {&ff->swscale, "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)},
      {&ff->avcodec, "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)},
      {&ff->avformat, "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)},
  };
  for (const auto& l : libraries) {
    *l.library = std::make_unique<SharedLibrary>(l.soname);
    if (!(*l.library)->IsOpen()) {
      if (error) *error = "the video libraries cannot be loaded: " + (*l.library)->Error();
      return nullptr;
    }
  }
  bool found = true;
#define KEL_FFMPEG_LOOKUP(library, name) found = found && ff->library->Resolve(ff->name, #name);
  KEL_FFMPEG_FUNCTIONS(KEL_FFMPEG_LOOKUP)
#undef KEL_FFMPEG_LOOKUP
  if (!found) {
    for (const auto& l : libraries)
      if (!(*l.library)->Error().empty() && error) *error = "the video libraries are incomplete: " + (*l.library)->Error();
    return nullptr;
  }
  return ff;
}

}  // namespace kel
