// Standard output of accrua-cli, written through a buffer of its own so that
// every failed write is seen: a full disk, a closed descriptor, a pipe whose
// reader went away. The tool then says so and ends with status 1 instead of
// leaving a cut schedule behind as if all went well.
#pragma once

#include <array>
#include <streambuf>

namespace accrua::cli {

class CheckedOutput : public std::streambuf {
 public:
  explicit CheckedOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Writes what is buffered; the errno of the first failed write, or 0. Once
  // a write failed, everything after it is dropped.
  int finish();
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_;
};

}  // namespace accrua::cli
