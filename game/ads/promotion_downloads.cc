// Promotion files, the freshness rule and downloads that finish on the main thread.
#include "game/ads/promotion_downloads.h"

#include <fstream>
#include <iterator>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/video/video.h"
#include "game/services/main_thread.h"
#include "game/services/run_report.h"

namespace kelvora {
namespace {

// FromParts gives an optional; it is dereferenced unchecked because the parts come from a date
// that already exists.
kel::DateTime Midnight(kel::DateTime t) { return *kel::DateTime::FromParts(t.Year(), t.Month(), t.Day()); }

// Why a downloaded file cannot be used as a promotion of `kind`; "" when it can. Any thread.
std::string Check(const std::filesystem::path& file, PromotionKind kind) {
  // Opening the file and decoding one frame is the whole test; later frames are not read. When the
  // decoder yields neither a frame nor a message, "no frames" stands in, so the failure is still
  // noticed by the empty-error test below.
  if (kind == PromotionKind::Video) {
    std::string error;
    std::unique_ptr<kel::VideoDecoder> video = kel::VideoDecoder::Open(file, &error);
    kel::VideoFrame first;
    if (video && !video->Next(first)) error = video->Error().empty() ? "no frames" : video->Error();
    return video && error.empty() ? "" : "not a playable video: " + error;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  return kel::DecodeImage(bytes.data(), bytes.size(), &error).IsValid() ? "" : "not a picture: " + error;
}

}  // namespace

// Joined as strings because the file names begin with "/": the path operator would take such a
// name as absolute and, on POSIX systems, drop the data folder.
std::filesystem::path PromotionPath(std::string_view file) {
  return kel::Application::PersistentDataPath().string() + std::string(file);
}

std::string MiniGamePictureFile(int fileIndex) { return "/AD" + std::to_string(fileIndex) + ".jpg"; }
std::string MiniGameIconFile(int fileIndex) { return "/AD" + std::to_string(fileIndex) + "_I.png"; }

std::string StoredDate(kel::DateTime now) { return Midnight(now).ToIsoString(); }

bool IsPromotionFresh(std::string_view packageKey, std::string_view dateKey, const std::string& package,
                      kel::DateTime now) {
  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  if (!prefs.HasKey(packageKey) || prefs.GetString(packageKey) != package || !prefs.HasKey(dateKey)) return false;
  std::optional<kel::DateTime> stored = kel::DateTime::ParseIso(prefs.GetString(dateKey));
  // A date that does not read is as good as none: fetch again.
  if (!stored) return false;
  // Both sides are cut to midnight, so calendar days count, not hours. A download at 23:50 checked
  // at 00:10 the next day gives 86400 / 86400 = 1.0 and is stale after twenty minutes; a check
  // later on the same day gives 0.0 and is fresh.
  double days = Midnight(now).SecondsSince(Midnight(*stored)) / 86400.0;
  return days < 1.0;
}

void MarkPromotionDownloaded(std::string_view packageKey, std::string_view dateKey, const std::string& package,
                             kel::DateTime now) {
  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  // IsPromotionFresh needs both keys, so they are written together. Call this once the file is in
  // place, since nothing here looks at it.
  prefs.SetString(dateKey, StoredDate(now));
  prefs.SetString(packageKey, package);
}

std::unique_ptr<kel::FileDownload> StartPromotionDownload(std::string url, std::filesystem::path path,
                                                          PromotionKind kind, std::string what,
                                                          std::function<void(const std::string& error)> done,
                                                          PromotionDownloadLimits limits) {
  // The download lands beside its target, for example "/vantrel_ad.jpg.arriving", so the cached
  // file is untouched until the check has passed and the rename stays within one folder. The name
  // depends on the path alone: run one download per target at a time.
  std::filesystem::path arriving = path.string() + ".arriving";
  // The completion runs on the network worker: it checks the file there, then queues the rest
  // for the main thread.
  auto completion = [done = std::move(done), what, url, kind, path, arriving](const std::string& downloadError) {
    std::string error = downloadError.empty() ? Check(arriving, kind) : downloadError;
    std::error_code ec;
    // The rename runs only for a checked file. After an earlier failure ec stays clear, so the
    // next line does not overwrite the first error.
    if (error.empty()) std::filesystem::rename(arriving, path, ec);
    if (ec) error = "the file cannot be put in place: " + ec.message();
    // Drops what a failed download or check left behind. After a successful rename there is
    // nothing to remove, which is not an error.
    std::filesystem::remove(arriving, ec);
    // Everything is captured by value, because this runs later on another thread, when the
    // completion's own variables may be gone.
    MainThread::Call([done, what, url, error] {
      RunReport::Append("promotionDownloads",
                        {{"what", what}, {"url", url}, {"outcome", error.empty() ? "downloaded" : "failed"},
                         {"error", error}});
      if (!error.empty()) kel::Log::Error("PROMOTIONS: " + what + " cannot be downloaded from " + url + ": " + error);
      if (done) done(error);
    });
  };
  // The completion took its own copies of the address and both paths, so moving them here does not
  // empty the ones it uses.
  return kel::FileDownload::Start(std::move(url), std::move(arriving), std::move(completion),
                                  {.timeoutSeconds = limits.timeoutSeconds, .maxBytes = limits.maxBytes,
                                   .allowFile = false});
}

// Reading has the same size limit as a default download, 16u << 20 = 16777216 bytes, so raise both
// together.
LocalPicture::LocalPicture(const std::filesystem::path& path)
    : request(kel::WebRequest::Get(kel::FileUrl(path), {.maxBytes = PromotionDownloadLimits{}.maxBytes})) {}

std::shared_ptr<kel::Texture> LocalPicture::Take() const {
  if (!request->Succeeded()) {
    kel::Log::Error("PROMOTIONS: the cached picture " + request->Url() + " cannot be read: " + request->Error());
    return nullptr;
  }
  std::vector<std::uint8_t> bytes = request->Bytes();
  return kel::Texture::FromImageBytes(bytes, request->Url());
}

// The parameters are taken by value because they must outlive the wait, and the local picture
// keeps its request alive meanwhile. The target is tested only afterwards, as it may have gone by
// then.
kel::Routine LoadPictureInto(kel::Ref<kel::Image> target, std::filesystem::path path) {
  LocalPicture picture(path);
  co_await kel::WaitFor(*picture.request);
  std::shared_ptr<kel::Texture> texture = picture.Take();
  if (texture && target) target->sprite = kel::Sprite::FromTexture(texture);
}

void SetPromotionReport(const std::string& key, nlohmann::json value) { RunReport::SetIn("promotions", key, std::move(value)); }

}  // namespace kelvora
