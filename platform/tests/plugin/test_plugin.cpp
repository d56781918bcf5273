// A library for the load-by-name tests.
extern "C" __attribute__((visibility("default"))) int test_plugin_answer() { return 42; }
