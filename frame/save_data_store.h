/*
 * Passes SaveData's reads and writes straight to store::Prefs, default values included, so that
 * save_data.cpp depends on these five functions and does not name the store itself.
 */
#pragma once

#include <string>

#include "platform/store/prefs.h"

// SaveData's view of the key-value store.
namespace save_data_store {
inline int GetInt(const std::string& key, int def) { return store::Prefs::GetInt(key, def); }
inline void SetInt(const std::string& key, int v) { store::Prefs::SetInt(key, v); }
inline std::string GetString(const std::string& key, const std::string& def) {
  return store::Prefs::GetString(key, def);
}
inline void SetString(const std::string& key, const std::string& v) { store::Prefs::SetString(key, v); }
inline bool HasKey(const std::string& key) { return store::Prefs::HasKey(key); }
}  // namespace save_data_store
