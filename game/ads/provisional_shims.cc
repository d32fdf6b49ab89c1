/*
 * Defines five PluginManager methods in minimal form: ShowToast writes a log line, HasGameRecord
 * answers true, the others do nothing.
 */
#include "engine/core/log.h"
#include "game/services/plugin_manager.h"
namespace kelvora {
void PluginManager::ShowToast(const std::string& message) { kel::Log::Info("TOAST " + message); }
void PluginManager::DismissLoading() {}
void PluginManager::SetReachedPage(AnalyticsPage) {}
bool PluginManager::HasGameRecord() const { return true; }
void PluginManager::WriteToastText(const std::string&) {}
}  // namespace kelvora
