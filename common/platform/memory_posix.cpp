#include <cstdlib>  // defines __GLIBC__ on the GNU C library
#include <mutex>

#include "platform/memory.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quor::platform {

void keepFreedHeap() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 4 << 20);  // setting the others fixes this one too
        mallopt(M_TRIM_THRESHOLD, 8 << 20);
        mallopt(M_TOP_PAD, 1 << 20);
    });
#endif
}

}  // namespace quor::platform
