// A fixture for game-state tests: a fresh in-memory preference store installed as the current
// one, stderr quiet, and every log line captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace kelvora {

class MemoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kel::Log::SetStderr(false);
    store_ = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store_.get());
  }
  void TearDown() override { kel::Log::SetStderr(true); }  // the store's going empties the slot

  std::unique_ptr<kel::PreferenceStore> store_;
  kel::LogCapture log_;
};

}  // namespace kelvora
