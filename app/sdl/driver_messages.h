// The GL driver's own lines ("libGL error: ..." from Mesa's loader) while
// the window and its context are made: kept from standard error, so that
// every line there begins "quorrelin: ". Only the stdio stream is taken
// (glibc lets the program set stderr): the descriptor stays where it was, so
// a crash's report (glibc's, a sanitizer's, the program's fault report)
// still reaches the user as written.
#pragma once

#include <cstddef>

void KeepDriverMessages();
// Ends the keeping (the stream that stood in stderr's place stays open).
// With failed, the lines kept, joined by "; ", into text
// (empty when none), for the failure's own line; else each on standard
// error as "quorrelin: " and the line, text left empty.
void ReleaseDriverMessages(bool failed, char* text, size_t size);
