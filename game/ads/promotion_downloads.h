// What the publisher's own promotions share: the freshness rule of the picture and the video,
// their files in the persistent data folder, and downloads whose completion comes back on
// the main thread (through MainThread) and is written to the run report.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/date_time.h"
#include "engine/core/routine.h"
#include "engine/net/net.h"
#include "engine/ui/graphics.h"

namespace kelvora {

/// Files of the promotions, appended to the persistent data folder.
inline constexpr const char* kMenuAdFile = "/vantrel_ad.jpg";
inline constexpr const char* kGifAdFile = "/vantrel_gif_ad.mp4";

/// The persistent data folder followed by `file` ("/vantrel_ad.jpg", "/AD0_I.png").
std::filesystem::path PromotionPath(std::string_view file);

/// "/AD" + i + ".jpg" and "/AD" + i + "_I.png": a promoted package's picture and icon.
std::string MiniGamePictureFile(int fileIndex);
std::string MiniGameIconFile(int fileIndex);

/// The freshness rule: a file is fetched again when the promoted package changed since the
/// last download (`packageKey`), when no download date is stored (`dateKey`), or when at least
/// one whole calendar day has passed since it (dates are taken at midnight). True when fresh.
bool IsPromotionFresh(std::string_view packageKey, std::string_view dateKey, const std::string& package,
                      kel::DateTime now);
/// Stores `now`'s date (at midnight) under `dateKey` and `package` under `packageKey`.
void MarkPromotionDownloaded(std::string_view packageKey, std::string_view dateKey, const std::string& package,
                             kel::DateTime now);
/// The date of `now` at 00:00 as it is stored ("YYYY-MM-DD 00:00:00").
std::string StoredDate(kel::DateTime now);

/// Limits of promotion downloads.
struct PromotionDownloadLimits {
  /// Whole-download time limit, real seconds.
  double timeoutSeconds = 60;
  /// Largest file accepted.
  std::size_t maxBytes = 16u << 20;
};

/// What a promotion file must be before it replaces the cached one.
enum class PromotionKind { Picture, Video };

/// Downloads `url` to `path`. The whole file is checked to be a picture (or a video whose first
/// frame decodes) before it replaces `path`; on any failure `path` stays as it was, so the
/// cached promotion stays in use. The address is fetched with its own scheme, so https keeps
/// its certificate checks; it may not name a local file. `done` runs on the main thread
/// through MainThread with the error ("" on success), unless the download is dropped first.
/// Each outcome is appended to the run report's "promotionDownloads" with `what`.
std::unique_ptr<kel::FileDownload> StartPromotionDownload(std::string url, std::filesystem::path path,
                                                          PromotionKind kind, std::string what,
                                                          std::function<void(const std::string& error)> done,
                                                          PromotionDownloadLimits limits = {});

/// Reads a cached picture through its file address and decodes it; null, with a log line, when
/// the file is missing or is not a picture. Routines await it a frame or more.
struct LocalPicture {
  std::unique_ptr<kel::WebRequest> request;
  /// Starts reading `path`.
  explicit LocalPicture(const std::filesystem::path& path);
  /// The picture once the read is done (call after awaiting `*request`).
  std::shared_ptr<kel::Texture> Take() const;
};

/// Puts the picture at `path` into `target` as a whole-texture sprite when it arrives; a
/// missing or broken file leaves the image as it was.
kel::Routine LoadPictureInto(kel::Ref<kel::Image> target, std::filesystem::path path);

/// Sets `key` inside the run report's "promotions" (what was shown).
void SetPromotionReport(const std::string& key, nlohmann::json value);

}  // namespace kelvora
