// The settings store behind the two options on Linux: an INI file read and
// written through QSettings, per user in the XDG configuration directory
// ($XDG_CONFIG_HOME/Vardel.ini, normally ~/.config/Vardel.ini). The program's
// section "\SOFTWARE\Vardel\OPTIONS" is the path under the maker's root, so it
// becomes the INI group [OPTIONS]; the values are the strings "1" and "0".
// Only a regular file (or a symbolic link to one, which stays a link) is ever
// opened: a FIFO, a device or a socket in its place would block or be
// replaced, so it reads as nothing stored and a write fails.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <string>

#include "app/options.h"

namespace accrua {

class SettingsOptionsStore : public OptionsStore {
 public:
  // The per-user file, Vardel.ini in the XDG configuration directory.
  SettingsOptionsStore();
  // Vardel.ini in directory; tests point this at a temporary directory.
  explicit SettingsOptionsStore(const QString& directory);

  QString fileName() const { return fileName_; }

  bool readFlag(const std::string& section, const std::string& name, bool def) override;
  void writeFlag(const std::string& section, const std::string& name, bool on) override;

 private:
  void open(const QString& fileName);

  QString fileName_;
  std::unique_ptr<QSettings> settings_;  // null when the file is no regular file
};

// The INI group of a section path: the part under "\SOFTWARE\Vardel\", with
// the backslashes of deeper keys turned into QSettings' "/".
QString settingsGroupOf(const std::string& section);

// Factories for the window: each call opens a fresh store.
OptionsStoreFactory settingsOptionsFactory();
OptionsStoreFactory settingsOptionsFactory(const QString& directory);

}  // namespace accrua
