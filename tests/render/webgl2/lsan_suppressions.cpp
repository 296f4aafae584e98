// Leaks that are not ours, for the leak check of the sanitized build: Mesa's
// software driver keeps allocations of its desktop GL set-up until the
// process ends. The check reads this hook itself; elsewhere it is unused.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n";
}
