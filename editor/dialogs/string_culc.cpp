/*
 * Evaluates a calculator expression by recursive descent: StringCulc copies the text into Buf,
 * then sums call products, products call factors, and a parenthesis starts again at sums. Each
 * rule moves Pos past what it has read. Buf and Pos are shared by all the rules, so a second
 * evaluation must not start inside a running one. A missing number travels as NaN through the
 * arithmetic to the result.
 */
#include "editor/dialogs/string_culc.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "database/number.h"

char Buf[256] = "";
int Pos = 0;

namespace {

const double kDegToRad = 0.017453292519943278;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool starts_with(const char *name) {
    return std::strncmp(Buf + Pos, name, std::strlen(name)) == 0;
}

// "(" has been read: the expression and the one character after it (the
// closing parenthesis; nothing at the end of the text).
double parenthesised() {
    double v = s_getexp();
    if (Buf[Pos] != '\0') Pos++;
    return v;
}

// digits ["." digits] or "." digits; NaN when there is no digit.
double decimal_number() {
    int start = Pos, digits = 0;
    while (is_digit(Buf[Pos])) Pos++, digits++;
    // Digits on both sides of the point are counted together: "5." gives 5 and ".5" gives 0.5,
    // while a lone "." leaves Pos in place.
    if (Buf[Pos] == '.') {
        int f = Pos + 1;
        while (is_digit(Buf[f])) f++, digits++;
        if (digits > 0) Pos = f;
    }
    if (digits == 0) return NAN;
    double v = 0;
    // 255 bytes of digits are always within the double range.
    std::from_chars(Buf + start, Buf + Pos, v, std::chars_format::fixed);
    return v;
}

}  // namespace

double StringCulc(const char *text) {
    size_t n = 0;
    if (text != nullptr) {
        n = std::strlen(text);
        // Leaves room for the end mark. A null text counts as empty and gives NaN.
        if (n > sizeof Buf - 1) n = sizeof Buf - 1;
        std::memcpy(Buf, text, n);
    }
    Buf[n] = '\0';
    Pos = 0;
    while (Buf[Pos] == ' ' || Buf[Pos] == '\t') Pos++;
    return s_getexp();
}

double s_getexp() {
    double v = s_gettrm();
    // Grouped from the left: for "8-3-2" v goes from 8 to 5 to 3.
    while (Buf[Pos] == '+' || Buf[Pos] == '-') {
        char op = Buf[Pos++];
        double r = s_gettrm();
        v = op == '+' ? v + r : v - r;
    }
    return v;
}

double s_gettrm() {
    double v = s_getfct();
    while (Buf[Pos] == '*' || Buf[Pos] == '/') {
        char op = Buf[Pos++];
        double r = s_getfct();
        v = op == '*' ? v * r : v / r;
    }
    return v;
}

double s_getfct() {
    if (Buf[Pos] == '(') {
        Pos++;
        return parenthesised();
    }
    return s_getnum();
}

double s_getnum() {
    bool negative = false;
    // Takes one sign only, so "1--2" gives 3 but "--2" gives NaN.
    if (Buf[Pos] == '+' || Buf[Pos] == '-') negative = Buf[Pos++] == '-';
    double v;
    if (Buf[Pos] == '(') {
        Pos++;
        v = parenthesised();
    } else if (starts_with("sin(")) {
        // The parenthesis belongs to the name: "sin30" matches no function and ends as NaN in
        // decimal_number.
        Pos += 4;
        v = std::sin(parenthesised() * kDegToRad);
    } else if (starts_with("cos(")) {
        Pos += 4;
        v = std::cos(parenthesised() * kDegToRad);
    } else if (starts_with("tan(")) {
        Pos += 4;
        v = std::tan(parenthesised() * kDegToRad);
    } else if (starts_with("atan(")) {
        Pos += 5;
        // Divides where the others multiply, as the result is the angle: atan(1) gives about 45.
        v = std::atan(parenthesised()) / kDegToRad;
    } else if (starts_with("sqrt(")) {
        Pos += 5;
        v = std::sqrt(parenthesised());
    } else if (starts_with("abs(")) {
        Pos += 4;
        v = std::fabs(parenthesised());
    } else if (starts_with("round(")) {
        Pos += 6;
        v = parenthesised();
        // Infinity and NaN pass by unrounded.
        if (std::isfinite(v)) v = sg(v, 3);
    } else {
        v = decimal_number();
    }
    return negative ? -v : v;
}

int s_stxchk() {
    char copy[sizeof Buf];
    std::memcpy(copy, Buf, sizeof copy);
    copy[sizeof copy - 1] = '\0';
    // "atan" must come before "tan": blanking "tan" first would leave a lone "a", which is then
    // refused as a character.
    static const char *const names[] = {"atan", "sin",   "cos", "tan", "sqrt",
                                        "abs",  "round", "fix", "fup"};
    for (const char *name : names) {
        size_t len = std::strlen(name);
        for (char *p = std::strstr(copy, name); p != nullptr; p = std::strstr(p + len, name))
            std::memset(p, ' ', len);
    }
    int balance = 0;
    for (const char *p = copy; *p != '\0'; p++) {
        char c = *p;
        if (c == '(')
            balance++;
        else if (c == ')')
            balance--;
        else if (!(is_digit(c) || c == ' ' || c == '*' || c == '+' || c == '-' || c == '.' ||
                   c == '/'))
            return -1;
    }
    return balance;
}
