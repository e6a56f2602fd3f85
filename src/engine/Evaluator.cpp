/*
 * Parses a report expression into a tree once and evaluates it on demand against the datasets'
 * current records. A lexer splits the text into numbers, quoted strings, identifiers and
 * operators; a recursive-descent parser builds Node trees with the precedence OR, AND, comparison,
 * + and -, * and /, unary, from loosest to tightest. Field references are bound to a dataset while
 * parsing. Evaluation walks the tree, converting between numbers, text and truth values, and calls
 * the report function hooks. setDataSets must come before prepare, and prepare must succeed before
 * value or resultText.
 */
#include "engine/Evaluator.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "engine/DataSetLike.h"
#include "platform/Variant.h"

using vyk::Variant;

// The position is appended to the message, e.g. "Unknown identifier 'X' at position 5".
TExprError::TExprError(const std::string& message, int position)
    : std::runtime_error(message + " at position " + std::to_string(position)), position_(position)
{
}

// Constant nodes use constant; Field nodes use dataSet and field; Function, Unary and Binary nodes
// use op, with Unary using only left.
struct TQREvaluator::Node {
    enum Kind { Constant, Field, Function, Unary, Binary };
    Kind kind = Constant;
    std::string op;  // operator or function name
    Variant constant;
    TDataSetLike* dataSet = nullptr;
    std::string field;
    std::unique_ptr<Node> left, right;
};

namespace {

using Node = TQREvaluator::Node;

struct Token {
    enum Kind { End, Number, String, Ident, Op } kind = End;
    std::string text;
    int pos = 1;  // 1-based
};

// Case-insensitive match used for keywords, function names and dataset names.
bool equalsNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}

    // Skips blanks, records the 1-based start, then picks the token kind from the first character;
    // at the end of the text it returns an End token positioned one past the last character.
    Token next()
    {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
        Token t;
        t.pos = static_cast<int>(i_) + 1;
        if (i_ >= s_.size())
            return t;
        const char c = s_[i_];
        // A dot starts a number only when a digit follows, so ".5" is a number while a lone "." is
        // the dataset separator.
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i_ + 1 < s_.size()
                                                             && std::isdigit(static_cast<unsigned char>(s_[i_ + 1]))))
            return number(t);
        if (c == '\'' || c == '"')
            return quoted(t, c);
        // Bytes of 0x80 and above start and continue identifiers, so a UTF-8 field name lexes as
        // one word.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80)
            return ident(t);
        return op(t);
    }

private:
    Token number(Token t)
    {
        const std::size_t start = i_;
        // Takes every digit and dot, so "1.2.3" is one token, which primary rejects as a bad
        // number.
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
            ++i_;
        t.kind = Token::Number;
        t.text = s_.substr(start, i_ - start);
        return t;
    }

    // A quote inside a string is written twice.
    Token quoted(Token t, char quote)
    {
        ++i_;
        t.kind = Token::String;
        for (;;) {
            // An unterminated string is reported at the position of its opening quote.
            if (i_ >= s_.size())
                throw TExprError("Syntax error: unterminated string", t.pos);
            // For example 'O''Neil' yields the text O'Neil.
            if (s_[i_] == quote) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == quote) {
                    t.text += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return t;
            }
            t.text += s_[i_++];
        }
    }

    Token ident(Token t)
    {
        const std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'
                                  || static_cast<unsigned char>(s_[i_]) >= 0x80))
            ++i_;
        t.kind = Token::Ident;
        t.text = s_.substr(start, i_ - start);
        return t;
    }

    Token op(Token t)
    {
        // Two-character operators are tried first so "<=" is not read as "<" followed by "=".
        static const char* const twoChar[] = {"<>", "<=", ">="};
        for (const char* o : twoChar)
            if (s_.compare(i_, 2, o) == 0) {
                t.kind = Token::Op;
                t.text = o;
                i_ += 2;
                return t;
            }
        const char c = s_[i_];
        // The dot is accepted here for the "dataset.field" form.
        if (std::string("+-*/=<>().,").find(c) == std::string::npos)
            throw TExprError(std::string("Syntax error: unexpected character '") + c + "'", t.pos);
        t.kind = Token::Op;
        t.text = std::string(1, c);
        ++i_;
        return t;
    }

    // Refers to the caller's text; the lexer lives only inside a parser, which lives only during
    // prepare.
    const std::string& s_;
    std::size_t i_ = 0;
};

class Parser {
public:
    Parser(const std::string& text, const std::vector<TDataSetLike*>& dataSets)
        : lex_(text), dataSets_(dataSets)
    {
        // Reads the first token so tok_ always holds the lookahead.
        advance();
    }

    std::unique_ptr<Node> parseAll()
    {
        auto n = orExpr();
        // Anything left after a full expression, as the second number in "1 2", is an error at
        // that token.
        if (tok_.kind != Token::End)
            throw TExprError("Syntax error: unexpected '" + tok_.text + "'", tok_.pos);
        return n;
    }

private:
    void advance() { tok_ = lex_.next(); }
    bool isOp(const char* o) const { return tok_.kind == Token::Op && tok_.text == o; }
    bool isWord(const char* w) const { return tok_.kind == Token::Ident && equalsNoCase(tok_.text, w); }

