// ServerDataHandler: loads the two configuration documents once per run (from the server when
// online, each falling back to its packaged copy on a network failure) and holds the records
// for the rest of the run. Consumers read them here and keep no copies.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/services/server_data.h"

namespace kelvora {

/// Where a document's text came from.
enum class DocumentSource { None, Server, Packaged };

class ServerDataHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<ServerDataHandler> Instance;

  /// Empty until loading finishes; from then on a record (at its initial values when no
  /// document could be read or parsed).
  std::unique_ptr<::kelvora::CommonData> CommonData;
  std::unique_ptr<::kelvora::BaseData> BaseData;
  bool isInitilized = false;  // both documents are in
  std::string CommomDataFileName = "CommonData";  // setting: packaged copy, without ".txt"
  std::string BaseDataFileName = "BaseData";      // setting
  double requestTimeoutSeconds = 15;              // setting: limit of each server request

  struct Origin {
    DocumentSource source = DocumentSource::None;
    bool parsed = false;  // the record holds the document's values
  };
  Origin commonDataOrigin, baseDataOrigin;

  void Awake() override;
  /// Whether `BaseData` holds a document's values (not only its initial ones).
  bool HasBaseDataDocument() const { return BaseData && baseDataOrigin.parsed; }
  /// The address of a packaged document in the application's assets.
  static std::string PackagedDocumentUrl(const std::string& fileName);
  /// The loading routine (run by the hub). Ends by calling the hub's OnServerDataLoaded.
  kel::Routine LoadServerData();

 private:
  void Finish(bool online);
};

}  // namespace kelvora
