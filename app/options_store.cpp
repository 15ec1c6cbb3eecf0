#include "app/options_store.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QVariant>
#include <memory>

#include "text/option_text.h"

namespace accrua {
namespace {

constexpr const char* kOrganization = "Vardel";

QString keyOf(const std::string& section, const std::string& name) {
  const QString group = settingsGroupOf(section);
  const QString value = QString::fromStdString(name);
  return group.isEmpty() ? value : group + QLatin1Char('/') + value;
}

}  // namespace

QString settingsGroupOf(const std::string& section) {
  QString path = QString::fromStdString(section);
  while (path.startsWith(QLatin1Char('\\'))) path.remove(0, 1);
  while (path.endsWith(QLatin1Char('\\'))) path.chop(1);
  // Registry key names ignore case, so "\software\vardel\" is the same root.
  const QString root = QStringLiteral("SOFTWARE\\%1\\").arg(QLatin1String(kOrganization));
  if (path.startsWith(root, Qt::CaseInsensitive)) path.remove(0, root.size());
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path;
}

// Where QSettings keeps the user's INI files (XDG_CONFIG_HOME, ~/.config, or
// what QSettings::setPath chose), asked of a store whose file nobody has:
// opening the real one is exactly what must wait until it is known to be a
// regular file. Only the user's own file counts, never a system-wide one.
QString userSettingsFile() {
  const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vardel-settings-location"));
  return QFileInfo(probe.fileName()).dir().filePath(QStringLiteral("%1.ini").arg(QLatin1String(kOrganization)));
}

SettingsOptionsStore::SettingsOptionsStore() { open(userSettingsFile()); }

SettingsOptionsStore::SettingsOptionsStore(const QString& directory) {
  open(QDir(directory).filePath(QStringLiteral("%1.ini").arg(QLatin1String(kOrganization))));
}

void SettingsOptionsStore::open(const QString& fileName) {
  fileName_ = fileName;
  const QFileInfo info(fileName);
  // A FIFO would block the first read until a writer came (forever), and a
  // write would replace a device node or a FIFO by a file: neither is opened.
  // A link is followed, so the file it names is replaced and the link stays.
  if (info.exists() && !info.isFile()) return;
  const QString target = info.isSymLink() ? info.canonicalFilePath() : fileName;
  if (info.isSymLink() && target.isEmpty()) return;
  settings_ = std::make_unique<QSettings>(target, QSettings::IniFormat);
}

bool SettingsOptionsStore::readFlag(const std::string& section, const std::string& name, bool def) {
  // A file that is missing, unreadable or not an INI file simply holds no
  // value, which reads as the default.
  const QString key = keyOf(section, name);
  if (!settings_ || !settings_->contains(key)) return def;
  const QVariant value = settings_->value(key);
  // An unquoted "1,2" comes back as a list, "@ByteArray(...)" as bytes and
  // "@Variant(...)" as a typed value: none of them is a plain string value.
  if (value.typeId() != QMetaType::QString) {
    throw OptionsError("Invalid data type for '" + name + "'");
  }
  const auto number = optionTextNumber(value.toString().toStdString());
  return number ? *number != 0 : def;
}

void SettingsOptionsStore::writeFlag(const std::string& section, const std::string& name, bool on) {
  // QSettings would create the directory itself, but then a missing
  // directory and an unwritable file both end as the same AccessError; making
  // it here first tells the two failures apart.
  const QString directory = QFileInfo(fileName_).absolutePath();
  if (!QDir().mkpath(directory)) {
    throw OptionsError("Failed to create key " + section);
  }
  if (!settings_) throw OptionsError("Failed to set data for '" + name + "'");
  settings_->setValue(keyOf(section, name), on ? QStringLiteral("1") : QStringLiteral("0"));
  settings_->sync();
  // Only AccessError means the write failed. FormatError reports that the
  // file held before could not be parsed; the sync has replaced it with a
  // good one all the same.
  if (settings_->status() == QSettings::AccessError) {
    throw OptionsError("Failed to set data for '" + name + "'");
  }
}

OptionsStoreFactory settingsOptionsFactory() {
  return [] { return std::make_unique<SettingsOptionsStore>(); };
}

OptionsStoreFactory settingsOptionsFactory(const QString& directory) {
  return [directory] { return std::make_unique<SettingsOptionsStore>(directory); };
}

}  // namespace accrua
