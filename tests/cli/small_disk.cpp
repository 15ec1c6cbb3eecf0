/*
 * Makes a temporary folder, mounts a tmpfs of the given size on it and undoes both at the end.
 */
#include "small_disk.h"

#include <dirent.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace accrua::testing {

SmallDisk::SmallDisk(int kibibytes) {
  // mkdtemp() writes the chosen name over the X's, so this must be a writable array.
  char folder[] = "/tmp/accrua-small-disk-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    why_ = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  folder_ = folder;
  const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0755";
  if (mount("tmpfs", folder, "tmpfs", 0, options.c_str()) != 0) {
    why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
    return;
  }
  // Set only after a successful mount, so the destructor unmounts nothing that was not mounted.
  path_ = folder_;
}

SmallDisk::~SmallDisk() {
  // The unmount comes first, since rmdir() cannot remove a mount point.
  if (!path_.empty()) umount2(path_.c_str(), MNT_DETACH);
  if (!folder_.empty()) rmdir(folder_.c_str());
}

std::string SmallDisk::listing() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(path_.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& n : names) text += n + "\n";
  return text;
}

}  // namespace accrua::testing
