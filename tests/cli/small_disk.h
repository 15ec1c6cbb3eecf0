// A tiny tmpfs mounted for one test, to see what the tool does when the disk
// fills up under it. Mounting needs the right to mount (root in the test
// machines); without it the test that asks is skipped, saying why.
#pragma once

#include <string>

namespace accrua::testing {

class SmallDisk {
 public:
  explicit SmallDisk(int kibibytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty when the disk could not be mounted; why() says why.
  const std::string& path() const { return path_; }
  const std::string& why() const { return why_; }
  // The names in the disk's folder, sorted.
  std::string listing() const;

 private:
  std::string path_;
  std::string folder_;
  std::string why_;
};

}  // namespace accrua::testing