    static std::unique_ptr<Node> binary(std::string op, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->op = std::move(op);
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::unique_ptr<Node> orExpr()
    {
        auto n = andExpr();
        while (isWord("OR")) {
            advance();
            n = binary("OR", std::move(n), andExpr());
        }
        return n;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto n = comparison();
        while (isWord("AND")) {
            advance();
            n = binary("AND", std::move(n), comparison());
        }
        return n;
    }

    std::unique_ptr<Node> comparison()
    {
        auto n = additive();
        // Only one comparison is taken per level: in "a = b = c" the second "=" is left over and
        // parseAll reports it.
        for (const char* o : {"=", "<>", "<=", ">=", "<", ">"})
            if (isOp(o)) {
                advance();
                return binary(o, std::move(n), additive());
            }
        return n;
    }

    // Operators chain to the left: 10 - 3 - 2 builds (10 - 3) - 2, giving 5.
    std::unique_ptr<Node> additive()
    {
        auto n = term();
        while (isOp("+") || isOp("-")) {
            std::string o = tok_.text;
            advance();
            n = binary(o, std::move(n), term());
        }
        return n;
    }

    std::unique_ptr<Node> term()
    {
        auto n = unary();
        while (isOp("*") || isOp("/")) {
            std::string o = tok_.text;
            advance();
            n = binary(o, std::move(n), unary());
        }
        return n;
    }

    std::unique_ptr<Node> unary()
    {
        // Unary operators bind tightest, so "-2 * 3" is (-2) * 3 and "NOT a = b" is (NOT a) = b.
        if (isOp("-") || isWord("NOT")) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Unary;
            // The operator is read before advance moves past it.
            n->op = isOp("-") ? "-" : "NOT";
            advance();
            n->left = unary();
            return n;
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        auto n = std::make_unique<Node>();
        switch (tok_.kind) {
        case Token::Number: {
            double d = 0;
            // The whole token must convert, so a second dot makes it a syntax error.
            const auto r = std::from_chars(tok_.text.data(), tok_.text.data() + tok_.text.size(), d);
            if (r.ec != std::errc() || r.ptr != tok_.text.data() + tok_.text.size())
                throw TExprError("Syntax error: bad number '" + tok_.text + "'", tok_.pos);
            n->constant = Variant(d);
            advance();
            return n;
        }
        case Token::String:
            n->constant = Variant(tok_.text);
            advance();
            return n;
        case Token::Ident:
            return identifier();
        case Token::Op:
            if (isOp("(")) {
                advance();
                // Parentheses restart at the loosest level and add no node of their own.
                auto inner = orExpr();
                if (!isOp(")"))
                    throw TExprError("Syntax error: ')' expected", tok_.pos);
                advance();
                return inner;
            }
            throw TExprError("Syntax error: unexpected '" + tok_.text + "'", tok_.pos);
        case Token::End:
            break;
        }
        throw TExprError("Syntax error: unexpected end of expression", tok_.pos);
    }

    // Resolution order: "dataset.field" first, then the three function names, then a bare name
    // searched in dataset order; a field named like a function is hidden by it, and the first
    // dataset holding a bare field wins.
    std::unique_ptr<Node> identifier()
    {
        const Token first = tok_;
        advance();
        if (isOp(".")) {
            advance();
            if (tok_.kind != Token::Ident)
                throw TExprError("Syntax error: field name expected", tok_.pos);
            const Token field = tok_;
            advance();
            for (TDataSetLike* ds : dataSets_)
                if (equalsNoCase(ds->name(), first.text.c_str()))
                    return fieldNode(ds, field);
            throw TExprError("Unknown dataset '" + first.text + "'", first.pos);
        }
        for (const char* f : {"PAGENUMBER", "COLUMNNUMBER", "REPORTTITLE"})
            if (equalsNoCase(first.text, f)) {
                // The parentheses are optional, so PAGENUMBER and PAGENUMBER() are the same.
                if (isOp("(")) {
                    advance();
                    if (!isOp(")"))
                        throw TExprError("Syntax error: ')' expected", tok_.pos);
                    advance();
                }
                auto n = std::make_unique<Node>();
                n->kind = Node::Function;
                // The canonical capitalised name is stored so evaluate can compare it exactly.
                n->op = f;
                return n;
            }
        for (TDataSetLike* ds : dataSets_)
            if (ds->hasField(first.text))
                return fieldNode(ds, first);
        throw TExprError("Unknown identifier '" + first.text + "'", first.pos);
    }

    static std::unique_ptr<Node> fieldNode(TDataSetLike* ds, const Token& field)
    {
        // Only qualified references need this check; bare names already passed hasField.
        if (!ds->hasField(field.text))
            throw TExprError("Unknown field '" + field.text + "' in " + ds->name(), field.pos);
        auto n = std::make_unique<Node>();
        n->kind = Node::Field;
        n->dataSet = ds;
        n->field = field.text;
        return n;
    }

    Lexer lex_;
    // Nodes keep raw dataset pointers taken from here, so the datasets must outlive the prepared
    // tree.
    const std::vector<TDataSetLike*>& dataSets_;
    Token tok_;
};

bool bothNumeric(const Variant& a, const Variant& b)
{
    return a.isNumeric() && b.isNumeric();
}

// Two numbers compare by value, anything else by text, so 10 < 9 is false as numbers while '10' <
// '9' is true as text.
Variant compare(const std::string& op, const Variant& a, const Variant& b)
{
    int c = 0;
    if (bothNumeric(a, b)) {
        const double x = a.toDouble(), y = b.toDouble();
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        c = vyk::VarToStr(a).compare(vyk::VarToStr(b));
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (op == "=") return Variant(c == 0);
    if (op == "<>") return Variant(c != 0);
    if (op == "<") return Variant(c < 0);
    if (op == "<=") return Variant(c <= 0);
    if (op == ">") return Variant(c > 0);
    // The only operator left is ">=".
    return Variant(c >= 0);
}

double number(const Variant& v, const std::string& op)
{
    if (v.isNumeric())
        return v.toDouble();
    try {
        return v.toDouble();
    } catch (const vyk::VariantError&) {
        throw std::runtime_error("Operator '" + op + "' needs numbers, got '" + vyk::VarToStr(v) + "'");
    }
}

// Null and empty are false; booleans and numbers use toBool; text is true unless it is empty or
// "false" in any case, so "no" counts as true.
bool truth(const Variant& v)
{
    if (v.isNull() || v.isEmpty())
        return false;
    if (v.kind() == vyk::VarKind::Boolean || v.isNumeric())
        return v.toBool();
    const std::string s = vyk::VarToStr(v);
    return !s.empty() && !equalsNoCase(s, "false");
}

Variant evaluate(const Node& n, const TReportFunctions& f)
{
    switch (n.kind) {
    case Node::Constant:
        return n.constant;
    case Node::Field:
        return n.dataSet->fieldValue(n.field);
    // Missing hooks give page 0, column 1 and an empty title.
    case Node::Function:
        if (n.op == "PAGENUMBER")
            return Variant(f.pageNumber ? f.pageNumber() : 0);
        if (n.op == "COLUMNNUMBER")
            return Variant(f.columnNumber ? f.columnNumber() : 1);
        return Variant(f.reportTitle ? f.reportTitle() : std::string());
    case Node::Unary: {
        const Variant v = evaluate(*n.left, f);
        if (n.op == "NOT")
            return Variant(!truth(v));
        return Variant(-number(v, "-"));
    }
    case Node::Binary:
        break;
    }
    // AND and OR stop early, so in "A <> 0 AND B / A > 1" the division is skipped when A is zero.
    if (n.op == "AND")
        return Variant(truth(evaluate(*n.left, f)) && truth(evaluate(*n.right, f)));
    if (n.op == "OR")
        return Variant(truth(evaluate(*n.left, f)) || truth(evaluate(*n.right, f)));
    const Variant a = evaluate(*n.left, f);
    const Variant b = evaluate(*n.right, f);
    // "+" adds numbers but joins anything else as text: 'A' + 'B' gives 'AB', and a number plus
    // text is joined as text too.
    if (n.op == "+") {
        if (bothNumeric(a, b))
            return Variant(a.toDouble() + b.toDouble());
        return Variant(vyk::VarToStr(a) + vyk::VarToStr(b));
    }
    if (n.op == "-")
        return Variant(number(a, "-") - number(b, "-"));
    if (n.op == "*")
        return Variant(number(a, "*") * number(b, "*"));
    if (n.op == "/") {
        const double d = number(b, "/");
        // A zero divisor raises an error instead of producing infinity.
        if (d == 0)
            throw std::runtime_error("Division by zero");
        return Variant(number(a, "/") / d);
    }
    return compare(n.op, a, b);
}

}  // namespace

TQREvaluator::TQREvaluator() = default;
TQREvaluator::~TQREvaluator() = default;

void TQREvaluator::prepare(const std::string& expression)
{
    // Reset first, so a failed parse leaves the evaluator unprepared instead of keeping the old
    // tree.
    root_.reset();
    Parser p(expression, dataSets_);
    root_ = p.parseAll();
}

void TQREvaluator::unprepare()
{
    root_.reset();
}

Variant TQREvaluator::value() const
{
    if (!root_)
        throw std::logic_error("expression not prepared");
    return evaluate(*root_, functions_);
}

std::string TQREvaluator::resultText() const
{
    return textOf(value());
}

std::string TQREvaluator::textOf(const Variant& v)
{
    if (v.kind() == vyk::VarKind::Double) {
        const double d = v.toDouble();
        // Whole numbers below 1e15 in size print without decimals, so 3.0 gives "3"; others use up
        // to 15 significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", d);
        return buf;
    }
    if (v.kind() == vyk::VarKind::Boolean)
        return v.toBool() ? "True" : "False";
    return vyk::VarToStr(v);
}
