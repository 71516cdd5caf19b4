// Reading a number from program text: decimal forms only.
#pragma once

namespace ravelin {

// The decimal number at the start of the text: optional blanks, an optional
// sign, digits with an optional point, an optional exponent; reading stops at
// the first character that does not fit. No number there gives 0. Words and
// other notations are not numbers: "inf", "nan" and "nancy" give 0, "0x10"
// gives 0 (the digits before the 'x').
double ReadDecimalNumber(const char* text);

}  // namespace ravelin
