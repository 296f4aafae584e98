/*
 * Wraps a message into a fixed buffer of limited columns and lines, counting UTF-8 characters
 * rather than bytes. FitBoxText splits the text into lines and blank-separated words, PutWord
 * decides whether a word joins the current line, and PutLongWord breaks one that is wider than a
 * line. All output goes through one BoxWriter, whose full state ends the loops early.
 */
#include "app/sdl/box_text.h"

#include <cstring>

namespace {

// UTF-8 continuation bytes have the top bits 10; any other byte starts a character and is the one
// counted.
bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Past the first count characters of [from, end).
const char* Skip(const char* from, const char* end, int count) {
    while (from < end && count > 0) {
        ++from;
        while (from < end && Continues(*from))
            ++from;
        --count;
    }
    return from;
}

int Columns(const char* from, const char* end) {
    int count = 0;
    for (; from < end; ++from)
        count += Continues(*from) ? 0 : 1;
    return count;
}

// Appends to the caller's buffer and keeps it NUL-terminated after each step. Once full_ is set,
// Put and NewLine do nothing, so a caller may write after a failed NewLine without checking.
class BoxWriter {
  public:
    explicit BoxWriter(char (&out)[BoxTextBytes]) : out_(out) { out_[0] = '\0'; }

    bool Full() const { return full_; }
    int Column() const { return column_; }

    void Put(const char* from, const char* end) {
        if (full_)
            return;
        const size_t bytes = static_cast<size_t>(end - from);
        // Cannot happen within the limits above; a cut text all the same.
        if (length_ + bytes + 4 >= BoxTextBytes) {
            CutShort();
            return;
        }
        std::memcpy(out_ + length_, from, bytes);
        length_ += bytes;
        out_[length_] = '\0';
        column_ += Columns(from, end);
    }
    void Put(const char* text) { Put(text, text + std::strlen(text)); }

    void NewLine() {
        if (full_)
            return;
        if (lines_ == BoxLines) {
            CutShort();
            return;
        }
        ++lines_;
        out_[length_++] = '\n';
        out_[length_] = '\0';
        column_ = 0;
    }

  private:
    void CutShort() {
        // Four bytes include the NUL, but length_ grows by three so that it still points at the
        // terminator.
        std::memcpy(out_ + length_, "...", 4);
        length_ += 3;
        full_ = true;
    }

    char (&out_)[BoxTextBytes];
    size_t length_ = 0;
    int lines_ = 1;
    int column_ = 0;
    bool full_ = false;
};

// A word longer than a line, in pieces of at most a line each.
void PutLongWord(BoxWriter& box, const char* from, const char* end) {
    while (from < end && !box.Full()) {
        const char* limit = Skip(from, end, BoxColumns);
        const char* cut = limit;
        if (limit < end) {
            // Looks back from the limit for the nearest slash and stops there, since an earlier
            // one would leave an even shorter piece. With 70 characters and a slash as the 45th,
            // the pieces are 45 and 25; with that slash as the 10th, below the minimum of 30, they
            // are 60 and 10.
            for (const char* slash = limit; slash > from; --slash) {
                if (slash[-1] == '/') {
                    if (Columns(from, slash) >= BoxColumns / 2)
                        cut = slash;
                    break;
                }
            }
        }
        box.Put(from, cut);
        from = cut;
        if (from < end)
            box.NewLine();
    }
}

void PutWord(BoxWriter& box, const char* from, const char* end) {
    const int columns = Columns(from, end);
    if (box.Column() > 0) {
        // The 1 below is the joining blank: at column 50 a word of 9 still fits (60), one of 10
        // starts a new line.
        const int wordColumns = columns > BoxWordColumns ? BoxWordColumns : columns;
        if (box.Column() + 1 + wordColumns <= BoxColumns)
            box.Put(" ");
        else
            box.NewLine();
    }
    if (columns <= BoxColumns) {
        box.Put(from, end);
        return;
    }
    if (columns <= BoxWordColumns) {
        PutLongWord(box, from, end);
        return;
    }
    // The head, the mark and the end, as many characters as BoxWordColumns.
    static char shortened[BoxWordColumns * 4 + 4];
    const char* headEnd = Skip(from, end, BoxWordHead);
    // Keeps the last 120 - 20 - 3 = 97 characters: for a word of 200, the first 103 are skipped.
    const char* tail = Skip(from, end, columns - (BoxWordColumns - BoxWordHead - 3));
    size_t length = static_cast<size_t>(headEnd - from);
    std::memcpy(shortened, from, length);
    std::memcpy(shortened + length, "...", 3);
    length += 3;
    std::memcpy(shortened + length, tail, static_cast<size_t>(end - tail));
    length += static_cast<size_t>(end - tail);
    PutLongWord(box, shortened, shortened + length);
}

} // namespace

void FitBoxText(const char* text, char (&out)[BoxTextBytes]) {
    BoxWriter box(out);
    bool firstLine = true;
    while (!box.Full()) {
        const size_t lineBytes = std::strcspn(text, "\r\n");
        // The break is written before each later line, so a text ending in a newline yields an
        // empty last line.
        if (!firstLine)
            box.NewLine();
        firstLine = false;
        const char* end = text + lineBytes;
        const char* at = text;
        while (at < end && !box.Full()) {
            while (at < end && *at == ' ')
                ++at;
            const char* wordEnd = at;
            while (wordEnd < end && *wordEnd != ' ')
                ++wordEnd;
            if (wordEnd > at)
                PutWord(box, at, wordEnd);
            at = wordEnd;
        }
        text = end;
        if (*text == '\0')
            return;
        // "\r\n" is one line break.
        text += text[0] == '\r' && text[1] == '\n' ? 2 : 1;
    }
}
