// The two user options and the per-user settings store behind them. Each use
// opens its own store and lets it go afterwards: once at start, once per click.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace accrua {

inline constexpr const char* kOptionsSection = "\\SOFTWARE\\Vardel\\OPTIONS";
inline constexpr const char* kUseDefaultDate = "USEDEFAULTDATE";
inline constexpr const char* kUseDefaultPrinter = "USEDEFAULTPRINTER";

// A failure of the store, with the text the user is shown:
// "Failed to create key %s", "Failed to set data for '%s'",
// "Invalid data type for '%s'".
class OptionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OptionsStore {
 public:
  virtual ~OptionsStore() = default;
  // The stored text read as a whole number: non-zero is on. Missing section,
  // missing value, empty or unreadable text give def. Throws OptionsError for
  // a value that is not plain text.
  virtual bool readFlag(const std::string& section, const std::string& name, bool def) = 0;
  // Stores "1" or "0", creating the section when missing. Throws OptionsError.
  virtual void writeFlag(const std::string& section, const std::string& name, bool on) = 0;
};

// Opens a store; the window calls it once at start and once per click.
using OptionsStoreFactory = std::function<std::unique_ptr<OptionsStore>()>;

}  // namespace accrua
