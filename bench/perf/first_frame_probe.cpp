// Time from process start to the first frame on the screen, seen from
// outside: takes the clock, starts the program, then reads a region of the
// X screen over and over until a pixel there is no longer black. The screen
// must start black (Xvfb -br) and the program must draw something that is
// not black into that region in its first frame. Built for the build machine.
//   first_frame_probe X Y WIDTH HEIGHT TIMEOUT_MS -- program args...
// Prints "first_frame_ms T polls N poll_ms P" and ends the program it started.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A few lit pixels, not one, so that a stray cursor or border pixel does not count.
constexpr int LitPixelsNeeded = 16;

int CountLitPixels(XImage* image) {
    int lit = 0;
    for (int y = 0; y < image->height; y += 2) {
        for (int x = 0; x < image->width; x += 2) {
            if ((XGetPixel(image, x, y) & 0xFFFFFFul) != 0 && ++lit >= LitPixelsNeeded)
                return lit;
        }
    }
    return lit;
}

void EndChild(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 8 || std::string_view(argv[6]) != "--") {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT TIMEOUT_MS -- program args...\n", argv[0]);
        return 2;
    }
    int left = std::atoi(argv[1]);
    int top = std::atoi(argv[2]);
    unsigned width = static_cast<unsigned>(std::atoi(argv[3]));
    unsigned height = static_cast<unsigned>(std::atoi(argv[4]));
    double timeout = std::atof(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame_probe: no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);

    double start = NowMs();
    pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        // The program's own output goes with ours to stderr; stdout keeps the result alone.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[7], argv + 7);
        std::perror("execvp");
        _exit(127);
    }

    long polls = 0;
    for (;;) {
        XImage* image = XGetImage(display, root, left, top, width, height, AllPlanes, ZPixmap);
        double now = NowMs();
        ++polls;
        int lit = image != nullptr ? CountLitPixels(image) : 0;
        if (image != nullptr)
            XDestroyImage(image);
        if (lit >= LitPixelsNeeded) {
            double elapsed = now - start;
            std::printf("first_frame_ms %.1f polls %ld poll_ms %.2f\n", elapsed, polls,
                        elapsed / static_cast<double>(polls));
            std::fflush(stdout);
            EndChild(child);
            return 0;
        }
        if (now - start > timeout) {
            std::printf("first_frame_ms timeout polls %ld\n", polls);
            EndChild(child);
            return 1;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::printf("first_frame_ms exited polls %ld\n", polls);
            return 1;
        }
    }
}
