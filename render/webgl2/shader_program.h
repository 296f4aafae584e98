// A shader program of the WebGL 2 renderer, built in two steps so that the
// browser can compile it while the rest of the scene is set up: started
// (compiled and linked, nothing asked), then finished (its link status
// asked, which waits for the driver). A program the driver refuses is
// told to the user with what the driver said.
#pragma once

#include <GLES3/gl3.h>

struct StartedProgram {
    GLuint program;
    GLuint vertexShader;
    GLuint fragmentShader;
};

StartedProgram StartProgram(const char* vertexSource, const char* fragmentSource);

// True when the program linked. Otherwise a box captioned "Error" names the
// program (`what`, as "the picture's shaders") and gives the driver's log of
// each shader it wrote one for (those that did not compile) and of the
// link; the program is deleted. Either way the shaders go: a linked program
// keeps what it needs.
bool FinishProgram(StartedProgram& started, const char* what);
