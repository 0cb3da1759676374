#pragma once
// Texts made safe to show: on a terminal (no control byte reaches it) and
// in JSON (which must be UTF-8).

#include <string>
#include <string_view>

namespace text {

// A byte as \xNN (two lower-case hex digits).
std::string escaped_byte(unsigned char byte);

// One Windows-1252 byte as a terminal shows it: printable ASCII as it is,
// a letter of the code page as its UTF-8 form (0x9B is '›'), a tab as a
// blank (as the author's editor shows it between fields), and whatever is no
// printable character (C0 and C1 controls, DEL, the bytes the code page
// leaves undefined) as \xNN.
std::string terminal_byte(unsigned char byte);

// Windows-1252 bytes as a terminal shows them: printable ASCII as it is, a
// letter of the code page as its UTF-8 form, a tab as a blank, a line feed
// as itself (it separates the lines of one message), and any other control
// byte, DEL and the bytes the code page leaves undefined as \xNN.
std::string terminal_text(std::string_view bytes);

// A path as a terminal shows it: printable ASCII and well-formed UTF-8 of
// printable characters as they are, every other byte as \xNN. The C1
// controls (U+0080 to U+009F) count as not printable: some terminals obey
// them.
std::string terminal_path(std::string_view path);

// A text for a JSON string: as it is when it is UTF-8 (a path, a message
// quoting a UTF-8 file), else read as Windows-1252 bytes.
std::string json_text(std::string_view text);

}  // namespace text
