// Counts a program's heap allocations for the bench. Built two ways: as a
// shared library put before the C library (LD_PRELOAD) for a dynamic build,
// and linked into a static build whose malloc calls are wrapped
// (-Wl,--wrap=malloc ...). At exit the count is written to the file that
// TRIPEX_BENCH_ALLOCATIONS names.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

unsigned long allocations = 0;

struct WriteAtExit {
  ~WriteAtExit() {
    const char* name = std::getenv("TRIPEX_BENCH_ALLOCATIONS");
    if (name == nullptr) return;
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lu\n", allocations);
    if (length > 0 && write(fd, text, static_cast<std::size_t>(length)) < 0) {
      // Nothing to do: the bench then reads no count.
    }
    close(fd);
  }
} write_at_exit;

}  // namespace

extern "C" {
#ifdef TRIPEX_WRAPPED_MALLOC
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* old, std::size_t size);
void* __wrap_malloc(std::size_t size) {
  ++allocations;
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* old, std::size_t size) {
  ++allocations;
  return __real_realloc(old, size);
}
#else
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* old, std::size_t size) {
  ++allocations;
  return __libc_realloc(old, size);
}
#endif
}
