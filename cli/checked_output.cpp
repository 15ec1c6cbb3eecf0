/*
 * A stream buffer that loops over write(2) until its text is out, so that a flush and finish()
 * both learn of a failure.
 */
#include "cli/checked_output.h"

#include <unistd.h>

#include <cerrno>

namespace accrua::cli {

bool CheckedOutput::drain() {
  const char* p = pbase();
  const char* end = pptr();
  while (error_ == 0 && p < end) {
    const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(end - p));
    if (n < 0) {
      // Nothing was written when a signal interrupted the call, so p stays and the loop tries
      // again.
      if (errno != EINTR) error_ = errno;
    } else {
      p += n;
    }
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int CheckedOutput::sync() { return drain() ? 0 : -1; }

int CheckedOutput::finish() {
  drain();
  return error_;
}

}  // namespace accrua::cli
