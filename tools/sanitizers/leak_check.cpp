// Linked into every sanitized program that meets the system's X, GL and
// D-Bus libraries (the native program and the test programs), so that the
// leak check, however the program is started, reports only leaks of ours.

// What the system's libraries keep until the process ends; none of it is
// ours. SDL is not listed: an SDL block that we asked for and never gave
// back would be our leak.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return
        // SDL's D-Bus connection (screen saver, input methods).
        "leak:libdbus-1.so\n"
        // Xlib's and xcb's per-display caches.
        "leak:libX11.so\n"
        "leak:libxcb.so\n"
        // Mesa: its DRI drivers (llvmpipe, feedback buffers among them, and
        // the hardware ones), the compiler they carry, the glue in front.
        "leak:_dri.so\n"
        "leak:libgallium\n"
        "leak:libLLVM\n"
        "leak:libGLX_mesa.so\n"
        "leak:libEGL_mesa.so\n"
        "leak:libglapi.so\n";
}

// A clean run prints nothing, not even the list of what was suppressed.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// Closing the X display unloads the GL driver before the check at exit,
// which then finds the driver's blocks unreachable and cannot name whose
// they are. Libraries stay loaded instead: their blocks stay reachable from
// their own data, or are named by the library that made them.
extern "C" int dlclose(void*);
extern "C" int dlclose(void*) {
    return 0;
}
