// The expression evaluator of the calculator box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "database/number.h"
#include "editor/dialogs/string_culc.h"

namespace {

TEST(StringCulc, Table) {
    struct Case {
        const char *text;
        double want;
    };
    // The last group pins down partial input: evaluation ends at the first character that does not
    // fit and keeps the value so far. Leading blanks are skipped but an inner one ends the text,
    // so "1 + 2" is 1. In "(1+2]*5" the wrong bracket still closes the group, giving 3*5. round
    // keeps three decimals and takes halves away from zero.
    const Case cases[] = {
        // precedence, associativity, sign
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"10/4", 2.5},
        {"2*-3", -6},
        {"8-2-1", 5},
        {"64/4/2", 8},
        {"2-3*4+1", -9},
        {"-(2+3)", -5},
        {"+4", 4},
        {"1--3", 4},
        {"-2*-2", 4},
        // functions, degrees
        {"sin(30)", 0.5},
        {"cos(60)", 0.5},
        {"tan(45)", 1},
        {"atan(1)", 45},
        {"sqrt(16)", 4},
        {"abs(-2)", 2},
        {"round(1.23456)", 1.235},
        {"round(-2.0005)", -2.001},
        {"-sqrt(9)+1", -2},
        {"2*(3+sqrt(4))", 10},
        // what the grammar stops at
        {"1 + 2", 1},
        {"(1+2", 3},
        {"1e3", 1},
        {"(1+2]*5", 15},
        {"3)+4", 3},
        {"2.5mm", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"  7*2", 14},
        {"0.125", 0.125},
    };
    for (const Case &c : cases) EXPECT_NEAR(StringCulc(c.text), c.want, 1e-12) << c.text;
}

TEST(StringCulc, NoNumberOrNotFinite) {
    // A missing operand gives NaN, not 0. An operand takes one sign only: "--2" is NaN, while in
    // "1--3" the first minus subtracts and the second is the sign.
    const char *nan_texts[] = {"",      "abc", ".",   "2*",       "-",     "(",
                               "sqrt(", "1+",  "--2", "sqrt(-1)", "sin()", "  "};
    for (const char *t : nan_texts) EXPECT_TRUE(std::isnan(StringCulc(t))) << t;
    for (const char *t : {"1/0", "-1/0", "2*(3-1)/0"}) EXPECT_TRUE(std::isinf(StringCulc(t))) << t;
    // 255 bytes of digits are still a finite number.
    EXPECT_NEAR(StringCulc(std::string(300, '9').c_str()), 1e255, 1e241);
}

TEST(StringCulc, BufHoldsAtMost255Bytes) {
    // 256 characters: the 1 is the 255th and the last that fits, the 2 is dropped. The value is
    // therefore 1 and not 12.
    std::string text = std::string(254, '0') + "12";
    StringCulc(text.c_str());
    EXPECT_EQ(std::string(Buf).size(), 255u);
    EXPECT_DOUBLE_EQ(StringCulc(text.c_str()), 1);
    EXPECT_EQ(Pos, 255);
}

TEST(StringCulc, SyntaxCheck) {
    struct Case {
        const char *text;
        int want;
    };
    const Case cases[] = {
        {"1+2", 0},          {"((1+2)", 1}, {"sin(30))", -1 + 0}, {"atan(1)*round(2)", 0},
        {"fix(1)+fup(2", 1}, {"2x", -1},    {"1e3", -1},          {"", 0},
    };
    for (const Case &c : cases) {
        // s_stxchk takes no argument and judges the text of the latest evaluation, so this call
        // has to come first. An unclosed bracket gives 1; a surplus closing one or leftover text
        // gives -1.
        StringCulc(c.text);
        EXPECT_EQ(s_stxchk(), c.want) << c.text;
    }
}

// Random expression trees printed without blanks and evaluated here.
struct Node {
    // The order matters: is_binary tests the range from Add to Div.
    enum Kind { Num, Add, Sub, Mul, Div, Neg, Func } kind;
    std::string text;  // number literal or function name
    // Num uses neither child, Neg and Func use only a, the binary kinds use both.
    std::unique_ptr<Node> a, b;
};

bool is_additive(const Node &n) {
    return n.kind == Node::Add || n.kind == Node::Sub;
}
bool is_binary(const Node &n) {
    return n.kind >= Node::Add && n.kind <= Node::Div;
}

// Declared ahead because wrapped and print call each other.
std::string print(const Node &n);
std::string wrapped(const Node &n) {
    return "(" + print(n) + ")";
}
// Writes brackets only where reading from left to right would regroup the tree. Sub(8, Sub(2, 1))
// becomes 8-(2-1), which is 7, because 8-2-1 would be 5.
std::string print(const Node &n) {
    switch (n.kind) {
        case Node::Num:
            return n.text;
        case Node::Add:
        case Node::Sub:
            return print(*n.a) + (n.kind == Node::Add ? "+" : "-") +
                   (is_additive(*n.b) ? wrapped(*n.b) : print(*n.b));
        case Node::Mul:
        case Node::Div:
            // The right operand is wrapped for products too: 64/(4/2) is 32, but 64/4/2 is 8.
            return (is_additive(*n.a) ? wrapped(*n.a) : print(*n.a)) +
                   (n.kind == Node::Mul ? "*" : "/") +
                   (is_binary(*n.b) ? wrapped(*n.b) : print(*n.b));
        case Node::Neg:
            // A nested negation is wrapped as -(-2), because the evaluator answers "--2" with NaN.
            return "-" + (n.a->kind == Node::Num || n.a->kind == Node::Func ? print(*n.a)
                                                                            : wrapped(*n.a));
        case Node::Func:
            return n.text + "(" + print(*n.a) + ")";
    }
    return "";
}

