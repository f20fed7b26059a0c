#pragma once
// Small helpers on byte strings. Nothing here knows about character sets: every function works
// byte by byte and, where it classifies bytes, uses the classes of the C locale whatever locale the
// process has set. None of them keeps state; all are safe from any thread.
//
// They live in the global namespace, next to the C library's ::toupper(int) and ::tolower(int):
// in a file that includes this header, pass `[](unsigned char c) { return std::tolower(c); }`
// rather than `::tolower` where a function pointer is wanted.
#include <string>
#include <vector>

// ---- used by the game ----

std::string inttostr(long long value);            // decimal text, "-" for negatives ("%lld")

// A copy of `subject` with each occurrence of `search` replaced, scanning left to right; the scan
// resumes behind the inserted text, which is never searched again. An empty `search` changes nothing.
std::string string_replace(const std::string& subject, const std::string& search,
                           const std::string& replacement);

std::string ltrim(const std::string& text);        // without leading " \t\n\v\f\r"
std::string rtrim(const std::string& text);        // without trailing " \t\n\v\f\r"
std::string trim(const std::string& text);         // ltrim(rtrim(text))

std::string toupper(const std::string& text);      // only a-z change
std::string tolower(const std::string& text);      // only A-Z change

// The pieces between delimiters: two delimiters in a row give an empty piece, a delimiter at the
// very end gives no empty last piece, an empty text gives no pieces ("a,,b," -> "a", "", "b").
std::vector<std::string> split_string(const std::string& text, char delimiter);
// The same pieces appended to `pieces`, which is returned.
std::vector<std::string>& split_string(const std::string& text, char delimiter,
                                       std::vector<std::string>& pieces);

// ---- completing the set ----

bool isintstr(const char* text);   // non-empty and wholly consumed by strtol(text, &end, 0)
bool isdblstr(const char* text);   // non-empty and wholly consumed by strtod
std::string dbltostr(double value, int precision);  // "%0.<precision>f"; a negative precision is 0
std::string dectohex(unsigned long value, unsigned short width);  // upper case, zero-padded to width
int hextodec(const char* text);    // value of the leading hex digits (either case), modulo 2^32

std::string html_entity_encode(const std::string& text);  // non-alphanumeric bytes as "%XX"
// "%XX" (two hex digits) becomes that byte and "+" a space, in one left-to-right pass: a decoded
// byte is never decoded again, and a "%" without two hex digits after it stays as it is.
std::string html_entity_decode(const std::string& text);
std::string htmlspecialchars(const std::string& text);  // < > ' " & space NUL as "&#<code>;"
std::string quote_string(const std::string& text);      // "\" before . \ + * ? [ ^ ] ( $ ) ' " NUL
// The two-byte sequences \\ \b \n \t \v become backslash, backspace, line feed, tab and vertical
// tab, in one left-to-right pass (so "\\n" is a backslash followed by "n"); other bytes stay.
std::string replace_escape_sequences(const std::string& text);

// x * 10^n rounded to the nearest integer (halves away from zero), divided by 10^n. Beyond the
// precision of a double (the scaled value is already whole) x comes back unchanged.
double round_prec(double x, unsigned short n);

std::string merge_strings(const std::vector<std::string>& parts, char separator);
std::string random_token(unsigned short length);   // [0-9A-Za-z], from arc4random
// True when the whole text matches (\w+)(\.|_)?(\w*)@(\w+)(\.(\w+))+ ; texts longer than 254
// bytes (the longest address mail servers accept) are false without running the expression.
bool is_email_valid(const std::string& text);
