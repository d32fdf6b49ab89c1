# Every outside library comes from Debian packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SDL2 REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
# Promotion videos: FFmpeg's demuxers, decoders and scaler.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
if(KELVORA_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(KELVORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Debian builds cpp-httplib with OpenSSL, zlib and Brotli; its pkg-config file carries the
# matching compile definitions, which every user of httplib.h must share.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Libraries the game opens on first use instead of linking (engine/core/shared_library.h): the
# network library and the video libraries. kel_soname gives a library file's soname, the name
# the game opens; KELVORA_RUNTIME_LIBRARIES lists their files for the package's dependencies.
function(kel_soname var library)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${dump}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "cannot read the soname of ${library}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
set(KELVORA_RUNTIME_LIBRARIES ${CURL_LIBRARIES} ${FFMPEG_LINK_LIBRARIES})