// Reference value, computed from the tree without any parsing. The trigonometric functions take
// degrees and atan returns them, hence the multiplication by deg in one direction and the division
// in the other.
double eval(const Node &n) {
    const double deg = 0.017453292519943278;
    switch (n.kind) {
        case Node::Num:
            return std::strtod(n.text.c_str(), nullptr);
        case Node::Add:
            return eval(*n.a) + eval(*n.b);
        case Node::Sub:
            return eval(*n.a) - eval(*n.b);
        case Node::Mul:
            return eval(*n.a) * eval(*n.b);
        case Node::Div:
            return eval(*n.a) / eval(*n.b);
        case Node::Neg:
            return -eval(*n.a);
        case Node::Func: {
            double x = eval(*n.a);
            if (n.text == "sin") return std::sin(x * deg);
            if (n.text == "cos") return std::cos(x * deg);
            if (n.text == "tan") return std::tan(x * deg);
            if (n.text == "atan") return std::atan(x) / deg;
            if (n.text == "sqrt") return std::sqrt(x);
            if (n.text == "abs") return std::fabs(x);
            // Only round is left of the names that make hands out. Values that are not finite skip
            // the rounding.
            return std::isfinite(x) ? sg(x, 3) : x;
        }
    }
    return 0;
}

// Draws a random tree; depth 0 forces a number, which ends the recursion. Otherwise 0 to 2 gives a
// number, 3 to 7 a binary operator, 8 a negation and 9 a function. The children are built in
// separate statements so that the order of the draws, and with it the tree for a given seed, is
// fixed.
std::unique_ptr<Node> make(std::mt19937 &rng, int depth) {
    auto n = std::make_unique<Node>();
    std::uniform_int_distribution<int> pick(0, 9);
    int k = depth <= 0 ? 0 : pick(rng);
    if (k <= 2) {
        n->kind = Node::Num;
        n->text = std::to_string(std::uniform_int_distribution<int>(0, 9999)(rng));
        int frac = std::uniform_int_distribution<int>(0, 3)(rng);
        if (frac > 0) {
            n->text += ".";
            for (int i = 0; i < frac; i++) n->text += char('0' + pick(rng));
        }
        // About one number in ten becomes 0, so that divisions by zero turn up.
        if (pick(rng) == 0) n->text = "0";
        return n;
    }
    static const Node::Kind binary[] = {Node::Add, Node::Sub, Node::Mul, Node::Div};
    static const char *const funcs[] = {"sin", "cos", "tan", "atan", "sqrt", "abs", "round"};
    if (k <= 7) {
        // Draws 3 to 6 map straight to the four operators. For 7 the operator is drawn again on
        // the next line, where the remainder of 0 to 9 by 4 favours Add and Sub, three to two.
        n->kind = binary[k - 3 < 4 ? k - 3 : 3];
        if (k == 7) n->kind = binary[pick(rng) % 4];
        n->a = make(rng, depth - 1);
        n->b = make(rng, depth - 1);
    } else if (k == 8) {
        n->kind = Node::Neg;
        n->a = make(rng, depth - 1);
    } else {
        n->kind = Node::Func;
        n->text = funcs[std::uniform_int_distribution<int>(0, 6)(rng)];
        n->a = make(rng, depth - 1);
    }
    return n;
}

TEST(StringCulc, RandomTreesAgainstTheirValue) {
    std::mt19937 rng(20261226);
    int checked = 0, not_finite = 0;
    while (checked < 4000) {
        std::unique_ptr<Node> tree = make(rng, 5);
        std::string text = print(*tree);
        // A longer text would be cut to 255 bytes and give another value. Skipped trees do not
        // count towards the 4000.
        if (text.size() > 255) continue;
        checked++;
        double want = eval(*tree), got = StringCulc(text.c_str());
        if (!std::isfinite(want)) {
            not_finite++;
            // Infinity and NaN are not told apart here.
            EXPECT_FALSE(std::isfinite(got)) << text;
            continue;
        }
        // Relative error above 1, absolute below: a result of 5000 may be off by 5e-9, one of
        // 0.001 by 1e-12. A NaN result fails the comparison.
        EXPECT_LE(std::fabs(got - want), 1e-12 * std::fmax(1.0, std::fabs(want)))
            << text << " gives " << got << ", not " << want;
    }
    EXPECT_GT(not_finite, 0);  // the trees do reach divisions by zero and roots of negatives
}

}  // namespace
