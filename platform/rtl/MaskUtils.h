#pragma once
// Edit-mask formatting: writes a value through an edit mask such as
// "000.000.000-00;0; ".
//
// An edit mask has up to three fields separated by ";": the mask itself; "0" when the
// value holds only the characters to place (the formatter inserts the literals) or "1"
// (the default) when it holds the literals as well; the blank, written for a position
// that the value does not reach (default: a blank).
//
// In the mask, each of  0 9 # L l A a C c  is one position for a value character (the
// characters are placed as they come, not checked); "/" writes the date separator and
// ":" the time separator; "_" writes a blank; "\" makes the next character a literal;
// ">" upper-cases the following positions, "<" lower-cases them, "<>" stops either;
// "!" fills the positions from the right instead of from the left; every other
// character is a literal written as it stands. Characters are counted as Unicode code
// points.

#include <string>
#include <string_view>

namespace vs {

// `value` written through `editMask`: the mask's literals in their places and the value's
// characters, one by one, in the other positions; a position without a character gets
// the blank, and characters beyond the last position are dropped. An empty mask gives
// an empty text.
std::string FormatMaskText(std::string_view editMask, std::string_view value);

}  // namespace vs
