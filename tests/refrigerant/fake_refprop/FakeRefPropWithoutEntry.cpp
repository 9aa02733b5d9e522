// A library that loads but lacks the dispatcher's entry point.
extern "C" __attribute__((visibility("default"))) int NotTheEntryPoint() { return 0; }
