// Message boxes of the SDL shell: SDL's simple message box, with the line
// also written to standard error, where a user without a display (and the
// tests) can read it.
#pragma once

// For platform.showMessage: same texts and captions as the Windows boxes.
void ShowMessageSdl(const char* text, const char* caption, unsigned type);
// For platform.showFatalMessage. A fault's report runs inside its signal
// handler, where only the line on standard error is safe; a box is shown
// only for a report made outside one (memory exhausted).
void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type);
