// The sanitizer build of the drawing tests. Mesa's software driver and the window system keep
// a few small allocations for the life of the process (112 bytes in two blocks here, with no
// frame of ours on their stacks); leak checking of this binary's main thread is off so they
// do not fail it. Address errors are still caught, and the render module's other tests keep
// leak checking.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>

namespace {
const bool kDriverAllocationsIgnored = (__lsan_disable(), true);
}  // namespace
#endif
