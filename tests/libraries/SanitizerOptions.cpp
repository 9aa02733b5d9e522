// The leak check at exit stops the world and scans each thread's dynamic TLS
// blocks. The sanitizer runtime of this toolchain misreads a block of a
// loaded library's thread_local that malloc placed just into a page (it takes
// the allocator's chunk header before it for the block's range) and its
// tracer faults; the tests here load both libraries, which hold such
// thread_locals. Unintercepted, the blocks are still found through each
// thread's vector of TLS blocks, so the leak check itself is unchanged.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
